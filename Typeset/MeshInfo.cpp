/*
 * Manages the parallel vertex arrays and the index array behind one text mesh, all sized in whole
 * quads. The constructors allocate at full capacity and write the parts that stay fixed: normals,
 * tangents and indices. After that, clearing moves unused vertices to the origin and sorting swaps
 * vertex data between quads, while the index array stays as it is. Resizing extends the fixed
 * parts to the added quads and orders its uploads so that indices never outrun vertices. Only
 * positions, normals, tangents, triangles and bounds are sent to the mesh here; uvs and colours
 * are changed in the arrays alone.
 */
#include "Typeset/MeshInfo.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
// 16-bit indices reach 65535; whole quads stop at 65532.
constexpr int32_t kMaxVertices = 65532;

// The two triangles of a flat quad, and the six faces of an extruded one (front, left, right, top,
// bottom, back), relative to the quad's first vertex.
constexpr int32_t kFlatIndices[] = {0, 1, 2, 2, 3, 0};
// Vertices 0 to 3 are the front corners and 4 to 7 the back ones, with k + 4 behind k. The back
// face runs 7, 6, 5, 4 so that it faces away from the front.
constexpr int32_t kVolumetricIndices[] = {0, 1, 2, 2, 3, 0, 4, 5, 1, 1, 0, 4, 3, 2, 6, 6, 7, 3,
                                          1, 5, 6, 6, 2, 1, 4, 0, 3, 3, 7, 4, 7, 6, 5, 5, 4, 7};

// Turns a count of quads into array lengths. The table behind indices must hold exactly indexCount
// entries, since SetUpQuads reads that many.
struct QuadShape
{
    int32_t vertices;
    int32_t indexCount;
    const int32_t* indices;
    float depth; // of the bounds the constructors upload
};

QuadShape ShapeOf(bool isVolumetric)
{
    if (isVolumetric)
        return QuadShape{8, 36, kVolumetricIndices, 64.0f};
    return QuadShape{4, 6, kFlatIndices, 0.0f};
}

// Initialising the class first makes sure Cctor has filled the defaults before they are read.
Typeset_TYP_MeshInfo_StaticFields* Defaults()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_MeshInfo));
    return VO2ROD_STATICS(Typeset_TYP_MeshInfo);
}

template <typename T>
T* At(ScriptingArray* array)
{
    return vo2rod_collections::Elements<T>(array);
}

// Takes the address of the field so that a replacement array can be stored in it. A copy of the
// struct made earlier is not updated and keeps its old array pointer.
template <typename T>
void Resize(ScriptingArray** array, int32_t length)
{
    ArrayResize(array, ManagedTypeTraits<T>::Class(), length);
}

// Asks the engine's own equality operator and does not compare the pointer, so whatever the engine
// regards as null counts as null here.
bool IsNull(VuruzEngine_Mesh* mesh)
{
    return EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(mesh), nullptr);
}

