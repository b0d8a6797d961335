/*
 * Pins down the arithmetic, comparison, normalising and Euler conversions of quaternions.
 * Products, point rotation, dot-product equality and angle wrapping are tested without starting
 * the runtime, while tests that need the engine, managed strings or boxes start it first. Expected
 * values are matched bit for bit where the result is exactly representable or must follow one
 * formula, and within a tolerance where engine trigonometry rounds. Two notions of equality run
 * through the tests: the operator accepts nearly equal rotations, Equals does not.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/ValueTypeTestSupport.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The components are stored as given, without normalising; the cases with length 2 or 0 depend on
// that.
VuruzEngine_Quaternion Q(float x, float y, float z, float w)
{
    VuruzEngine_Quaternion rotation;
    Quaternion_ctor(&rotation, x, y, z, w);
    return rotation;
}

VuruzEngine_Vector3 V3(float x, float y, float z)
{
    return VuruzEngine_Vector3{x, y, z};
}

// Comparing bits tells 0 from -0, which a float comparison would treat as equal, so a sign slip in
// a zero component shows up.
void ExpectSameBits(VuruzEngine_Quaternion actual, VuruzEngine_Quaternion expected)
{
    EXPECT_EQ(FloatBits(actual.x), FloatBits(expected.x)) << actual.x << " vs " << expected.x;
    EXPECT_EQ(FloatBits(actual.y), FloatBits(expected.y)) << actual.y << " vs " << expected.y;
    EXPECT_EQ(FloatBits(actual.z), FloatBits(expected.z)) << actual.z << " vs " << expected.z;
    EXPECT_EQ(FloatBits(actual.w), FloatBits(expected.w)) << actual.w << " vs " << expected.w;
}

void ExpectNear(VuruzEngine_Vector3 actual, VuruzEngine_Vector3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ProductCase
{
    VuruzEngine_Quaternion a, b, expected;
};

// i*j = k but j*i = -k: the order of the product is the order of the rotations.
TEST(Quaternion, ProductIsTheHamiltonProduct)
{
    // The last case has no zero components, so each term counts: x is 4*5 + 1*8 + 2*7 - 3*6 = 24,
    // and w is 4*8 - 1*5 - 2*6 - 3*7 = -6. The unit cases alone would miss an error in a term that
    // they multiply by zero.
    const ProductCase cases[] = {
        {Q(1, 0, 0, 0), Q(0, 1, 0, 0), Q(0, 0, 1, 0)},     {Q(0, 1, 0, 0), Q(1, 0, 0, 0), Q(0, 0, -1, 0)},
        {Q(0, 1, 0, 0), Q(0, 0, 1, 0), Q(1, 0, 0, 0)},     {Q(0, 0, 1, 0), Q(1, 0, 0, 0), Q(0, 1, 0, 0)},
        {Q(0, 0, 1, 0), Q(0, 0, 1, 0), Q(0, 0, 0, -1)},    {Q(0, 0, 0, 1), Q(1, 2, 3, 4), Q(1, 2, 3, 4)},
        {Q(1, 2, 3, 4), Q(5, 6, 7, 8), Q(24, 48, 48, -6)},
    };
    for (const ProductCase& c : cases)
        ExpectSameBits(Quaternion_op_Multiply(c.a, c.b), c.expected);
}

struct RotateCase
{
    VuruzEngine_Quaternion rotation;
    VuruzEngine_Vector3 point, expected;
};

TEST(Quaternion, RotatingAPointDoesNotNormaliseTheRotation)
{
    // For the length 2 case the x factor is 1 - 2*(y*y + z*z) = 1 - 2*4 = -7. Normalising first
    // would give -1, so callers must pass unit quaternions to get a pure rotation.
    const RotateCase cases[] = {
        {Q(0, 0, 0, 1), V3(1, 2, 3), V3(1, 2, 3)},
        {Q(0, 0, 1, 0), V3(1, 2, 3), V3(-1, -2, 3)},
        {Q(1, 0, 0, 0), V3(1, 2, 3), V3(1, -2, -3)},
        {Q(0, 1, 0, 0), V3(1, 2, 3), V3(-1, 2, -3)},
        // Half a turn with a quaternion of length 2: the point is not just turned.
        {Q(0, 0, 2, 0), V3(1, 0, 0), V3(-7, 0, 0)},
    };
    for (const RotateCase& c : cases)
    {
        const VuruzEngine_Vector3 result = Quaternion_op_Multiply(c.rotation, c.point);
        EXPECT_EQ(result.x, c.expected.x);
        EXPECT_EQ(result.y, c.expected.y);
        EXPECT_EQ(result.z, c.expected.z);
    }
    // s is both the sine and the cosine of 45 degrees, half the angle of a quarter turn about z,
    // which carries x onto y. It is rounded, hence the tolerance.
    const float s = std::sqrt(0.5f);
    ExpectNear(Quaternion_op_Multiply(Q(0, 0, s, s), V3(1, 0, 0)), V3(0, 1, 0), 1e-6f);
}

struct EqualityCase
{
    VuruzEngine_Quaternion a, b;
    bool equal;
};

// Equal rotations are those whose dot product exceeds 0.999999; q and -q are not.
TEST(Quaternion, EqualityComparesTheDotProduct)
{
    // With (0, 0, 0, 1) on the left the dot product is simply the other w, so the first two cases
    // sit on either side of the threshold. A NaN dot product fails the comparison, which makes
    // such a rotation unequal to everything, and the inequality operator must then return true.
    const EqualityCase cases[] = {
        {Q(0, 0, 0, 1), Q(0, 0, 0, 0.9999995f), true},
        {Q(0, 0, 0, 1), Q(0, 0, 0, 0.999999f), false},
        {Q(0, 0, 0, 1), Q(0, 0, 0, -1), false},
        {Q(0.5f, 0.5f, 0.5f, 0.5f), Q(-0.5f, -0.5f, -0.5f, -0.5f), false},
        {Q(0.5f, 0.5f, 0.5f, 0.5f), Q(0.5f, 0.5f, 0.5f, 0.5f), true},
        {Q(0, 0, 0, 1), Q(0, 0, 0, kNaN), false},
    };
    for (const EqualityCase& c : cases)
    {
        EXPECT_EQ(Quaternion_op_Equality(c.a, c.b), c.equal) << c.b.w;
        EXPECT_EQ(Quaternion_op_Inequality(c.a, c.b), !c.equal) << c.b.w;
    }
    EXPECT_TRUE(Quaternion_IsSameRotationDot(0.9999991f));
    // The comparison is strict: a dot product equal to the threshold does not pass.
    EXPECT_FALSE(Quaternion_IsSameRotationDot(0.999999f));
}

struct NormalizeCase
{
    VuruzEngine_Quaternion input, expected;
};

TEST(Quaternion, NormalizeFallsBackToIdentityBelowEpsilon)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // (0, 3, 0, 4) has length 5 and gives 0.6 and 0.8. For -1e-30 the square, 1e-60, is too small
    // for a float and becomes 0, so the length is 0 and identity is returned although the input is
    // not zero.
    const NormalizeCase cases[] = {
        {Q(0, 0, 0, 0), Q(0, 0, 0, 1)},
        {Q(0, 0, 0, 2), Q(0, 0, 0, 1)},
        {Q(0, 3, 0, 4), Q(0, 0.6f, 0, 0.8f)},
        {Q(0, 0, -1e-30f, 0), Q(0, 0, 0, 1)},
    };
    for (const NormalizeCase& c : cases)
    {
        ExpectSameBits(Quaternion_Normalize(c.input), c.expected);
        // The getter must leave its receiver untouched, while the overload taking a pointer writes
        // the result back. The order matters: the check of the unchanged value has to come before
        // the in-place call.
        VuruzEngine_Quaternion value = c.input;
        ExpectSameBits(Quaternion_get_normalized(&value), c.expected);
        ExpectSameBits(value, c.input);
        Quaternion_Normalize(&value);
        ExpectSameBits(value, c.expected);
    }
    ExpectSameBits(Quaternion_get_identity(), Q(0, 0, 0, 1));
    // The fallback is for lengths below Mathf.Epsilon only: a length of 1e-21 still normalises.
    const VuruzEngine_Quaternion tiny = Quaternion_Normalize(Q(1e-21f, 0, 0, 0));
    EXPECT_NEAR(tiny.x, 1.0f, 1e-2f);
    EXPECT_EQ(tiny.w, 0.0f);
}

struct WrapCase
{
    float input, expected;
};

// One wrap per component: below -0.005729578 gains 360, above 359.99426 loses 360.
TEST(Quaternion, WrapEulerDegreesKeepsAnglesNearZeroSmallAndNegative)
{
    // 720 becomes 360 rather than 0 because 360 is taken off once, not repeatedly. The two limits
    // themselves come back unchanged, so both comparisons are strict. Expected values such as
    // -0.01f + 360.0f are written as float sums so that they round as the wrapped result does and
    // can be compared exactly.
    const WrapCase cases[] = {
        {-0.003f, -0.003f},
        {-0.01f, -0.01f + 360.0f},
        {359.999f, 359.999f - 360.0f},
        {360.0f, 0.0f},
        {720.0f, 360.0f},
        {-360.0f, 0.0f},
        {-0.005729578f, -0.005729578f},
        {359.99426f, 359.99426f},
        {180.0f, 180.0f},
        {0.0f, 0.0f},
    };
    for (const WrapCase& c : cases)
    {
        const VuruzEngine_Vector3 wrapped = Quaternion_WrapEulerDegrees(V3(c.input, c.input, c.input));
        EXPECT_EQ(wrapped.x, c.expected) << c.input;
        EXPECT_EQ(wrapped.y, c.expected) << c.input;
        EXPECT_EQ(wrapped.z, c.expected) << c.input;
    }
    // The table repeats the arithmetic of the wrap; these two lines check it against plain decimal
    // angles.
    EXPECT_NEAR(Quaternion_WrapEulerDegrees(V3(-0.01f, 0, 0)).x, 359.99f, 1e-4f);
    EXPECT_NEAR(Quaternion_WrapEulerDegrees(V3(359.999f, 0, 0)).x, -0.001f, 1e-4f);
}

// Euler angles are in degrees; the engine takes radians, and AngleAxis takes its degrees unconverted.
TEST(Quaternion, EulerConvertsDegreesForTheEngine)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    const VuruzEngine_Vector3 angles[] = {V3(0, 0, 0), V3(90, 0, 0), V3(10, 20, 30), V3(-45, 270, 5)};
    for (const VuruzEngine_Vector3& a : angles)
    {
        // Both overloads must pass the same radians to the engine, so their results are compared
        // with Equals, without tolerance.
        VuruzEngine_Quaternion fromFloats = Quaternion_Euler(a.x, a.y, a.z);
        EXPECT_TRUE(Quaternion_Equals(&fromFloats, Quaternion_Euler(a)));
    }
    EXPECT_TRUE(Quaternion_op_Equality(Quaternion_Euler(0, 0, 0), Quaternion_get_identity()));
    // These pairs take different routes through the engine and may round differently, so the
    // tolerant operator compares them. A missing degree conversion in Euler, or an extra one in
    // AngleAxis, would give clearly different rotations.
    EXPECT_TRUE(Quaternion_op_Equality(Quaternion_Euler(90, 0, 0), Quaternion_AngleAxis(90, V3(1, 0, 0))));
    EXPECT_TRUE(Quaternion_op_Equality(Quaternion_Euler(0, 90, 0), Quaternion_AngleAxis(90, V3(0, 1, 0))));
    EXPECT_TRUE(Quaternion_op_Equality(Quaternion_Euler(0, 0, -30), Quaternion_AngleAxis(-30, V3(0, 0, 1))));
    // A quarter turn about up takes forward to right.
    ExpectNear(Quaternion_op_Multiply(Quaternion_AngleAxis(90, V3(0, 1, 0)), V3(0, 0, 1)), V3(1, 0, 0), 1e-6f);
}

struct EulerReadCase
{
    VuruzEngine_Vector3 degrees, expected;
};

// Reading back gives degrees wrapped to about [0, 360).
TEST(Quaternion, EulerDegreesReadBackWrapped)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // Negative angles come back a full turn higher: -30 about y reads as 330 and -20 about x as
    // 340.
    const EulerReadCase cases[] = {
        {V3(10, 20, 30), V3(10, 20, 30)},
        {V3(0, -30, 0), V3(0, 330, 0)},
        {V3(0, 0, 0), V3(0, 0, 0)},
        {V3(-20, 0, 0), V3(340, 0, 0)},
    };
    for (const EulerReadCase& c : cases)
    {
        VuruzEngine_Quaternion rotation = Quaternion_Euler(c.degrees);
        ExpectNear(Quaternion_get_eulerDegrees(&rotation), c.expected, 1e-3f);
        // The radians forms are the engine's own result, unwrapped and unscaled.
        VuruzEngine_Vector3 radians = Quaternion_EulerRadians(&rotation);
        VuruzEngine_Vector3 legacy = Quaternion_EulerRadiansLegacy(&rotation);
        EXPECT_TRUE(Vector3_Equals(&radians, Quaternion_Internal_ToEulerRad(rotation)));
        EXPECT_TRUE(Vector3_Equals(&legacy, radians));
        // Converting to degrees comes before wrapping, because the wrap limits are in degrees.
        // Repeating the two steps by hand must match the getter exactly.
        VuruzEngine_Vector3 wrapped = Quaternion_WrapEulerDegrees(Vector3_op_Multiply(radians, 57.29578f));
        VuruzEngine_Vector3 degrees = Quaternion_get_eulerDegrees(&rotation);
        EXPECT_TRUE(Vector3_Equals(&degrees, wrapped));
    }
}

TEST(Quaternion, InverseAndLookRotationThroughTheEngine)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    const VuruzEngine_Quaternion rotation = Quaternion_Euler(30, -60, 15);
    // An inverse placed on the left undoes the rotation, here first as a product and then on a
    // point.
    EXPECT_TRUE(Quaternion_op_Equality(Quaternion_op_Multiply(Quaternion_Inverse(rotation), rotation),
                                       Quaternion_get_identity()));
    const VuruzEngine_Vector3 point = V3(1, 2, 3);
    ExpectNear(Quaternion_op_Multiply(Quaternion_Inverse(rotation), Quaternion_op_Multiply(rotation, point)), point,
               1e-5f);

    EXPECT_TRUE(Quaternion_op_Equality(Quaternion_LookRotation(V3(0, 0, 1), V3(0, 1, 0)), Quaternion_get_identity()));
    // The forward vector has length 5, so this also shows that its length does not affect the
    // rotation: z goes to unit x, and up stays up.
    const VuruzEngine_Quaternion lookRight = Quaternion_LookRotation(V3(5, 0, 0), V3(0, 1, 0));
    ExpectNear(Quaternion_op_Multiply(lookRight, V3(0, 0, 1)), V3(1, 0, 0), 1e-6f);
    ExpectNear(Quaternion_op_Multiply(lookRight, V3(0, 1, 0)), V3(0, 1, 0), 1e-6f);
}

TEST(Quaternion, EqualsIsExactAndAgreesWithGetHashCode)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // The pair differs in the signs of its zeros and in its NaN bits, yet Equals accepts it. The
    // hash must therefore ignore those differences too, or equal keys could land in different hash
    // buckets.
    VuruzEngine_Quaternion a = Q(0.0f, kNaN, 1, -0.0f);
    const VuruzEngine_Quaternion b = Q(-0.0f, FloatFromBits(0x7FC00123u), 1, 0.0f);
    EXPECT_TRUE(Quaternion_Equals(&a, b));
    VuruzEngine_Quaternion copy = b;
    EXPECT_EQ(Quaternion_GetHashCode(&a), Quaternion_GetHashCode(&copy));
    VuruzEngine_Quaternion c = Q(0, 0, 0, 1);
    // Nearly equal rotations pass the operator but fail Equals, so the two cannot be swapped for
    // one another.
    EXPECT_TRUE(Quaternion_op_Equality(c, Q(0, 0, 0, 0.9999995f)));
    EXPECT_FALSE(Quaternion_Equals(&c, Q(0, 0, 0, 0.9999995f)));
    VuruzEngine_Quaternion negative = Q(0, 0, -1, -2); // (h(z) >> 2) ^ (h(w) >> 1), arithmetic shifts
    // -1 is 0xBF800000, and shifted right by 2 with its sign kept it is 0xEFE00000; -2 is
    // 0xC0000000, and shifted by 1 it is 0xE0000000. Shifts that fill with zeros would give
    // 0x2FE00000 and 0x60000000 instead. The zero x and y add nothing.
    EXPECT_EQ(static_cast<uint32_t>(Quaternion_GetHashCode(&negative)), 0xEFE00000u ^ 0xE0000000u);

    EXPECT_FALSE(Quaternion_Equals(&c, static_cast<ScriptingObject*>(nullptr)));
    EXPECT_TRUE(Quaternion_Equals(&c, BoxValue(VO2ROD_CLASS(VuruzEngine_Quaternion), c)));
    // The Vector4 holds the same four numbers, so the class of the box decides the result.
    EXPECT_FALSE(Quaternion_Equals(&c, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector4), VuruzEngine_Vector4{0, 0, 0, 1})));
    ScriptingObject* boxed = BoxValue(VO2ROD_CLASS(VuruzEngine_Quaternion), Q(1, 2, 3, 4));
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed)), "(1.0, 2.0, 3.0, 4.0)");
    VuruzEngine_Quaternion value = Q(1, 2, 3, 4);
    VuruzEngine_Vector4 sameComponents = {1, 2, 3, 4};
    EXPECT_EQ(scripting_string_to_utf8(Quaternion_ToString(&value)),
              scripting_string_to_utf8(Vector4_ToString(&sameComponents)));
    EXPECT_EQ(VirtualGetHashCode(boxed), Quaternion_GetHashCode(&value));
}
} // namespace
