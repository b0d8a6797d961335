#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Tools/DataTool/Meshes/PrimitiveMeshes.h"

namespace
{
struct PrimitiveCase
{
    const char* name;
    MeshDescription (*make)();
    // Half the extent of its bounds in x, y and z.
    Vector3f extent;
};

const PrimitiveCase kPrimitives[] = {
    {"Cube", MakeCubeMesh, Vector3f(0.5f, 0.5f, 0.5f)},         {"Sphere", MakeSphereMesh, Vector3f(0.5f, 0.5f, 0.5f)},
    {"Cylinder", MakeCylinderMesh, Vector3f(0.5f, 1.0f, 0.5f)}, {"Capsule", MakeCapsuleMesh, Vector3f(0.5f, 1.0f, 0.5f)},
    {"Plane", MakePlaneMesh, Vector3f(5.0f, 0.0f, 5.0f)},      {"Quad", MakeQuadMesh, Vector3f(0.5f, 0.5f, 0.0f)},
};

void PrintTo(const PrimitiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase>
{
};

// Centred on the origin with the extent its kind promises, every channel one entry a vertex, unit
// normals, texture coordinates within [0, 1].
TEST_P(PrimitiveMeshTest, SpansItsBoundsWithOneUnitNormalAndCoordinateAVertex)
{
    const MeshDescription mesh = GetParam().make();
    EXPECT_EQ(GetParam().name, mesh.name);
    ASSERT_FALSE(mesh.positions.empty());
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    ASSERT_EQ(mesh.positions.size(), mesh.uv0.size());
    ASSERT_EQ(0u, mesh.indices.size() % 3);
    Vector3f lo = mesh.positions[0], hi = mesh.positions[0];
    for (size_t i = 0; i < mesh.positions.size(); ++i)
    {
        const Vector3f& p = mesh.positions[i];
        lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        EXPECT_NEAR(1.0f, Magnitude(mesh.normals[i]), 1e-5f) << i;
        EXPECT_TRUE(mesh.uv0[i].x >= 0.0f && mesh.uv0[i].x <= 1.0f && mesh.uv0[i].y >= 0.0f && mesh.uv0[i].y <= 1.0f)
            << i;
    }
    const Vector3f& e = GetParam().extent;
    EXPECT_NEAR(-e.x, lo.x, 1e-5f);
    EXPECT_NEAR(e.x, hi.x, 1e-5f);
    EXPECT_NEAR(-e.y, lo.y, 1e-5f);
    EXPECT_NEAR(e.y, hi.y, 1e-5f);
    EXPECT_NEAR(-e.z, lo.z, 1e-5f);
    EXPECT_NEAR(e.z, hi.z, 1e-5f);
    for (uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.positions.size());
}

// Every face with an area looks along its corners' normals: outwards for the solids, up for the
// plane, towards -z for the quad.
TEST_P(PrimitiveMeshTest, EveryFaceLooksAlongItsNormals)
{
    const MeshDescription mesh = GetParam().make();
    size_t faces = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
    {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vector3f face = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (SqrMagnitude(face) < 1e-12f)
            continue; // the sphere's rows meet at its poles
        ++faces;
        EXPECT_GT(Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_GE(faces * 3 + 3, mesh.indices.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveMeshTest, ::testing::ValuesIn(kPrimitives),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });
} // namespace
