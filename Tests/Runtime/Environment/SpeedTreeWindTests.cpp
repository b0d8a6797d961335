/*
 * Drives a single wind state by hand and compares its phases, motion and shader outputs with
 * values worked out from ramp-shaped curves. The state integrates over time, so the order of
 * SetTime, SetDirectionAndStrength and Advance decides how many seconds each check covers. Gusts
 * are random and stay off except where they are the subject. The random generator is pinned
 * separately by its first five values.
 */
#include <gtest/gtest.h>
#include "Runtime/Environment/SpeedTreeWind.h"

namespace
{
// Curve k's sample i is 10k + i, so every sample says where it was read.
SpeedTreeWind::Parameters RampParameters()
{
    // Value-initialisation zeroes the parameters not set below, so an output that differs from
    // zero can be traced to one of these assignments.
    SpeedTreeWind::Parameters p = SpeedTreeWind::Parameters();
    p.strengthResponse = 1.0f;
    p.directionResponse = 1.0f;
    p.motionSpeed = 2.0f;
    for (int k = 0; k < SpeedTreeWind::kOscillatorCount; ++k)
        for (int i = 0; i < SpeedTreeWind::kCurveSamples; ++i)
            p.frequencies[k][i] = static_cast<float>(10 * k + i);
    for (int i = 0; i < SpeedTreeWind::kCurveSamples; ++i)
        p.globalHeight[i] = static_cast<float>(i * i);
    p.globalScalars[0] = 4.0f;
    p.globalScalars[1] = 3.0f;
    p.frond[0] = 7.0f;
    p.frond[1] = 8.0f;
    return p;
}

struct CurveCase
{
    float strength;
    float expected;
};

// Ten samples span strengths 0 to 1, hence the factor 9: strength 0.5 lands at 4.5, halfway
// between 16 and 25, which is 20.5. Squares are used because a straight line would hide a wrong
// pair of neighbours.
TEST(SpeedTreeWindTest, CurvesAreSampledAtNineTimesTheStrength)
{
    SpeedTreeWind::Curve curve;
    for (int i = 0; i < SpeedTreeWind::kCurveSamples; ++i)
        curve[i] = static_cast<float>(i * i);
    const CurveCase cases[] = {
        {0.0f, 0.0f},        // sample 0
        {0.5f, 20.5f},       // samples 4 and 5, equally
        {1.0f, 81.0f},       // sample 9, fraction 0
        {1.5f, 81.0f},       // past the end stays on sample 9
        {2.0f / 9.0f, 4.0f}, // exactly sample 2
    };
    for (const CurveCase& c : cases)
    {
        SCOPED_TRACE(c.strength);
        EXPECT_NEAR(c.expected, SpeedTreeWind::SampleCurve(curve, c.strength), 1e-4f);
    }
}

TEST(SpeedTreeWindTest, TheFirstAdvanceHasNoTimeStepYetWritesTheOutputs)
{
    SpeedTreeWind wind(RampParameters());
    wind.SetGustsEnabled(false);
    // With no earlier time to subtract, this call only records 5.0 as the starting point. Counting
    // from zero instead would push the phases five seconds ahead.
    wind.Advance(true, 5.0);

    for (int k = 0; k < SpeedTreeWind::kOscillatorCount; ++k)
        EXPECT_EQ(0.0f, wind.GetPhase(k));
    EXPECT_EQ(0.0f, wind.GetMotion(0));
    EXPECT_EQ(0.0f, wind.GetMotion(1));
    const Vector4f global = wind.GetOutput(SpeedTreeWind::kWindGlobal);
    // Output z is the reciprocal of globalScalars[0], 1 / 4, while w passes globalScalars[1]
    // through unchanged.
    EXPECT_FLOAT_EQ(0.25f, global.z);
    EXPECT_FLOAT_EQ(3.0f, global.w);
    const Vector4f frond = wind.GetOutput(SpeedTreeWind::kWindFrondRipple);
    EXPECT_FLOAT_EQ(7.0f, frond.z);
    EXPECT_FLOAT_EQ(8.0f, frond.w);

    // The next advance counts from the first: at strength 0 oscillator k runs at 10k per second.
    wind.Advance(true, 5.5);
    // Half a second has passed since the first advance, so 10k per second gives 5k.
    for (int k = 0; k < SpeedTreeWind::kOscillatorCount; ++k)
        EXPECT_FLOAT_EQ(5.0f * k, wind.GetPhase(k));
}

TEST(SpeedTreeWindTest, AReachedStrengthOfAHalfBlendsSamplesFourAndFive)
{
    SpeedTreeWind wind(RampParameters());
    wind.SetGustsEnabled(false);
    // Setting the clock first makes the advance to 1.0 a real one-second step, unlike a first
    // advance on a fresh state.
    wind.SetTime(0.0);
    wind.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 0.5f);
    wind.Advance(true, 1.0);
    wind.Advance(true, 3.0);

