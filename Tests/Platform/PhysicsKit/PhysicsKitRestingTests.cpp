/*
 * Drops a sphere, a box and a capsule onto box, mesh and convex supports, and one sphere through
 * empty space, and checks the simulated state against worked values. Each table row carries a
 * function that adds its ground to a fresh KitWorld; the body goes in after it, the world is
 * stepped, and pose, speed and sleep state are read. The mesh supports are cooked from corner
 * arrays in memory.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxTriangleMesh.h"
#include "Tests/Platform/PhysicsKit/PhysicsKitTestSupport.h"

using namespace physx;
using namespace physx::test;

namespace
{
const PxVec3 kCubeCorners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};

PxConvexMesh* CookCube(PxCooking& cooking, PxPhysics& physics)
{
    PxConvexMeshDesc desc;
    // Eight points at a stride of 12 bytes, three packed floats each. No faces are given, so
    // eCOMPUTE_CONVEX has the cooker build the hull from the points.
    desc.points = {8, 12, kCubeCorners};
    desc.flags = eCOMPUTE_CONVEX;
    return cooking.createConvexMesh(desc, physics.getPhysicsInsertionCallback());
}

PxTriangleMesh* CookQuad(PxCooking& cooking, PxPhysics& physics)
{
    const PxVec3 corners[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Wound so that both normals point up: for 0, 2, 1 the cross product of the edges (10, 0, 10)
    // and (10, 0, 0) is (0, 100, 0). The sphere lands on that side.
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    PxTriangleMeshDesc desc;
    desc.points = {4, 12, corners};
    desc.triangles = {2, 12, triangles};
    return cooking.createTriangleMesh(desc, physics.getPhysicsInsertionCallback());
}

struct RestingCase
{
    const char* name;
    std::function<void(KitWorld&)> ground;  // its top surface at y 0.5, or 0 for the mesh
    PxGeometryHolder body;
    float groundTop;
};
}

// Each body is dropped from y 3 with restitution 0 and must settle on its support: resting 0.5
// above it, still, asleep and where it was dropped across the ground.
TEST(PhysicsKitResting, BodiesComeToRestOnEachSupport)
{
    const RestingCase cases[] = {
        {"sphere on box", [](KitWorld& w) { w.addStatic({0, 0, 0}, PxBoxGeometry{{5, 0.5f, 5}}); },
         PxSphereGeometry{0.5f}, 0.5f},
        {"box on box", [](KitWorld& w) { w.addStatic({0, 0, 0}, PxBoxGeometry{{5, 0.5f, 5}}); },
         PxBoxGeometry{{0.5f, 0.5f, 0.5f}}, 0.5f},
        {"capsule along X on box", [](KitWorld& w) { w.addStatic({0, 0, 0}, PxBoxGeometry{{5, 0.5f, 5}}); },
         PxCapsuleGeometry{0.5f, 0.5f}, 0.5f},
        {"sphere on mesh",
         [](KitWorld& w) {
             PxTriangleMeshGeometry g;
             g.triangleMesh = CookQuad(*w.cooking, *w.physics);
             w.addStatic({0, 0, 0}, g);
             // Gives up the creator's reference; the shape attached above must keep the mesh alive
             // for the steps that follow.
             g.triangleMesh->release();
         },
         PxSphereGeometry{0.5f}, 0.0f},
        {"sphere on convex cube",
         [](KitWorld& w) {
             PxConvexMeshGeometry g;
             g.convexMesh = CookCube(*w.cooking, *w.physics);
             w.addStatic({0, 0, 0}, g);
             g.convexMesh->release();
         },
         PxSphereGeometry{0.5f}, 0.5f},
    };
    for (const RestingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitWorld world;
        c.ground(world);
        PxRigidActor* body = world.addDynamic({0, 3, 0}, c.body);
        // Three seconds. The fall of 2 to 2.5 takes about 0.7, which leaves over two seconds to
        // settle and fall asleep.
        world.step(0.02f, 150);
        const PxVec3 p = body->getGlobalPose().p;
        EXPECT_NEAR(p.y - c.groundTop, 0.5f, 0.01f);
        EXPECT_NEAR(p.x, 0, 1e-3f);
        EXPECT_NEAR(p.z, 0, 1e-3f);
        EXPECT_LT(body->getLinearVelocity().magnitude(), 0.01f);
        EXPECT_TRUE(body->isSleeping());
    }
}

TEST(PhysicsKitResting, SphereFallsFreely)
{
    KitWorld world;
    PxRigidActor* sphere = world.addDynamic({0, 10, 0}, PxSphereGeometry{0.5f});
    world.step(0.02f, 50);
    const float fallen = 10 - sphere->getGlobalPose().p.y;
    // One second of fall is 4.905 by the formula. Stepping velocity first gives 9.81 * 0.0004 *
    // 1275, about 5.0, and position first about 4.8; the bounds admit both.
    EXPECT_GE(fallen, 4.8f);
    EXPECT_LE(fallen, 5.1f);
    EXPECT_FALSE(sphere->isSleeping());
}
