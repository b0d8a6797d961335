/*
 * Checks how curves evaluate, wrap, cache, edit and resample their keys, using values worked out
 * by hand or a second route to the same number. Key and MakeCurve build the input. Evaluate can
 * answer from cubic coefficients cached for a time range, while EvaluateWithoutCache works from
 * the keys, so tests compare the two. Tests that pass in their own Cache can also inspect its
 * range, index and coefficients. BezierTimeReference gives an independent answer for weighted
 * segments.
 */
#include "Runtime/Math/AnimationCurve.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Infinity has several roles in these tests: the time of an empty cache, the open end of a cached
// range, a key time that must be refused, and a slope that turns a segment into a step.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// With the default slopes of 0, two keys are joined by a smoothstep and not by a straight line.
// Weights and weighted mode keep the constructor's defaults.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

// AssignKeys copies and sorts the keys and drops non-finite ones, so the vector may be a
// temporary. Tests that need unordered or non-finite keys use AssignKeysWithoutCopy, and their
// array has to outlive the curve.
AnimationCurve MakeCurve(const std::vector<Keyframe>& keys, int32_t pre = kInternalWrapModeClamp,
                         int32_t post = kInternalWrapModeClamp)
{
    AnimationCurve curve;
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinityInternal(pre);
    curve.SetPostInfinityInternal(post);
    return curve;
}

// The infinite time is what marks a cache as empty, since index 0 is also the index of the first
// segment.
bool IsEmptyCache(const AnimationCurve::Cache& cache)
{
    return cache.index == 0 && cache.time == kInf;
}

// Reference for weighted segments: the Bezier parameter found by bisection in double precision.
double BezierTimeReference(double x, double w0, double w1)
{
    double lo = 0.0, hi = 1.0;
    // 200 halvings go well past the precision of a double, so the search ends at the closest value
    // it can represent.
    for (int i = 0; i < 200; ++i)
    {
        const double u = (lo + hi) / 2;
        const double iu = 1 - u;
        // The control points in time are 0, w0, 1 - w1 and 1. With both weights in 0..1, t never
        // falls as u grows, and the bisection relies on that.
        const double t = 3 * iu * iu * u * w0 + 3 * iu * u * u * (1 - w1) + u * u * u;
        (t < x ? lo : hi) = u;
    }
    return (lo + hi) / 2;
}
}

TEST(AnimationCurve, KeyLayoutAndDefaults)
{
    const Keyframe k(2.0f, 3.0f);
    EXPECT_EQ(2.0f, k.time);
    EXPECT_EQ(3.0f, k.value);
    EXPECT_EQ(0.0f, k.inSlope);
    EXPECT_EQ(0.0f, k.outSlope);
    EXPECT_EQ(0, k.weightedMode);
    // One third is the weight at which a weighted segment has the same shape as an unweighted one,
    // as WeightedThirdsMatchHermite checks.
    EXPECT_EQ(0.33333334f, k.inWeight);
    EXPECT_EQ(0.33333334f, k.outWeight);

    const AnimationCurve curve;
    EXPECT_EQ(kInternalWrapModeClamp, curve.GetPreInfinityInternal());
    EXPECT_EQ(kInternalWrapModeClamp, curve.GetPostInfinityInternal());
    EXPECT_EQ(4, curve.GetRotationOrder());
    EXPECT_EQ(kMemDynamicArray, curve.GetKeys().get_memory_label());
}

// One key makes no segment, so neither its slopes of 3 nor the wrap mode may influence the result.
TEST(AnimationCurve, SingleKeyGivesItsValueEverywhere)
{
    for (int32_t mode : {0, 1, 2, 5})
    {
        AnimationCurve curve = MakeCurve({Key(1.0f, 7.0f, 3.0f, 3.0f)}, mode, mode);
        for (float t : {-100.0f, 0.0f, 1.0f, 1.5f, 1e6f})
        {
            EXPECT_EQ(7.0f, curve.Evaluate(t)) << mode << " " << t;
            EXPECT_EQ(7.0f, curve.EvaluateClamp(t));
            EXPECT_EQ(7.0f, curve.EvaluateWithoutCache(t));
        }
    }
}

// Without a finite time range the answer is 0, and it must not be cached, or the caller's cache
// would go on giving 0 for later queries.
TEST(AnimationCurve, NoKeysOrNonFiniteEndsGiveZeroAndLeaveCache)
{
    AnimationCurve empty;
    AnimationCurve::Cache cache;
    EXPECT_EQ(0.0f, empty.Evaluate(0.5f, &cache));
    EXPECT_EQ(0.0f, empty.EvaluateClamp(0.5f, &cache));
    EXPECT_EQ(0.0f, empty.EvaluateWithoutCache(0.5f));
    EXPECT_TRUE(IsEmptyCache(cache));

    // A view is not stripped: this is how a non-finite end time reaches evaluation.
    Keyframe keys[] = {Key(0.0f, 1.0f), Key(kInf, 2.0f)};
    AnimationCurve view;
    view.AssignKeysWithoutCopy(keys, keys + 2);
    EXPECT_EQ(0.0f, view.Evaluate(0.5f, &cache));
    EXPECT_EQ(0.0f, view.EvaluateClamp(0.5f, &cache));
    EXPECT_TRUE(IsEmptyCache(cache));
}

