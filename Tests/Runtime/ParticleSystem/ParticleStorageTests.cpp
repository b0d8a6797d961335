/*
 * Exercises the particle column storage with its helper types: capacity growth, record import and
 * export, optional column groups, trail rings, bit sets, removal of dead particles and share
 * counting. Fill writes the base columns with values that identify each particle, and Record
 * builds a record with fixed sizes and chosen lifetimes. Where a test uses both Fill and an
 * optional group, the group is switched on after Fill, so the switch must size and fill columns
 * for particles that already exist. Each test builds its own objects, so no state passes between
 * them.
 */
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// n live particles, numbered through their seed and x position.
void Fill(ParticleStorage& p, size_t n)
{
    // Rounds the capacity up to a multiple of 32: n = 5 gives (5 + 31) & ~31 = 32, and n = 0 stays
    // 0.
    p.reserve((n + 31) & ~size_t(31));
    p.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // The quarter step tells the axes apart: particle 2 sits at (2, 2.25, 2.5).
            p.position[axis][i] = static_cast<float>(i) + axis * 0.25f;
            p.velocity[axis][i] = 0.0f;
            p.animatedVelocity[axis][i] = 0.0f;
        }
        p.rotation[2][i] = 0.0f;
        p.startSize[0][i] = 1.0f;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
        // The seed equals the starting index, so a particle can still be recognised after it has
        // moved to another slot.
        p.randomSeed[i] = static_cast<uint32_t>(i);
        p.agePercent[i] = 0.0f;
        p.invStartLifetime[i] = 1.0f;
    }
}

// Fields not set here keep what the empty initialiser gives them; a test that needs another value
// sets it on the result.
ParticleSystemParticle Record(float startLifetime, float remainingLifetime)
{
    ParticleSystemParticle r = {};
    r.startSize = Vector3f(1.0f, 2.0f, 3.0f);
    r.startLifetime = startLifetime;
    r.remainingLifetime = remainingLifetime;
    return r;
}
} // namespace

TEST(ParticleStorageTests, ReserveTakesExactlyWhatIsAskedAndNeverShrinks)
{
    ParticleStorage p(kMemParticles);
    // The optional group is on before the first reserve, so its columns have to follow the
    // capacity as well.
    p.enableAxisOfRotation();
    p.reserve(64);
    EXPECT_EQ(64u, p.capacity());
    EXPECT_EQ(64u, p.axisOfRotation[1].capacity());
    p.reserve(96);
    EXPECT_EQ(96u, p.capacity());
    p.reserve(32);
    EXPECT_EQ(96u, p.capacity());
    // A caller that grows past the reserve gets exactly the new count.
    p.resize(100);
    EXPECT_EQ(100u, p.capacity());
    EXPECT_EQ(100u, p.axisOfRotation[2].size());
}