// For the operations that cannot go on without buffers. TYP_MeshInfo_Clear does not use it and
// returns quietly instead.
ScriptingArray* RequireVertices(const Typeset_TYP_MeshInfo* self)
{
    if (self->vertices == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self->vertices;
}

// Normals, tangents and indices of the quads from first to end; they never change afterwards.
void SetUpQuads(Typeset_TYP_MeshInfo* self, const QuadShape& shape, int32_t first, int32_t end)
{
    const Typeset_TYP_MeshInfo_StaticFields* defaults = Defaults();
    VuruzEngine_Vector3* normals = At<VuruzEngine_Vector3>(self->normals);
    VuruzEngine_Vector4* tangents = At<VuruzEngine_Vector4>(self->tangents);
    int32_t* triangles = At<int32_t>(self->triangles);
    for (int32_t q = first; q < end; ++q)
    {
        // Flat quad 3 starts at vertex 12 and fills triangles 18 to 23 with 12, 13, 14, 14, 15,
        // 12. A volumetric quad 3 starts at vertex 24 and at index 108.
        const int32_t v = q * shape.vertices;
        for (int32_t k = 0; k < shape.vertices; ++k)
        {
            normals[v + k] = defaults->s_DefaultNormal;
            tangents[v + k] = defaults->s_DefaultTangent;
        }
        for (int32_t k = 0; k < shape.indexCount; ++k)
            triangles[q * shape.indexCount + k] = v + shape.indices[k];
    }
}

void UploadPositions(Typeset_TYP_MeshInfo* self)
{
    Mesh_set_vertices(self->mesh, self->vertices);
}

// Positions go first because they set the vertex count that the other channels have to match.
void UploadVertexChannels(Typeset_TYP_MeshInfo* self)
{
    Mesh_set_vertices(self->mesh, self->vertices);
    Mesh_set_normals(self->mesh, self->normals);
    Mesh_set_tangents(self->mesh, self->tangents);
}

void Build(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size, bool isVolumetric)
{
    const QuadShape shape = ShapeOf(isVolumetric);
    if (IsNull(mesh))
    {
        mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(mesh);
    }
    else
        Mesh_Clear(mesh);
    // Stored before the uploads below, which read the mesh from self.
    self->mesh = mesh;
    // The limit is 16383 flat quads (65532 vertices) or 8191 volumetric ones (65528 vertices).
    // Integer division keeps the last quad whole.
    size = std::min(size, kMaxVertices / shape.vertices);
    // Counts the vertices in use, not the capacity, so it starts at 0 although the arrays are full
    // length.
    self->vertexCount = 0;
    const int32_t vertices = size * shape.vertices;
    self->vertices = vo2rod_collections::NewArray<VuruzEngine_Vector3>(vertices);
    self->uvs = vo2rod_collections::NewArray<VuruzEngine_Vector2>(vertices);
    self->uvs2 = vo2rod_collections::NewArray<VuruzEngine_Vector2>(vertices);
    self->colors = vo2rod_collections::NewArray<VuruzEngine_Color32>(vertices);
    self->normals = vo2rod_collections::NewArray<VuruzEngine_Vector3>(vertices);
    self->tangents = vo2rod_collections::NewArray<VuruzEngine_Vector4>(vertices);
    self->triangles = vo2rod_collections::NewArray<int32_t>(size * shape.indexCount);
    // New arrays are zero-filled, which for a colour means transparent black, so white is written
    // explicitly.
    std::fill_n(At<VuruzEngine_Color32>(self->colors), vertices, Defaults()->s_DefaultColor);
    SetUpQuads(self, shape, 0, size);
    UploadVertexChannels(self);
    Mesh_set_triangles(mesh, self->triangles);
    // The positions are all still zero, so the box is set by hand: centred on the origin, with
    // half sizes 1920, 1080 and 32 for volumetric text or 0 for flat.
    VuruzEngine_Bounds bounds{};
    bounds.m_Extent = VuruzEngine_Vector3{3840.0f * 0.5f, 2160.0f * 0.5f, shape.depth * 0.5f};
    Mesh_set_bounds(mesh, bounds);
}

// The volumetric flag must be the one the buffers were built with, because the old quad count is
// worked out from the array length: 32 vertices are 8 flat quads but only 4 volumetric ones.
void ResizeTo(Typeset_TYP_MeshInfo* self, int32_t size, bool isVolumetric)
{
    const QuadShape shape = ShapeOf(isVolumetric);
    size = std::min(size, kMaxVertices / shape.vertices);
    // Has to be read before the arrays are resized, or the old capacity is lost.
    const int32_t previous = scripting_array_length32(RequireVertices(self)) / shape.vertices;
    const int32_t vertices = size * shape.vertices;
    Resize<VuruzEngine_Vector3>(&self->vertices, vertices);
    Resize<VuruzEngine_Vector3>(&self->normals, vertices);
    Resize<VuruzEngine_Vector4>(&self->tangents, vertices);
    Resize<VuruzEngine_Vector2>(&self->uvs, vertices);
    Resize<VuruzEngine_Vector2>(&self->uvs2, vertices);
    Resize<VuruzEngine_Color32>(&self->colors, vertices);
    Resize<int32_t>(&self->triangles, size * shape.indexCount);
    // When growing, vertices go up before indices. Going from 4 to 6 flat quads sets up quads 4
    // and 5, whose indices reach 23 while the mesh still has 16 vertices.
    if (size > previous)
    {
        SetUpQuads(self, shape, previous, size);
        UploadVertexChannels(self);
        Mesh_set_triangles(self->mesh, self->triangles);
        return;
    }
    // Indices first, so that the mesh never holds indices past its new vertex count.
    Mesh_set_triangles(self->mesh, self->triangles);
    UploadVertexChannels(self);
}

// Start is a vertex index, not a quad index. A quad with all its corners at the origin covers no
// area, so its indices can stay in the mesh without drawing anything. A start at or past the end
// does nothing.
void ZeroPositions(Typeset_TYP_MeshInfo* self, int32_t start)
{
    const int32_t length = scripting_array_length32(RequireVertices(self));
    // A zero float is all zero bits.
    if (start < length)
    {
        // A negative start clears from the beginning. With 32 vertices and a start of 12, the last
        // 20 are cleared.
        const int32_t first = std::max(start, 0);
        std::memset(At<VuruzEngine_Vector3>(self->vertices) + first, 0,
                    static_cast<size_t>(length - first) * sizeof(VuruzEngine_Vector3));
    }
}

// Both arguments are vertex indices, and the three vertices after each must be in the array too.
// The two ranges must not partly overlap, which holds for different multiples of 4.
template <typename T>
void SwapQuad(ScriptingArray* array, int32_t source, int32_t destination)
{
    T* items = At<T>(array);
    for (int32_t k = 0; k < 4; ++k)
        std::swap(items[source + k], items[destination + k]);
}

// Reads the statics directly: Defaults would ask for the very initialisation that is running here.
void Cctor()
{
    Typeset_TYP_MeshInfo_StaticFields* statics = VO2ROD_STATICS(Typeset_TYP_MeshInfo);
    statics->s_DefaultColor = VuruzEngine_Color32{255, 255, 255, 255};
    statics->s_DefaultNormal = VuruzEngine_Vector3{0.0f, 0.0f, -1.0f};
    statics->s_DefaultTangent = VuruzEngine_Vector4{-1.0f, 0.0f, 0.0f, 1.0f};
}
} // namespace

