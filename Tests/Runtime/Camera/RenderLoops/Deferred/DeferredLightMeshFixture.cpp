/*
 * Generates the meshes that light volumes are drawn with and registers each as a built-in
 * resource, so tests need no asset files. The shape functions return plain vertex and index lists,
 * and MakeBuiltinMesh turns a list into a Mesh under its reserved ID. Calling the entry point
 * again is harmless, as meshes already alive are kept.
 */
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLightMeshFixture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Misc/BuiltinResourceTable.h"

namespace
{
struct MeshGeometry
{
    std::vector<Vector3f> vertices;
    std::vector<uint32_t> indices;
};

MeshGeometry Icosahedron()
{
    // The golden ratio, about 1.618. Corners built from 1 and t have length 1.902, so the first
    // one, (-1, t, 0), becomes about (-0.526, 0.851, 0) on the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    MeshGeometry g;
    const float v[12][3] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (const auto& p : v)
    {
        const float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        g.vertices.push_back(Vector3f(p[0] / l, p[1] / l, p[2] / l));
    }
    // Twenty triangles, so 60 indices; each number refers to a row of the corner table above.
    g.indices = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
                 3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
    return g;
}

// One subdivision of the icosahedron, corners pushed back onto the unit sphere.
MeshGeometry Icosphere()
{
    const MeshGeometry base = Icosahedron();
    MeshGeometry g;
    auto mid = [](const Vector3f& a, const Vector3f& b)
    {
        Vector3f m((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
        const float l = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
        return Vector3f(m.x / l, m.y / l, m.z / l);
    };
    for (size_t i = 0; i < base.indices.size(); i += 3)
    {
        const Vector3f a = base.vertices[base.indices[i]];
        const Vector3f b = base.vertices[base.indices[i + 1]];
        const Vector3f c = base.vertices[base.indices[i + 2]];
        const Vector3f ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        // Each triangle becomes three corner triangles and a middle one, all with the parent's
        // winding. Corners aren't shared, so the result has 20 x 4 x 3 = 240 vertices and as many
        // indices.
        const Vector3f corners[12] = {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca};
        for (const Vector3f& p : corners)
        {
            // The index is taken before the push, so it names the vertex added next.
            g.indices.push_back(static_cast<uint32_t>(g.vertices.size()));
            g.vertices.push_back(p);
        }
    }
    return g;
}

// Apex at the light, base at z = 1 spanning -1..1: the unit spot volume.
MeshGeometry Pyramid()
{
    MeshGeometry g;
    g.vertices = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    // Four sides that meet at corner 0, then two triangles for the base: 18 indices.
    g.indices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    return g;
}

MeshGeometry Cube()
{
    MeshGeometry g;
    // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5 is binary 101,
    // so (0.5, -0.5, 0.5).
    for (int32_t i = 0; i < 8; ++i)
        g.vertices.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    g.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return g;
}

// Builds the named mesh under the instance ID the resource table reserved for it.
void MakeBuiltinMesh(const char* name, const MeshGeometry& geometry)
{
    BuiltinResourceTable& table = GetBuiltinResourceTable();
    const int32_t id = table.GetResourceInstanceID(Mesh::GetStaticType(), core::string(name));
    // An ID of 0 means that the table has no entry for the name. The assertion leaves just this
    // function, so the caller goes on with the next mesh.
    ASSERT_NE(0, id) << name;
    if (InstanceIDToObjectMap::find(id) != nullptr)
        return;
    Mesh* mesh = static_cast<Mesh*>(
        Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), id, kMemDefault, kCreateObjectDefault));
    ASSERT_NE(nullptr, mesh);
    mesh->SetName(name);
    mesh->SetVertices(geometry.vertices.data(), static_cast<uint32_t>(geometry.vertices.size()));
    mesh->SetSubMeshCount(1);
    ASSERT_TRUE(mesh->SetTriangles(0, kPrimitiveTriangles, geometry.indices.data(),
                                   static_cast<uint32_t>(geometry.indices.size()), true, 0));
}
} // namespace

void MakeDeferredBuiltinMeshes()
{
    MakeBuiltinMesh("icosahedron.fbx", Icosahedron());
    MakeBuiltinMesh("icosphere.fbx", Icosphere());
    MakeBuiltinMesh("pyramid.fbx", Pyramid());
    MakeBuiltinMesh("Cube.fbx", Cube());
}
