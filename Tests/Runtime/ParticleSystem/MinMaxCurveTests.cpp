/*
 * Checks curve and gradient settings against values worked out by hand or by numerical
 * integration. A MinMaxCurve scales its curves by one scalar and can evaluate them through a
 * polynomial of two segments, provided BuildCurves succeeded and its result was stored with
 * SetPolynomialValid; otherwise the curves themselves are used. The tests therefore replace keys
 * first, then rebuild, then evaluate. The polynomial forms are integrated in place, so a form
 * serves either for plain evaluation, for the single or for the double integral. The last tests
 * cover the cubic solver, value ranges, gradients and the seeded random number.
 */
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
// Puts each key on t * t, so a key at 0.5 has the value 0.25. No times give a curve without keys.
// Only the wrap before the first key is set here; a test that needs another one after the last key
// sets it itself.
AnimationCurve CurveWithKeys(const std::vector<float>& times, int32_t preWrap = kInternalWrapModeClamp)
{
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    for (float t : times)
        keys.push_back(Keyframe(t, t * t));
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinityInternal(preWrap);
    return curve;
}

// Both ends are included, so count keys leave count - 1 gaps: 9 keys over 0..1 are 0.125 apart.
// The count must be at least 2, as 1 would divide by zero.
std::vector<float> Evenly(int count, float first, float last)
{
    std::vector<float> times;
    for (int i = 0; i < count; ++i)
        times.push_back(first + (last - first) * i / (count - 1));
    return times;
}

// Simpson's rule of the curve's value times scale over 0..t, twice when twice is set.
float Integrate(const AnimationCurve& curve, float scale, float t, bool twice)
{
    const int steps = 2000;
    const float h = t / steps;
    float sum = 0.0f, inner = 0.0f;
    for (int i = 0; i < steps; ++i)
    {
        const float a = i * h, m = a + 0.5f * h, b = a + h;
        const float step = h / 6.0f *
                           (curve.EvaluateWithoutCache(a) + 4.0f * curve.EvaluateWithoutCache(m) +
                            curve.EvaluateWithoutCache(b)) * scale;
        // Here inner is still the integral up to a, so adding half a step gives its value near the
        // middle of the interval. Updating inner first would count each step too early.
        sum += twice ? (inner + 0.5f * step) * h : step;
        inner += step;
    }
    return sum;
}
} // namespace

TEST(MinMaxCurveTest, ResetToACurveMakesOnlyTheMaxBlockAndItsPolynomial)
{
    MinMaxCurve curve;
    curve.Reset(kMinMaxCurveCurve, 2.0f);
    // This mode has no use for a min curve, so none is made.
    EXPECT_EQ(nullptr, curve.GetMinCurve());
    ASSERT_NE(nullptr, curve.GetMaxCurve());
    EXPECT_EQ(2, curve.GetMaxCurve()->GetKeyCount());
    EXPECT_TRUE(curve.IsPolynomialValid());
    // The default curve rises from 0 to 1, so half way it gives 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(2.0f, curve.Evaluate(1.0f, 0.0f));
    // A mode change back to a constant keeps the block.
    curve.Reset(kMinMaxCurveScalar, 3.0f);
    ASSERT_NE(nullptr, curve.GetMaxCurve());
    // The key holds 1 and not 2: the scalar is applied on evaluation and never stored in the keys.
    EXPECT_EQ(1.0f, curve.GetMaxCurve()->GetKeys()[1].value);
    EXPECT_EQ(3.0f, curve.Evaluate(0.2f, 0.7f));
}