void TYP_MeshInfo_ctor(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size)
{
    Build(self, mesh, size, false);
}

void TYP_MeshInfo_ctor(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size, bool isVolumetric)
{
    Build(self, mesh, size, isVolumetric);
}

void TYP_MeshInfo_ResizeMeshInfo(Typeset_TYP_MeshInfo* self, int32_t size)
{
    ResizeTo(self, size, false);
}

void TYP_MeshInfo_ResizeMeshInfo(Typeset_TYP_MeshInfo* self, int32_t size, bool isVolumetric)
{
    ResizeTo(self, size, isVolumetric);
}

void TYP_MeshInfo_Clear(Typeset_TYP_MeshInfo* self)
{
    TYP_MeshInfo_Clear(self, true);
}

// Clears the positions over the whole capacity, not just up to vertexCount. Uvs and colours keep
// their old values, which do not show on quads without area.
void TYP_MeshInfo_Clear(Typeset_TYP_MeshInfo* self, bool uploadChanges)
{
    if (self->vertices == nullptr)
        return;
    ZeroPositions(self, 0);
    self->vertexCount = 0;
    if (uploadChanges && !IsNull(self->mesh))
        UploadPositions(self);
}

// vertexCount must already be that of the new layout, since everything from it onwards is cleared.
// The mesh itself is not touched, so the positions still have to be uploaded.
void TYP_MeshInfo_ClearUnusedVertices(Typeset_TYP_MeshInfo* self)
{
    ZeroPositions(self, self->vertexCount);
}

void TYP_MeshInfo_ClearUnusedVertices(Typeset_TYP_MeshInfo* self, int32_t startIndex)
{
    ZeroPositions(self, startIndex);
}

void TYP_MeshInfo_ClearUnusedVertices(Typeset_TYP_MeshInfo* self, int32_t startIndex, bool updateMesh)
{
    ZeroPositions(self, startIndex);
    if (updateMesh && !IsNull(self->mesh))
        UploadPositions(self);
}

