#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

// Typeset.TYP_MeshInfo: the vertex buffers of one material of a laid-out text, uploaded to one mesh.
// A value type: copies share the arrays. The buffers are allocated at full capacity and rewritten in
// place; only vertexCount moves from one layout to the next.
struct Typeset_TYP_MeshInfo
{
    VuruzEngine_Mesh* mesh;
    int32_t vertexCount;
    ScriptingArray* vertices;  // Vector3[]
    ScriptingArray* normals;   // Vector3[]
    ScriptingArray* tangents;  // Vector4[]
    ScriptingArray* uvs;       // Vector2[]
    ScriptingArray* uvs2;      // Vector2[]
    ScriptingArray* colors;    // Color32[]
    ScriptingArray* triangles; // int[]
};
struct Typeset_TYP_MeshInfo_StaticFields
{
    VuruzEngine_Color32 s_DefaultColor;
    VuruzEngine_Vector3 s_DefaultNormal;
    VuruzEngine_Vector4 s_DefaultTangent;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_MeshInfo);

enum VertexSortingOrder : int32_t
{
    kVertexSortingNormal = 0,
    kVertexSortingReverse = 1,
};

// Quads past the limit of 16-bit indices (65532 vertices) are dropped silently.
void TYP_MeshInfo_ctor(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size);
void TYP_MeshInfo_ctor(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size, bool isVolumetric);
// Keeps the contents; new quads get their indices, normals and tangents, nothing else.
void TYP_MeshInfo_ResizeMeshInfo(Typeset_TYP_MeshInfo* self, int32_t size);
void TYP_MeshInfo_ResizeMeshInfo(Typeset_TYP_MeshInfo* self, int32_t size, bool isVolumetric);
void TYP_MeshInfo_Clear(Typeset_TYP_MeshInfo* self);
void TYP_MeshInfo_Clear(Typeset_TYP_MeshInfo* self, bool uploadChanges);
void TYP_MeshInfo_ClearUnusedVertices(Typeset_TYP_MeshInfo* self);
void TYP_MeshInfo_ClearUnusedVertices(Typeset_TYP_MeshInfo* self, int32_t startIndex);
void TYP_MeshInfo_ClearUnusedVertices(Typeset_TYP_MeshInfo* self, int32_t startIndex, bool updateMesh);
// Sets the mesh's bounds over the quads that draw: hidden characters keep degenerate quads and the
// room past the vertex count is cleared, all at the origin, which bounds over every position take in.
// Empty bounds at the origin when nothing draws.
void TYP_MeshInfo_SetDrawnBounds(const Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh);
void TYP_MeshInfo_SortGeometry(Typeset_TYP_MeshInfo* self, int32_t order);
// Entry d names the quad that ends at position d.
void TYP_MeshInfo_SortGeometry(Typeset_TYP_MeshInfo* self, ManagedList<int32_t>* sortingOrder);
// Swaps the four vertices at the two indices in positions, uvs, uvs2 and colours.
void TYP_MeshInfo_SwapVertexData(Typeset_TYP_MeshInfo* self, int32_t source, int32_t destination);
