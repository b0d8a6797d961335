#include <gtest/gtest.h>
#include "Platform/PhysicsKit/PxTriangleMesh.h"
#include "Tests/Platform/PhysicsKit/PhysicsKitTestSupport.h"

using namespace physx;
using namespace physx::test;

namespace
{
// A quad whose first source triangle is degenerate, so the kit's triangle numbers differ from the source's.
PxTriangleMesh* CookQuadWithDegenerate(KitWorld& w)
{
    const PxVec3 corners[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const uint32_t triangles[9] = {0, 0, 1, 0, 2, 1, 0, 3, 2};
    PxTriangleMeshDesc desc;
    desc.points = {4, 12, corners};
    desc.triangles = {3, 12, triangles};
    return w.cooking->createTriangleMesh(desc, w.physics->getPhysicsInsertionCallback());
}

struct Collector : PxRaycastCallback
{
    Collector() : PxRaycastCallback(buffer, 2) {}
    bool processTouches(const PxRaycastHit* hits, uint32_t count) override
    {
        ++batches;
        all.insert(all.end(), hits, hits + count);
        return true;
    }
    PxRaycastHit buffer[2];
    std::vector<PxRaycastHit> all;
    int batches = 0;
};

struct TouchEverything : PxQueryFilterCallback
{
    PxQueryHitType preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, uint32_t&) override
    {
        return shape == hidden ? PxQueryHitType::eNONE : PxQueryHitType::eTOUCH;
    }
    PxQueryHitType postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eTOUCH; }
    const PxShape* hidden = nullptr;
};
}