void TYP_MeshInfo_SetDrawnBounds(const Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh)
{
    const VuruzEngine_Vector3* positions =
        self->vertices != nullptr ? At<VuruzEngine_Vector3>(self->vertices) : nullptr;
    // The smaller of the two is taken, so a vertexCount beyond the array, possible after a shrink
    // as resizing leaves the count alone, is not read past the end.
    const int32_t count =
        self->vertices != nullptr ? std::min(self->vertexCount, scripting_array_length32(self->vertices)) : 0;
    VuruzEngine_Vector3 lo{0.0f, 0.0f, 0.0f};
    VuruzEngine_Vector3 hi{0.0f, 0.0f, 0.0f};
    bool any = false;
    // Steps by four vertices, and a last group of fewer than four is left out.
    for (int32_t q = 0; q + 4 <= count; q += 4)
    {
        const VuruzEngine_Vector3* quad = positions + q;
        bool drawn = false;
        // One non-zero coordinate in any corner makes the quad count as drawn. A visible quad with
        // a single corner at the origin is thus still taken in whole.
        for (int32_t k = 0; k < 4 && !drawn; ++k)
            drawn = quad[k].x != 0.0f || quad[k].y != 0.0f || quad[k].z != 0.0f;
        if (!drawn)
            continue;
        for (int32_t k = 0; k < 4; ++k)
        {
            // The first drawn vertex starts the box. Starting from the zeros above would always
            // take in the origin: for a quad from x = 10 to x = 20, lo.x would stay 0.
            if (!any)
                lo = hi = quad[k];
            any = true;
            lo = {std::min(lo.x, quad[k].x), std::min(lo.y, quad[k].y), std::min(lo.z, quad[k].z)};
            hi = {std::max(hi.x, quad[k].x), std::max(hi.y, quad[k].y), std::max(hi.z, quad[k].z)};
        }
    }
    // Bounds hold a centre and half sizes: lo.x = 10 and hi.x = 30 give a centre of 20 and an
    // extent of 10.
    const VuruzEngine_Bounds bounds{{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f},
                                    {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f}};
    Mesh_set_bounds(mesh, bounds);
}

void TYP_MeshInfo_SortGeometry(Typeset_TYP_MeshInfo* self, int32_t order)
{
    // Any order other than reverse leaves the buffers as they are.
    if (order != kVertexSortingReverse)
        return;
    // Four vertices per quad here, volumetric buffers included.
    const int32_t quads = self->vertexCount / 4;
    for (int32_t i = 0; i < quads; ++i)
    {
        const int32_t source = i * 4;
        const int32_t destination = (quads - 1 - i) * 4;
        // Only the first half swaps. With 5 quads, 0 trades with 4 and 1 with 3, while 2 stays;
        // going on to i = 3 would swap 3 and 1 back again.
        if (source < destination)
            TYP_MeshInfo_SwapVertexData(self, source, destination);
    }
}

// The list must name each quad from 0 to its count minus 1 exactly once, because the inner loop
// ends only on reaching an entry of at least d. A list longer than the buffer leaves everything
// unsorted.
void TYP_MeshInfo_SortGeometry(Typeset_TYP_MeshInfo* self, ManagedList<int32_t>* sortingOrder)
{
    const int32_t quads = List_get_Count(sortingOrder);
    if (quads * 4 > scripting_array_length32(RequireVertices(self)))
        return;
    for (int32_t d = 0; d < quads; ++d)
    {
        // Take quads A B C and the order 2, 0, 1. At d = 0 quads 2 and 0 swap, giving C B A. At d
        // = 1 the entry 0 leads on to 2, and that swap gives C A B. At d = 2 the entry 1 leads
        // through 0 to 2, which is already in place.
        int32_t s = List_get_Item(sortingOrder, d);
        // A quad named earlier was moved by an earlier swap: follow it to where it is now.
        while (s < d)
            s = List_get_Item(sortingOrder, s);
        if (s != d)
            TYP_MeshInfo_SwapVertexData(self, s * 4, d * 4);
    }
}

// Triangles stay put, so quads are still drawn in array order and moving their data is what
// changes which comes first. Normals and tangents need no swap, as SetUpQuads gives every vertex
// the same ones.
void TYP_MeshInfo_SwapVertexData(Typeset_TYP_MeshInfo* self, int32_t source, int32_t destination)
{
    SwapQuad<VuruzEngine_Vector3>(self->vertices, source, destination);
    SwapQuad<VuruzEngine_Vector2>(self->uvs, source, destination);
    SwapQuad<VuruzEngine_Vector2>(self->uvs2, source, destination);
    SwapQuad<VuruzEngine_Color32>(self->colors, source, destination);
}