TEST(MinMaxCurveTest, OnlyShortCurvesOverTheWholeRangeGetTheTwoSegmentForm)
{
    struct Case
    {
        std::vector<float> times;
        bool valid;
    };
    // The first curve has three segments, one too many, and the second starts too late at 0.1.
    // Offsets of 0.00005 at the ends are tolerated, and a single key or none at all still fits.
    const Case cases[] = {{{0.0f, 0.5f, 0.8f, 1.0f}, false}, {{0.1f, 1.0f}, false}, {{0.0f, 0.4f, 1.0f}, true},
                          {{0.00005f, 0.99995f}, true},     {{0.5f}, true},         {{}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.times.size());
        MinMaxCurve curve;
        curve.Reset(kMinMaxCurveCurve, 1.0f);
        curve.GetOrCreateMaxCurve() = CurveWithKeys(c.times);
        // BuildCurves reports whether the curves fit the polynomial, and the flag has to be stored
        // from that. A curve that was refused must still evaluate correctly, which the loop below
        // checks as well.
        curve.SetPolynomialValid(curve.BuildCurves());
        EXPECT_EQ(c.valid, curve.IsPolynomialValid());
        // Both forms agree, up to the end keys' allowed offset from 0 and 1.
        for (float t : {0.0f, 0.2f, 0.4f, 0.7f, 1.0f})
            EXPECT_NEAR(curve.GetMaxCurve()->EvaluateWithoutCache(t), curve.Evaluate(t, 0.0f), 2e-4f) << t;
    }
}

TEST(MinMaxCurveTest, EvaluateByMode)
{
    MinMaxCurve twoScalars;
    twoScalars.Reset(kMinMaxCurveTwoScalars, 4.0f);
    twoScalars.SetMinScalar(2.0f);
    // The second argument blends from min to max: 2 + 0.5 * (4 - 2) = 3. The time of 0.9 plays no
    // part for constants.
    EXPECT_FLOAT_EQ(3.0f, twoScalars.Evaluate(0.9f, 0.5f));

    MinMaxCurve twoCurves;
    // The scalar of 2 applies to both curves. At 0.75 max is 1.5 and min is 0.5, and a quarter of
    // the way between them is 0.75.
    twoCurves.Reset(kMinMaxCurveTwoCurves, 2.0f);
    twoCurves.GetOrCreateMinCurve() = CurveWithKeys({0.5f});
    twoCurves.SetPolynomialValid(twoCurves.BuildCurves());
    // Max is the line 0..2 and min the constant 0.25 * 2.
    EXPECT_FLOAT_EQ(0.5f + 0.25f * (1.5f - 0.5f), twoCurves.Evaluate(0.75f, 0.25f));
    // Four keys in the min curve alone make the polynomial invalid for the pair, though max is
    // still a plain line.
    twoCurves.GetOrCreateMinCurve() = CurveWithKeys({0.0f, 0.2f, 0.4f, 1.0f});
    twoCurves.SetPolynomialValid(twoCurves.BuildCurves());
    EXPECT_FALSE(twoCurves.IsPolynomialValid());
    // The curve gives its value unscaled, so the factor 2 is applied by hand; 0.6 is the max line
    // at 0.3, also times 2.
    const float low = twoCurves.GetMinCurve()->EvaluateWithoutCache(0.3f) * 2.0f;
    EXPECT_FLOAT_EQ(low + 0.5f * (0.6f - low), twoCurves.Evaluate(0.3f, 0.5f));

    // Copies are deep and keep the flag.
    MinMaxCurve copy(twoCurves);
    // Separate blocks: changing the copy's curve later cannot reach the original's.
    EXPECT_NE(twoCurves.GetMinCurve(), copy.GetMinCurve());
    EXPECT_FLOAT_EQ(twoCurves.Evaluate(0.3f, 0.5f), copy.Evaluate(0.3f, 0.5f));
}

