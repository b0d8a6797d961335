#include "UI/Effects/Outline.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/VertexHelper.h"
#include "VuruzEngine/UIModule/UIVertexListPool.h"

void Outline_ModifyMesh(VuruzEngine_UI_Outline* self, VuruzEngine_UI_VertexHelper* vh)
{
    if (!UIBehaviour_CallIsActive(self))
        return;
    ManagedList<VuruzEngine_UIVertex>* stream = PooledList<VuruzEngine_UIVertex>::Get();
    VertexHelper_GetVertexStream(vh, stream);
    const int32_t n = List_get_Count(stream);
    if (List_get_Capacity(stream) < 5 * n)
        List_SetCapacity(stream, 5 * n);
    const VuruzEngine_Color32 color = Color32_op_Implicit_FromColor(self->base.m_EffectColor);
    const float x = self->base.m_EffectDistance.x;
    const float y = self->base.m_EffectDistance.y;
    // Each pass leaves the untouched originals at the end, where the next pass starts.
    const float offsets[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    for (int32_t pass = 0; pass < 4; ++pass)
        Shadow_ApplyShadowZeroAlloc(&self->base, stream, color, pass * n, (pass + 1) * n, offsets[pass][0],
                                    offsets[pass][1]);
    VertexHelper_Clear(vh);
    VertexHelper_AddTriangleStream(vh, stream);
    PooledList<VuruzEngine_UIVertex>::Release(stream);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Outline, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Outline",
                   VO2ROD_DEF(VuruzEngine_UI_Shadow), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", Shadow_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("ModifyMesh", Outline_ModifyMesh, "System.Void", "VuruzEngine.UI.VertexHelper",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
