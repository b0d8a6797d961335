/*
 * Collects UI geometry in parallel lists, one per vertex attribute plus one of triangle indices,
 * and hands it over as a mesh or a vertex stream. Entry i of each attribute list belongs to vertex
 * i, so the adding calls append to all eight together. The lists come from shared pools at the
 * first call that needs them and go back in Dispose, after which the helper can be filled again.
 * Indices are stored unchecked and tested against the vertex count before GetVertexStream or
 * FillMesh passes them on.
 */
#include "UI/Core/VertexHelper.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/UIVertexListPool.h"

namespace
{
// Runs the class initialisation before handing out the statics, as the default normal and tangent
// are set by the class constructor.
VuruzEngine_UI_VertexHelper_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_VertexHelper));
    return VO2ROD_STATICS(VuruzEngine_UI_VertexHelper);
}

// Reaches the statics directly, since Statics() would ask for the very initialisation this
// function is part of. By the usual rule, cross(normal, tangent) times w, the two defaults give a
// bitangent of (0, -1, 0) times -1, that is (0, 1, 0).
void VertexHelper_cctor()
{
    VuruzEngine_UI_VertexHelper_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_UI_VertexHelper);
    statics->s_DefaultTangent = VuruzEngine_Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    statics->s_DefaultNormal = VuruzEngine_Vector3{0.0f, 0.0f, -1.0f};
}

// Takes the nine lists from the pools once and then does nothing until Dispose resets the flag.
// Code that reads or adds entries calls it first, because the lists are null until then. A new
// channel has to be added here and also in Dispose, Clear, the mesh constructor, ReadVertex,
// WriteVertex, the full AddVert and the exports.
void EnsureLists(VuruzEngine_UI_VertexHelper* self)
{
    if (self->m_ListsInitialised)
        return;
    self->m_Positions = PooledList<VuruzEngine_Vector3>::Get();
    self->m_Colors = PooledList<VuruzEngine_Color32>::Get();
    self->m_Uv0 = PooledList<VuruzEngine_Vector2>::Get();
    self->m_Uv1 = PooledList<VuruzEngine_Vector2>::Get();
    self->m_Uv2 = PooledList<VuruzEngine_Vector2>::Get();
    self->m_Uv3 = PooledList<VuruzEngine_Vector2>::Get();
    self->m_Normals = PooledList<VuruzEngine_Vector3>::Get();
    self->m_Tangents = PooledList<VuruzEngine_Vector4>::Get();
    self->m_Indices = PooledList<int32_t>::Get();
    self->m_ListsInitialised = true;
}

template <typename T>
void AppendArray(ManagedList<T>* list, ScriptingArray* array)
{
    const int32_t length = vo2rod_collections::Capacity<T>(array);
    const T* elements = length > 0 ? vo2rod_collections::Elements<T>(array) : nullptr;
    for (int32_t i = 0; i < length; ++i)
        List_Add(list, elements[i]);
}

// Every index must name a vertex: nothing downstream may read past the channels.
bool IndicesInRange(VuruzEngine_UI_VertexHelper* self)
{
    const uint32_t vertexCount = static_cast<uint32_t>(List_get_Count(self->m_Positions));
    const int32_t indexCount = List_get_Count(self->m_Indices);
    const int32_t* indices = indexCount > 0 ? vo2rod_collections::Elements<int32_t>(self->m_Indices->_items) : nullptr;
    // The unsigned cast folds both bounds into one test. With 4 vertices, index 3 passes and 4
    // fails, while -1 becomes 4294967295 and fails as well. Without indices the loop is skipped
    // and the helper passes.
    for (int32_t i = 0; i < indexCount; ++i)
        if (static_cast<uint32_t>(indices[i]) >= vertexCount)
            return false;
    return true;
}

// Turns a bad index into a managed exception at export. AddTriangle makes no such test, so
// triangles may be added ahead of their vertices.
void CheckIndices(VuruzEngine_UI_VertexHelper* self)
{
    if (!IndicesInRange(self))
        RaiseArgumentException("The vertex helper holds an index at or beyond its vertex count.", "indices");
}
} // namespace

VuruzEngine_UI_VertexHelper* VertexHelper_New()
{
    auto* helper = vo2rod_collections::NewObject<VuruzEngine_UI_VertexHelper>(VO2ROD_CLASS(VuruzEngine_UI_VertexHelper));
    VertexHelper_ctor(helper);
    return helper;
}

// Nothing to set up: EnsureLists fetches the lists on first use, so a helper dropped unused has
// none to give back.
void VertexHelper_ctor(VuruzEngine_UI_VertexHelper*)
{
}