TEST(MinMaxCurveTest, CountPolySegments)
{
    // The expected code is 0 for a curve that fits, 1 or 2 when a repeating wrap before the first
    // or after the last key falls inside 0..1, and 3 for too many segments.
    struct Case
    {
        std::vector<float> times;
        int32_t preWrap;
        int code;
    };
    // Eight segments are the limit. Ten keys over 0..1 make nine, and nine keys make eight. Keys
    // that start after 0 and end before 1 add a constant piece at each end, so eight keys from 0.1
    // to 0.9 make 7 + 2 = 9, and seven make 8. The ping-pong curve gets 0 because its first key is
    // at 0 and the wrap before it is never reached.
    const Case cases[] = {{Evenly(10, 0.0f, 1.0f), kInternalWrapModeClamp, 3},
                          {Evenly(9, 0.0f, 1.0f), kInternalWrapModeClamp, 0},
                          {Evenly(8, 0.1f, 0.9f), kInternalWrapModeClamp, 3},
                          {Evenly(7, 0.1f, 0.9f), kInternalWrapModeClamp, 0},
                          {{0.2f, 1.0f}, kInternalWrapModeRepeat, 1},
                          {{0.0f, 0.5f}, kInternalWrapModePingPong, 0},
                          {{}, kInternalWrapModeRepeat, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.times.size());
        const AnimationCurve curve = CurveWithKeys(c.times, c.preWrap);
        EXPECT_EQ(c.code, CountPolySegments(curve));
        // The piecewise form refuses what does not fit, whoever asks.
        PiecewisePolyCurve piecewise;
        // Only code 3 stops the build; the repeating curve with code 1 is still built.
        EXPECT_EQ(c.code != 3, piecewise.Build(curve, 1.0f));
    }
    AnimationCurve looping = CurveWithKeys({0.0f, 0.5f});
    // The last key is at 0.5, so the repeat covers the second half of the range and gives code 2.
    looping.SetPostInfinityInternal(kInternalWrapModeRepeat);
    EXPECT_EQ(2, CountPolySegments(looping));
}

TEST(MinMaxCurveTest, PiecewiseIntegralsMatchNumericalIntegration)
{
    // Leading and trailing constant pieces around two cubics.
    const AnimationCurve curve = CurveWithKeys({0.2f, 0.5f, 0.8f});
    PiecewisePolyCurve once, twice;
    ASSERT_TRUE(once.Build(curve, 3.0f));
    // Constant up to 0.2, a cubic to 0.5, a cubic to 0.8 and constant to the end.
    EXPECT_EQ(4, once.segmentCount);
    // The copy must be taken before either integration, since both rewrite the coefficients they
    // start from.
    twice = once;
    once.Integrate();
    twice.DoubleIntegrate();
    // One time in each of the four segments, so each must also carry on from the integral of those
    // before it.
    const float times[4] = {0.1f, 0.45f, 0.7f, 1.0f};
    float first[4], second[4];
    once.EvaluateIntegrated4(times, first);
    twice.EvaluateDoubleIntegrated4(times, second);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(Integrate(curve, 3.0f, times[i], false), first[i], 1e-4f) << times[i];
        EXPECT_NEAR(Integrate(curve, 3.0f, times[i], true), second[i], 1e-4f) << times[i];
    }
    // An empty curve is the scale itself here, where the two-segment form gives 0.
    PiecewisePolyCurve empty;
    ASSERT_TRUE(empty.Build(AnimationCurve(), 2.5f));
    // Index 3 of a segment is its constant term.
    EXPECT_EQ(2.5f, empty.segments[0][3]);
}

TEST(MinMaxCurveTest, TwoSegmentIntegralsMatchNumericalIntegration)
{
    const AnimationCurve curve = CurveWithKeys({0.0f, 0.3f, 1.0f});
    PolynomialCurve form;
    ASSERT_TRUE(form.Build(curve, 2.0f));
    PolynomialCurve once = form, twice = form;
    once.Integrate();
    twice.DoubleIntegrate();
    // 0.3 is the joint of the two segments and the later times lie in the second, where the
    // integral up to the joint must be included.
    for (float t : {0.2f, 0.3f, 0.65f, 1.0f})
    {
        EXPECT_NEAR(Integrate(curve, 2.0f, t, false), once.EvaluateIntegrated(t), 1e-4f) << t;
        EXPECT_NEAR(Integrate(curve, 2.0f, t, true), twice.EvaluateDoubleIntegrated(t), 1e-4f) << t;
    }
}

