#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

template <typename T> struct System_Collections_Generic_List;

// VuruzEngine.Mesh: vertex channels, index buffers per sub-mesh and bounds, all kept by the engine.
// The typed properties and list overloads funnel into a few channel calls; an unreadable mesh logs
// and changes nothing, it never throws.
struct VuruzEngine_Mesh
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Mesh);

// Mesh/InternalVertexChannelType: how channel values cross to the engine.
struct VuruzEngine_Mesh_InternalVertexChannelType
{
    int32_t value__;
};
struct VuruzEngine_Mesh_InternalVertexChannelType_StaticFields
{
    int32_t Float;
    int32_t Color;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Mesh_InternalVertexChannelType);

enum ManagedVertexChannelType : int32_t
{
    kVertexChannelTypeFloat = 0,
    // One packed Color32 per vertex.
    kVertexChannelTypeColor = 2,
};

// The engine creates the native mesh and binds it to self.
void Mesh_ctor(VuruzEngine_Mesh* self);

bool Mesh_get_canAccess(VuruzEngine_Mesh* self);
int32_t Mesh_get_vertexCount(VuruzEngine_Mesh* self);
int32_t Mesh_get_subMeshCount(VuruzEngine_Mesh* self);
void Mesh_set_subMeshCount(VuruzEngine_Mesh* self, int32_t value);
bool Mesh_HasChannel(VuruzEngine_Mesh* self, int32_t channel);
VuruzEngine_Bounds Mesh_get_bounds(VuruzEngine_Mesh* self);
void Mesh_set_bounds(VuruzEngine_Mesh* self, VuruzEngine_Bounds value);

// Components per vertex: 3 for positions and normals, 4 for tangents and colours, 2 for texture
// coordinates; other channels raise ArgumentException.
int32_t Mesh_DefaultDimensionForChannel(int32_t channel);
// Texture-coordinate set 0 to 7 to its channel; other sets raise ArgumentException.
int32_t Mesh_GetUVChannel(int32_t uvIndex);
int32_t Mesh_ArrayLengthOrZero(ScriptingArray* array);

// Every channel write: readable meshes hand all five on, others log the engine's access error.
void Mesh_SetArrayForChannel(VuruzEngine_Mesh* self, int32_t channel, int32_t format, int32_t dimension,
                             ScriptingArray* values, int32_t count);
void Mesh_PrintErrorCantAccessIndices(VuruzEngine_Mesh* self);
// Readable and 0 <= submesh < subMeshCount, else logs (triangles or indices wording) and says false.
bool Mesh_CheckCanAccessSubmesh(VuruzEngine_Mesh* self, int32_t submesh, bool errorAboutTriangles);
bool Mesh_CheckCanAccessSubmeshTriangles(VuruzEngine_Mesh* self, int32_t submesh);
bool Mesh_CheckCanAccessSubmeshIndices(VuruzEngine_Mesh* self, int32_t submesh);

// Getters return a new array each call: empty for a missing channel or an unreadable mesh.
ScriptingArray* Mesh_get_vertices(VuruzEngine_Mesh* self);
void Mesh_set_vertices(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_normals(VuruzEngine_Mesh* self);
void Mesh_set_normals(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_tangents(VuruzEngine_Mesh* self);
void Mesh_set_tangents(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_uv(VuruzEngine_Mesh* self);
void Mesh_set_uv(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_uv2(VuruzEngine_Mesh* self);
void Mesh_set_uv2(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_uv3(VuruzEngine_Mesh* self);
void Mesh_set_uv3(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_uv4(VuruzEngine_Mesh* self);
void Mesh_set_colors(VuruzEngine_Mesh* self, ScriptingArray* value);
ScriptingArray* Mesh_get_colors32(VuruzEngine_Mesh* self);
void Mesh_set_colors32(VuruzEngine_Mesh* self, ScriptingArray* value);

// The list's own storage and its count go to the engine: nothing is copied or allocated here.
void Mesh_SetVertices(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Vector3>* inVertices);
void Mesh_SetNormals(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Vector3>* inNormals);
void Mesh_SetTangents(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Vector4>* inTangents);
void Mesh_SetColors(VuruzEngine_Mesh* self, System_Collections_Generic_List<VuruzEngine_Color32>* inColors);
// A set outside 0 to 7 logs an error and changes nothing.
void Mesh_SetUVs(VuruzEngine_Mesh* self, int32_t channel, System_Collections_Generic_List<VuruzEngine_Vector2>* uvs);

// The whole mesh as one sub-mesh, without a sub-mesh check.
void Mesh_set_triangles(VuruzEngine_Mesh* self, ScriptingArray* value);
void Mesh_SetTriangles(VuruzEngine_Mesh* self, ScriptingArray* triangles, int32_t submesh, bool calculateBounds);
void Mesh_SetTriangles(VuruzEngine_Mesh* self, ScriptingArray* triangles, int32_t submesh, bool calculateBounds,
                       int32_t baseVertex);
void Mesh_SetTriangles(VuruzEngine_Mesh* self, System_Collections_Generic_List<int32_t>* triangles, int32_t submesh);
void Mesh_SetTriangles(VuruzEngine_Mesh* self, System_Collections_Generic_List<int32_t>* triangles, int32_t submesh,
                       bool calculateBounds, int32_t baseVertex);
void Mesh_SetTrianglesImpl(VuruzEngine_Mesh* self, int32_t submesh, ScriptingArray* triangles, int32_t count,
                           bool calculateBounds, int32_t baseVertex);
// A bad sub-mesh logs and gives a new empty array.
ScriptingArray* Mesh_GetIndices(VuruzEngine_Mesh* self, int32_t submesh);
ScriptingArray* Mesh_GetIndices(VuruzEngine_Mesh* self, int32_t submesh, bool applyBaseVertex);

// Keeps the vertex layout.
void Mesh_Clear(VuruzEngine_Mesh* self);
void Mesh_Clear(VuruzEngine_Mesh* self, bool keepVertexLayout);
void Mesh_RecalculateBounds(VuruzEngine_Mesh* self);
void Mesh_RecalculateNormals(VuruzEngine_Mesh* self);
// Silently nothing on an unreadable mesh.
void Mesh_MarkDynamic(VuruzEngine_Mesh* self);