TEST(AnimationCurve, CachedCubicMatchesHermite)
{
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f, 0.0f, 2.0f), Key(1.5f, 3.0f, -1.0f, 0.5f), Key(4.0f, -2.0f, 4.0f, 0.0f)});
    // The step of 1/16 is exact in binary, so t lands exactly on the keys at 1.5 and 4 and both
    // sides of a segment border are covered.
    for (float t = 0.0f; t <= 4.0f; t += 0.0625f)
        EXPECT_NEAR(curve.EvaluateWithoutCache(t), curve.Evaluate(t), 2e-5f) << t;

    // A straight line is exact through the cache: all but the linear coefficient vanish.
    AnimationCurve line = MakeCurve({Key(0.0f, 0.0f, 2.0f, 2.0f), Key(2.0f, 4.0f, 2.0f, 2.0f)});
    // The slope of 2 equals the rise of 4 over 2 units, so the values are 0.5 * 2 = 1 and 1.5 * 2
    // = 3 with no rounding.
    EXPECT_EQ(1.0f, line.Evaluate(0.5f));
    EXPECT_EQ(3.0f, line.Evaluate(1.5f));
}

TEST(AnimationCurve, QueryInsideCachedRangeUsesCoefficientsOnly)
{
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f), Key(2.0f, 0.0f)});
    AnimationCurve::Cache cache;
    curve.Evaluate(0.25f, &cache);
    EXPECT_EQ(0, cache.index);
    EXPECT_EQ(0.0f, cache.time);
    EXPECT_EQ(1.0f, cache.timeEnd);

    // Planted coefficients prove that a hit never looks at the keys.
    cache.coeff[0] = 0.0f;
    cache.coeff[1] = 0.0f;
    cache.coeff[2] = 10.0f;
    cache.coeff[3] = 100.0f;
    // The coefficients run from the cubic term down to the constant and apply to the time since
    // cache.time, so this is 10 * 0.5 + 100 = 105.
    EXPECT_EQ(105.0f, curve.Evaluate(0.5f, &cache));
    // timeEnd is exclusive: t = 1 misses and refills from the next segment.
    EXPECT_EQ(1.0f, curve.Evaluate(1.0f, &cache));
    EXPECT_EQ(1, cache.index);
    EXPECT_EQ(1.0f, cache.time);
    EXPECT_EQ(2.0f, cache.timeEnd);
}

TEST(AnimationCurve, ClampOutsideTheRangeCachesConstants)
{
    AnimationCurve curve = MakeCurve({Key(1.0f, 2.0f, 0.0f, 5.0f), Key(3.0f, 6.0f, 5.0f, 0.0f)});
    AnimationCurve::Cache cache;
    // The last key's own time already counts as past the end: the cached range starts there, never
    // ends, and has only the constant term.
    EXPECT_EQ(6.0f, curve.Evaluate(3.0f, &cache));
    EXPECT_EQ(3.0f, cache.time);
    EXPECT_EQ(kInf, cache.timeEnd);
    for (float c : {cache.coeff[0], cache.coeff[1], cache.coeff[2]})
        EXPECT_EQ(0.0f, c);
    EXPECT_EQ(6.0f, cache.coeff[3]);
    EXPECT_EQ(6.0f, curve.Evaluate(1e9f, &cache));

    // The range before the first key starts 1000 units below the query, at -5 - 1000 = -1005. The
    // later query at -2000 lies below that, so it misses and moves the start to -3000.
    EXPECT_EQ(2.0f, curve.Evaluate(-5.0f, &cache));
    EXPECT_EQ(-1005.0f, cache.time);
    EXPECT_EQ(1.0f, cache.timeEnd);
    // Only the 1000 units before the query are covered.
    EXPECT_EQ(2.0f, curve.Evaluate(-2000.0f, &cache));
    EXPECT_EQ(-3000.0f, cache.time);
}

TEST(AnimationCurve, RepeatWrapsAndCachesInCallerTime)
{
    AnimationCurve curve = MakeCurve({Key(0.0f, 1.0f), Key(0.5f, 4.0f), Key(1.0f, 3.0f)}, kInternalWrapModeRepeat,
                                     kInternalWrapModeRepeat);
    AnimationCurve::Cache cache;
    EXPECT_EQ(1.0f, curve.Evaluate(1.0f, &cache)) << "the last key time repeats to the first key";
    // 2.25 wraps to 0.25, in the segment from 0 to 0.5. The cached range is that segment moved by
    // two periods, 2 to 2.5, so later queries can be compared with it unwrapped.
    EXPECT_NEAR(curve.EvaluateWithoutCache(0.25f), curve.Evaluate(2.25f, &cache), 1e-6f);
    EXPECT_EQ(2.0f, cache.time);
    EXPECT_EQ(2.5f, cache.timeEnd);
    // -0.25 wraps to 0.75, in the segment from 0.5 to 1, which moves back one period to -0.5 to 0.
    EXPECT_NEAR(curve.EvaluateWithoutCache(0.75f), curve.Evaluate(-0.25f, &cache), 1e-6f);
    EXPECT_EQ(-0.5f, cache.time);
    EXPECT_EQ(0.0f, cache.timeEnd);
}