TEST(MinMaxCurveTest, IntegratedRanges)
{
    struct Case
    {
        uint16_t mode;
        float minScalar;
        float scalar;
        ValueRange once;
        ValueRange twice;
    };
    // The integral of a constant c is c * t and the double one c * t * t / 2, so over 0..1 a
    // scalar of -3 spans -3..0 and then -1.5..0. For two scalars the expected range is the two
    // constants in rising order, then half of each, without 0.
    const Case cases[] = {{kMinMaxCurveScalar, 0.0f, -3.0f, {-3.0f, 0.0f}, {-1.5f, 0.0f}},
                          {kMinMaxCurveScalar, 0.0f, 5.0f, {0.0f, 5.0f}, {0.0f, 2.5f}},
                          {kMinMaxCurveTwoScalars, 4.0f, 2.0f, {2.0f, 4.0f}, {1.0f, 2.0f}}};
    for (const Case& c : cases)
    {
        MinMaxCurve curve;
        curve.Reset(c.mode, c.scalar);
        curve.SetMinScalar(c.minScalar);
        const ValueRange once = curve.FindMinMaxIntegrated();
        const ValueRange twice = curve.FindMinMaxDoubleIntegrated();
        EXPECT_EQ(c.once.min, once.min);
        EXPECT_EQ(c.once.max, once.max);
        EXPECT_EQ(c.twice.min, twice.min);
        EXPECT_EQ(c.twice.max, twice.max);
    }
    // A curve from 1 down to -1 (times 2): the integral peaks where the curve crosses zero, at 0.5,
    // and is back at 0 at the end. Both the polynomial and the piecewise road find it.
    for (bool fourKeys : {false, true})
    {
        MinMaxCurve curve;
        curve.Reset(kMinMaxCurveCurve, 2.0f);
        std::vector<Keyframe> keys = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, -1.0f)};
        if (fourKeys)
            keys = {Keyframe(0.0f, 1.0f), Keyframe(0.25f, 0.5f), Keyframe(0.75f, -0.5f), Keyframe(1.0f, -1.0f)};
        // The four keys lie on the same line as the two, and a slope of -2 at each makes every
        // piece follow it exactly, so both forms must give the same ranges.
        for (Keyframe& k : keys)
            k.inSlope = k.outSlope = -2.0f;
        curve.GetOrCreateMaxCurve().AssignKeys(keys.data(), keys.data() + keys.size());
        curve.SetPolynomialValid(curve.BuildCurves());
        EXPECT_EQ(!fourKeys, curve.IsPolynomialValid());
        // The scaled curve is 2 - 4t and its integral 2t - 2t * t, which is 0.5 at t = 0.5 and 0
        // at both ends. Looking at the ends alone would miss the peak.
        const ValueRange once = curve.FindMinMaxIntegrated();
        EXPECT_NEAR(0.0f, once.min, 1e-5f);
        EXPECT_NEAR(0.5f, once.max, 1e-5f);
        // The first integral is never negative, so the second rises all the way to t = 1, where t
        // * t - 2/3 * t^3 is 1/3.
        const ValueRange twice = curve.FindMinMaxDoubleIntegrated();
        EXPECT_NEAR(0.0f, twice.min, 1e-5f);
        EXPECT_NEAR(1.0f / 3.0f, twice.max, 1e-5f);
    }
}

TEST(MinMaxCurveTest, PlainRangeIncludesZeroOnlyForAConstant)
{
    struct Case
    {
        uint16_t mode;
        float minScalar;
        float scalar;
        ValueRange range;
    };
    // Two scalars may come in either order: 4 and 1 give 1..4. A single -2 gives -2..0.
    const Case cases[] = {{kMinMaxCurveScalar, 0.0f, -2.0f, {-2.0f, 0.0f}},
                          {kMinMaxCurveTwoScalars, 4.0f, 1.0f, {1.0f, 4.0f}},
                          {kMinMaxCurveTwoScalars, 2.0f, 3.0f, {2.0f, 3.0f}}};
    for (const Case& c : cases)
    {
        MinMaxCurve curve;
        curve.Reset(c.mode, c.scalar);
        curve.SetMinScalar(c.minScalar);
        EXPECT_EQ(c.range.min, curve.FindMinMax().min);
        EXPECT_EQ(c.range.max, curve.FindMinMax().max);
    }
    // Keys 0.5 and 1 scaled by -3: the sign turns the ends around.
    MinMaxCurve curve;
    // The keys scale to -1.5 and -3, so the larger key gives the lower end; without a swap min
    // would lie above max.
    curve.Reset(kMinMaxCurveCurve, -3.0f);
    const Keyframe keys[] = {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 1.0f)};
    curve.GetOrCreateMaxCurve().AssignKeys(keys, keys + 2);
    EXPECT_FLOAT_EQ(-3.0f, curve.FindMinMax().min);
    EXPECT_FLOAT_EQ(-1.5f, curve.FindMinMax().max);
}

