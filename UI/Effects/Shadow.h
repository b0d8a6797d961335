#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/Effects/BaseMeshEffect.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// VuruzEngine.UI.Shadow: draws an offset, recoloured copy of every triangle of its graphic behind it.
struct VuruzEngine_UI_Shadow
{
    VuruzEngine_UI_BaseMeshEffect base;
    VuruzEngine_Color m_EffectColor;
    VuruzEngine_Vector2 m_EffectDistance;
    bool m_UseGraphicAlpha;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Shadow);

// Each distance component is kept within this many units either way.
constexpr float kShadowMaxEffectDistance = 600.0f;

void Shadow_ctor(VuruzEngine_UI_Shadow* self);
VuruzEngine_Color Shadow_get_effectColor(VuruzEngine_UI_Shadow* self);
// Dirties even for the same colour.
void Shadow_set_effectColor(VuruzEngine_UI_Shadow* self, VuruzEngine_Color value);
VuruzEngine_Vector2 Shadow_get_effectDistance(VuruzEngine_UI_Shadow* self);
void Shadow_set_effectDistance(VuruzEngine_UI_Shadow* self, VuruzEngine_Vector2 value);
bool Shadow_get_useGraphicAlpha(VuruzEngine_UI_Shadow* self);
void Shadow_set_useGraphicAlpha(VuruzEngine_UI_Shadow* self, bool value);
// [start, end) becomes the shadow copies, moved by (x, y); the originals are appended after the list.
void Shadow_ApplyShadowZeroAlloc(VuruzEngine_UI_Shadow* self, ManagedList<VuruzEngine_UIVertex>* verts,
                                 VuruzEngine_Color32 color, int32_t start, int32_t end, float x, float y);
void Shadow_ModifyMesh(VuruzEngine_UI_Shadow* self, VuruzEngine_UI_VertexHelper* vh);
