/*
 * Checks the four-lane curve evaluation against its scalar counterpart, along with the random
 * values, polynomial segments and reciprocals it is built on. Most comparisons are exact, since a
 * particle must get the same value whichever path evaluates it. Curves are prepared in a fixed
 * order: assign the keys, drop the cache, build the polynomial form and record whether it is
 * valid. That last result decides which evaluation form is used.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"

namespace
{
uint32_t Bits(float f)
{
    // Comparing bit patterns is stricter than comparing floats: it tells 0.0 from -0.0 and lets
    // identical NaNs match.
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// A seed whose first xorshift output has its low 23 bits set, found by walking seeds.
uint32_t SeedWithAllLowBits(uint32_t offset)
{
    // The loop has no upper bound and ends at the first hit. With 23 bits to match, about one seed
    // in 8.4 million qualifies.
    for (uint32_t seed = 0;; ++seed)
    {
        const uint32_t x = seed + offset;
        // This repeats the generator's seeding and first output in wrapping 32-bit arithmetic, so
        // it must change together with RandomFromSeed. The seed is returned without the offset,
        // which the caller passes separately.
        const uint32_t w = x * 1790253981u + 1900727103u;
        const uint32_t t = x ^ (x << 11);
        if (((w ^ (w >> 19) ^ t ^ (t >> 8)) & 0x7FFFFFu) == 0x7FFFFFu)
            return seed;
    }
}

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
    curve.InvalidateCache();
}
} // namespace

TEST(CurveEvaluate4Test, RandomFromSeedWrapsAndReachesOne)
{
    // 0xFFFFFFFF plus an offset of 1 wraps to 0, so the lanes must equal the scalar value for seed
    // 0.
    const Lane4f wrapped = RandomFromSeed4(Lane4Splat(0xFFFFFFFFu), 1u);
    EXPECT_EQ(0.58413965f, wrapped[0]);
    EXPECT_EQ(RandomFromSeed(0), wrapped[3]);
    const uint32_t offset = 0x56B3DBB0u;
    const uint32_t full = SeedWithAllLowBits(offset);
    const Lane4f values = RandomFromSeed4(Lane4u{full, 1u, 2u, 3u}, offset);
    // All 23 low bits set must give exactly 1, so the range includes its upper end; dividing by 2
    // to the power 23 would stop just below it.
    EXPECT_EQ(1.0f, values[0]);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Bits(RandomFromSeed(i + offset)), Bits(values[i]));
}

TEST(CurveEvaluate4Test, PolynomialSplitBelongsToTheFirstSegment)
{
    PolynomialCurve curve = {};
    // Coefficients run from the cube down to the constant: the first segment is t itself and the
    // second is a flat 7. At 0.5 the result 0.5 therefore names the first segment, and just above
    // it 7 names the second.
    const float first[4] = {0.0f, 0.0f, 1.0f, 0.0f}, second[4] = {0.0f, 0.0f, 0.0f, 7.0f};
    std::memcpy(curve.segments[0], first, sizeof(first));
    std::memcpy(curve.segments[1], second, sizeof(second));
    curve.splitTime = 0.5f;
    const Lane4f v = curve.Evaluate4(Lane4f{0.25f, 0.5f, 0.5000001f, 1.0f});
    EXPECT_EQ(0.25f, v[0]);
    EXPECT_EQ(0.5f, v[1]);
    EXPECT_EQ(7.0f, v[2]);
    EXPECT_EQ(7.0f, v[3]);
}

// Every form gives, lane by lane, the bits of the scalar Evaluate with the same random value.
TEST(CurveEvaluate4Test, EachFormMatchesTheScalarEvaluation)
{
    struct Case
    {
        uint16_t mode;
        int keys; // 2: polynomial form valid, 5: keyframe form
        MinMaxCurveForm form;
    };
    // Five keys make four spans, more than the two polynomial segments can hold, so those cases
    // fall back to keyframes. The minimum curve keeps two keys, which shows that one long curve is
    // enough to force this.
    const Case cases[] = {
        {kMinMaxCurveScalar, 2, kFormConstant},      {kMinMaxCurveTwoScalars, 2, kFormTwoConstants},
        {kMinMaxCurveCurve, 2, kFormOptimizedCurve}, {kMinMaxCurveTwoCurves, 2, kFormOptimizedTwoCurves},
        {kMinMaxCurveCurve, 5, kFormCurve},          {kMinMaxCurveTwoCurves, 5, kFormCurve},
    };
    const uint32_t offset = 0x13740583u;
    for (const Case& c : cases)
    {
        MinMaxCurve curve;
        curve.Reset(c.mode, 3.0f);
        curve.SetMinScalar(-2.0f);
        if (c.mode == kMinMaxCurveCurve || c.mode == kMinMaxCurveTwoCurves)
        {
            if (c.keys == 2)
                SetKeys(curve.GetOrCreateMaxCurve(), {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 2.0f)});
            else
                SetKeys(curve.GetOrCreateMaxCurve(), {Keyframe(0.0f, 0.5f), Keyframe(0.2f, 1.0f), Keyframe(0.4f, 0.0f),
                                                       Keyframe(0.7f, 3.0f), Keyframe(1.0f, 2.0f)});
            SetKeys(curve.GetOrCreateMinCurve(), {Keyframe(0.0f, -1.0f), Keyframe(1.0f, 0.0f)});
        }
        // Building comes after the keys are set, as its result says whether they fit the
        // polynomial form.
        curve.SetPolynomialValid(curve.BuildCurves());
        ASSERT_EQ(c.form, curve.GetEvaluateForm()) << c.mode << " " << c.keys;
        const float times[8] = {0.0f, 0.1f, 0.3f, 0.45f, 0.5f, 0.77f, 0.9f, 1.0f};
        const uint32_t seeds[8] = {1u, 99u, 12345u, 0xFFFFFFFFu, 7u, 0x80000000u, 42u, 3u};
        for (int group = 0; group < 8; group += 4)
        {
            const Lane4f v = curve.Evaluate4(Lane4Load(times + group), Lane4Load(seeds + group), offset);
            for (int i = 0; i < 4; ++i)
            {
                // The scalar call adds the offset to the seed itself, while Evaluate4 takes it as
                // an argument; seed 0xFFFFFFFF makes both additions wrap.
                const float scalar = curve.Evaluate(times[group + i], RandomFromSeed(seeds[group + i] + offset));
                EXPECT_EQ(Bits(scalar), Bits(v[i])) << c.mode << " " << c.keys << " lane " << group + i;
            }
        }
    }
}

TEST(CurveEvaluate4Test, GeneralTwoCurvesScaleBothAndIgnoreMinScalar)
{
    MinMaxCurve curve;
    curve.Reset(kMinMaxCurveTwoCurves, 2.0f);
    SetKeys(curve.GetOrCreateMaxCurve(), {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)});
    SetKeys(curve.GetOrCreateMinCurve(), {Keyframe(0.0f, 0.5f), Keyframe(0.5f, 0.5f), Keyframe(0.7f, 0.5f),
                                           Keyframe(0.9f, 0.5f), Keyframe(1.0f, 0.5f)});
    curve.SetPolynomialValid(curve.BuildCurves());
    ASSERT_EQ(kFormCurve, curve.GetEvaluateForm());
    const Lane4u seeds{0u, 1u, 2u, 3u};
    const Lane4f before = curve.Evaluate4(Lane4Splat(0.3f), seeds, 5u);
    // The scale of 2 turns the flat curves 0.5 and 1 into the range 1 to 2. A minimum scalar of
    // 100 would push the results far outside it if it were used.
    curve.SetMinScalar(100.0f);
    const Lane4f after = curve.Evaluate4(Lane4Splat(0.3f), seeds, 5u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(before[i], after[i]);
        EXPECT_GE(before[i], 1.0f);
        EXPECT_LE(before[i], 2.0f);
    }
}

TEST(CurveEvaluate4Test, ReciprocalsAreFullPrecision)
{
    const float values[] = {1.0f, 3.0f, 0.1f, 1e-30f, 7.5e20f, -2.5f, 1.9999999f, 16777215.0f};
    for (float a : values)
    {
        const float r = Lane4Reciprocal(Lane4Splat(a))[0];
        // 4e-7 is little more than three float epsilons, so a raw hardware estimate without
        // refinement fails.
        EXPECT_LE(std::fabs(r * a - 1.0f), 4e-7f) << a;
        if (a > 0.0f)
        {
            const float s = Lane4ReciprocalSqrt(Lane4Splat(a))[0];
            EXPECT_LE(std::fabs(s * std::sqrt(a) - 1.0f), 4e-7f) << a;
        }
    }
    // A plain refinement step would multiply 0 by infinity and give NaN, so zero is checked on its
    // own.
    EXPECT_TRUE(std::isinf(Lane4Reciprocal(Lane4Splat(0.0f))[0]));
}