TEST(PhysicsKitQueries, RayDownOntoBoxTop)
{
    KitWorld world;
    world.addStatic({0, -0.5f, 0}, PxBoxGeometry{{5, 0.5f, 5}});
    PxRaycastBuffer hit;
    ASSERT_TRUE(world.scene->raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_FLOAT_EQ(hit.block.distance, 10);
    EXPECT_FLOAT_EQ(hit.block.normal.y, 1);
    EXPECT_FLOAT_EQ(hit.block.position.y, 0);
    EXPECT_EQ(hit.block.faceIndex, 0xffffffffu);
    EXPECT_FALSE(world.scene->raycast({0, 10, 0}, {0, -1, 0}, 9.5f, hit));
}

TEST(PhysicsKitQueries, RayOntoMeshNamesTheSourceTriangle)
{
    KitWorld world;
    PxTriangleMeshGeometry g;
    g.triangleMesh = CookQuadWithDegenerate(world);
    ASSERT_NE(g.triangleMesh, nullptr);
    ASSERT_EQ(g.triangleMesh->getNbTriangles(), 2u);
    world.addStatic({0, 0, 0}, g);
    const struct
    {
        PxVec3 origin;
        uint32_t source;
    } rows[] = {{{2, 10, -1}, 1}, {{-2, 10, 1}, 2}};
    for (const auto& row : rows)
    {
        PxRaycastBuffer hit;
        ASSERT_TRUE(world.scene->raycast(row.origin, {0, -1, 0}, 100, hit, eHIT_DEFAULT | eUV));
        EXPECT_EQ(g.triangleMesh->getTrianglesRemap()[hit.block.faceIndex], row.source);
        EXPECT_FLOAT_EQ(hit.block.distance, 10);
        EXPECT_FLOAT_EQ(hit.block.normal.y, 1);
    }
    // From below the front-facing quad is seen only with both sides asked for.
    PxRaycastBuffer hit;
    EXPECT_FALSE(world.scene->raycast({1, -5, 0}, {0, 1, 0}, 100, hit));
    EXPECT_TRUE(world.scene->raycast({1, -5, 0}, {0, 1, 0}, 100, hit, eHIT_DEFAULT | eMESH_BOTH_SIDES));
    g.triangleMesh->release();
}

TEST(PhysicsKitQueries, RayFromInsideHitsAtDistanceZero)
{
    KitWorld world;
    world.addStatic({0, 0, 0}, PxBoxGeometry{{1, 1, 1}});
    PxRaycastBuffer hit;
    ASSERT_TRUE(world.scene->raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.block.distance, 0);
    EXPECT_FLOAT_EQ(hit.block.normal.x, -1);
}

TEST(PhysicsKitQueries, TouchesComeInBatchesAndFiltersHideShapes)
{
    KitWorld world;
    PxRigidActor* spheres[4];
    for (int i = 0; i < 4; ++i)
        spheres[i] = world.addStatic({static_cast<float>(i * 3), 0, 0}, PxSphereGeometry{0.5f});
    PxShape* hidden = nullptr;
    spheres[2]->getShapes(&hidden, 1);
    TouchEverything filter;
    filter.hidden = hidden;
    Collector hits;
    world.scene->raycast({-5, 0, 0}, {1, 0, 0}, 100, hits, eHIT_DEFAULT,
                         PxQueryFilterData(PxFilterData(), eSTATIC | ePREFILTER | ePOSTFILTER), &filter);
    ASSERT_EQ(hits.all.size(), 3u);
    EXPECT_EQ(hits.batches, 2);
    EXPECT_FALSE(hits.hasBlock);
    for (const PxRaycastHit& h : hits.all)
        EXPECT_NE(h.shape, hidden);
    // Dynamic-only queries skip the static spheres.
    PxRaycastBuffer none;
    EXPECT_FALSE(world.scene->raycast({-5, 0, 0}, {1, 0, 0}, 100, none, eHIT_DEFAULT, PxQueryFilterData(eDYNAMIC)));
}

TEST(PhysicsKitQueries, BoxOverlapAndSphereSweep)
{
    KitWorld world;
    PxRigidActor* near = world.addStatic({1.4f, 0, 0}, PxSphereGeometry{0.5f});
    world.addStatic({3, 0, 0}, PxCapsuleGeometry{0.5f, 1});
    world.addStatic({0, -0.5f, 0}, PxBoxGeometry{{5, 0.5f, 5}});
    PxOverlapHit touches[4];
    PxOverlapBuffer overlaps(touches, 4);
    world.scene->overlap(PxBoxGeometry{{1, 1, 1}}, PxTransform(PxVec3(0, 1.2f, 0)), overlaps,
                         PxQueryFilterData(PxFilterData(), eSTATIC | eNO_BLOCK));
    ASSERT_EQ(overlaps.nbTouches, 1u);
    EXPECT_EQ(overlaps.touches[0].actor, near);

    PxSweepBuffer sweep;
    ASSERT_TRUE(world.scene->sweep(PxSphereGeometry{0.5f}, PxTransform(PxVec3(-3, 5, 0)), {0, -1, 0}, 10, sweep));
    EXPECT_NEAR(sweep.block.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(sweep.block.normal.y, 1, 1e-4f);
}

// Static bounds are kept between queries: every change to a static actor must reach them.
TEST(PhysicsKitQueries, StaticChangesReachTheNextQuery)
{
    KitWorld world;
    PxRigidActor* box = world.addStatic({0, 0, 0}, PxBoxGeometry{{1, 1, 1}});
    PxShape* shape = box->shapes()[0];
    const auto hitsAt = [&](float x) {
        PxRaycastBuffer hit;
        return world.scene->raycast({x, 10, 0}, {0, -1, 0}, 100, hit);
    };
    ASSERT_TRUE(hitsAt(0));
    box->setGlobalPose(PxTransform(PxVec3(5, 0, 0)));
    EXPECT_FALSE(hitsAt(0));
    EXPECT_TRUE(hitsAt(5));
    shape->setLocalPose(PxTransform(PxVec3(-10, 0, 0)));
    EXPECT_FALSE(hitsAt(5));
    EXPECT_TRUE(hitsAt(-5));
    shape->setGeometry(PxBoxGeometry{{3, 1, 1}});
    EXPECT_TRUE(hitsAt(-2.5f));
    world.scene->removeActor(*box);
    EXPECT_FALSE(hitsAt(-5));
    world.scene->addActor(*box);
    EXPECT_TRUE(hitsAt(-5));
}
