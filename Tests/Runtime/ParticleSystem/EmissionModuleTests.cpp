/*
 * Checks how an emitter's rate, distance and burst settings turn into particle counts, and how
 * those settings pass through serialized streams. The counting tests hand a
 * ParticleSystemEmissionState to the static EmissionModule calls, which keep the unspent fraction,
 * the spacing and the random state in it from one call to the next, so the order of calls inside a
 * test matters. The stream tests write either the module or a hand-laid record and read the bytes
 * back, directly or through a type tree built from the record.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/Modules/EmissionModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// GoogleTest builds a new fixture for each test, so acc and module start from the same values
// whichever test runs first.
class EmissionModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }

    // The fixed seed makes the random draws, and so the counts seen in the burst test, repeat from
    // run to run.
    ParticleSystemEmissionState acc{0.0f, 0.0f, Rand::FromSeed(5)};
    EmissionModule module;
};

// An emission record with a list of its own length.
struct StoredEmissionRecord
{
    bool enabled = true;
    MinMaxCurve rateOverTime, rateOverDistance;
    // Written apart from bursts.size(), so the test has to keep the two equal itself.
    int32_t burstCount = 0;
    std::vector<ParticleSystemEmissionBurst> bursts;

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Order, version and alignment have to fit what EmissionModule reads, because ReadStream
        // gets the bytes without a tree to go by.
        transfer.SetVersion(4);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(rateOverTime, "rateOverTime");
        transfer.Transfer(rateOverDistance, "rateOverDistance");
        transfer.Transfer(burstCount, "m_BurstCount");
        transfer.Align();
        transfer.Transfer(bursts, "m_Bursts");
        transfer.Align();
    }
};

// ... and a field behind it.
struct StoredEmission
{
    StoredEmissionRecord record;
    // Sits right behind the record, so a reader that stops early or late in the burst list gets a
    // wrong value here.
    int32_t after = 0;

    static const char* GetTypeString() { return "Stored"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(record, "EmissionModule");
        transfer.Transfer(after, "after");
    }
};

// Version 2 kept one rate and said what it was a rate of.
struct VersionTwoEmission
{
    bool enabled = true;
    // With 1 the single rate counts as a distance rate, which the version 2 test relies on.
    int32_t type = 1;
    MinMaxCurve rate;
    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(type, "m_Type");
        transfer.Transfer(rate, "rate");
    }
};

// Reads what StoredEmission wrote: same type string and field names, but with the real module in
// place of the record.
struct ReadEmission
{
    EmissionModule module;
    int32_t after = 0;

    static const char* GetTypeString() { return "Stored"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(module, "EmissionModule");
        transfer.Transfer(after, "after");
    }
};
} // namespace

TEST_F(EmissionModuleTest, RateCountsCarryTheFractionFromStepToStep)
{
    uint64_t rate = 0;
    float t = 0.0f;
    for (int step = 0; step < 6; ++step, t += 0.016f)
    {
        // The module starts with a rate of 10 per second, so each 0.016 s step adds 0.16 and six
        // steps reach 0.96, still short of a whole particle.
        EXPECT_EQ(0u, EmissionModule::EmitOverTime(acc, rate, module.m_Data, t, t + 0.016f, 5.0f)) << step;
        EXPECT_NEAR(0.16f * (step + 1), acc.fractionalCarry, 1e-5f);
    }
    // The seventh step brings the sum to 1.12: one particle goes out and 0.12 stays for later.
    EXPECT_EQ(1u, EmissionModule::EmitOverTime(acc, rate, module.m_Data, t, t + 0.016f, 5.0f));
    EXPECT_EQ(1u, rate);
    EXPECT_NEAR(0.12f, acc.fractionalCarry, 1e-5f);
    // The reciprocal of the step's 0.16, about 6.25.
    EXPECT_NEAR(1.0f / 0.16f, acc.inverseAmount, 1e-3f);

    // A wrapped stretch counts both of its parts at the rate of their ends.
    acc.fractionalCarry = 0.0f;
    // From 4.9 over the end at 5 to 0.1 is 0.2 s, hence 2 particles. The call overwrites rate, so
    // the earlier 1 is not added.
    EmissionModule::EmitOverTime(acc, rate, module.m_Data, 4.9f, 0.1f, 5.0f);
    // Rounding may leave 1 particle and a carry just below 1; that counts as 2 as well.
    EXPECT_EQ(2u, rate + (acc.fractionalCarry > 0.999f ? 1u : 0u));
}

TEST_F(EmissionModuleTest, EveryCountDrawsOnceWhateverTheRate)
{
    for (float scalar : {10.0f, 0.0f})
    {
        module.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, scalar);
        ParticleSystemEmissionState a{0.0f, 0.0f, Rand::FromSeed(9)};
        // A twin generator with the same seed is advanced once; equal state words then show a
        // single draw, at rate 0 as at rate 10.
        Rand expected = Rand::FromSeed(9);
        expected.Get();
        uint64_t rate = 0;
        EmissionModule::EmitOverTime(a, rate, module.m_Data, 0.0f, 0.1f, 5.0f);
        EXPECT_EQ(expected.w, a.random.w) << scalar;
    }
    // A still emitter owes nothing over distance but draws and resets the spacing.
    module.m_Data.rateOverDistance.Reset(kMinMaxCurveScalar, 3.0f);
    // A value other than 1 makes the reset visible.
    acc.inverseAmount = 0.5f;
    const Rand before = acc.random;
    EXPECT_EQ(0u, EmissionModule::EmitOverDistance(acc, module.m_Data, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0.1f, 5.0f));
    EXPECT_NE(before.w, acc.random.w);
    EXPECT_EQ(1.0f, acc.inverseAmount);
    // The speed is 50, the length of (0, 30, 40); over 0.02 s that is 1 unit of travel, at 3
    // particles per unit.
    EXPECT_EQ(3u, EmissionModule::EmitOverDistance(acc, module.m_Data, Vector3f(0.0f, 30.0f, 40.0f), 1.0f, 0.02f, 5.0f));
}

TEST_F(EmissionModuleTest, RepeatingBurstFiresOnceAtEachBoundaryUntilItsCyclesAreSpent)
{
    // With no rate over time, a return value of 4 can only come from the burst.
    module.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 0.0f);
    module.m_Data.m_BurstCount = 1;
    ParticleSystemEmissionBurst& burst = module.m_Data.m_Bursts[0];
    burst.time = 1.0f;
    burst.cycleCount = 3;
    burst.repeatInterval = 0.5f;
    burst.countCurve.Reset(kMinMaxCurveScalar, 4.0f);
    std::vector<int> firing;
    for (int i = 0; i < 40; ++i)
    {
        uint64_t rate = 0;
        if (EmissionModule::EmitOverTime(acc, rate, module.m_Data, i / 10.0f, (i + 1) / 10.0f, 5.0f) == 4)
            firing.push_back(i);
    }
    // Shots are due at 1.0, 1.5 and 2.0. The first falls in the step that starts at its time (10),
    // the repeats in the steps that end at theirs (14 and 19). The steps run on to 4.0, so a
    // fourth shot at 2.5 would show.
    EXPECT_EQ((std::vector<int>{10, 14, 19}), firing);
}

TEST_F(EmissionModuleTest, BurstCountsFollowTheirForm)
{
    struct Case
    {
        uint16_t mode;
        float low, high;
        uint64_t min, max;
    };
    // Fractions are cut off (2.7 gives 2), two scalars include both ends in either order, counts
    // above the signed 32-bit range survive, and 1e12 stops at the largest unsigned 32-bit value.
    const Case cases[] = {
        {kMinMaxCurveScalar, 0.0f, 2.7f, 2, 2},
        {kMinMaxCurveTwoScalars, 2.0f, 5.0f, 2, 5},
        {kMinMaxCurveTwoScalars, 5.0f, 2.0f, 2, 5},
        {kMinMaxCurveTwoScalars, 2.9f, 2.9f, 2, 2},
        {kMinMaxCurveScalar, 0.0f, 3e9f, 3000000000u, 3000000000u},
        {kMinMaxCurveTwoScalars, 3e9f, 4e9f, 3000000000u, 4000000000u},
        {kMinMaxCurveScalar, 0.0f, 1e12f, 4294967295u, 4294967295u},
    };
    for (const Case& c : cases)
    {
        ParticleSystemEmissionBurst burst;
        burst.countCurve.Reset(c.mode, c.high);
        burst.countCurve.SetMinScalar(c.low);
        // Tracks the counts 0 to 5; larger ones are checked by range alone.
        std::vector<bool> seen(6, false);
        for (int i = 0; i < 200; ++i)
        {
            const uint64_t n = EmissionModule::EvaluateBurstCount(acc, burst, 0.5f);
            ASSERT_GE(n, c.min) << c.low << " " << c.high;
            ASSERT_LE(n, c.max) << c.low << " " << c.high;
            if (n < seen.size())
                seen[n] = true;
        }
        // Picks the two rows running from 2 to 5: 200 draws must hit each count, both ends
        // included.
        if (c.max == 5)
        {
            EXPECT_TRUE(seen[2] && seen[3] && seen[4] && seen[5]);
        }
    }
    // Probability 0 never draws; 1 draws nothing either for a constant.
    ParticleSystemEmissionBurst burst;
    const Rand before = acc.random;
    for (float probability : {0.0f, 1.0f})
    {
        burst.probability = probability;
        EmissionModule::EvaluateBurstCount(acc, burst, 0.0f);
        EXPECT_EQ(before.w, acc.random.w);
    }
}

TEST_F(EmissionModuleTest, ConsistencyKeepsEverySlotInsideTheCycle)
{
    module.m_Data.m_Bursts[6].time = 3.0f;
    module.m_Data.m_Bursts[6].repeatInterval = 0.001f;
    module.m_Data.m_Bursts[1].time = -1.0f;
    // The cycle length is 2: a time of 3 comes down to 2, -1 goes up to 0, and an interval of
    // 0.001 is raised to 0.01.
    module.CheckConsistency(2.0f);
    EXPECT_EQ(2.0f, module.m_Data.m_Bursts[6].time);
    EXPECT_EQ(0.01f, module.m_Data.m_Bursts[6].repeatInterval);
    EXPECT_EQ(0.0f, module.m_Data.m_Bursts[1].time);
}

TEST_F(EmissionModuleTest, StoredListsLongerThanTheSlotsReadEightAndStayInStep)
{
    StoredEmission stored;
    stored.record.rateOverTime.Reset(kMinMaxCurveScalar, 7.0f);
    // Twelve bursts are stored against the module's eight slots; the four left over must be read
    // past, or the field behind the record comes out wrong.
    stored.record.burstCount = 12;
    stored.after = 0x5EED;
    for (int i = 0; i < 12; ++i)
    {
        std::vector<ParticleSystemEmissionBurst>& bursts = stored.record.bursts;
        bursts.emplace_back();
        // The time equals the index, so slot 7 must come back with 7.
        bursts.back().time = static_cast<float>(i);
        bursts.back().countCurve.Reset(kMinMaxCurveTwoCurves, 2.0f);
    }
    TypeTree tree;
    GenerateTree(stored, tree);
    const std::vector<uint8_t> bytes = WriteStream(stored);
    ReadEmission streamed, converted;
    // Two routes over the same bytes: the first gets no description of them, the second goes by
    // the tree of the stored type.
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    for (const ReadEmission* read : {&streamed, &converted})
    {
        const ParticleSystemEmissionData& data = read->module.m_Data;
        EXPECT_EQ(8, data.m_BurstCount);
        EXPECT_EQ(7.0f, data.rateOverTime.GetScalar());
        EXPECT_EQ(7.0f, data.m_Bursts[7].time);
        EXPECT_EQ(kMinMaxCurveTwoCurves, data.m_Bursts[7].countCurve.GetMode());
        EXPECT_EQ(0x5EED, read->after);
    }
}

TEST_F(EmissionModuleTest, WrittenListHoldsTheBurstsInUseAndBlanksTheRest)
{
    module.m_Data.m_BurstCount = 2;
    module.m_Data.m_Bursts[0].time = 0.5f;
    module.m_Data.m_Bursts[1].probability = 0.25f;
    module.m_Data.m_Bursts[1].countCurve.Reset(kMinMaxCurveTwoScalars, 6.0f);
    // Writing also changes the module itself: the slots past m_BurstCount are blanked in memory,
    // as the loop below checks.
    const std::vector<uint8_t> bytes = WriteStream(module);
    for (int i = 2; i < 8; ++i)
    {
        const ParticleSystemEmissionBurst& blank = module.m_Data.m_Bursts[i];
        EXPECT_EQ(0.0f, blank.probability);
        EXPECT_EQ(0, blank.cycleCount);
        EXPECT_EQ(0.0f, blank.repeatInterval);
        EXPECT_EQ(kMinMaxCurveScalar, blank.countCurve.GetMode());
        EXPECT_EQ(1.0f, blank.countCurve.GetScalar());
    }
    EmissionModule read;
    // A leftover value that the read has to wipe.
    read.m_Data.m_Bursts[5].time = 3.0f;
    ASSERT_TRUE(ReadStream(bytes, read));
    EXPECT_EQ(2, read.m_Data.m_BurstCount);
    EXPECT_EQ(0.5f, read.m_Data.m_Bursts[0].time);
    EXPECT_EQ(0.25f, read.m_Data.m_Bursts[1].probability);
    EXPECT_EQ(kMinMaxCurveTwoScalars, read.m_Data.m_Bursts[1].countCurve.GetMode());
    // Slots past the stored list are cleared.
    EXPECT_EQ(0.0f, read.m_Data.m_Bursts[5].time);
    EXPECT_EQ(0.0f, read.m_Data.m_Bursts[5].probability);
    // A truncated record fails cleanly.
    EmissionModule truncated;
    EXPECT_FALSE(ReadStream(std::vector<uint8_t>(bytes.begin(), bytes.end() - 9), truncated));
}

TEST_F(EmissionModuleTest, VersionTwoRateOfDistanceTypeBecomesTheDistanceRate)
{
    VersionTwoEmission old;
    old.rate.Reset(kMinMaxCurveScalar, 5.0f);
    // The version 2 record has no bursts, so this 3 must be gone after the read.
    module.m_Data.m_BurstCount = 3;
    TypeTree tree;
    GenerateTree(old, tree);
    // m_Type is 1, so the 5 lands in rateOverDistance, and rateOverTime ends at 0 rather than at
    // its starting value.
    ASSERT_TRUE(ReadConverting(tree, WriteStream(old), module));
    EXPECT_EQ(5.0f, module.m_Data.rateOverDistance.GetScalar());
    EXPECT_EQ(0.0f, module.m_Data.rateOverTime.GetScalar());
    EXPECT_EQ(0, module.m_Data.m_BurstCount);
}