    const Vector4f vector = wind.GetOutput(SpeedTreeWind::kWindVector);
    EXPECT_NEAR(0.0f, vector.x, 1e-5f);
    EXPECT_NEAR(1.0f, vector.z, 1e-5f);
    EXPECT_FLOAT_EQ(0.5f, vector.w);
    // globalHeight holds i squared, so strength 0.5 again reads the mean of 16 and 25.
    EXPECT_FLOAT_EQ(20.5f, wind.GetOutput(SpeedTreeWind::kWindGlobal).y);
    // The change was over by the first advance: oscillator 1 ran at 14.5 per second throughout.
    EXPECT_FLOAT_EQ(3.0f * 14.5f, wind.GetPhase(1));
}

TEST(SpeedTreeWindTest, ADisabledAdvanceWritesTheIdleOutputs)
{
    SpeedTreeWind wind(RampParameters());
    wind.SetGustsEnabled(false);
    wind.Advance(true, 1.0);
    wind.Advance(true, 2.0);
    // The two enabled advances come first so that the idle values have to replace live ones. Idle
    // is not all zero: several components rest at 1.
    wind.Advance(false, 3.0);

    struct IdleCase
    {
        SpeedTreeWind::Output output;
        Vector4f expected;
    };
    const IdleCase cases[] = {
        {SpeedTreeWind::kWindVector, Vector4f(1.0f, 0.0f, 0.0f, 0.0f)},
        {SpeedTreeWind::kWindGlobal, Vector4f(0.0f, 0.0f, 1.0f, 1.0f)},
        {SpeedTreeWind::kWindBranch, Vector4f(0.0f, 0.0f, 0.0f, 0.0f)},
        {SpeedTreeWind::kWindFrondRipple, Vector4f(0.0f, 0.0f, 0.0f, 1.0f)},
    };
    for (const IdleCase& c : cases)
    {
        SCOPED_TRACE(c.output);
        const Vector4f v = wind.GetOutput(c.output);
        EXPECT_EQ(c.expected.x, v.x);
        EXPECT_EQ(c.expected.y, v.y);
        EXPECT_EQ(c.expected.z, v.z);
        EXPECT_EQ(c.expected.w, v.w);
    }
    EXPECT_EQ(1.0f, wind.GetOutput(SpeedTreeWind::kWindLeaf1Ripple).z);
}

TEST(SpeedTreeWindTest, AGustNeverPushesStrengthPastOne)
{
    SpeedTreeWind::Parameters p = RampParameters();
    // Gusts are made frequent and, at strength 2, far larger than the room left above the base
    // strength, so the cap has to act.
    p.gustFrequency = 100.0f;
    p.gustStrength[0] = 2.0f;
    p.gustStrength[1] = 2.0f;
    p.gustHold[0] = 10.0f;
    p.gustHold[1] = 10.0f;
    p.gustRiseScale = 1.0f;
    p.gustFallScale = 1.0f;
    SpeedTreeWind wind(p);
    wind.SetGustsEnabled(false);
    wind.SetTime(0.0);
    wind.SetDirectionAndStrength(Vector3f(1.0f, 0.0f, 0.0f), 0.75f);
    wind.Advance(true, 1.0);
    // The base must have settled at 0.75 before gusts start. That leaves them at most 0.25.
    ASSERT_FLOAT_EQ(0.75f, wind.GetStrength());
    wind.SetGustsEnabled(true);
    // Frames 11 to 40 continue from the advance at 1.0 in steps of 0.1, up to 4.0 seconds.
    for (int frame = 11; frame <= 40; ++frame)
    {
        wind.Advance(true, frame * 0.1);
        ASSERT_LE(wind.GetGust() + wind.GetStrength(), 1.0f + 1e-6f) << frame;
    }
    // Without a gust the bound above would hold trivially, so one must still be blowing at the
    // end.
    EXPECT_GT(wind.GetGust(), 0.0f);
    EXPECT_NEAR(1.0f, wind.GetOutput(SpeedTreeWind::kWindVector).w, 1e-2f);
}

TEST(TreeWindRandomTest, TheFirstFiveFloatsFollowFromTheSeed)
{
    const float expected[] = {0.58413965f, 0.58408242f, 0.67360693f, 0.76650703f, 0.30503193f};
    // A new generator in the second run must repeat the sequence, which shows that the seed is
    // fixed and no state is shared between instances.
    for (int run = 0; run < 2; ++run)
    {
        TreeWindRandom random;
        for (float value : expected)
            EXPECT_FLOAT_EQ(value, random.GetFloat());
    }
}
} // namespace
