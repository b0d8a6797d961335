#include "UI/Effects/Shadow.h"
#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/VertexHelper.h"
#include "VuruzEngine/UIModule/UIVertexListPool.h"

namespace
{
typedef VuruzEngine_UI_Shadow Shadow;

float ClampDistance(float v)
{
    return std::min(kShadowMaxEffectDistance, std::max(-kShadowMaxEffectDistance, v));
}
} // namespace

void Shadow_ctor(VuruzEngine_UI_Shadow* self)
{
    self->m_EffectColor = VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.5f};
    self->m_EffectDistance = VuruzEngine_Vector2{1.0f, -1.0f};
    self->m_UseGraphicAlpha = true;
    BaseMeshEffect_ctor(&self->base);
}

VuruzEngine_Color Shadow_get_effectColor(VuruzEngine_UI_Shadow* self)
{
    return self->m_EffectColor;
}

void Shadow_set_effectColor(VuruzEngine_UI_Shadow* self, VuruzEngine_Color value)
{
    self->m_EffectColor = value;
    BaseMeshEffect_SetGraphicVerticesDirty(&self->base);
}

VuruzEngine_Vector2 Shadow_get_effectDistance(VuruzEngine_UI_Shadow* self)
{
    return self->m_EffectDistance;
}

void Shadow_set_effectDistance(VuruzEngine_UI_Shadow* self, VuruzEngine_Vector2 value)
{
    const VuruzEngine_Vector2 clamped{ClampDistance(value.x), ClampDistance(value.y)};
    if (Vector2_op_Equality(self->m_EffectDistance, clamped))
        return;
    self->m_EffectDistance = clamped;
    BaseMeshEffect_SetGraphicVerticesDirty(&self->base);
}

bool Shadow_get_useGraphicAlpha(VuruzEngine_UI_Shadow* self)
{
    return self->m_UseGraphicAlpha;
}

void Shadow_set_useGraphicAlpha(VuruzEngine_UI_Shadow* self, bool value)
{
    self->m_UseGraphicAlpha = value;
    BaseMeshEffect_SetGraphicVerticesDirty(&self->base);
}

void Shadow_ApplyShadowZeroAlloc(VuruzEngine_UI_Shadow* self, ManagedList<VuruzEngine_UIVertex>* verts,
                                 VuruzEngine_Color32 color, int32_t start, int32_t end, float x, float y)
{
    const int32_t needed = List_get_Count(verts) + end - start;
    if (List_get_Capacity(verts) < needed)
        List_SetCapacity(verts, needed);
    for (int32_t i = start; i < end; ++i)
    {
        VuruzEngine_UIVertex v = List_get_Item(verts, i);
        List_Add(verts, v);
        v.position.x += x;
        v.position.y += y;
        VuruzEngine_Color32 shade = color;
        if (self->m_UseGraphicAlpha)
            shade.a = static_cast<uint8_t>(color.a * List_get_Item(verts, i).color.a / 255);
        v.color = shade;
        List_set_Item(verts, i, v);
    }
}

void Shadow_ModifyMesh(VuruzEngine_UI_Shadow* self, VuruzEngine_UI_VertexHelper* vh)
{
    if (!UIBehaviour_CallIsActive(self))
        return;
    ManagedList<VuruzEngine_UIVertex>* stream = PooledList<VuruzEngine_UIVertex>::Get();
    VertexHelper_GetVertexStream(vh, stream);
    Shadow_ApplyShadowZeroAlloc(self, stream, Color32_op_Implicit_FromColor(self->m_EffectColor), 0,
                                List_get_Count(stream), self->m_EffectDistance.x, self->m_EffectDistance.y);
    VertexHelper_Clear(vh);
    VertexHelper_AddTriangleStream(vh, stream);
    PooledList<VuruzEngine_UIVertex>::Release(stream);
}

#define VERTEX_LIST "System.Collections.Generic.List`1<VuruzEngine.UIVertex>"

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Shadow, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Shadow",
                   VO2ROD_DEF(VuruzEngine_UI_BaseMeshEffect), kTypeAttrPublic)
    VO2ROD_FIELD(m_EffectColor, "VuruzEngine.Color", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_EffectDistance, "VuruzEngine.Vector2", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_UseGraphicAlpha, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const char* const applyArguments = VERTEX_LIST ",VuruzEngine.Color32,System.Int32,System.Int32,System.Single,"
                                                   "System.Single";
    VO2ROD_METHOD(".ctor", Shadow_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_effectColor", Shadow_get_effectColor, "VuruzEngine.Color", "", prop);
    VO2ROD_METHOD("set_effectColor", Shadow_set_effectColor, "System.Void", "VuruzEngine.Color", prop);
    VO2ROD_METHOD("get_effectDistance", Shadow_get_effectDistance, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("set_effectDistance", Shadow_set_effectDistance, "System.Void", "VuruzEngine.Vector2", prop);
    VO2ROD_METHOD("get_useGraphicAlpha", Shadow_get_useGraphicAlpha, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_useGraphicAlpha", Shadow_set_useGraphicAlpha, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("ApplyShadowZeroAlloc", Shadow_ApplyShadowZeroAlloc, "System.Void", applyArguments,
                  kMethodAttrFamily);
    VO2ROD_METHOD("ApplyShadow", Shadow_ApplyShadowZeroAlloc, "System.Void", applyArguments, kMethodAttrFamily);
    VO2ROD_METHOD("ModifyMesh", Shadow_ModifyMesh, "System.Void", "VuruzEngine.UI.VertexHelper",
                  pub | kMethodAttrVirtual);
VO2ROD_CLASS_END()
#undef VERTEX_LIST
