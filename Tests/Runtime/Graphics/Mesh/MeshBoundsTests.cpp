#include "Tests/Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/BlendShapeData.h"

namespace
{
struct BoundsCase
{
    const char* name;
    int32_t indexFormat;
    uint32_t baseVertex;
    // The sub-mesh's box: min and max.
    Vector3f lo, hi;
};

void ExpectBox(const AABB& box, const Vector3f& lo, const Vector3f& hi)
{
    EXPECT_FLOAT_EQ((lo.x + hi.x) * 0.5f, box.center.x);
    EXPECT_FLOAT_EQ((lo.y + hi.y) * 0.5f, box.center.y);
    EXPECT_FLOAT_EQ((lo.z + hi.z) * 0.5f, box.center.z);
    EXPECT_FLOAT_EQ((hi.x - lo.x) * 0.5f, box.extent.x);
    EXPECT_FLOAT_EQ((hi.y - lo.y) * 0.5f, box.extent.y);
    EXPECT_FLOAT_EQ((hi.z - lo.z) * 0.5f, box.extent.z);
}
} // namespace

// The mesh box takes every vertex and the blend-shape offsets; a sub-mesh box only the vertices its
// indices reach, shifted by its base vertex, in either index width.
TEST_F(MeshTest, BoundsCoverAllVerticesAndSubMeshBoundsOnlyTheIndexedOnes)
{
    const BoundsCase cases[] = {
        {"16-bit", kIndexFormat16, 0, {0, 0, 0}, {2, 1, 0}},
        {"32-bit", kIndexFormat32, 0, {0, 0, 0}, {2, 1, 0}},
        {"based", kIndexFormat16, 1, {1, 0, -1}, {2, 1, 0}},
        {"32-bit based", kIndexFormat32, 1, {1, 0, -1}, {2, 1, 0}},
    };
    for (const BoundsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = NewMesh();
        mesh.SetIndexFormat(c.indexFormat);
        const Vector3f positions[5] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, -1}, {1, 4, 0}};
        mesh.SetVertices(positions, 5);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(mesh.SetTriangles(0, kPrimitiveTriangles, indices, 3, true, c.baseVertex));
        BlendShapeVertex shift;
        shift.index = 4;
        shift.vertex = Vector3f(0, 0, 5);
        mesh.GetBlendShapesForUpdate().vertices.push_back(shift);
        mesh.RecalculateBounds();
        ExpectBox(mesh.GetLocalAABB(), Vector3f(0, 0, -1), Vector3f(2, 4, 5));
        ExpectBox(mesh.GetSubMesh(0).localAABB, c.lo, c.hi);
    }
}

TEST_F(MeshTest, ANaNPositionMakesEveryBoxItReachesNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mesh& mesh = Quad({{0, 0, 0}, {1, 0, 0}, {1, nan, 0}, {0, 1, 0}});
    mesh.RecalculateBounds();
    EXPECT_TRUE(std::isnan(mesh.GetLocalAABB().center.x));
    EXPECT_TRUE(std::isnan(mesh.GetSubMesh(0).localAABB.extent.z));
}
