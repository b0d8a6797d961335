#pragma once
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/UIBehaviour.h"

// VuruzEngine.UI.Mask: limits the drawing below it to its graphic's shape through the stencil
// buffer, one bit per nesting level (seven levels at most).
struct VuruzEngine_UI_Mask
{
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_RectTransform* m_RectTransform;
    bool m_ShowMaskGraphic;
    VuruzEngine_UI_Graphic* m_Graphic;
    VuruzEngine_Material* m_MaskMaterial;
    VuruzEngine_Material* m_UnmaskMaterial;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Mask);

void Mask_ctor(VuruzEngine_UI_Mask* self);
VuruzEngine_RectTransform* Mask_get_rectTransform(VuruzEngine_UI_Mask* self);
VuruzEngine_UI_Graphic* Mask_get_graphic(VuruzEngine_UI_Mask* self);
bool Mask_get_showMaskGraphic(VuruzEngine_UI_Mask* self);
void Mask_set_showMaskGraphic(VuruzEngine_UI_Mask* self, bool value);
bool Mask_MaskEnabled(VuruzEngine_UI_Mask* self);
// Through the mask's class.
bool Mask_CallMaskEnabled(VuruzEngine_UI_Mask* self);
VuruzEngine_Material* Mask_GetModifiedMaterial(VuruzEngine_UI_Mask* self, VuruzEngine_Material* baseMaterial);