TEST(MinMaxCurveTest, SolveCubicRoots)
{
    struct Case
    {
        float a, b, c, d;
        std::vector<float> roots;
    };
    // Leading zeros lower the degree down to a plain constant, which has no root to report. The
    // first case is (x - 1)(x - 2)(x - 3), and a triple root is reported three times.
    const Case cases[] = {{1, -6, 11, -6, {1, 2, 3}},  // three real roots
                          {1, 0, 0, -8, {2}},          // one real root
                          {2, 0, 0, 0, {0, 0, 0}},     // a triple root
                          {0, 1, -3, 2, {1, 2}},       // quadratic
                          {0, 1, 0, 1, {}},            // no real root
                          {0, 0, 2, -1, {0.5f}},       // linear
                          {0, 0, 0, 1, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a + c.b * 10 + c.c * 100);
        float roots[3];
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // Only the first count entries are roots. They are sorted because the solver's own order
        // is not ascending.
        std::vector<float> found(roots, roots + count);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(c.roots.size(), found.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(c.roots[i], found[i], 1e-4f);
    }
    // The largest root is written first.
    float roots[3];
    SolveCubic(1, -6, 11, -6, roots);
    EXPECT_NEAR(3.0f, roots[0], 1e-4f);
}

TEST(MinMaxCurveTest, ValueRangeFindsTheCurvesTurningPoints)
{
    // 0 -> 0 with slopes 4 and -4 rises to 1 in the middle.
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)};
    keys[0].outSlope = 4.0f;
    keys[1].inSlope = -4.0f;
    AnimationCurve curve;
    curve.AssignKeys(keys, keys + 2);
    // The starting value lies inside the curve's range, so both ends have to move. The curve is 4t
    // - 4t * t: the keys give 0, and only the turning point at 0.5 gives 1.
    ValueRange range = {0.5f, 0.5f};
    FindCurveValueRange(curve, range);
    EXPECT_FLOAT_EQ(0.0f, range.min);
    EXPECT_FLOAT_EQ(1.0f, range.max);
}

TEST(MinMaxCurveTest, GradientModesCreateWhatTheyUse)
{
    MinMaxGradient gradient;
    EXPECT_EQ(nullptr, gradient.GetMaxGradient());
    gradient.SetMode(kMinMaxGradientRandomColor);
    EXPECT_NE(nullptr, gradient.GetMaxGradient());
    EXPECT_EQ(nullptr, gradient.GetMinGradient());
    gradient.Reset(kMinMaxGradientTwoGradients);
    ASSERT_NE(nullptr, gradient.GetMinGradient());
    const GradientColorKey red[2] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 0, 0, 1), 1.0f}};
    // Only the min gradient turns red, so the tables show which is which: max comes first and is
    // still white, min comes second.
    gradient.GetOrCreateMinGradient().SetColorKeys(red, 2);
    PreparedGradient tables[2] = {};
    gradient.InitializeOptimized(tables);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), tables[0].colors[0]);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), tables[1].colors[0]);
    MinMaxGradient copy(gradient);
    EXPECT_NE(gradient.GetMinGradient(), copy.GetMinGradient());
    EXPECT_TRUE(copy.GetMinGradient()->Equals(*gradient.GetMinGradient()));
}

TEST(MinMaxCurveTest, RandomFromSeedIsTheFirstXorshiftOutput)
{
    // Seed 0: x = 0, y = 1, z = 1812433254, w = 1812433253 * z + 1.
    const uint32_t w = 1812433253u * 1812433254u + 1u;
    // With x = 0 the shifted part of the xorshift step vanishes and only w ^ (w >> 19) remains.
    // The low 23 bits are then scaled, and the largest, 8388607, comes out at about 1, so 1 itself
    // belongs to the range checked below.
    EXPECT_EQ(static_cast<float>((w ^ (w >> 19)) & 0x7FFFFF) * 1.19209303e-7f, RandomFromSeed(0));
    for (uint32_t seed : {1u, 77u, 0xFFFFFFFFu})
    {
        const float r = RandomFromSeed(seed);
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
    }
}