TEST(AnimationCurve, PingPongReflectsTime)
{
    // Smoothstep from 0 to 1: the value at 0.75 differs from the value at 0.25.
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f)}, kInternalWrapModePingPong,
                                     kInternalWrapModePingPong);
    // 1.25 overshoots by 0.25 and comes back to 0.75, -0.25 is mirrored to 0.25, and 2.5 is one
    // full cycle of 2 plus 0.5.
    EXPECT_EQ(0.75f, curve.WrapTime(1.25f));
    EXPECT_EQ(0.25f, curve.WrapTime(-0.25f));
    EXPECT_EQ(0.5f, curve.WrapTime(2.5f));
    EXPECT_EQ(curve.EvaluateWithoutCache(0.75f), curve.Evaluate(1.25f));
    EXPECT_EQ(curve.EvaluateWithoutCache(0.25f), curve.Evaluate(-0.25f));
    // Backs up the checks above: if these two values were equal, a curve that repeated instead of
    // reflecting would pass as well.
    EXPECT_NE(curve.Evaluate(0.75f), curve.Evaluate(0.25f));
    // The smoothstep 3t^2 - 2t^3 at 0.75 is 1.6875 - 0.84375 = 0.84375.
    EXPECT_NEAR(0.84375f, curve.Evaluate(1.25f), 1e-6f);
}

// A cache passed in must stay empty in these modes. On a reflected stretch a segment runs
// backwards in caller time, so its range cannot simply be shifted as it is for Repeat.
TEST(AnimationCurve, PingPongAndUnknownModesNeverUseTheCache)
{
    for (int32_t mode : {static_cast<int32_t>(kInternalWrapModePingPong), 3, 17})
    {
        AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f), Key(2.0f, 5.0f)}, mode, mode);
        AnimationCurve::Cache cache;
        curve.Evaluate(2.5f, &cache);
        curve.Evaluate(-0.5f, &cache);
        EXPECT_TRUE(IsEmptyCache(cache)) << mode;
    }
    // Unknown modes wrap like Repeat.
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f), Key(2.0f, 5.0f)}, 3, 9);
    // The period is 2, so 2.5 becomes 0.5 and -0.5 becomes 1.5. Reflection would give the same two
    // numbers the other way round.
    EXPECT_EQ(0.5f, curve.WrapTime(2.5f));
    EXPECT_EQ(1.5f, curve.WrapTime(-0.5f));
    EXPECT_EQ(curve.EvaluateWithoutCache(0.5f), curve.Evaluate(2.5f));
}

TEST(AnimationCurve, EvaluateClampIgnoresWrapModes)
{
    AnimationCurve curve = MakeCurve({Key(0.0f, 1.0f), Key(1.0f, 3.0f)}, kInternalWrapModeRepeat,
                                     kInternalWrapModePingPong);
    // The post mode would reflect 1.25 to 0.75, but EvaluateClamp holds the last key's value.
    EXPECT_EQ(3.0f, curve.EvaluateClamp(1.25f));
    EXPECT_EQ(1.0f, curve.EvaluateClamp(-7.0f));
    EXPECT_EQ(3.0f, curve.EvaluateClamp(1.0f));
    EXPECT_NEAR(2.0f, curve.EvaluateClamp(0.5f), 1e-6f);
    // The clamp cache is its own: the plain cache is still empty.
    EXPECT_NE(3.0f, curve.Evaluate(1.25f));
}

TEST(AnimationCurve, PublicWrapModeNumbering)
{
    // Each row pairs an internal mode with the public number returned for it. Values outside 0..3,
    // here 4 and -1, read as 8, just like 2.
    const int table[][2] = {{0, 4}, {1, 2}, {2, 8}, {3, 0}, {4, 8}, {-1, 8}};
    for (const auto& row : table)
    {
        AnimationCurve curve;
        curve.SetPreInfinityInternal(row[0]);
        curve.SetPostInfinityInternal(row[0]);
        EXPECT_EQ(row[1], curve.GetPreInfinity()) << row[0];
        EXPECT_EQ(row[1], curve.GetPostInfinity()) << row[0];
    }
}

