#include <gtest/gtest.h>
#include "Tests/Platform/PhysicsKit/PhysicsKitTestSupport.h"

using namespace physx;
using namespace physx::test;

namespace
{
struct Recorder : PxSimulationEventCallback
{
    void onConstraintBreak(PxConstraintInfo*, uint32_t) override {}
    void onWake(PxRigidActor**, uint32_t) override {}
    void onSleep(PxRigidActor**, uint32_t) override {}
    void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            events.push_back(pairs[i].events);
            headerFlags.push_back(header.flags);
            PxContactPairPoint points[8];
            const uint32_t n = pairs[i].extractContacts(points, 8);
            if (n > 0)
                lastPoint = points[0], pointCount = n;
        }
    }
    void onTrigger(PxTriggerPair* pairs, uint32_t count) override { triggers.insert(triggers.end(), pairs, pairs + count); }
    void onAdvance(const PxRigidActor* const*, const PxTransform*, uint32_t) override {}

    std::vector<uint32_t> events, headerFlags;
    std::vector<PxTriggerPair> triggers;
    PxContactPairPoint lastPoint{};
    uint32_t pointCount = 0;
};

int gFilterCalls = 0;
uint32_t CountingShader(uint32_t a0, PxFilterData d0, uint32_t a1, PxFilterData d1, uint32_t& flags, const void* c, uint32_t n)
{
    ++gFilterCalls;
    return d0.word0 == 7 || d1.word0 == 7 ? uint32_t(eSUPPRESS) : SolveEverything(a0, d0, a1, d1, flags, c, n);
}

// Collapses runs of equal events: found, persists..., lost reads as {4, 8, 16}.
std::vector<uint32_t> Runs(const std::vector<uint32_t>& events)
{
    std::vector<uint32_t> runs;
    for (uint32_t e : events)
        if (runs.empty() || runs.back() != e)
            runs.push_back(e);
    return runs;
}
}

TEST(PhysicsKitReports, LandingTouchesPersistsAndIsLostWhenLifted)
{
    gFilterCalls = 0;
    KitWorld world(nullptr, CountingShader);
    Recorder recorder;
    world.scene->setSimulationEventCallback(&recorder);
    PxRigidActor* ground = world.addStatic({0, -0.5f, 0}, PxBoxGeometry{{5, 0.5f, 5}});
    PxRigidActor* sphere = world.addDynamic({0, 2, 0}, PxSphereGeometry{0.5f});
    world.step(0.02f, 60);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), uint32_t(eNOTIFY_TOUCH_FOUND));
    EXPECT_EQ(Runs(recorder.events), (std::vector<uint32_t>{eNOTIFY_TOUCH_FOUND, eNOTIFY_TOUCH_PERSISTS}));
    // From the sphere (second shape) towards the ground (first), with the impulse that holds it up.
    EXPECT_NEAR(recorder.lastPoint.normal.y, -1, 1e-4f);
    EXPECT_NEAR(recorder.lastPoint.position.y, 0, 0.01f);
    EXPECT_LT(recorder.lastPoint.impulse.y, 0);
    EXPECT_EQ(gFilterCalls, 1);

    sphere->setGlobalPose(PxTransform(PxVec3(0, 5, 0)));
    recorder.events.clear();
    world.step(0.02f, 1);
    EXPECT_EQ(Runs(recorder.events), (std::vector<uint32_t>{eNOTIFY_TOUCH_LOST}));

    PxSimulationStatistics statistics;
    world.scene->getSimulationStatistics(statistics);
    EXPECT_EQ(statistics.nbStaticBodies, 1u);
    EXPECT_EQ(statistics.nbDynamicBodies, 1u);
    (void)ground;
}

TEST(PhysicsKitReports, SuppressedPairsNeverCollide)
{
    KitWorld world(nullptr, CountingShader);
    PxRigidActor* ground = world.addStatic({0, -0.5f, 0}, PxBoxGeometry{{5, 0.5f, 5}});
    PxShape* shape = nullptr;
    ground->getShapes(&shape, 1);
    shape->setSimulationFilterData(PxFilterData(7, 0, 0, 0));
    PxRigidActor* sphere = world.addDynamic({0, 2, 0}, PxSphereGeometry{0.5f});
    world.step(0.02f, 60);
    EXPECT_LT(sphere->getGlobalPose().p.y, -1);
}

TEST(PhysicsKitReports, TriggerFoundAndLostAndRemovalReportsLost)
{
    KitWorld world;
    Recorder recorder;
    world.scene->setSimulationEventCallback(&recorder);
    PxRigidActor* zone = world.add(world.physics->createRigidStatic(PxTransform(PxVec3(0, 0, 0))),
                                   PxBoxGeometry{{1, 0.2f, 1}}, eTRIGGER_SHAPE);
    PxRigidActor* sphere = world.addDynamic({0, 2, 0}, PxSphereGeometry{0.25f});
    world.step(0.02f, 60);
    ASSERT_EQ(recorder.triggers.size(), 2u);
    EXPECT_EQ(recorder.triggers[0].status, uint32_t(eNOTIFY_TOUCH_FOUND));
    EXPECT_EQ(recorder.triggers[1].status, uint32_t(eNOTIFY_TOUCH_LOST));
    EXPECT_EQ(recorder.triggers[0].triggerActor, zone);
    EXPECT_EQ(recorder.triggers[0].otherActor, sphere);
    EXPECT_TRUE(recorder.events.empty());

    // A body taken out while inside is reported lost at the next fetch, marked removed.
    sphere->setGlobalPose(PxTransform(PxVec3(0, 0, 0)));
    sphere->setLinearVelocity(PxVec3());
    sphere->setActorFlag(eDISABLE_GRAVITY, true);
    recorder.triggers.clear();
    world.step(0.02f, 2);
    ASSERT_EQ(recorder.triggers.size(), 1u);
    world.scene->removeActor(*sphere);
    world.step(0.02f, 1);
    ASSERT_EQ(recorder.triggers.size(), 2u);
    EXPECT_EQ(recorder.triggers[1].status, uint32_t(eNOTIFY_TOUCH_LOST));
    EXPECT_EQ(recorder.triggers[1].flags, uint32_t(eREMOVED_SHAPE_OTHER));
    sphere->release();
}

TEST(PhysicsKitReports, RegionsOnlyInRegionBroadPhase)
{
    KitWorld world;
    PxBounds3 regions[16];
    EXPECT_EQ(PxBroadPhaseExt::createRegionsFromWorldBounds(regions, PxBounds3::centerExtents({}, {250, 250, 250}), 4), 16u);
    EXPECT_FLOAT_EQ(regions[5].minimum.x, -125);
    EXPECT_FLOAT_EQ(regions[5].maximum.z, 0);
    EXPECT_EQ(world.scene->addBroadPhaseRegion({regions[0]}), 0xffffffffu);
    PxSceneDesc desc(world.physics->getTolerancesScale());
    desc.filterShader = SolveEverything;
    desc.broadPhaseType = PxBroadPhaseType::eMBP;
    PxScene* scene = world.physics->createScene(desc);
    for (const PxBounds3& region : regions)
        scene->addBroadPhaseRegion({region});
    EXPECT_EQ(scene->getNbBroadPhaseRegions(), 16u);
    scene->release();
}