namespace
{
// The overloads under names of their own.
void CtorFlat(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size) { TYP_MeshInfo_ctor(self, mesh, size); }
// The method table needs one unambiguous function per overload, which these wrappers provide.
void CtorShaped(Typeset_TYP_MeshInfo* self, VuruzEngine_Mesh* mesh, int32_t size, bool isVolumetric)
{
    TYP_MeshInfo_ctor(self, mesh, size, isVolumetric);
}
void ResizeFlat(Typeset_TYP_MeshInfo* self, int32_t size) { TYP_MeshInfo_ResizeMeshInfo(self, size); }
void ResizeShaped(Typeset_TYP_MeshInfo* self, int32_t size, bool isVolumetric)
{
    TYP_MeshInfo_ResizeMeshInfo(self, size, isVolumetric);
}
void ClearAll(Typeset_TYP_MeshInfo* self) { TYP_MeshInfo_Clear(self); }
void ClearUploading(Typeset_TYP_MeshInfo* self, bool upload) { TYP_MeshInfo_Clear(self, upload); }
void ClearPastCount(Typeset_TYP_MeshInfo* self) { TYP_MeshInfo_ClearUnusedVertices(self); }
void ClearFrom(Typeset_TYP_MeshInfo* self, int32_t start) { TYP_MeshInfo_ClearUnusedVertices(self, start); }
void ClearFromUploading(Typeset_TYP_MeshInfo* self, int32_t start, bool update)
{
    TYP_MeshInfo_ClearUnusedVertices(self, start, update);
}
void SortByOrder(Typeset_TYP_MeshInfo* self, int32_t order) { TYP_MeshInfo_SortGeometry(self, order); }
void SortByList(Typeset_TYP_MeshInfo* self, ManagedList<int32_t>* order) { TYP_MeshInfo_SortGeometry(self, order); }
} // namespace

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_MeshInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_MeshInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(mesh, "VuruzEngine.Mesh", field);
    VO2ROD_FIELD(vertexCount, "System.Int32", field);
    VO2ROD_FIELD(vertices, "VuruzEngine.Vector3[]", field);
    VO2ROD_FIELD(normals, "VuruzEngine.Vector3[]", field);
    VO2ROD_FIELD(tangents, "VuruzEngine.Vector4[]", field);
    VO2ROD_FIELD(uvs, "VuruzEngine.Vector2[]", field);
    VO2ROD_FIELD(uvs2, "VuruzEngine.Vector2[]", field);
    VO2ROD_FIELD(colors, "VuruzEngine.Color32[]", field);
    VO2ROD_FIELD(triangles, "System.Int32[]", field);
    // Marked init-only on the managed side; Cctor is the one place here that writes them.
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly;
    VO2ROD_STATIC_FIELD(Typeset_TYP_MeshInfo_StaticFields, s_DefaultColor, "VuruzEngine.Color32", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_MeshInfo_StaticFields, s_DefaultNormal, "VuruzEngine.Vector3", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_MeshInfo_StaticFields, s_DefaultTangent, "VuruzEngine.Vector4", statics);
    // Registers Cctor as the class initialiser, which Defaults relies on having run.
    builder.ClassConstructor(&Cctor);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t method = kMethodAttrPublic;
    // Overloads share a managed name and differ only in their parameter types, so each string must
    // match its wrapper's parameters after self.
    VO2ROD_METHOD(".ctor", CtorFlat, "System.Void", "VuruzEngine.Mesh,System.Int32", ctor);
    VO2ROD_METHOD(".ctor", CtorShaped, "System.Void", "VuruzEngine.Mesh,System.Int32,System.Boolean", ctor);
    VO2ROD_METHOD("ResizeMeshInfo", ResizeFlat, "System.Void", "System.Int32", method);
    VO2ROD_METHOD("ResizeMeshInfo", ResizeShaped, "System.Void", "System.Int32,System.Boolean", method);
    VO2ROD_METHOD("Clear", ClearAll, "System.Void", "", method);
    VO2ROD_METHOD("Clear", ClearUploading, "System.Void", "System.Boolean", method);
    VO2ROD_METHOD("ClearUnusedVertices", ClearPastCount, "System.Void", "", method);
    VO2ROD_METHOD("ClearUnusedVertices", ClearFrom, "System.Void", "System.Int32", method);
    VO2ROD_METHOD("ClearUnusedVertices", ClearFromUploading, "System.Void", "System.Int32,System.Boolean", method);
    VO2ROD_METHOD("SortGeometry", SortByOrder, "System.Void", "System.Int32", method);
    VO2ROD_METHOD("SortGeometry", SortByList, "System.Void",
                  "System.Collections.Generic.List`1<System.Int32>", method);
    // SwapVertexData has a single signature, so it is registered directly without a wrapper.
    VO2ROD_METHOD("SwapVertexData", TYP_MeshInfo_SwapVertexData, "System.Void", "System.Int32,System.Int32", method);
VO2ROD_CLASS_END()
