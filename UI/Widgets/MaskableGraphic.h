#pragma once
#include "UI/Core/Graphic.h"

// VuruzEngine.UI.MaskableGraphic: a graphic that draws only where the stencil masks above it wrote.
struct VuruzEngine_UI_MaskableGraphic
{
    VuruzEngine_UI_Graphic base;
    bool m_ShouldRecalculateStencil;
    VuruzEngine_Material* m_MaskMaterial;
    struct VuruzEngine_UI_RectMask2D* m_ParentMask;
    bool m_Maskable;
    ScriptingObject* m_OnCullStateChanged;
    bool m_IncludeForMasking;
    int32_t m_StencilValue;
    ScriptingArray* m_Corners;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_MaskableGraphic);

// Concrete graphics run this first in their constructors.
void MaskableGraphic_ctor(VuruzEngine_UI_MaskableGraphic* self);
bool MaskableGraphic_get_maskable(VuruzEngine_UI_MaskableGraphic* self);
void MaskableGraphic_set_maskable(VuruzEngine_UI_MaskableGraphic* self, bool value);
VuruzEngine_Material* MaskableGraphic_GetModifiedMaterial(VuruzEngine_UI_MaskableGraphic* self,
                                                          VuruzEngine_Material* baseMaterial);
void MaskableGraphic_RecalculateMasking(VuruzEngine_UI_MaskableGraphic* self);
// Culled when the rectangle is not valid or misses the graphic's root-canvas rectangle.
void MaskableGraphic_Cull(VuruzEngine_UI_MaskableGraphic* self, VuruzEngine_Rect clipRect, bool validRect);
void MaskableGraphic_SetClipRect(VuruzEngine_UI_MaskableGraphic* self, VuruzEngine_Rect clipRect, bool validRect);
void MaskableGraphic_RecalculateClipping(VuruzEngine_UI_MaskableGraphic* self);
void MaskableGraphic_OnEnable(VuruzEngine_UI_MaskableGraphic* self);
void MaskableGraphic_OnDisable(VuruzEngine_UI_MaskableGraphic* self);
