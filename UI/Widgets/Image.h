/*
 * Lays out the image component's instance and static data and declares the free functions that act
 * on it, each taking the instance as its first argument. Drawing, layout and hit testing all read
 * the same sprite, type and fill fields, which the setters change. The unnamed enums give names to
 * the integers kept in those fields.
 */
#pragma once
#include "UI/Widgets/MaskableGraphic.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/Sprite.h"

// Values for m_Type. The fixed int32_t base matches the field's width, but the field is a plain
// integer, so the compiler won't reject a number outside 0 to 3.
enum : int32_t
{
    kImageTypeSimple = 0,
    kImageTypeSliced = 1,
    kImageTypeTiled = 2,
    kImageTypeFilled = 3,
};

// Values for m_FillMethod. m_FillOrigin has meaning only together with one of these, since the
// range of valid origins depends on the method.
enum : int32_t
{
    kFillMethodHorizontal = 0,
    kFillMethodVertical = 1,
    kFillMethodRadial90 = 2,
    kFillMethodRadial180 = 3,
    kFillMethodRadial360 = 4,
};

// VuruzEngine.UI.Image: draws a sprite as a quad (or the sprite's own mesh), a nine-slice frame, a
// tiling or a partial fill, and answers layout with the sprite's size.
struct VuruzEngine_UI_Image
{
    // Has to stay first: a pointer to the image then also works as a pointer to its base.
    VuruzEngine_UI_MaskableGraphic base;
    VuruzEngine_Sprite* m_Sprite;
    // Kept apart from m_Sprite, so setting an override doesn't lose the assigned sprite.
    VuruzEngine_Sprite* m_OverrideSprite;
    int32_t m_Type;
    bool m_PreserveAspect;
    bool m_FillCenter;
    int32_t m_FillMethod;
    // A fraction from 0 to 1, clamped both by the setter and after deserialization.
    float m_FillAmount;
    bool m_FillClockwise;
    int32_t m_FillOrigin;
    float m_AlphaHitTestMinimumThreshold;
    bool m_Tracked;
    bool m_UseSpriteMesh;
};

VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Image);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Image*, "VuruzEngine.UI.Image", VuruzEngine_UI_Image);

// One copy for the class, shared by all images.
struct VuruzEngine_UI_Image_StaticFields
{
    VuruzEngine_Material* s_ETC1DefaultUI;
    ManagedList<VuruzEngine_UI_Image*>* m_TrackedTexturelessImages;
    bool s_Initialized;
};

void Image_ctor(VuruzEngine_UI_Image* self);
VuruzEngine_Sprite* Image_get_sprite(VuruzEngine_UI_Image* self);
void Image_set_sprite(VuruzEngine_UI_Image* self, VuruzEngine_Sprite* value);
void Image_set_overrideSprite(VuruzEngine_UI_Image* self, VuruzEngine_Sprite* value);
VuruzEngine_Sprite* Image_get_activeSprite(VuruzEngine_UI_Image* self);
void Image_set_type(VuruzEngine_UI_Image* self, int32_t value);
void Image_set_preserveAspect(VuruzEngine_UI_Image* self, bool value);
void Image_set_fillCenter(VuruzEngine_UI_Image* self, bool value);
// A new method starts from origin 0.
void Image_set_fillMethod(VuruzEngine_UI_Image* self, int32_t value);
float Image_get_fillAmount(VuruzEngine_UI_Image* self);
// Clamped to [0, 1] before it is compared.
void Image_set_fillAmount(VuruzEngine_UI_Image* self, float value);
void Image_set_fillClockwise(VuruzEngine_UI_Image* self, bool value);
void Image_set_fillOrigin(VuruzEngine_UI_Image* self, int32_t value);
void Image_set_useSpriteMesh(VuruzEngine_UI_Image* self, bool value);
float Image_get_eventAlphaThreshold(VuruzEngine_UI_Image* self);
void Image_set_eventAlphaThreshold(VuruzEngine_UI_Image* self, float value);
bool Image_get_hasBorder(VuruzEngine_UI_Image* self);
float Image_get_pixelsPerUnit(VuruzEngine_UI_Image* self);
void Image_OnPopulateMesh(VuruzEngine_UI_Image* self, VuruzEngine_UI_VertexHelper* toFill);
void Image_SetNativeSize(VuruzEngine_UI_Image* self);
float Image_get_preferredWidth(VuruzEngine_UI_Image* self);
float Image_get_preferredHeight(VuruzEngine_UI_Image* self);
bool Image_IsRaycastLocationValid(VuruzEngine_UI_Image* self, VuruzEngine_Vector2 screenPoint,
                                  VuruzEngine_Camera* eventCamera);
// Origins outside the method's range become 0 and the amount is clamped.
void Image_OnAfterDeserialize(VuruzEngine_UI_Image* self);
