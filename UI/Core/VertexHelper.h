#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// VuruzEngine.UI.VertexHelper: one pooled list per vertex channel plus the indices, filled by the
// graphics and their mesh effects and copied into a mesh at the end. The lists are taken on first use.
struct VuruzEngine_UI_VertexHelper
{
    ScriptingObject header;
    ManagedList<VuruzEngine_Vector3>* m_Positions;
    ManagedList<VuruzEngine_Color32>* m_Colors;
    ManagedList<VuruzEngine_Vector2>* m_Uv0;
    ManagedList<VuruzEngine_Vector2>* m_Uv1;
    ManagedList<VuruzEngine_Vector2>* m_Uv2;
    ManagedList<VuruzEngine_Vector2>* m_Uv3;
    ManagedList<VuruzEngine_Vector3>* m_Normals;
    ManagedList<VuruzEngine_Vector4>* m_Tangents;
    ManagedList<int32_t>* m_Indices;
    bool m_ListsInitialised;
};

struct VuruzEngine_UI_VertexHelper_StaticFields
{
    VuruzEngine_Vector4 s_DefaultTangent;
    VuruzEngine_Vector3 s_DefaultNormal;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_VertexHelper);

// The most vertices a mesh filled here may have, plus one.
constexpr int32_t kVertexHelperVertexLimit = 65000;

VuruzEngine_UI_VertexHelper* VertexHelper_New();
void VertexHelper_ctor(VuruzEngine_UI_VertexHelper* self);
// Takes the mesh's channels and the indices of its first sub-mesh.
void VertexHelper_ctor(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Mesh* mesh);
void VertexHelper_Dispose(VuruzEngine_UI_VertexHelper* self);
void VertexHelper_Clear(VuruzEngine_UI_VertexHelper* self);
int32_t VertexHelper_get_currentVertexCount(VuruzEngine_UI_VertexHelper* self);
int32_t VertexHelper_get_currentIndexCount(VuruzEngine_UI_VertexHelper* self);
void VertexHelper_ReadVertex(VuruzEngine_UI_VertexHelper* self, VuruzEngine_UIVertex* vertex, int32_t i);
void VertexHelper_WriteVertex(VuruzEngine_UI_VertexHelper* self, VuruzEngine_UIVertex vertex, int32_t i);
void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color,
                          VuruzEngine_Vector2 uv0, VuruzEngine_Vector2 uv1, VuruzEngine_Vector2 uv2,
                          VuruzEngine_Vector2 uv3, VuruzEngine_Vector3 normal, VuruzEngine_Vector4 tangent);
void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color,
                          VuruzEngine_Vector2 uv0, VuruzEngine_Vector2 uv1, VuruzEngine_Vector3 normal,
                          VuruzEngine_Vector4 tangent);
void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color,
                          VuruzEngine_Vector2 uv0);
// The record's uv2 and uv3 are not kept.
void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_UIVertex vertex);
// Unchecked: the indices are tested where they are read.
void VertexHelper_AddTriangle(VuruzEngine_UI_VertexHelper* self, int32_t idx0, int32_t idx1, int32_t idx2);
// Fewer than four records raise IndexOutOfRangeException after those present are added.
void VertexHelper_AddQuad(VuruzEngine_UI_VertexHelper* self, ScriptingArray* verts);
// The records replace the vertices; the indices are appended as given.
void VertexHelper_AddVertexStream(VuruzEngine_UI_VertexHelper* self, ManagedList<VuruzEngine_UIVertex>* verts,
                                    ManagedList<int32_t>* indices);
void VertexHelper_AddTriangleStream(VuruzEngine_UI_VertexHelper* self,
                                            ManagedList<VuruzEngine_UIVertex>* verts);
// One record per index. An index outside the vertices raises ArgumentException, leaving the stream.
void VertexHelper_GetVertexStream(VuruzEngine_UI_VertexHelper* self, ManagedList<VuruzEngine_UIVertex>* stream);
// Clears the mesh, then fills it. 65000 vertices or more, or an index outside the vertices, raise
// ArgumentException and leave it cleared.
void VertexHelper_FillMesh(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Mesh* mesh);
