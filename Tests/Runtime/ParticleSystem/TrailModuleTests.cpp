#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/Modules/TrailModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// Particles at rest with a start lifetime of 4 s, each with its trail ring.
class TrailModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCommonStringTable();
        particles.reserve(8);
        particles.resize(n);
        particles.enableTrailHistory();
        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < 3; ++c)
                particles.position[c][i] = 0.0f;
            particles.startSize[0][i] = 1.0f;
            particles.agePercent[i] = 10.0f;
            particles.invStartLifetime[i] = 0.25f;
            particles.randomSeed[i] = uint32_t(i * 7919u);
        }
        trail.SetEnabled(true);
        settings.moveWithTransform = kSimulationSpaceWorld;
    }

    void Step(float dt) { trail.Update(settings, state, particles, 0, n, dt); }
    float PointX(size_t particle, int64_t fromOldest)
    {
        ParticleTrailHistory& h = particles.trailHistory;
        return h.Entry(particle, (h.start[particle] + fromOldest) % h.GetMaxEntries())[0];
    }

    const size_t n = 3;
    ParticleStorage particles{kMemParticles};
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    TrailModule trail;
};

TEST_F(TrailModuleTest, AFifthPointDoublesEveryRingAndKeepsThePointsInOrder)
{
    trail.minVertexDistance = 0.0f;
    for (int k = 0; k < 5; ++k)
    {
        for (size_t i = 0; i < n; ++i)
            particles.position[0][i] = float(k + 1) + float(i) * 10.0f;
        Step(0.01f);
    }
    ASSERT_EQ(8, particles.trailHistory.GetMaxEntries());
    for (size_t i = 0; i < n; ++i)
    {
        ASSERT_EQ(5, particles.trailHistory.entryCount[i]);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(float(k + 1) + float(i) * 10.0f, PointX(i, k)) << i << " " << k;
    }
}

TEST_F(TrailModuleTest, PointsLiveTheirShareOfTheStartLifetimeAndTheOldestWaitsForTheNext)
{
    trail.lifetime.Reset(kMinMaxCurveScalar, 0.5f);
    trail.minVertexDistance = 0.0f;
    ParticleTrailHistory& h = particles.trailHistory;
    Step(0.5f); // a point at 0.5
    particles.position[0][0] = 1.0f;
    Step(0.5f); // a point at 1.0
    Step(1.6f);
    // At 2.6 the first point is past its 2 s but stays while the second is not.
    EXPECT_EQ(2, h.entryCount[0]);
    EXPECT_EQ(0.0f, PointX(0, 0));
    // No new points from here, so the ring only drains.
    trail.ratio = 0.0f;
    Step(0.5f);
    EXPECT_EQ(0, h.entryCount[0]);
}

TEST_F(TrailModuleTest, AClockDaysIntoPlayStillExpiresPoints)
{
    trail.SetTrailTime(524288.0);
    trail.lifetime.Reset(kMinMaxCurveScalar, 0.25f); // 1 s
    Step(1.0f / 60.0f);
    ASSERT_EQ(1, particles.trailHistory.entryCount[0]);
    trail.ratio = 0.0f;
    for (int frame = 0; frame < 90; ++frame)
        Step(1.0f / 60.0f);
    EXPECT_EQ(0, particles.trailHistory.entryCount[0]);
    EXPECT_GT(trail.GetTrailTime(), 524289.0);
}

TEST_F(TrailModuleTest, ReadingAnotherModeEmptiesTheTrailsAtTheNextStep)
{
    Step(0.1f);
    ASSERT_EQ(1, particles.trailHistory.entryCount[0]);
    TrailModule stored;
    stored.mode = 3;
    stored.ribbonCount = 0;
    stored.minVertexDistance = -1.0f;
    // The writer stores what it holds; the reader keeps it into range.
    const std::vector<uint8_t> bytes = WriteStream(stored);
    ASSERT_TRUE(ReadStream(bytes, trail));
    EXPECT_EQ(kTrailModeRibbon, trail.mode);
    EXPECT_EQ(1, trail.ribbonCount);
    EXPECT_EQ(0.0f, trail.minVertexDistance);
    EXPECT_TRUE(trail.AreTrailsInvalid());
    trail.ratio = 0.0f;
    Step(0.1f);
    EXPECT_EQ(0, particles.trailHistory.entryCount[0]);
    EXPECT_FALSE(trail.AreTrailsInvalid());
}

TEST_F(TrailModuleTest, StoredFormRoundTripsAndCutsFailCleanly)
{
    TrailModule written;
    written.ratio = 0.5f;
    written.worldSpace = true;
    TypeTree tree;
    GenerateTree(written, tree);
    const std::vector<uint8_t> bytes = WriteStream(written);
    TrailModule streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    EXPECT_EQ(bytes, WriteStream(streamed));
    EXPECT_EQ(bytes, WriteStream(converted));
    for (size_t length = 0; length + 3 < bytes.size(); length += 5)
    {
        TrailModule cut;
        EXPECT_FALSE(ReadStream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), cut)) << length;
    }
}
} // namespace
