#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/MaterialReference.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/CoreModule/Mesh.h"

struct Typeset_TypesetUI;
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;
struct VuruzEngine_CanvasRenderer;

// Typeset.TYP_SubMeshUI: the child graphic that draws one extra material of a canvas text. It
// stretches over the parent's rectangle; the parent writes and uploads its mesh, the child keeps its
// material in step and sends every change back to the parent. Main thread only.
struct Typeset_TYP_SubMeshUI
{
    VuruzEngine_UI_MaskableGraphic base;
    Typeset_TYP_FontAsset* m_fontAsset;
    Typeset_TYP_SpriteAsset* m_spriteAsset;
    VuruzEngine_Material* m_material;
    VuruzEngine_Material* m_sharedMaterial;
    VuruzEngine_Material* m_fallbackMaterial; // one use held from the material manager
    VuruzEngine_Material* m_fallbackSourceMaterial;
    bool m_isDefaultMaterial;
    float m_padding;
    VuruzEngine_CanvasRenderer* m_canvasRenderer;
    VuruzEngine_Mesh* m_mesh;
    Typeset_TypesetUI* m_TextComponent;
    bool m_isRegisteredForEvents;
    bool m_materialDirty;
    int32_t m_materialReferenceIndex;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_SubMeshUI);
VO2ROD_MANAGED_TYPE(Typeset_TYP_SubMeshUI*, "Typeset.TYP_SubMeshUI", Typeset_TYP_SubMeshUI);

// A child under the text covering its rectangle (anchors 0 to 1, zero size delta, the text's pivot),
// drawing the reference's material.
Typeset_TYP_SubMeshUI* TYP_SubMeshUI_AddSubTextObject(Typeset_TypesetUI* textComponent,
                                                      Typeset_MaterialReference materialReference);
VuruzEngine_Mesh* TYP_SubMeshUI_get_mesh(Typeset_TYP_SubMeshUI* self);
VuruzEngine_CanvasRenderer* TYP_SubMeshUI_get_canvasRenderer(Typeset_TYP_SubMeshUI* self);
void TYP_SubMeshUI_SetSharedMaterial(Typeset_TYP_SubMeshUI* self, VuruzEngine_Material* material);
// Swaps the held use: the previous fallback's use goes back, one of the new one is taken.
void TYP_SubMeshUI_set_fallbackMaterial(Typeset_TYP_SubMeshUI* self, VuruzEngine_Material* value);
VuruzEngine_Material* TYP_SubMeshUI_GetMaterial(Typeset_TYP_SubMeshUI* self, VuruzEngine_Material* material);
void TYP_SubMeshUI_UpdateMeshPadding(Typeset_TYP_SubMeshUI* self, bool isExtraPadding, bool isUsingBold);
void TYP_SubMeshUI_UpdateMaterial(Typeset_TYP_SubMeshUI* self);
// Copies the parent's pivot while the child is active.
void TYP_SubMeshUI_SetPivotDirty(Typeset_TYP_SubMeshUI* self);
