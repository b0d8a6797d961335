#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector4.h"

struct Typeset_Typeset;
struct VuruzEngine_RectTransform;

constexpr const char kTextContainerMenuPath[] = "Layout/Text Container";
constexpr const char kTextContainerObsoleteNotice[] = "The TextContainer is now obsolete. Use the RectTransform instead.";

// Typeset.TextContainer: the older way of giving a world text its rectangle. Kept so that saved
// scenes load; it still pushes its size, pivot and margins into the rect transform and the text on
// its object. Main thread only.
struct Typeset_TextContainer
{
    VuruzEngine_EventSystems_UIBehaviour base;
    bool m_hasChanged;
    VuruzEngine_Vector2 m_pivot;
    int32_t m_anchorPosition; // 0..8 the nine positions, 9 custom
    VuruzEngine_Rect m_rect;
    bool m_isDefaultWidth;
    bool m_isDefaultHeight;
    bool m_isAutoFitting;
    ScriptingArray* m_corners;      // Vector3[4], relative to the pivot
    ScriptingArray* m_worldCorners; // Vector3[4]
    VuruzEngine_Vector4 m_margins;  // left, top, right, bottom
    VuruzEngine_RectTransform* m_rectTransform;
    Typeset_Typeset* m_typeset;
};
VO2ROD_DECLARE_CLASS(Typeset_TextContainer);
VO2ROD_MANAGED_TYPE(Typeset_TextContainer*, "Typeset.TextContainer", Typeset_TextContainer);

VuruzEngine_Vector2 TextContainer_get_pivot(Typeset_TextContainer* self);
void TextContainer_set_pivot(Typeset_TextContainer* self, VuruzEngine_Vector2 value);
int32_t TextContainer_get_anchorPosition(Typeset_TextContainer* self);
// Any value outside the nine positions, custom included, gives pivot (0, 0).
void TextContainer_set_anchorPosition(Typeset_TextContainer* self, int32_t value);
VuruzEngine_Rect TextContainer_get_rect(Typeset_TextContainer* self);
void TextContainer_set_rect(Typeset_TextContainer* self, VuruzEngine_Rect value);
VuruzEngine_Vector2 TextContainer_get_size(Typeset_TextContainer* self);
void TextContainer_set_size(Typeset_TextContainer* self, VuruzEngine_Vector2 value);
float TextContainer_get_width(Typeset_TextContainer* self);
// Always re-applies, even with the same value.
void TextContainer_set_width(Typeset_TextContainer* self, float value);
float TextContainer_get_height(Typeset_TextContainer* self);
void TextContainer_set_height(Typeset_TextContainer* self, float value);
VuruzEngine_Vector4 TextContainer_get_margins(Typeset_TextContainer* self);
void TextContainer_set_margins(Typeset_TextContainer* self, VuruzEngine_Vector4 value);
void TextContainer_OnRectTransformDimensionsChange(Typeset_TextContainer* self);
