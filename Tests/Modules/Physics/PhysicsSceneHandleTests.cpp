#include <gtest/gtest.h>
#include <cstring>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Tests/Modules/Physics/PhysicsTestQuery.h"

namespace
{
const Ray kRay(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 1.0f));

// Compares the whole memory of the two records, so a change in any field shows without the fields
// being listed here.
bool SameBytes(const RaycastHit& a, const RaycastHit& b)
{
    return std::memcmp(&a, &b, sizeof(RaycastHit)) == 0;
}

// The kit started, so the default scene exists.
class PhysicsSceneHandleTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializePhysicsKit(); }
    void TearDown() override { CleanupPhysicsKit(); }
};

TEST_F(PhysicsSceneHandleTest, OnlyTheDefaultSceneIsValid)
{
    const PhysicsSceneHandle defaultScene = GetPhysicsManager().GetDefaultPhysicsScene();
    EXPECT_TRUE(defaultScene.IsValid());
    // Start-up makes a single scene, so the handle after the default one is still unused.
    for (const int32_t handle : {-1, defaultScene.m_Handle + 1})
        EXPECT_FALSE(PhysicsSceneHandle{handle}.IsValid()) << handle;
}

// Uses no fixture on purpose: the kit must not be running here.
TEST(PhysicsSceneHandle, WithoutTheKitNoSceneIsValid)
{
    EXPECT_EQ(-1, GetPhysicsManager().GetDefaultPhysicsScene().m_Handle);
    EXPECT_FALSE(GetPhysicsManager().GetDefaultPhysicsScene().IsValid());
}

TEST_F(PhysicsSceneHandleTest, WithoutACollisionWorldEveryRayMisses)
{
    const PhysicsSceneHandle scene = GetPhysicsManager().GetDefaultPhysicsScene();
    EXPECT_FALSE(scene.RaycastTest(kRay, 1000.0f, -1, kQueryTriggerCollide));
    // A miss must leave the caller's record as it was, so it is filled with known values first.
    const RaycastHit untouched = DistinctHit(4.0f);
    RaycastHit hit = untouched;
    EXPECT_FALSE(scene.Raycast(kRay, 1000.0f, hit, -1, kQueryTriggerCollide));
    EXPECT_TRUE(SameBytes(untouched, hit));
    dynamic_array<RaycastHit> hits(kMemTempAlloc);
    scene.RaycastAll(kRay, 1000.0f, -1, kQueryTriggerCollide, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsSceneHandleTest, QueriesReachTheInstalledWorldUnchangedAndOnlyForAValidScene)
{
    RecordingPhysicsQuery world;
    world.hits = {DistinctHit(1.0f), DistinctHit(2.0f)};
    // Declared after the world it refers to, and so destroyed before it.
    InstalledPhysicsQuery installed(world);
    const PhysicsSceneHandle valid = GetPhysicsManager().GetDefaultPhysicsScene();

    for (const PhysicsSceneHandle scene : {valid, PhysicsSceneHandle{-1}, PhysicsSceneHandle{valid.m_Handle + 5}})
    {
        SCOPED_TRACE(scene.m_Handle);
        // Emptied for each handle, so that the count below belongs to this handle alone.
        world.queries.clear();
        const bool expectHit = scene.m_Handle == valid.m_Handle;
        EXPECT_EQ(expectHit, scene.RaycastTest(kRay, 12.5f, 0x30, kQueryTriggerIgnore));
        RaycastHit hit = DistinctHit(9.0f);
        EXPECT_EQ(expectHit, scene.Raycast(kRay, 12.5f, hit, 0x30, kQueryTriggerIgnore));
        // The single ray gets the first of the two hits; with an invalid handle the record keeps
        // the values it was given.
        EXPECT_TRUE(SameBytes(expectHit ? world.hits[0] : DistinctHit(9.0f), hit));
        dynamic_array<RaycastHit> hits(kMemTempAlloc);
        scene.RaycastAll(kRay, 12.5f, 0x30, kQueryTriggerIgnore, hits);
        ASSERT_EQ(expectHit ? 2u : 0u, hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_TRUE(SameBytes(world.hits[i], hits[i]));

        // One query for each of the three calls above. An invalid handle is stopped before the
        // world is asked, which gives zero.
        ASSERT_EQ(expectHit ? 3u : 0u, world.queries.size());
        for (const RecordingPhysicsQuery::Query& query : world.queries)
        {
            EXPECT_EQ(valid.m_Handle, query.scene);
            EXPECT_EQ(kRay.m_Origin, query.ray.m_Origin);
            EXPECT_EQ(kRay.m_Direction, query.ray.m_Direction);
            EXPECT_EQ(12.5f, query.maxDistance);
            EXPECT_EQ(0x30, query.layerMask);
            EXPECT_EQ(kQueryTriggerIgnore, query.queryTriggerInteraction);
        }
    }
}
} // namespace
