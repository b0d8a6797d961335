#include "Typeset/TextLayout.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef Typeset_TYP_Text Text;

VuruzEngine_Mesh* SubMeshMesh(Text* self, int32_t index)
{
    return UI_VIRTUAL(VuruzEngine_Mesh* (*)(Text*, int32_t), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetSubMeshMesh",
                      1)(self, index);
}

bool IsNull(const void* object)
{
    return EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(const_cast<void*>(object)), nullptr);
}

void Upload(Typeset_TYP_MeshInfo* info, VuruzEngine_Mesh* mesh)
{
    Mesh_set_vertices(mesh, info->vertices);
    Mesh_set_uv(mesh, info->uvs);
    Mesh_set_uv2(mesh, info->uvs2);
    Mesh_set_colors32(mesh, info->colors);
    Mesh_RecalculateBounds(mesh);
}

// The base bodies of the pass's slots.
void SetOverflowMasking(Text*, bool) {}
float NoSubMeshPadding(Text*, int32_t) { return 0.0f; }
VuruzEngine_Mesh* NoSubMeshMesh(Text*, int32_t) { return nullptr; }
float TransformScaleY(Text* self)
{
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
    return Transform_get_lossyScale(transform).y;
}
} // namespace

void TYP_Text_GenerateTextMesh(Typeset_TYP_Text*) {}

void TYP_Text_AdjustLineOffset(Typeset_TYP_Text* self, int32_t first, int32_t last, float offset)
{
    Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(self->m_textInfo);
    for (int32_t i = first; i <= last; ++i)
    {
        Typeset_TYP_CharacterInfo& r = records[i];
        r.topLeft.y -= offset;
        r.bottomLeft.y -= offset;
        r.topRight.y -= offset;
        r.bottomRight.y -= offset;
        r.ascender -= offset;
        r.baseLine -= offset;
        r.descender -= offset;
        if (r.isVisible)
        {
            r.vertex_TL.position.y -= offset;
            r.vertex_BL.position.y -= offset;
            r.vertex_TR.position.y -= offset;
            r.vertex_BR.position.y -= offset;
        }
    }
}

void TYP_Text_UploadMeshes(Typeset_TYP_Text* self)
{
    if (self->m_renderMode != 255 || !UIBehaviour_CallIsActive(self))
        return;
    Typeset_TYP_MeshInfo* infos = TYP_TextInfo_Meshes(self->m_textInfo);
    const bool reverse = self->m_geometrySortingOrder != kVertexSortingNormal;
    if (reverse)
        TYP_MeshInfo_SortGeometry(&infos[0], kVertexSortingReverse);
    Mesh_MarkDynamic(self->m_mesh);
    Upload(&infos[0], self->m_mesh);
    for (int32_t i = 1; i < self->m_textInfo->materialCount; ++i)
    {
        TYP_MeshInfo_ClearUnusedVertices(&infos[i]);
        VuruzEngine_Mesh* mesh = SubMeshMesh(self, i);
        if (IsNull(mesh))
            continue;
        if (reverse)
            TYP_MeshInfo_SortGeometry(&infos[i], kVertexSortingReverse);
        Upload(&infos[i], mesh);
    }
}

void TYP_Text_UpdateSDFScale(Typeset_TYP_Text*, float) {}

void DescribeTextLayoutMembers(ClassBuilder& builder)
{
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD("GenerateTextMesh", TYP_Text_GenerateTextMesh, "System.Void", "", slot);
    VO2ROD_METHOD("AdjustLineOffset", TYP_Text_AdjustLineOffset, "System.Void", "System.Int32,System.Int32,System.Single",
                  slot);
    VO2ROD_METHOD("UploadMeshes", TYP_Text_UploadMeshes, "System.Void", "", slot);
    VO2ROD_METHOD("SetOverflowMasking", SetOverflowMasking, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("GetSubMeshPadding", NoSubMeshPadding, "System.Single", "System.Int32", slot);
    VO2ROD_METHOD("GetSubMeshMesh", NoSubMeshMesh, "VuruzEngine.Mesh", "System.Int32", slot);
    VO2ROD_METHOD("GetVerticalWorldScale", TransformScaleY, "System.Single", "", slot);
}
