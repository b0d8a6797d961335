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

namespace
{
bool SameBits(const AABB& a, const AABB& b)
{
    return std::memcmp(&a, &b, sizeof(AABB)) == 0;
}
} // namespace

// SetVertices measures the positions as it copies them; the bounds it leads to are bit for bit those
// of a walk over the stored positions (signed zeros, infinities and NaNs included), for the mesh and
// for a sub-mesh whose indices meet every vertex in order.
TEST_F(MeshTest, BoundsMeasuredWhileWritingMatchAWalkOverTheStoredPositions)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3f> cases[] = {
        {{-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}, {0.0f, 0.0f, -0.0f}, {-0.0f, -0.0f, 0.0f}},
        {{0.0f, -0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {1.0f, -2.0f, 0.0f}, {-3.0f, 4.0f, -0.0f}},
        {{inf, 0, 0}, {0, -inf, 0}, {1, 1, inf}, {-1, 2, 3}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, nan}, {0, 1, 0}},
    };
    for (size_t c = 0; c < sizeof(cases) / sizeof(cases[0]); ++c)
    {
        SCOPED_TRACE(c);
        Mesh& mesh = Quad(cases[c]);
        mesh.SetVertices(cases[c].data(), 4);
        mesh.RecalculateBounds();
        const AABB measured = mesh.GetLocalAABB(), measuredSub = mesh.GetSubMesh(0).localAABB;
        // The same bytes through the raw channel write, after which the bounds walk the vertices.
        mesh.WriteChannel(kShaderChannelVertex, cases[c].data(), sizeof(Vector3f));
        mesh.RecalculateBounds();
        EXPECT_TRUE(SameBits(measured, mesh.GetLocalAABB()));
        EXPECT_TRUE(SameBits(measuredSub, mesh.GetSubMesh(0).localAABB));
    }
}

// What SetVertices measured holds only until the positions change another way.
TEST_F(MeshTest, BoundsFollowPositionsWrittenAfterSetVertices)
{
    const std::vector<Vector3f> first = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3f moved[4] = {{0, 0, 0}, {3, 0, 0}, {3, 5, 0}, {0, 5, 2}};
    {
        SCOPED_TRACE("raw channel write");
        Mesh& mesh = Quad(first);
        mesh.WriteChannel(kShaderChannelVertex, moved, sizeof(Vector3f));
        mesh.RecalculateBounds();
        ExpectBox(mesh.GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(3, 5, 2));
        ExpectBox(mesh.GetSubMesh(0).localAABB, Vector3f(0, 0, 0), Vector3f(3, 5, 2));
    }
    {
        SCOPED_TRACE("grown by a resize");
        Mesh& mesh = Quad({{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1}});
        mesh.ResizeVertices(5, mesh.GetVertexData().GetChannelMask());
        mesh.RecalculateBounds();
        ExpectBox(mesh.GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(2, 2, 1));
    }
}

// A sub-mesh's indices replaced wholesale are measured afresh, not as the ones SetTriangles saw.
TEST_F(MeshTest, SubMeshBoundsFollowIndicesReplacedAfterSetTriangles)
{
    Mesh& mesh = NewMesh();
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
    mesh.SetVertices(positions, 5);
    const uint32_t inOrder[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_TRUE(mesh.SetTriangles(0, kPrimitiveTriangles, inOrder, 6, true, 0));
    const uint16_t reaching[6] = {0, 1, 4, 4, 3, 0};
    mesh.SetIndexBuffer(reaching, sizeof(reaching));
    mesh.RecalculateBounds();
    ExpectBox(mesh.GetSubMesh(0).localAABB, Vector3f(0, 0, 0), Vector3f(9, 9, 9));

    // Indices that skip a vertex of their range leave it out.
    const uint32_t skipping[6] = {0, 1, 4, 4, 3, 0};
    ASSERT_TRUE(mesh.SetTriangles(0, kPrimitiveTriangles, skipping, 6, true, 0));
    const Vector3f far[5] = {{0, 0, 0}, {1, 0, 0}, {-7, -7, -7}, {0, 1, 0}, {2, 2, 2}};
    mesh.SetVertices(far, 5);
    mesh.RecalculateBounds();
    ExpectBox(mesh.GetSubMesh(0).localAABB, Vector3f(0, 0, 0), Vector3f(2, 2, 2));
}