TEST(ParticleStorageTests, FromRecordsStoresAgeFromLifetimes)
{
    struct Case
    {
        float start;
        float remaining;
        float age;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Age is a percentage, 100 * (1 - remaining / start): 4 and 1 give 75. A start of 0 would
    // divide 0 by 0, and an infinite start would give 100, so both are expected as 0. Remaining
    // times of 0 and -1 both end at 100.00001, just past 100, so a negative time adds no further
    // age.
    const Case cases[] = {{0.0f, 0.0f, 0.0f},        {inf, 3.0f, 0.0f},   {2.0f, 0.0f, 100.00001f},
                          {2.0f, -1.0f, 100.00001f}, {4.0f, 1.0f, 75.0f}, {4.0f, 4.0f, 0.0f}};
    ParticleStorage p(kMemParticles);
    Fill(p, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        const ParticleSystemParticle r = Record(c.start, c.remaining);
        p.fromRecords(&r, 1, 0);
        EXPECT_FLOAT_EQ(c.age, p.agePercent[0]);
    }
}

TEST(ParticleStorageTests, RecordsReportDefaultsForAbsentGroups)
{
    ParticleStorage p(kMemParticles);
    Fill(p, 3);
    ParticleSystemParticle out;
    // The arguments are a record count and a first index: one record, read from particle 2.
    p.toRecords(&out, 1, 2);
    EXPECT_EQ(Vector3f(0, 0, 1), out.axisOfRotation);
    EXPECT_EQ(Vector3f(0, 0, 0), out.angularVelocity);
    // Only the x size exists while 3D size is off, so it is reported on all three axes.
    EXPECT_EQ(Vector3f(1, 1, 1), out.startSize);
    EXPECT_EQ(Vector3f(2.0f, 2.25f, 2.5f), out.position);
    EXPECT_EQ(0u, out.flags);

    p.enableAxisOfRotation();
    p.enable3DSize();
    p.toRecords(&out, 1, 2);
    // The default axis depends on the group: (0, 0, 1) while it is off, but (0, 1, 0) for
    // particles present when it is switched on.
    EXPECT_EQ(Vector3f(0, 1, 0), out.axisOfRotation);
    EXPECT_EQ(uint32_t(kParticleHas3DSize), out.flags);

    // With the groups on, a record round-trips; the remaining lifetime follows the age.
    ParticleSystemParticle in = Record(4.0f, 1.0f);
    in.axisOfRotation = Vector3f(1, 0, 0);
    p.fromRecords(&in, 1, 1);
    // The import stores age 75, and 4 * (1 - 0.75) gives the remaining 1 back.
    p.toRecords(&out, 1, 1);
    EXPECT_EQ(Vector3f(1, 0, 0), out.axisOfRotation);
    EXPECT_EQ(Vector3f(1, 2, 3), out.startSize);
    EXPECT_FLOAT_EQ(4.0f, out.startLifetime);
    EXPECT_FLOAT_EQ(1.0f, out.remainingLifetime);
}

TEST(ParticleStorageTests, SwitchOnFillsAndKeepsCopiesOfX)
{
    ParticleStorage p(kMemParticles);
    Fill(p, 5);
    p.enableCurrentSize();
    for (size_t i = 0; i < 5; ++i)
    {
        // Only x is written, since y and z do not take part until 3D size is on.
        p.startSize[0][i] = 2.0f + i;
        p.currentSize[0][i] = 7.0f + i;
    }
    // Both size groups must copy x into their new axes here, because current size is already on.
    // For particle 4 that means 6 for the start size and 11 for the current size.
    p.enable3DSize();
    p.enableSpeedModifier();
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(2.0f + i, p.startSize[2][i]);
        EXPECT_EQ(7.0f + i, p.currentSize[1][i]);
        EXPECT_EQ(1.0f, p.speedModifier[i]);
    }
    // Angular velocity switched on before 3D rotation gets its x and y axes with it.
    p.enableAngularVelocity();
    p.angularVelocity[2][4] = 3.0f;
    // The new x and y axes start at 0 for all five particles, while the z value of 3 written
    // before must survive.
    p.enable3DRotation();
    EXPECT_EQ(5u, p.angularVelocity[0].size());
    EXPECT_EQ(0.0f, p.angularVelocity[1][4]);
    EXPECT_EQ(3.0f, p.angularVelocity[2][4]);
}

TEST(ParticleStorageTests, ResizeGivesNewSlotsEmptyTrailsAndZeroCustomData)
{
    ParticleStorage p(kMemParticles);
    Fill(p, 2);
    p.enableTrailHistory();
    p.enableCustomData(1);
    p.trailHistory.entryCount[1] = 2;
    p.trailHistory.start[1] = 3;
    p.customData[1][3][1] = 5.0f;
    // A resize to the same count must leave existing slots alone.
    p.resize(2);
    EXPECT_EQ(2, p.trailHistory.entryCount[1]);
    // Dropping slot 1 and growing again makes it a new slot, so neither its old entry count of 2
    // nor the custom value 5 may return.
    p.resize(1);
    p.resize(40);
    EXPECT_EQ(0.0f, p.customData[1][3][1]);
    EXPECT_EQ(0, p.trailHistory.entryCount[1]);
    // The head of an empty ring rests on the last of its four positions, so one step forward wraps
    // round to 0.
    EXPECT_EQ(3, p.trailHistory.head[39]);
    EXPECT_LE(40u, p.trailHistory.GetRowCapacity());
    EXPECT_EQ(0.0f, p.customData[1][0][39]);
}

TEST(ParticleStorageTests, TrailRingGrowthKeepsEntriesOldestFirst)
{
    ParticleTrailHistory ring(kMemParticles);
    ring.Resize(2);
    // Row 1 holds three entries wrapped round the end of its four positions: 10, 11, 12.
    ring.start[1] = 2;
    ring.entryCount[1] = 3;
    ring.head[1] = 0;
    const float values[3] = {10, 11, 12};
    // Writes positions 2, 3 and (2 + 2) % 4 = 0, which agrees with start 2, count 3 and head 0.
    // The head is the position of the newest entry.
    for (int j = 0; j < 3; ++j)
        ring.Entry(1, (2 + j) % 4)[0] = values[j];
    // With eight positions the wrap point moves, so row 1 is laid out afresh from 0, with its
    // newest entry at 2. The empty row 0 gets its head at 8 - 1 = 7.
    ring.Resize(2, 8);
    EXPECT_EQ(8, ring.GetMaxEntries());
    EXPECT_EQ(0, ring.start[1]);
    EXPECT_EQ(2, ring.head[1]);
    EXPECT_EQ(7, ring.head[0]);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(values[j], ring.Entry(1, j)[0]);
}