// Infinity in either slope that faces the segment, the left key's out slope or the right key's in
// slope, makes it a step. The left value holds up to the right key's time, where the right value
// takes over.
TEST(AnimationCurve, PlusInfinitySlopeHoldsTheLeftValue)
{
    for (bool onOut : {true, false})
    {
        AnimationCurve curve = onOut ? MakeCurve({Key(0.0f, 1.0f, 0.0f, kInf), Key(1.0f, 5.0f)})
                                     : MakeCurve({Key(0.0f, 1.0f), Key(1.0f, 5.0f, kInf, 0.0f)});
        for (float t : {0.0f, 0.5f, 0.999f})
        {
            EXPECT_EQ(1.0f, curve.Evaluate(t)) << t;
            EXPECT_EQ(1.0f, curve.EvaluateWithoutCache(t)) << t;
        }
        EXPECT_EQ(5.0f, curve.Evaluate(1.0f));
    }

    // -infinity is just steep.
    AnimationCurve steep = MakeCurve({Key(0.0f, 1.0f), Key(1.0f, 5.0f, -kInf, 0.0f)});
    EXPECT_NE(1.0f, steep.EvaluateWithoutCache(0.5f));
}

// In a vector only the component with the infinite slope is held: x stays at 0 while y and z are
// halfway to 2. In a rotation one infinite component, here z, holds all four.
TEST(AnimationCurve, VectorStepsPerComponentRotationStepsAsAWhole)
{
    KeyframeTpl<Vector3f> v0(0.0f, Vector3f(0, 0, 0));
    KeyframeTpl<Vector3f> v1(1.0f, Vector3f(2, 2, 2));
    v0.outSlope = Vector3f(kInf, 2.0f, 2.0f);
    v1.inSlope = Vector3f(2.0f, 2.0f, 2.0f);
    AnimationCurveVec3 vec;
    vec.AddKey(v0);
    vec.AddKey(v1);
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 1.0f), vec.Evaluate(0.5f));
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 1.0f), vec.EvaluateWithoutCache(0.5f));

    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1));
    KeyframeTpl<Quaternionf> q1(1.0f, Quaternionf(2, 2, 2, 3));
    q0.outSlope = Quaternionf(2.0f, 2.0f, 2.0f, 2.0f);
    q1.inSlope = Quaternionf(2.0f, 2.0f, kInf, 2.0f);
    AnimationCurveQuat rot;
    rot.AddKey(q0);
    rot.AddKey(q1);
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), rot.Evaluate(0.5f));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), rot.EvaluateWithoutCache(0.5f));
    q1.inSlope = Quaternionf(2.0f, 2.0f, 2.0f, 2.0f);
    // The old key has to be erased first, because AddKey refuses a time that is already taken.
    rot.EraseKeys(1, 2);
    rot.AddKey(q1);
    EXPECT_EQ(Quaternionf(1.0f, 1.0f, 1.0f, 2.0f), rot.Evaluate(0.5f)) << "a rotation curve is not normalised";
}

// Weights of one third put the time control points at 1/3 and 2/3. Time then runs evenly with the
// Bezier parameter, and the segment equals the plain cubic.
TEST(AnimationCurve, WeightedThirdsMatchHermite)
{
    std::vector<Keyframe> keys = {Key(0.0f, 0.0f, 0.0f, 3.0f), Key(2.0f, 1.0f, -2.0f, 1.0f), Key(3.0f, 4.0f, 0.5f, 0.0f)};
    AnimationCurve plain = MakeCurve(keys);
    for (Keyframe& k : keys)
        k.weightedMode = kKeyframeWeightedBoth;
    AnimationCurve weighted = MakeCurve(keys);
    for (float t = 0.0f; t <= 3.0f; t += 0.125f)
        EXPECT_NEAR(plain.EvaluateWithoutCache(t), weighted.Evaluate(t), 1e-4f) << t;
}

TEST(AnimationCurve, WeightedSegmentsFollowTheBezierAndAreNotCached)
{
    Keyframe l = Key(1.0f, 2.0f, 0.0f, 4.0f);
    Keyframe r = Key(3.0f, -1.0f, 1.5f, 0.0f);
    l.weightedMode = kKeyframeWeightedOut;
    l.outWeight = 0.8f;
    r.weightedMode = kKeyframeWeightedIn;
    r.inWeight = 0.1f;
    AnimationCurve curve = MakeCurve({l, r});
    AnimationCurve::Cache cache;
    for (float x = 0.0f; x < 1.0f; x += 0.0625f)
    {
        const double u = BezierTimeReference(x, 0.8, 0.1);
        // Each inner control point lies weight * slope * duration away from its key, with a
        // duration of 2: p1 = 2 + 6.4 = 8.4 and p2 = -1 - 0.3 = -1.3.
        const double p0 = 2.0, p1 = 2.0 + 0.8 * 4.0 * 2.0, p2 = -1.0 - 0.1 * 1.5 * 2.0, p3 = -1.0;
        const double iu = 1 - u;
        const double expected = iu * iu * iu * p0 + 3 * u * iu * iu * p1 + 3 * u * u * iu * p2 + u * u * u * p3;
        EXPECT_NEAR(expected, curve.Evaluate(1.0f + 2.0f * x, &cache), 1e-3) << x;
    }
    // A weighted segment needs its Bezier parameter solved for each time, which four coefficients
    // in time cannot express in general, so the cache must stay empty.
    EXPECT_TRUE(IsEmptyCache(cache));

    // Only L's out bit and R's in bit weight a segment.
    l.weightedMode = kKeyframeWeightedIn;
    r.weightedMode = kKeyframeWeightedOut;
    AnimationCurve unweighted = MakeCurve({l, r});
    AnimationCurve reference = MakeCurve({Key(1.0f, 2.0f, 0.0f, 4.0f), Key(3.0f, -1.0f, 1.5f, 0.0f)});
    EXPECT_EQ(reference.EvaluateWithoutCache(2.0f), unweighted.EvaluateWithoutCache(2.0f));
}

