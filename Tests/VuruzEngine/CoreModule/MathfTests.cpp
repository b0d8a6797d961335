/*
 * Pins the numeric behaviour of the Mathf functions: rounding, saturation, tolerance,
 * interpolation, NaN handling and damped motion. Most tests run a table of inputs and compare
 * exactly, because the edge cases matter more than closeness. Tests that depend on class statics
 * or engine bindings first make sure the scripting runtime is up; the rest call plain functions.
 * The damping tests feed position and velocity back from step to step.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Mathf.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();
const int32_t kIntMax = std::numeric_limits<int32_t>::max();
const int32_t kIntMin = std::numeric_limits<int32_t>::min();

uint32_t Bits(float value)
{
    // Copying the bytes reads the representation without breaking the aliasing rules. Comparing
    // bits also tells apart values that compare equal, such as 0 and -0.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

struct RoundCase
{
    float input;
    int32_t expected;
};

// Halves go to the even neighbour on both sides of zero; everything else to the nearest.
TEST(Mathf, RoundAndRoundToIntTakeHalvesToEven)
{
    // 0.49999997 and 8388609 catch rounding done by adding a half in float: the first sum rounds
    // up to 1, and 8388609.5 is not representable and becomes 8388610. The entries at 1e10 lie
    // beyond int and must saturate.
    const RoundCase cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {3.5f, 4},   {-0.5f, 0},         {-1.5f, -2},
        {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2},    {2.6f, 3},   {-2.6f, -3},        {0.49999997f, 0},
        {8388609.0f, 8388609},    {-8388609.0f, -8388609},   {1e10f, kIntMax},   {-1e10f, kIntMin},
    };
    for (const RoundCase& c : cases)
    {
        EXPECT_EQ(Mathf_RoundToInt(c.input), c.expected) << c.input;
        // Saturation belongs to the integer version alone. Round keeps 1e10 as it is, so the
        // clamped expectation would not fit.
        if (std::fabs(c.input) < 1e9f)
        {
            EXPECT_EQ(Mathf_Round(c.input), static_cast<float>(c.expected)) << c.input;
        }
    }
    // NaN passes through as a float but becomes 0 as an integer.
    EXPECT_TRUE(std::isnan(Mathf_Round(kNaN)));
    EXPECT_EQ(Mathf_RoundToInt(kNaN), 0);
}

struct ToIntCase
{
    float input;
    int32_t ceiling;
    int32_t floor;
};

TEST(Mathf, CeilAndFloorToIntSaturate)
{
    // Negative input separates the two functions: -1.5 goes up to -1 and down to -2. 3e9 exceeds
    // the int maximum of 2147483647, so both stop there, as they do for infinity.
    const ToIntCase cases[] = {
        {1.5f, 2, 1},  {-1.5f, -1, -2}, {3.0f, 3, 3}, {-0.0f, 0, 0}, {3e9f, kIntMax, kIntMax}, {-3e9f, kIntMin, kIntMin},
        {kInfinity, kIntMax, kIntMax}, {-kInfinity, kIntMin, kIntMin}, {kNaN, 0, 0},
    };
    for (const ToIntCase& c : cases)
    {
        EXPECT_EQ(Mathf_CeilToInt(c.input), c.ceiling) << c.input;
        EXPECT_EQ(Mathf_FloorToInt(c.input), c.floor) << c.input;
    }
}

struct PairCase
{
    float a;
    float b;
    bool expected;
};

TEST(Mathf, ApproximatelyUsesRelativeToleranceAndSmallestNormalFloor)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // 1000 and 1000.001 differ by about 0.00098 and still match, while 0.00001 is too much next to
    // 1. Against zero a relative tolerance vanishes, so a small fixed floor decides, lying between
    // 1e-38 and 1e-37. Equal infinities do not match, because their difference is NaN.
    const PairCase cases[] = {
        {1.0f, 1.0000001f, true}, {0.0f, 1e-37f, false}, {0.0f, 1e-38f, true}, {1000.0f, 1000.001f, true},
        {1.0f, 1.00001f, false},  {-0.0f, 0.0f, true},   {kNaN, kNaN, false},  {1.0f, kNaN, false},
        {-1.0f, 1.0f, false},     {kInfinity, kInfinity, false},
    };
    for (const PairCase& c : cases)
    {
        EXPECT_EQ(Mathf_Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf_Approximately(c.b, c.a), c.expected) << c.b << " " << c.a;
    }
}

// The class constructor copies Epsilon from the float-limits holder; reflection sees the same value.
TEST(Mathf, EpsilonIsTheSmallestNormalFloat)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // These bits are the smallest exponent of a normal float with an empty mantissa, 2^-126. A
    // denormal epsilon would have a zero exponent field.
    EXPECT_EQ(Bits(Mathf_get_Epsilon()), 0x00800000u);
    ScriptingImage* image = scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_CORE_MODULE_IMAGE));
    ASSERT_NE(image, nullptr);
    ScriptingClassPtr mathf = scripting_class_from_name(image, "VuruzEngine", "Mathf");
    ASSERT_NE(mathf, nullptr);
    ScriptingFieldPtr field = scripting_class_get_field_from_name(mathf, "Epsilon");
    ASSERT_NE(field, nullptr);
    // Starts at zero, so a read that stored nothing would fail the comparison.
    float epsilon = 0.0f;
    scripting_field_static_get_value(field, &epsilon);
    EXPECT_EQ(Bits(epsilon), 0x00800000u);
}

// The meaning of t depends on the test: a blend factor for Lerp and LerpDegrees, the value to
// locate for InverseLerp, and unused for Wrap.
struct TripleCase
{
    float a;
    float b;
    float t;
    float expected;
};

TEST(Mathf, InterpolationClampsItsParameter)
{
    // Equal ends give 0 whatever the value, where a plain division would be by zero. Reversed ends
    // work too: (2.5 - 10) / (0 - 10) = 0.75.
    const TripleCase inverse[] = {
        {5.0f, 5.0f, 7.0f, 0.0f},  {5.0f, 5.0f, 5.0f, 0.0f},  {0.0f, 10.0f, 15.0f, 1.0f},
        {0.0f, 10.0f, -5.0f, 0.0f}, {0.0f, 10.0f, 2.5f, 0.25f}, {10.0f, 0.0f, 2.5f, 0.75f},
    };
    for (const TripleCase& c : inverse)
        EXPECT_EQ(Mathf_InverseLerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
    // Factors outside 0 to 1 stop at an end: 2.0 gives 10 and -1.0 gives 0.
    const TripleCase lerp[] = {
        {0.0f, 10.0f, 0.25f, 2.5f}, {0.0f, 10.0f, 2.0f, 10.0f}, {0.0f, 10.0f, -1.0f, 0.0f}, {10.0f, 0.0f, 0.25f, 7.5f},
    };
    for (const TripleCase& c : lerp)
        EXPECT_EQ(Mathf_Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
}

TEST(Mathf, WrapAndLerpDegreesTakeTheShortWay)
{
    // The result lies from 0 up to but not including the length, also for negative input: -1
    // becomes 359, and 720 becomes 0, not 360.
    const TripleCase wrap[] = {
        {-1.0f, 360.0f, 0.0f, 359.0f}, {720.0f, 360.0f, 0.0f, 0.0f}, {370.0f, 360.0f, 0.0f, 10.0f},
        {-360.0f, 360.0f, 0.0f, 0.0f}, {5.5f, 2.0f, 0.0f, 1.5f},
    };
    for (const TripleCase& c : wrap)
        EXPECT_EQ(Mathf_Wrap(c.a, c.b), c.expected) << c.a << " " << c.b;
    // The difference is wrapped, not the result. From 350 to 10 it is -340, which wraps to 20, and
    // half of that gives 360. From 0 to 190 it becomes -170, while exactly 180 stays positive.
    // From 720 to 0 it wraps to nothing, so 720 is kept.
    const TripleCase degrees[] = {
        {350.0f, 10.0f, 0.5f, 360.0f}, {10.0f, 350.0f, 0.5f, 0.0f}, {0.0f, 190.0f, 1.0f, -170.0f},
        {0.0f, 90.0f, 2.0f, 90.0f},    {0.0f, 180.0f, 1.0f, 180.0f}, {720.0f, 0.0f, 1.0f, 720.0f},
    };
    for (const TripleCase& c : degrees)
        EXPECT_EQ(Mathf_LerpDegrees(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
}

// Plain comparisons, not the C library's NaN-ignoring min and max.
TEST(Mathf, ComparisonsKeepTheirOperandOrderWithNaN)
{
    // A comparison with NaN is false, so the second operand is the one returned: 1 in this order,
    // NaN in the next.
    EXPECT_EQ(Mathf_Min(kNaN, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(Mathf_Min(1.0f, kNaN)));
    EXPECT_EQ(Mathf_Max(kNaN, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(Mathf_Max(1.0f, kNaN)));
    // NaN is neither below the lower bound nor above the upper one, so clamping lets it through.
    EXPECT_TRUE(std::isnan(Mathf_Clamp01(kNaN)));
    EXPECT_TRUE(std::isnan(Mathf_Clamp(kNaN, 0.0f, 1.0f)));
    // Sign gives -1 just for values below zero; NaN and both zeros count as positive.
    EXPECT_EQ(Mathf_Sign(kNaN), 1.0f);
    EXPECT_EQ(Mathf_Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf_Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf_Sign(-1e-30f), -1.0f);
    // The positive counterpart of the int minimum does not fit in an int, so the value comes back
    // unchanged and still negative.
    EXPECT_EQ(Mathf_Abs(kIntMin), kIntMin);
    EXPECT_EQ(Mathf_Abs(-7), 7);
    EXPECT_EQ(Mathf_Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf_Clamp(-5, 0, 3), 0);
}

// Argument order and the base of the two-argument logarithm.
TEST(Mathf, TranscendentalsRoundTheDoubleResultOnce)
{
    // The first argument is y and the second x, so (1, 0) points straight up, at a quarter turn.
    EXPECT_EQ(Mathf_Atan2(1.0f, 0.0f), static_cast<float>(M_PI / 2));
    EXPECT_EQ(Mathf_Atan2(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf_Pow(2.0f, 10.0f), 1024.0f);
    // The base comes second: 2 to the power 3 is 8.
    EXPECT_EQ(Mathf_Log(8.0f, 2.0f), 3.0f);
    EXPECT_EQ(Mathf_Log(100.0f, 10.0f), 2.0f);
    EXPECT_EQ(Mathf_Log(1.0f), 0.0f);
    EXPECT_EQ(Mathf_Acos(-1.0f), static_cast<float>(M_PI));
    // sin of the float nearest pi is the small remainder pi - float(pi), negated.
    EXPECT_EQ(Mathf_Sin(static_cast<float>(M_PI)), static_cast<float>(-(static_cast<double>(static_cast<float>(M_PI)) - M_PI)));
    EXPECT_EQ(Mathf_Cos(0.0f), 1.0f);
    EXPECT_EQ(Mathf_Sqrt(2.0f), 1.41421354f);
    EXPECT_TRUE(std::isnan(Mathf_Sqrt(-1.0f)));
}

struct SpringCase
{
    float smoothTime;
    float deltaTime;
};

TEST(Mathf, DampTowardsNeverPassesTheTargetFromRest)
{
    // The table includes a smooth time of zero, which must not lead to a division by zero, and a
    // step of 1.0, five times its smooth time of 0.2.
    const SpringCase cases[] = {{0.3f, 0.02f}, {0.1f, 0.1f}, {0.05f, 0.5f}, {1.0f, 0.016f}, {0.0f, 0.02f}, {0.2f, 1.0f}};
    for (const SpringCase& c : cases)
    {
        float current = 0.0f;
        float velocity = 0.0f;
        // The slowest case covers 500 * 0.016 = 8 seconds at a smooth time of 1, which is long
        // enough to get past 0.999.
        for (int step = 0; step < 500; ++step)
        {
            const float previous = current;
            // The velocity is passed by reference and carries the motion from one step to the
            // next, so it must live outside the loop.
            current = Mathf_DampTowards(current, 1.0f, velocity, c.smoothTime, kInfinity, c.deltaTime);
            // Fatal checks stop at the first bad step and report its number, instead of repeating
            // the failure for the steps that follow.
            ASSERT_LE(current, 1.0f) << c.smoothTime << " " << c.deltaTime << " step " << step;
            ASSERT_GE(current, previous) << c.smoothTime << " " << c.deltaTime << " step " << step;
        }
        EXPECT_GT(current, 0.999f) << c.smoothTime << " " << c.deltaTime;
    }
}

struct OvershootCase
{
    float current;
    float target;
    float velocity;
};

// A step that would pass the target stops on it, with the velocity zeroed.
TEST(Mathf, DampTowardsStopsOnTheTargetItWouldPass)
{
    // Each start speed would overshoot within the 0.1 second step: 50 * 0.1 = 5 against a distance
    // of 1. The second case approaches from above.
    const OvershootCase cases[] = {{0.0f, 1.0f, 50.0f}, {1.0f, 0.0f, -50.0f}, {-3.0f, 2.0f, 400.0f}};
    for (const OvershootCase& c : cases)
    {
        // A copy is needed because the call overwrites the velocity it is given.
        float velocity = c.velocity;
        EXPECT_EQ(Mathf_DampTowards(c.current, c.target, velocity, 0.3f, kInfinity, 0.1f), c.target) << c.current;
        EXPECT_EQ(velocity, 0.0f) << c.current;
    }
}

// The speed limit bounds the distance the spring considers: a far target acts as one
// maxSpeed * smoothTime away.
TEST(Mathf, DampTowardsLimitsTheChangeByMaxSpeed)
{
    const float starts[] = {0.0f, 5.0f, -2.0f};
    for (float start : starts)
    {
        float limitedVelocity = 0.5f;
        float nearVelocity = 0.5f;
        // The limit is maxSpeed * smoothTime = 2 * 1 = 2, so a target 100 away must give exactly
        // the step of one 2 away with no limit. Each call needs its own velocity with the same
        // start value, since it is changed in place.
        const float limited = Mathf_DampTowards(start, start + 100.0f, limitedVelocity, 1.0f, 2.0f, 0.02f);
        const float nearby = Mathf_DampTowards(start, start + 2.0f, nearVelocity, 1.0f, kInfinity, 0.02f);
        EXPECT_EQ(limited, nearby) << start;
        EXPECT_EQ(limitedVelocity, nearVelocity) << start;
        // The mirrored case shows that the limit also holds for a target below the start.
        float downVelocity = -0.5f;
        float downNearVelocity = -0.5f;
        EXPECT_EQ(Mathf_DampTowards(start, start - 100.0f, downVelocity, 1.0f, 2.0f, 0.02f),
                  Mathf_DampTowards(start, start - 2.0f, downNearVelocity, 1.0f, kInfinity, 0.02f))
            << start;
    }
}

struct PowerCase
{
    int32_t input;
    int32_t expected;
};

TEST(Mathf, EngineCallsForwardThroughTheirBindings)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // Exact powers stay as they are (64), values between go up (65 to 128), and zero stays zero.
    const PowerCase cases[] = {{0, 0}, {1, 1}, {5, 8}, {64, 64}, {65, 128}};
    for (const PowerCase& c : cases)
        EXPECT_EQ(Mathf_NextPowerOfTwo(c.input), c.expected) << c.input;
    EXPECT_EQ(Mathf_GammaToLinearSpace(1.0f), 1.0f);
    EXPECT_EQ(Mathf_LinearToGammaSpace(0.0f), 0.0f);
    // The two conversions round separately, so the round trip is compared with a tolerance, unlike
    // the ends of the range.
    EXPECT_NEAR(Mathf_LinearToGammaSpace(Mathf_GammaToLinearSpace(0.5f)), 0.5f, 1e-6f);
}
} // namespace
