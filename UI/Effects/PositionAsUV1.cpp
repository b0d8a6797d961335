#include "UI/Effects/PositionAsUV1.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/VertexHelper.h"

namespace
{
void PositionAsUV1_ctor(VuruzEngine_UI_PositionAsUV1* self)
{
    BaseMeshEffect_ctor(&self->base);
}
} // namespace

void PositionAsUV1_ModifyMesh(VuruzEngine_UI_PositionAsUV1*, VuruzEngine_UI_VertexHelper* vh)
{
    VuruzEngine_UIVertex vertex{};
    for (int32_t i = 0; i < VertexHelper_get_currentVertexCount(vh); ++i)
    {
        VertexHelper_ReadVertex(vh, &vertex, i);
        vertex.uv1 = VuruzEngine_Vector2{vertex.position.x, vertex.position.y};
        VertexHelper_WriteVertex(vh, vertex, i);
    }
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_PositionAsUV1, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "PositionAsUV1",
                   VO2ROD_DEF(VuruzEngine_UI_BaseMeshEffect), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", PositionAsUV1_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("ModifyMesh", PositionAsUV1_ModifyMesh, "System.Void", "VuruzEngine.UI.VertexHelper",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