// Loads a mesh's channels and the indices of its submesh 0. Each channel is copied at its own
// length, so one that the mesh lacks stays shorter than the positions, and ReadVertex has no entry
// to read from it.
void VertexHelper_ctor(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Mesh* mesh)
{
    EnsureLists(self);
    AppendArray(self->m_Positions, Mesh_get_vertices(mesh));
    AppendArray(self->m_Colors, Mesh_get_colors32(mesh));
    AppendArray(self->m_Uv0, Mesh_get_uv(mesh));
    AppendArray(self->m_Uv1, Mesh_get_uv2(mesh));
    AppendArray(self->m_Uv2, Mesh_get_uv3(mesh));
    AppendArray(self->m_Uv3, Mesh_get_uv4(mesh));
    AppendArray(self->m_Normals, Mesh_get_normals(mesh));
    AppendArray(self->m_Tangents, Mesh_get_tangents(mesh));
    AppendArray(self->m_Indices, Mesh_GetIndices(mesh, 0));
}

// Gives the lists back to their pools. The flag makes a second call do nothing; without it a list
// could enter its pool twice and be handed to two owners.
void VertexHelper_Dispose(VuruzEngine_UI_VertexHelper* self)
{
    if (!self->m_ListsInitialised)
        return;
    PooledList<VuruzEngine_Vector3>::Release(self->m_Positions);
    PooledList<VuruzEngine_Color32>::Release(self->m_Colors);
    PooledList<VuruzEngine_Vector2>::Release(self->m_Uv0);
    PooledList<VuruzEngine_Vector2>::Release(self->m_Uv1);
    PooledList<VuruzEngine_Vector2>::Release(self->m_Uv2);
    PooledList<VuruzEngine_Vector2>::Release(self->m_Uv3);
    PooledList<VuruzEngine_Vector3>::Release(self->m_Normals);
    PooledList<VuruzEngine_Vector4>::Release(self->m_Tangents);
    PooledList<int32_t>::Release(self->m_Indices);
    // The pointers are dropped because a released list may soon serve another owner. Null also
    // makes the count getters answer 0, and the cleared flag lets EnsureLists fetch lists again.
    self->m_Positions = nullptr;
    self->m_Colors = nullptr;
    self->m_Uv0 = nullptr;
    self->m_Uv1 = nullptr;
    self->m_Uv2 = nullptr;
    self->m_Uv3 = nullptr;
    self->m_Normals = nullptr;
    self->m_Tangents = nullptr;
    self->m_Indices = nullptr;
    self->m_ListsInitialised = false;
}

// Empties the lists but keeps them for refilling, where Dispose gives them up. The indices must go
// with the vertices they refer to.
void VertexHelper_Clear(VuruzEngine_UI_VertexHelper* self)
{
    if (!self->m_ListsInitialised)
        return;
    List_Clear(self->m_Positions);
    List_Clear(self->m_Colors);
    List_Clear(self->m_Uv0);
    List_Clear(self->m_Uv1);
    List_Clear(self->m_Uv2);
    List_Clear(self->m_Uv3);
    List_Clear(self->m_Normals);
    List_Clear(self->m_Tangents);
    List_Clear(self->m_Indices);
}

// Tests the pointer instead of calling EnsureLists, so a fresh or disposed helper answers 0
// without taking lists from the pools.
int32_t VertexHelper_get_currentVertexCount(VuruzEngine_UI_VertexHelper* self)
{
    return self->m_Positions != nullptr ? List_get_Count(self->m_Positions) : 0;
}

int32_t VertexHelper_get_currentIndexCount(VuruzEngine_UI_VertexHelper* self)
{
    return self->m_Indices != nullptr ? List_get_Count(self->m_Indices) : 0;
}

// Gathers vertex i from the eight channels. i must lie below the length of each of them, which the
// vertex count alone guarantees only while the channels are equally long.
void VertexHelper_ReadVertex(VuruzEngine_UI_VertexHelper* self, VuruzEngine_UIVertex* vertex, int32_t i)
{
    EnsureLists(self);
    vertex->position = List_get_Item(self->m_Positions, i);
    vertex->color = List_get_Item(self->m_Colors, i);
    vertex->uv0 = List_get_Item(self->m_Uv0, i);
    vertex->uv1 = List_get_Item(self->m_Uv1, i);
    vertex->uv2 = List_get_Item(self->m_Uv2, i);
    vertex->uv3 = List_get_Item(self->m_Uv3, i);
    vertex->normal = List_get_Item(self->m_Normals, i);
    vertex->tangent = List_get_Item(self->m_Tangents, i);
}