TEST(AnimationCurve, FindBezierTimeInvertsTheTimeCubic)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    for (int i = 0; i < 500; ++i)
    {
        const float w0 = weight(rng), w1 = weight(rng), x = weight(rng);
        EXPECT_NEAR(BezierTimeReference(x, w0, w1), FindBezierTime(x, w0, w1), 2e-3) << w0 << " " << w1 << " " << x;
    }
    // The quadratic and linear cases, and the ends.
    EXPECT_NEAR(0.5f, FindBezierTime(0.5f, 1.0f / 3.0f, 1.0f / 3.0f), 1e-6f);
    // The cubic term of the time curve is 3 * w0 + 3 * w1 - 2. Here 1.5 + 0.5 - 2 = 0 leaves a
    // quadratic. With both weights at one third the quadratic term vanishes too, which leaves t =
    // u.
    EXPECT_NEAR(BezierTimeReference(0.3, 0.5, 1.0 / 6.0), FindBezierTime(0.3f, 0.5f, 1.0f / 6.0f), 1e-4);
    EXPECT_NEAR(0.0f, FindBezierTime(0.0f, 0.5f, 0.5f), 1e-5f);
    EXPECT_NEAR(1.0f, FindBezierTime(1.0f, 0.5f, 0.5f), 1e-5f);
}

// Two keys at time 1 with the values 2 and 7 form a jump. The segment between them has no width,
// so it tests the division by the duration and which side wins at the shared time.
TEST(AnimationCurve, EqualKeyTimes)
{
    Keyframe keys[] = {Key(0.0f, 0.0f), Key(1.0f, 2.0f, 0.0f, 1.0f), Key(1.0f, 7.0f, 3.0f, 0.0f), Key(2.0f, 0.0f)};
    EXPECT_EQ(2.0f, InterpolateKeyframe(keys[1], keys[2], 1.0f));

    AnimationCurve curve;
    curve.AssignKeysWithoutCopy(keys, keys + 4);
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, 1, 2, 0.0f);
    // The width used in place of 0. The expected coefficients are those of a cubic of this width
    // with slopes 1 and 3 and a rise of 7 - 2 = 5.
    const float d = 0.0001f;
    EXPECT_EQ((1.0f * d + 3.0f * d - 2.0f * 5.0f) / (d * d * d), cache.coeff[0]);
    EXPECT_EQ((3.0f * 5.0f - 2.0f * 1.0f * d - 3.0f * d) / (d * d), cache.coeff[1]);
    EXPECT_EQ(1.0f, cache.coeff[2]);
    EXPECT_EQ(2.0f, cache.coeff[3]);
    // The zero-width range answers nothing, and a query at the shared time still gives the left value.
    cache.index = 1;
    // Infinity marks the cache as empty, while index 1 remains as a hint that starts the search at
    // the two equal keys.
    cache.time = kInf;
    EXPECT_EQ(2.0f, curve.Evaluate(1.0f, &cache));
}

// Key i sits at time i, so the expected pair can be read off the time: 3.5 lies between keys 3 and
// 4. The hint in the cache may change how the pair is found but never which pair it is.
TEST(AnimationCurve, FindIndexForSampling)
{
    AnimationCurve curve;
    for (int i = 0; i < 10; ++i)
        curve.AddKey(Key(static_cast<float>(i), 0.0f));
    struct Case
    {
        int hint;
        float time;
        int lhs, rhs;
    };
    const Case cases[] = {
        {3, 3.5f, 3, 4},  {3, 5.5f, 5, 6},  {3, 6.5f, 6, 7}, // up to two keys ahead, then searched
        {3, 3.0f, 3, 4},  {3, 1.5f, 1, 2},                   // at or behind the hint
        {0, 8.5f, 8, 9},  {9, 0.5f, 0, 1},                   // far: binary search
        {2, 9.0f, 9, 9},  {-1, 9.0f, 9, 9}, {-1, 4.0f, 4, 5}, // the last key time pairs the last key with itself
        {42, 4.5f, 4, 5}, {-7, 4.5f, 4, 5},                   // a stale hint is ignored
        {-1, -0.5f, 0, 0},                                    // before the first key: never index -1
    };
    for (const Case& c : cases)
    {
        AnimationCurve::Cache cache;
        cache.index = c.hint;
        // No case expects -2, so an output that was left unwritten shows up.
        int lhs = -2, rhs = -2;
        curve.FindIndexForSampling(cache, c.time, lhs, rhs);
        EXPECT_EQ(c.lhs, lhs) << c.hint << " " << c.time;
        EXPECT_EQ(c.rhs, rhs) << c.hint << " " << c.time;
    }
}