TEST(ParticleStorageTests, BitsetKeepsBitsAboveTheCountClear)
{
    ParticleSystemBitset bits(kMemParticles);
    // 40 bits fill the first 32-bit word and 8 bits of the second, hence 0xFF.
    bits.Resize(40, true);
    EXPECT_EQ(0xFFu, bits.GetWords()[1]);
    bits.Resize(36, false);
    // Bits 36 to 39 must be cleared while shrinking; left set, they would show up again once the
    // count grows past them.
    EXPECT_EQ(0xFu, bits.GetWords()[1]);
    // Growing with clear bits leaves the old ones and clears the rest of the old last word.
    bits.Resize(70, false);
    EXPECT_EQ(0xFu, bits.GetWords()[1]);
    EXPECT_EQ(0u, bits.GetWords()[2]);
    bits.Resize(0, true);
    EXPECT_EQ(0u, bits.GetWordCount());
}

TEST(ParticleStorageTests, KillMovesTheLastParticleAndOffersTheDeadOne)
{
    struct Offered
    {
        std::vector<uint32_t> seeds;
        static void Record(void* context, ParticleStorage& p, size_t index)
        {
            // Reads the seed at the moment of the call, so the hook has to run before another
            // particle is copied over the dead one.
            static_cast<Offered*>(context)->seeds.push_back(p.randomSeed[index]);
        }
    } offered;
    const ParticleDeathHook hook = {&Offered::Record, &offered};
    ParticleStorage p(kMemParticles);
    Fill(p, 4);
    p.enableLights();
    p.enableTrailHistory();
    p.hasLight.Set(3, true);
    p.trailHistory.entryCount[3] = 1;
    p.trailHistory.Entry(3, 0)[0] = 9.0f;
    size_t live = 4;
    // Particle 3, the last live one, takes over slot 1 along with its light bit and trail entries,
    // and live drops from 4 to 3.
    p.killParticle(1, live, &hook);
    EXPECT_EQ(3u, live);
    EXPECT_EQ(3u, p.randomSeed[1]);
    EXPECT_TRUE(p.hasLight.Get(1));
    EXPECT_EQ(9.0f, p.trailHistory.Entry(1, 0)[0]);
    // The last of the range is copied onto itself, and still offered.
    p.killParticle(2, live, &hook);
    EXPECT_EQ(2u, live);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), offered.seeds);
    // The kills lower live, and the caller then applies it to the storage. Seeds 0 and 3 are left.
    p.resize(live);
    EXPECT_EQ(2u, p.count());
    EXPECT_EQ(3u, p.randomSeed[1]);
}

TEST(ParticleStorageTests, SmallerAccumulatorCountKeepsTheArrays)
{
    ParticleStorage p(kMemParticles);
    Fill(p, 3);
    p.setEmitAccumulatorCount(2);
    p.emitAccumulator[1][2] = 0.5f;
    // The second array stays allocated, but records report 0 for it, and raising the count again
    // must not bring the old 0.5 back.
    p.setEmitAccumulatorCount(1);
    EXPECT_EQ(3u, p.emitAccumulator[1].size());
    ParticleSystemParticle out;
    p.toRecords(&out, 1, 2);
    EXPECT_EQ(0.0f, out.emitAccumulator[1]);
    p.setEmitAccumulatorCount(2);
    EXPECT_EQ(0.0f, p.emitAccumulator[1][2]);
}

TEST(ParticleStorageTests, InsideTriggerBitsAndTriggerLists)
{
    ParticleStorage p(kMemParticles);
    Fill(p, 2);
    p.setUsesInsideTrigger(true);
    p.insideTrigger.Set(1, true);
    const ParticleSystemParticle r = Record(1.0f, 0.5f);
    // Writing a record into a slot puts a new particle there, so the inside bit of the previous
    // one is cleared.
    p.fromRecords(&r, 1, 1);
    EXPECT_FALSE(p.insideTrigger.Get(1));
    p.triggerLists[kParticleTriggerExit].push_back(1);
    p.clearTriggerLists();
    EXPECT_TRUE(p.triggerLists[kParticleTriggerExit].empty());
    p.setUsesInsideTrigger(false);
    EXPECT_EQ(0u, p.insideTrigger.GetBitCount());
}

TEST(ParticleStorageTests, LastShareReleasedIsReported)
{
    ParticleStorage p(kMemParticles);
    p.acquireShare();
    // A new storage already counts one share. With the acquired one that makes two, so only the
    // second release reports the last.
    EXPECT_FALSE(p.releaseShare());
    EXPECT_TRUE(p.releaseShare());
}