// Overwrites existing entries and does not extend the lists. The vertex comes by value, so a
// caller reads one, changes its copy and writes that back.
void VertexHelper_WriteVertex(VuruzEngine_UI_VertexHelper* self, VuruzEngine_UIVertex vertex, int32_t i)
{
    EnsureLists(self);
    List_set_Item(self->m_Positions, i, vertex.position);
    List_set_Item(self->m_Colors, i, vertex.color);
    List_set_Item(self->m_Uv0, i, vertex.uv0);
    List_set_Item(self->m_Uv1, i, vertex.uv1);
    List_set_Item(self->m_Uv2, i, vertex.uv2);
    List_set_Item(self->m_Uv3, i, vertex.uv3);
    List_set_Item(self->m_Normals, i, vertex.normal);
    List_set_Item(self->m_Tangents, i, vertex.tangent);
}

// The overload the other AddVert forms end in. One entry goes to each channel to keep them
// aligned: with 5 vertices held, the new one is index 5 in all eight. The vertex limit is tested
// in FillMesh, not here.
void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color,
                          VuruzEngine_Vector2 uv0, VuruzEngine_Vector2 uv1, VuruzEngine_Vector2 uv2,
                          VuruzEngine_Vector2 uv3, VuruzEngine_Vector3 normal, VuruzEngine_Vector4 tangent)
{
    EnsureLists(self);
    List_Add(self->m_Positions, position);
    List_Add(self->m_Colors, color);
    List_Add(self->m_Uv0, uv0);
    List_Add(self->m_Uv1, uv1);
    List_Add(self->m_Uv2, uv2);
    List_Add(self->m_Uv3, uv3);
    List_Add(self->m_Normals, normal);
    List_Add(self->m_Tangents, tangent);
}

void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color,
                          VuruzEngine_Vector2 uv0, VuruzEngine_Vector2 uv1, VuruzEngine_Vector3 normal,
                          VuruzEngine_Vector4 tangent)
{
    // The last two UV sets are stored as zeros rather than left out, or their lists would fall
    // behind the positions.
    VertexHelper_AddVert(self, position, color, uv0, uv1, VuruzEngine_Vector2{}, VuruzEngine_Vector2{}, normal, tangent);
}

void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color,
                          VuruzEngine_Vector2 uv0)
{
    const VuruzEngine_UI_VertexHelper_StaticFields* statics = Statics();
    VertexHelper_AddVert(self, position, color, uv0, VuruzEngine_Vector2{}, statics->s_DefaultNormal,
                         statics->s_DefaultTangent);
}

// Goes through the overload with two UV sets, so uv2 and uv3 are stored as zeros.
void VertexHelper_AddVert(VuruzEngine_UI_VertexHelper* self, VuruzEngine_UIVertex vertex)
{
    VertexHelper_AddVert(self, vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal, vertex.tangent);
}

void VertexHelper_AddTriangle(VuruzEngine_UI_VertexHelper* self, int32_t idx0, int32_t idx1, int32_t idx2)
{
    EnsureLists(self);
    List_Add(self->m_Indices, idx0);
    List_Add(self->m_Indices, idx1);
    List_Add(self->m_Indices, idx2);
}