TEST(AnimationCurve, StoredKeysOutOfOrderOrAtOneTimeStayInsideTheKeys)
{
    // Stored keys are taken as they are; wrapping on them must still sample one of the keys.
    Keyframe unordered[] = {Key(2.0f, 5.0f), Key(0.0f, 6.0f), Key(1.0f, 7.0f)};
    // From first to last key the unordered times span 1 - 2 = -1 and these span 0. A wrap that
    // divided by such a span unchecked could give NaN or land outside the keys.
    Keyframe sameTime[] = {Key(1.0f, 3.0f), Key(1.0f, 4.0f)};
    for (int32_t mode : {kInternalWrapModeRepeat, kInternalWrapModePingPong})
    {
        AnimationCurve curve;
        curve.AssignKeysWithoutCopy(unordered, unordered + 3);
        curve.SetPreInfinityInternal(mode);
        curve.SetPostInfinityInternal(mode);
        for (float t : {-3.25f, 0.5f, 1.5f, 4.75f})
            EXPECT_FALSE(std::isnan(curve.Evaluate(t))) << mode << " " << t;

        AnimationCurve flat;
        flat.AssignKeysWithoutCopy(sameTime, sameTime + 2);
        flat.SetPreInfinityInternal(mode);
        flat.SetPostInfinityInternal(mode);
        for (float t : {-2.0f, 0.5f, 1.0f, 3.0f})
        {
            const float v = flat.Evaluate(t);
            // Accepts 0, the answer for a curve without a usable range, or a value between those
            // of the two keys.
            EXPECT_TRUE(v == 0.0f || (v >= 3.0f && v <= 4.0f)) << mode << " " << t << " " << v;
        }
    }
}

TEST(AnimationCurve, AssignKeysStripsInvalidAndSorts)
{
    // Four of the seven keys have a time or value that is not finite and are dropped. The other
    // three must come out in time order: -1, 1, 2.
    const Keyframe keys[] = {Key(2.0f, 2.0f), Key(0.0f, kNaN), Key(kInf, 1.0f), Key(1.0f, 1.0f), Key(-kInf, 1.0f),
                             Key(0.5f, -kInf), Key(-1.0f, 5.0f)};
    AnimationCurve curve;
    curve.Evaluate(0.5f);
    curve.AssignKeys(keys, keys + 7);
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(-1.0f, curve.GetKeys()[0].time);
    EXPECT_EQ(1.0f, curve.GetKeys()[1].time);
    EXPECT_EQ(2.0f, curve.GetKeys()[2].time);
    float first, last;
    curve.GetRange(first, last);
    EXPECT_EQ(-1.0f, first);
    EXPECT_EQ(2.0f, last);

    AnimationCurve empty;
    empty.GetRange(first, last);
    // The empty range is inverted, first above last, so no time falls inside it.
    EXPECT_EQ(kInf, first);
    EXPECT_EQ(-kInf, last);
}

TEST(AnimationCurve, KeyChangesEmptyBothCaches)
{
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f)});
    // These two calls fill both of the curve's caches with the segment from 0 to 1. If either
    // outlived AddKey, it would still cover 0.5 and give the old 0.5 instead of 10.
    EXPECT_EQ(0.0f, curve.Evaluate(0.0f));
    EXPECT_EQ(0.0f, curve.EvaluateClamp(0.0f));
    EXPECT_EQ(1, curve.AddKey(Key(0.5f, 10.0f)));
    EXPECT_EQ(10.0f, curve.Evaluate(0.5f));
    EXPECT_EQ(10.0f, curve.EvaluateClamp(0.5f));
    curve.EraseKeys(1, 2);
    EXPECT_NEAR(0.5f, curve.Evaluate(0.5f), 1e-6f);
    EXPECT_NEAR(0.5f, curve.EvaluateClamp(0.5f), 1e-6f);
    // The second key moves from time 1 to 2, so the halfway value of 0.5 is now found at time 1.
    curve.ScaleTime(2.0f);
    EXPECT_NEAR(0.5f, curve.Evaluate(1.0f), 1e-6f);
    EXPECT_NEAR(0.5f, curve.EvaluateClamp(1.0f), 1e-6f);
}

