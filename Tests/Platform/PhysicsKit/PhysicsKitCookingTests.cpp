#include <gtest/gtest.h>
#include <cmath>
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"
#include "Tests/Platform/PhysicsKit/PhysicsKitTestSupport.h"

using namespace physx;
using namespace physx::test;

namespace
{
const PxVec3 kCube[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};

PxConvexMeshDesc ConvexOf(const PxVec3* points, uint32_t count)
{
    PxConvexMeshDesc desc;
    desc.points = {count, 12, points};
    desc.flags = eCOMPUTE_CONVEX;
    return desc;
}

ByteStream CookedCube(KitWorld& world)
{
    ByteStream bytes;
    PxConvexMeshCookingResult result = PxConvexMeshCookingResult::eFAILURE;
    EXPECT_TRUE(world.cooking->cookConvexMesh(ConvexOf(kCube, 8), bytes, &result));
    EXPECT_EQ(result, PxConvexMeshCookingResult::eSUCCESS);
    return bytes;
}

ByteStream CookedTriangles(KitWorld& world)
{
    const uint32_t triangles[6] = {0, 1, 2, 1, 3, 2};
    PxTriangleMeshDesc desc;
    desc.points = {4, 12, kCube};
    desc.triangles = {2, 12, triangles};
    ByteStream bytes;
    EXPECT_TRUE(world.cooking->cookTriangleMesh(desc, bytes));
    return bytes;
}
}

TEST(PhysicsKitCooking, CubeBytesRoundTrip)
{
    KitWorld world;
    ByteStream bytes = CookedCube(world);
    PxConvexMesh* hull = world.physics->createConvexMesh(bytes);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 8u);
    EXPECT_EQ(hull->getNbPolygons(), 6u);
    EXPECT_NEAR(hull->getVolume(), 8, 1e-4f);
    for (uint32_t p = 0; p < hull->getNbPolygons(); ++p)
    {
        const PxHullPolygon& polygon = hull->getPolygon(p);
        EXPECT_EQ(polygon.indices.size(), 4u);
        EXPECT_NEAR(polygon.d, -1, 1e-5f);
        for (uint8_t index : polygon.indices)
            EXPECT_NEAR(polygon.normal.dot(hull->getVertices()[index]) + polygon.d, 0, 1e-5f);
    }
    // Cooking the same input again gives the same bytes.
    EXPECT_EQ(CookedCube(world).bytes, bytes.bytes);
    hull->release();
}

TEST(PhysicsKitCooking, EveryTruncationOrBadIndexGivesNull)
{
    KitWorld world;
    const ByteStream hull = CookedCube(world);
    const ByteStream mesh = CookedTriangles(world);
    auto everyPrefixIsRefused = [](const ByteStream& whole, auto create) {
        for (size_t length = 0; length < whole.bytes.size(); ++length)
        {
            ByteStream cut;
            cut.bytes.assign(whole.bytes.begin(), whole.bytes.begin() + static_cast<long>(length));
            EXPECT_EQ(create(cut), nullptr) << length;
        }
    };
    everyPrefixIsRefused(hull, [&](ByteStream& s) { return world.physics->createConvexMesh(s); });
    everyPrefixIsRefused(mesh, [&](ByteStream& s) { return world.physics->createTriangleMesh(s); });
    // The first triangle index, after the 16-byte header and four vertices, points past the vertices.
    ByteStream bad = mesh;
    bad.bytes[16 + 4 * 12] = 4;
    EXPECT_EQ(world.physics->createTriangleMesh(bad), nullptr);
    // A convex vertex count beyond the limit.
    ByteStream many = hull;
    many.bytes[8] = 0, many.bytes[9] = 1;
    EXPECT_EQ(world.physics->createConvexMesh(many), nullptr);
    ByteStream whole = mesh;
    PxTriangleMesh* ok = world.physics->createTriangleMesh(whole);
    ASSERT_NE(ok, nullptr);
    ok->release();
}

TEST(PhysicsKitCooking, HullFailuresCarryTheirCodes)
{
    KitWorld world;
    const PxVec3 flat[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const PxVec3 notFinite[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}};
    std::vector<PxVec3> ball;
    for (int i = 0; i < 800; ++i)
    {
        // Points spread over a sphere: the hull needs far more than 256 faces.
        const float z = 1 - 2 * (static_cast<float>(i) + 0.5f) / 800, r = std::sqrt(1 - z * z);
        const float a = 2.39996323f * static_cast<float>(i);
        ball.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    const struct
    {
        const PxVec3* points;
        uint32_t count;
        PxConvexMeshCookingResult code;
    } rows[] = {
        {flat, 4, PxConvexMeshCookingResult::eZERO_AREA_TEST_FAILED},
        {notFinite, 4, PxConvexMeshCookingResult::eFAILURE},
        {ball.data(), static_cast<uint32_t>(ball.size()), PxConvexMeshCookingResult::ePOLYGONS_LIMIT_REACHED},
    };
    for (const auto& row : rows)
    {
        ByteStream out;
        PxConvexMeshCookingResult code = PxConvexMeshCookingResult::eSUCCESS;
        EXPECT_FALSE(world.cooking->cookConvexMesh(ConvexOf(row.points, row.count), out, &code));
        EXPECT_EQ(code, row.code);
        EXPECT_TRUE(out.bytes.empty());
    }
    // With fewer points allowed the same cloud fits.
    PxConvexMeshDesc small = ConvexOf(ball.data(), static_cast<uint32_t>(ball.size()));
    small.vertexLimit = 64;
    PxConvexMesh* hull = world.cooking->createConvexMesh(small, world.physics->getPhysicsInsertionCallback());
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 64u);
    hull->release();
}