// Adds four vertices and two triangles. Elements past the fourth are ignored; with an array of 3,
// the exception comes after three vertices were added and before any triangle.
void VertexHelper_AddQuad(VuruzEngine_UI_VertexHelper* self, ScriptingArray* verts)
{
    const int32_t start = VertexHelper_get_currentVertexCount(self);
    if (verts == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    const int32_t length = vo2rod_collections::Capacity<VuruzEngine_UIVertex>(verts);
    for (int32_t i = 0; i < 4; ++i)
    {
        if (i >= length)
            RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
        const VuruzEngine_UIVertex& vertex = vo2rod_collections::Elements<VuruzEngine_UIVertex>(verts)[i];
        VertexHelper_AddVert(self, vertex.position, vertex.color, vertex.uv0, vertex.uv1, vertex.normal,
                             vertex.tangent);
    }
    // The corners are expected in order around the quad, with start and start + 2 on the shared
    // diagonal. With 8 vertices held before the call, the indices are 8, 9, 10 and 10, 11, 8, so
    // both triangles wind the same way.
    VertexHelper_AddTriangle(self, start, start + 1, start + 2);
    VertexHelper_AddTriangle(self, start + 2, start + 3, start);
}

void VertexHelper_AddVertexStream(VuruzEngine_UI_VertexHelper* self, ManagedList<VuruzEngine_UIVertex>* verts,
                                    ManagedList<int32_t>* indices)
{
    EnsureLists(self);
    if (verts != nullptr)
        CanvasRenderer_AddUIVertexStream(verts, self->m_Positions, self->m_Colors, self->m_Uv0, self->m_Uv1,
                                         self->m_Uv2, self->m_Uv3, self->m_Normals, self->m_Tangents);
    if (indices == nullptr)
        return;
    // Indices are copied without an offset: 0 names the helper's first vertex, even when vertices
    // were held before this call.
    for (int32_t i = 0; i < List_get_Count(indices); ++i)
        List_Add(self->m_Indices, List_get_Item(indices, i));
}

// Passes the index list along with the channels, so the caller supplies no indices, unlike in
// AddVertexStream. A null stream returns before any list is taken from the pools.
void VertexHelper_AddTriangleStream(VuruzEngine_UI_VertexHelper* self,
                                            ManagedList<VuruzEngine_UIVertex>* verts)
{
    if (verts == nullptr)
        return;
    EnsureLists(self);
    CanvasRenderer_SplitUIVertexStreams(verts, self->m_Positions, self->m_Colors, self->m_Uv0, self->m_Uv1,
                                        self->m_Uv2, self->m_Uv3, self->m_Normals, self->m_Tangents,
                                        self->m_Indices);
}

void VertexHelper_GetVertexStream(VuruzEngine_UI_VertexHelper* self, ManagedList<VuruzEngine_UIVertex>* stream)
{
    if (stream == nullptr)
        return;
    EnsureLists(self);
    CheckIndices(self);
    CanvasRenderer_CreateUIVertexStream(stream, self->m_Positions, self->m_Colors, self->m_Uv0, self->m_Uv1,
                                        self->m_Uv2, self->m_Uv3, self->m_Normals, self->m_Tangents,
                                        self->m_Indices);
}

void VertexHelper_FillMesh(VuruzEngine_UI_VertexHelper* self, VuruzEngine_Mesh* mesh)
{
    EnsureLists(self);
    if (mesh == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The mesh is emptied ahead of the two checks below, so when either raises, the caller is left
    // with an empty mesh.
    Mesh_Clear(mesh);
    if (List_get_Count(self->m_Positions) >= kVertexHelperVertexLimit)
        RaiseArgumentException("Mesh can not have more than 65000 vertices", nullptr);
    CheckIndices(self);
    // Vertices go in before the triangles, because a mesh checks triangle indices against the
    // vertices it holds.
    Mesh_SetVertices(mesh, self->m_Positions);
    Mesh_SetColors(mesh, self->m_Colors);
    Mesh_SetUVs(mesh, 0, self->m_Uv0);
    Mesh_SetUVs(mesh, 1, self->m_Uv1);
    Mesh_SetUVs(mesh, 2, self->m_Uv2);
    Mesh_SetUVs(mesh, 3, self->m_Uv3);
    Mesh_SetNormals(mesh, self->m_Normals);
    Mesh_SetTangents(mesh, self->m_Tangents);
    // The bounds are computed once, below, rather than with the triangles too.
    Mesh_SetTriangles(mesh, self->m_Indices, 0, false, 0);
    Mesh_RecalculateBounds(mesh);
}

namespace
{
typedef VuruzEngine_UI_VertexHelper VH;
// The overloads under names of their own, for the method records.
void Ctor(VH* self)
{
    VertexHelper_ctor(self);
}
void CtorMesh(VH* self, VuruzEngine_Mesh* mesh)
{
    VertexHelper_ctor(self, mesh);
}
void AddAll(VH* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color, VuruzEngine_Vector2 uv0,
            VuruzEngine_Vector2 uv1, VuruzEngine_Vector2 uv2, VuruzEngine_Vector2 uv3, VuruzEngine_Vector3 normal,
            VuruzEngine_Vector4 tangent)
{
    VertexHelper_AddVert(self, position, color, uv0, uv1, uv2, uv3, normal, tangent);
}
void AddTwoUVs(VH* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color, VuruzEngine_Vector2 uv0,
               VuruzEngine_Vector2 uv1, VuruzEngine_Vector3 normal, VuruzEngine_Vector4 tangent)
{
    VertexHelper_AddVert(self, position, color, uv0, uv1, normal, tangent);
}
void AddSimple(VH* self, VuruzEngine_Vector3 position, VuruzEngine_Color32 color, VuruzEngine_Vector2 uv0)
{
    VertexHelper_AddVert(self, position, color, uv0);
}
void AddRecord(VH* self, VuruzEngine_UIVertex vertex)
{
    VertexHelper_AddVert(self, vertex);
}
} // namespace

// Builds a generic list's type name by joining string literals, so T has to be a literal such as
// "System.Int32", not a type.
#define VH_LIST(T) "System.Collections.Generic.List`1<" T ">"

// Describes the class to the runtime. Types are spelled as strings beside the C++ functions and
// fields, so a changed signature or field type has to be changed here too.
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_VertexHelper, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "VertexHelper",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Positions, VH_LIST("VuruzEngine.Vector3"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Colors, VH_LIST("VuruzEngine.Color32"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Uv0, VH_LIST("VuruzEngine.Vector2"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Uv1, VH_LIST("VuruzEngine.Vector2"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Uv2, VH_LIST("VuruzEngine.Vector2"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Uv3, VH_LIST("VuruzEngine.Vector2"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Normals, VH_LIST("VuruzEngine.Vector3"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Tangents, VH_LIST("VuruzEngine.Vector4"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_Indices, VH_LIST("System.Int32"), kFieldAttrPrivate);
    VO2ROD_FIELD(m_ListsInitialised, "System.Boolean", kFieldAttrPrivate);
    // From here to the end of the block, Statics means this type and hides the function of the
    // same name.
    typedef VuruzEngine_UI_VertexHelper_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_DefaultTangent, "VuruzEngine.Vector4", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_DefaultNormal, "VuruzEngine.Vector3", kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&VertexHelper_cctor);
    const uint32_t pub = kMethodAttrPublic;
    // The special-name flag marks constructors as well as property accessors, so the .ctor entries
    // use this value too.
    const uint32_t property = pub | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", property);
    VO2ROD_METHOD(".ctor", CtorMesh, "System.Void", "VuruzEngine.Mesh", property);
    VO2ROD_METHOD("Dispose", VertexHelper_Dispose, "System.Void", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("Clear", VertexHelper_Clear, "System.Void", "", pub);
    VO2ROD_METHOD("get_currentVertexCount", VertexHelper_get_currentVertexCount, "System.Int32", "", property);
    VO2ROD_METHOD("get_currentIndexCount", VertexHelper_get_currentIndexCount, "System.Int32", "", property);
    VO2ROD_METHOD("ReadVertex", VertexHelper_ReadVertex, "System.Void", "VuruzEngine.UIVertex&,System.Int32",
                  pub);
    VO2ROD_METHOD("WriteVertex", VertexHelper_WriteVertex, "System.Void", "VuruzEngine.UIVertex,System.Int32", pub);
    VO2ROD_METHOD("FillMesh", VertexHelper_FillMesh, "System.Void", "VuruzEngine.Mesh", pub);
    // The four AddVert entries share a managed name and are told apart by their parameter lists.
    // Each has a C++ function with its own name, since an overloaded name alone would be
    // ambiguous.
    VO2ROD_METHOD("AddVert", AddAll, "System.Void",
                  "VuruzEngine.Vector3,VuruzEngine.Color32,VuruzEngine.Vector2,VuruzEngine.Vector2,VuruzEngine.Vector2,"
                  "VuruzEngine.Vector2,VuruzEngine.Vector3,VuruzEngine.Vector4",
                  pub);
    VO2ROD_METHOD("AddVert", AddTwoUVs, "System.Void",
                  "VuruzEngine.Vector3,VuruzEngine.Color32,VuruzEngine.Vector2,VuruzEngine.Vector2,VuruzEngine.Vector3,"
                  "VuruzEngine.Vector4",
                  pub);
    VO2ROD_METHOD("AddVert", AddSimple, "System.Void", "VuruzEngine.Vector3,VuruzEngine.Color32,VuruzEngine.Vector2",
                  pub);
    VO2ROD_METHOD("AddVert", AddRecord, "System.Void", "VuruzEngine.UIVertex", pub);
    VO2ROD_METHOD("AddTriangle", VertexHelper_AddTriangle, "System.Void", "System.Int32,System.Int32,System.Int32", pub);
    VO2ROD_METHOD("AddQuad", VertexHelper_AddQuad, "System.Void", "VuruzEngine.UIVertex[]", pub);
    VO2ROD_METHOD("AddVertexStream", VertexHelper_AddVertexStream, "System.Void",
                  VH_LIST("VuruzEngine.UIVertex") "," VH_LIST("System.Int32"), pub);
    VO2ROD_METHOD("AddTriangleStream", VertexHelper_AddTriangleStream, "System.Void",
                  VH_LIST("VuruzEngine.UIVertex"), pub);
    VO2ROD_METHOD("GetVertexStream", VertexHelper_GetVertexStream, "System.Void", VH_LIST("VuruzEngine.UIVertex"),
                  pub);
VO2ROD_CLASS_END()
#undef VH_LIST