// AddKey returns the index at which the key landed, or -1 when its time is taken. The refused key
// changes nothing: the value at time 2 stays 2 and does not become 9.
TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesExistingTimes)
{
    AnimationCurve curve;
    EXPECT_EQ(0, curve.AddKey(Key(1.0f, 1.0f)));
    EXPECT_EQ(1, curve.AddKey(Key(3.0f, 3.0f)));
    EXPECT_EQ(1, curve.AddKey(Key(2.0f, 2.0f)));
    EXPECT_EQ(0, curve.AddKey(Key(0.0f, 0.0f)));
    EXPECT_EQ(-1, curve.AddKey(Key(2.0f, 9.0f)));
    ASSERT_EQ(4, curve.GetKeyCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<float>(i), curve.GetKeys()[i].value);
}

TEST(AnimationCurve, GetKeyOutOfRange)
{
    AnimationCurve curve = MakeCurve({Key(1.0f, 2.0f, 3.0f, 4.0f)});
    const char* message = nullptr;
    EXPECT_EQ(Key(1.0f, 2.0f, 3.0f, 4.0f), curve.GetKey(0, &message));
    EXPECT_EQ(nullptr, message);
    for (int index : {-1, 1, 100})
    {
        // Reset for each index, so that every bad index has to set the message itself. A valid
        // index leaves it alone.
        message = nullptr;
        EXPECT_EQ(Keyframe(), curve.GetKey(index, &message));
        EXPECT_STREQ("GetKey", message);
    }
}

TEST(AnimationCurve, EqualsComparesKeysModesAndOrder)
{
    const AnimationCurve a = MakeCurve({Key(0.0f, 1.0f), Key(1.0f, 2.0f)});
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(nullptr));
    AnimationCurve b = a;
    EXPECT_TRUE(a.Equals(&b));
    b.SetRotationOrder(0);
    EXPECT_FALSE(a.Equals(&b));
    // Copying a again undoes the changed rotation order, so the next comparison can fail only
    // because of the wrap mode.
    b = a;
    b.SetPostInfinityInternal(kInternalWrapModeRepeat);
    EXPECT_FALSE(a.Equals(&b));
    Keyframe changed = Key(1.0f, 2.0f);
    // The weight counts for equality even though the key is unweighted and its shape does not
    // depend on it.
    changed.outWeight = 0.5f;
    const AnimationCurve c = MakeCurve({Key(0.0f, 1.0f), changed});
    EXPECT_FALSE(a.Equals(&c));
    const AnimationCurve d = MakeCurve({Key(0.0f, 1.0f)});
    EXPECT_FALSE(a.Equals(&d));
}

// One key has no segment to weight. With two keys the flag alone is enough: the first key's in
// weight faces no segment, and the answer is still true.
TEST(AnimationCurve, HasWeightedKeysNeedsTwoKeys)
{
    Keyframe w = Key(0.0f, 0.0f);
    w.weightedMode = kKeyframeWeightedIn;
    EXPECT_FALSE(MakeCurve({w}).HasWeightedKeys());
    EXPECT_TRUE(MakeCurve({w, Key(1.0f, 0.0f)}).HasWeightedKeys());
    EXPECT_FALSE(MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 0.0f)}).HasWeightedKeys());
}

TEST(AnimationCurve, ScaleTimeAndLinearSlopes)
{
    AnimationCurve curve = MakeCurve({Key(1.0f, 0.0f, 4.0f, 8.0f), Key(2.0f, 3.0f), Key(4.0f, -1.0f)});
    // Stretching time by 2 keeps the values, so the slopes are halved: 4 becomes 2 and 8 becomes
    // 4.
    curve.ScaleTime(2.0f);
    EXPECT_EQ(2.0f, curve.GetKeys()[0].time);
    EXPECT_EQ(2.0f, curve.GetKeys()[0].inSlope);
    EXPECT_EQ(4.0f, curve.GetKeys()[0].outSlope);
    EXPECT_EQ(8.0f, curve.GetKeys()[2].time);

    // The keys are now (2, 0), (4, 3) and (8, -1), which gives slopes of 3 / 2 = 1.5 and -4 / 4 =
    // -1. The first in slope and the last out slope face no segment and keep their values.
    curve.SetAllLinearSlopes();
    EXPECT_EQ(2.0f, curve.GetKeys()[0].inSlope);
    EXPECT_EQ(1.5f, curve.GetKeys()[0].outSlope);
    EXPECT_EQ(1.5f, curve.GetKeys()[1].inSlope);
    EXPECT_EQ(-1.0f, curve.GetKeys()[1].outSlope);
    EXPECT_EQ(-1.0f, curve.GetKeys()[2].inSlope);
    EXPECT_EQ(0.0f, curve.GetKeys()[2].outSlope);

    // The last key has no right neighbour; nothing changes.
    const AnimationCurve before = curve;
    curve.SetLinearSlope(2);
    // An index before the first key is ignored as well.
    curve.SetLinearSlope(-1);
    EXPECT_TRUE(curve.Equals(&before));
}

