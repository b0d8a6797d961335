/*
 * Writes cooked convexes and triangle meshes to a stream and reads them back into new mesh
 * objects. Writer and Reader carry an ok flag that stays false after the first short transfer, so
 * the write functions check it once at the end. Each read function must take fields in exactly the
 * order its write function emits them, and a change to that order calls for a new kVersion.
 * Readers build the mesh object only after all data has passed its checks, so a null result leaves
 * nothing to free.
 */
#include "Platform/PhysicsKit/CookedMeshFormat.h"
#include <cstring>

namespace physx
{
namespace CookedMeshFormat
{
namespace
{
// Four characters without a terminating zero, so they must be compared by length and not as
// strings.
const char kConvexTag[4] = {'V', 'K', 'C', 'X'};
const char kMeshTag[4] = {'V', 'K', 'T', 'M'};

struct Writer
{
    PxOutputStream& out;
    bool ok = true;
    // Once ok is false the stream is not called again. Values go out as they lie in memory, so the
    // little-endian layout holds on little-endian hosts.
    void bytes(const void* data, uint32_t count) { ok = ok && out.write(data, count) == count; }
    void u32(uint32_t v) { bytes(&v, 4); }
    void f32(float v) { bytes(&v, 4); }
    void vec(const PxVec3& v) { f32(v.x), f32(v.y), f32(v.z); }
};

// Reads through a stream that may end anywhere; once a read comes up short every later read fails.
struct Reader
{
    PxInputStream& in;
    bool ok = true;
    bool bytes(void* data, uint32_t count)
    {
        ok = ok && in.read(data, count) == count;
        return ok;
    }
    bool u32(uint32_t& v) { return bytes(&v, 4); }
    bool vec(PxVec3& v)
    {
        float f[3];
        if (!bytes(f, sizeof f))
            return false;
        v = {f[0], f[1], f[2]};
        // NaN and infinity also clear ok, so bad coordinates end the read just as a short stream
        // does.
        return ok = v.isFinite();
    }
    bool header(const char (&tag)[4])
    {
        char seen[4];
        uint32_t version = 0;
        return bytes(seen, 4) && std::memcmp(seen, tag, 4) == 0 && u32(version) && version == kVersion;
    }
};
}

// On false the stream may already hold part of the data, and the caller has to discard it.
bool WriteConvex(const std::vector<PxVec3>& vertices, const std::vector<PxHullPolygon>& polygons,
                 PxOutputStream& out)
{
    Writer w{out};
    w.bytes(kConvexTag, 4);
    w.u32(kVersion);
    w.u32(static_cast<uint32_t>(vertices.size()));
    w.u32(static_cast<uint32_t>(polygons.size()));
    for (const PxVec3& v : vertices)
        w.vec(v);
    for (const PxHullPolygon& polygon : polygons)
    {
        w.vec(polygon.normal);
        w.f32(polygon.d);
        w.u32(static_cast<uint32_t>(polygon.indices.size()));
        w.bytes(polygon.indices.data(), static_cast<uint32_t>(polygon.indices.size()));
    }
    return w.ok;
}

// The stream holds one triangle count and no separate index or remap count, so indices must come
// in threes and remap must have one entry per triangle, or the reader loses its place.
bool WriteTriangleMesh(const std::vector<PxVec3>& vertices, const std::vector<uint32_t>& indices,
                       const std::vector<uint32_t>& remap, PxOutputStream& out)
{
    Writer w{out};
    w.bytes(kMeshTag, 4);
    w.u32(kVersion);
    w.u32(static_cast<uint32_t>(vertices.size()));
    w.u32(static_cast<uint32_t>(indices.size() / 3));
    for (const PxVec3& v : vertices)
        w.vec(v);
    for (uint32_t index : indices)
        w.u32(index);
    for (uint32_t source : remap)
        w.u32(source);
    return w.ok;
}

PxConvexMesh* ReadConvex(PxInputStream& in)
{
    Reader r{in};
    uint32_t vertexCount = 0, polygonCount = 0;
    // Both counts are checked before the vectors are sized from them. Four is the minimum because
    // a tetrahedron is the smallest solid.
    if (!r.header(kConvexTag) || !r.u32(vertexCount) || !r.u32(polygonCount) || vertexCount < 4 ||
        vertexCount > PxConvexMesh::kMaxVertices || polygonCount < 4 || polygonCount > PxConvexMesh::kMaxPolygons)
        return nullptr;
    std::vector<PxVec3> vertices(vertexCount);
    for (PxVec3& v : vertices)
        if (!r.vec(v))
            return nullptr;
    std::vector<PxHullPolygon> polygons(polygonCount);
    for (PxHullPolygon& polygon : polygons)
    {
        uint32_t indexCount = 0;
        float d = 0;
        // d is read as raw bytes and so misses the finite check in vec, which is why it is tested
        // here.
        if (!r.vec(polygon.normal) || !r.bytes(&d, 4) || !std::isfinite(d) || !r.u32(indexCount) ||
            indexCount < 3 || indexCount > vertexCount)
            return nullptr;
        polygon.d = d;
        polygon.indices.resize(indexCount);
        if (!r.bytes(polygon.indices.data(), indexCount))
            return nullptr;
        // Vertices are looked up through these indices later, so one beyond the vertex count
        // rejects the whole mesh.
        for (uint8_t index : polygon.indices)
            if (index >= vertexCount)
                return nullptr;
    }
    // The caller owns the returned object.
    return new PxConvexMesh(std::move(vertices), std::move(polygons));
}

PxTriangleMesh* ReadTriangleMesh(PxInputStream& in)
{
    Reader r{in};
    uint32_t vertexCount = 0, triangleCount = 0;
    if (!r.header(kMeshTag) || !r.u32(vertexCount) || !r.u32(triangleCount) || vertexCount == 0 ||
        vertexCount > kMaxMeshElements || triangleCount == 0 || triangleCount > kMaxMeshElements)
        return nullptr;
    // Grown as the data arrives, so a hostile count costs no more memory than the bytes behind it.
    std::vector<PxVec3> vertices;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        PxVec3 v;
        if (!r.vec(v))
            return nullptr;
        vertices.push_back(v);
    }
    std::vector<uint32_t> indices;
    // The product cannot overflow: with at most 2^24 triangles it stays at or below 50,331,648.
    for (uint32_t i = 0; i < triangleCount * 3; ++i)
    {
        uint32_t index = 0;
        if (!r.u32(index) || index >= vertexCount)
            return nullptr;
        indices.push_back(index);
    }
    std::vector<uint32_t> remap;
    for (uint32_t i = 0; i < triangleCount; ++i)
    {
        uint32_t source = 0;
        if (!r.u32(source))
            return nullptr;
        remap.push_back(source);
    }
    return new PxTriangleMesh(std::move(vertices), std::move(indices), std::move(remap));
}
}
}