// False tells the caller that the destination was not written and the source can be used as it is.
TEST(AnimationCurve, ResampleWithoutWeightedSegmentsLeavesDestination)
{
    AnimationCurve source = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f)});
    AnimationCurve destination;
    EXPECT_FALSE(source.ResampleWeightedSegments(destination, 30.0f));
    EXPECT_EQ(0, destination.GetKeyCount());
    AnimationCurve single = MakeCurve({Key(0.0f, 0.0f)});
    EXPECT_FALSE(single.ResampleWeightedSegments(destination, 30.0f));
}

TEST(AnimationCurve, ResampleWeightedSegments)
{
    Keyframe k1 = Key(1.0f, 2.0f, 1.0f, 3.0f);
    k1.weightedMode = kKeyframeWeightedOut;
    k1.outWeight = 0.7f;
    Keyframe k2 = Key(2.0f, 0.0f, -1.0f, 2.0f);
    k2.weightedMode = kKeyframeWeightedOut;
    k2.outWeight = 0.2f;
    const Keyframe k0 = Key(0.0f, 1.0f, 0.5f, 0.25f);
    const Keyframe k3 = Key(3.0f, 1.0f, 0.0f, 0.0f);
    const Keyframe k4 = Key(5.0f, 4.0f, 2.0f, 0.0f);
    AnimationCurve source = MakeCurve({k0, k1, k2, k3, k4});
    AnimationCurve destination;
    // At a rate of 4, a segment one unit long gets samples 0.25 apart, three between its keys. The
    // out weights of k1 and k2 affect only the segments to their right, so the stretches from k0
    // to k1 and from k3 to k4 are not sampled.
    ASSERT_TRUE(source.ResampleWeightedSegments(destination, 4.0f));

    // k0 unchanged; [k1, 3 samples, k2] and [k2, 3 samples, k3] (k2 twice); k4 unchanged.
    const float times[] = {0.0f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f, 5.0f};
    ASSERT_EQ(12, destination.GetKeyCount());
    const dynamic_array<Keyframe>& out = destination.GetKeys();
    // Null marks a sample between two source keys, whose value is checked against the source
    // curve. The other entries must match the key they point to.
    const Keyframe* sourceKeyAt[12] = {&k0, &k1, nullptr, nullptr, nullptr, &k2, &k2, nullptr, nullptr, nullptr, &k3, &k4};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(times[i], out[i].time) << i;
        const float expected = sourceKeyAt[i] != nullptr ? sourceKeyAt[i]->value : source.EvaluateWithoutCache(times[i]);
        EXPECT_EQ(expected, out[i].value) << i;
    }
    EXPECT_EQ(k0, out[0]);
    EXPECT_EQ(k4, out[11]);
    // k2 ends one sampled segment and starts the next. Equal values at the shared time keep the
    // curve free of a jump there.
    EXPECT_EQ(out[5].value, out[6].value);
    // Each appended key is joined linearly to the key before it; a segment's first key has in slope 0.
    for (int i : {1, 6})
    {
        EXPECT_EQ(0.0f, out[i].inSlope);
        EXPECT_EQ(0, out[i].weightedMode);
        EXPECT_EQ(kDefaultKeyframeWeight, out[i].outWeight);
    }
    for (int i : {2, 3, 4, 5, 7, 8, 9, 10})
    {
        const float slope = (out[i - 1].value - out[i].value) / (out[i - 1].time - out[i].time);
        EXPECT_EQ(slope, out[i - 1].outSlope) << i;
        EXPECT_EQ(slope, out[i].inSlope) << i;
    }
    // k3 ends the last sampled segment, and the unweighted stretch to k4 adds no linear join, so
    // the out slope is 0.
    EXPECT_EQ(0.0f, out[10].outSlope);
    EXPECT_FALSE(destination.HasWeightedKeys());
}

TEST(AnimationCurve, KeysViewAndManagedCreation)
{
    Keyframe keys[] = {Key(0.0f, 1.0f), Key(1.0f, 3.0f)};
    AnimationCurve view;
    // The view borrows the array without copying or sorting it, so keys has to live as long as the
    // view is used.
    view.AssignKeysWithoutCopy(keys, keys + 2);
    EXPECT_FALSE(view.GetKeys().owns_data());
    EXPECT_EQ(keys, view.GetKeys().data());
    EXPECT_NEAR(2.0f, view.Evaluate(0.5f), 1e-6f);

    const Keyframe unsorted[] = {Key(1.0f, 3.0f), Key(0.0f, 1.0f), Key(0.5f, kNaN)};
    // Unlike the view, this curve has its own keys, with the NaN key dropped and the rest sorted.
    // The caller owns the curve and releases it with DestroyAnimationCurve.
    AnimationCurve* created = CreateAnimationCurve(unsorted, 3);
    ASSERT_NE(nullptr, created);
    ASSERT_EQ(2, created->GetKeyCount());
    EXPECT_EQ(0.0f, created->GetKeys()[0].time);
    EXPECT_TRUE(created->GetKeys().owns_data());
    DestroyAnimationCurve(created);
}
