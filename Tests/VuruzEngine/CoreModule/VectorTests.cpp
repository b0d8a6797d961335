/*
 * Checks the two-, three- and four-component vector types through their C++ functions, mostly with
 * tables of cases that run through one loop. Results are largely compared bit for bit or with the
 * exact Equals, since rounding and the sign of zero belong to what is pinned down. Tests that box
 * a value, build a managed string, raise a managed exception or read the class constants first
 * bring up the scripting runtime; the arithmetic ones call straight in. The spring tests at the
 * end hand the velocity in by reference and feed it back, and the last one replaces the frame
 * delta time for its scope.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/ValueTypeTestSupport.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector4.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Stands for "no limit" where a maximum length or speed is expected.
const float kInfinity = std::numeric_limits<float>::infinity();

VuruzEngine_Vector2 V2(float x, float y)
{
    return VuruzEngine_Vector2{x, y};
}

VuruzEngine_Vector3 V3(float x, float y, float z)
{
    return VuruzEngine_Vector3{x, y, z};
}

VuruzEngine_Vector4 V4(float x, float y, float z, float w)
{
    return VuruzEngine_Vector4{x, y, z, w};
}

// Bit-exact: NaN equals NaN, 0 and -0 differ.
void ExpectSameBits(VuruzEngine_Vector3 actual, VuruzEngine_Vector3 expected)
{
    // The bit patterns are compared as integers, so the decimal values are streamed in to make a
    // failure readable. EXPECT rather than ASSERT lets one failure report the other components
    // too.
    EXPECT_EQ(FloatBits(actual.x), FloatBits(expected.x)) << actual.x << " vs " << expected.x;
    EXPECT_EQ(FloatBits(actual.y), FloatBits(expected.y)) << actual.y << " vs " << expected.y;
    EXPECT_EQ(FloatBits(actual.z), FloatBits(expected.z)) << actual.z << " vs " << expected.z;
}

// One input and the result that the static, property and in-place forms must all give.
struct NormalizeCase
{
    VuruzEngine_Vector3 input;
    VuruzEngine_Vector3 expected;
};

// Below the cut-off of 1e-5 (and for NaN) a vector normalises to zero; all three forms agree.
TEST(Vector3, NormalizeGivesZeroAtOrBelowTheCutOff)
{
    // 2e-5 lies above the cut-off, so the vector is divided by its own length and becomes exactly
    // 1 long; (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). In the NaN row the length is NaN and
    // comparisons with it are false, so zero comes out only if the division depends on "longer
    // than the cut-off" being true.
    const NormalizeCase cases[] = {
        {V3(0, 0, 0), V3(0, 0, 0)},     {V3(1e-6f, 0, 0), V3(0, 0, 0)},   {V3(0, -9e-6f, 0), V3(0, 0, 0)},
        {V3(2e-5f, 0, 0), V3(1, 0, 0)}, {V3(0, 0, -2e-5f), V3(0, 0, -1)}, {V3(3, 4, 0), V3(0.6f, 0.8f, 0)},
        {V3(kNaN, 1, 0), V3(0, 0, 0)},
    };
    for (const NormalizeCase& c : cases)
    {
        ExpectSameBits(Vector3_Normalize(c.input), c.expected);
        // The getter and the in-place form take a pointer, so they work on a copy. The getter must
        // leave that copy as it was, which is checked before the in-place overload overwrites it.
        VuruzEngine_Vector3 value = c.input;
        ExpectSameBits(Vector3_get_normalized(&value), c.expected);
        ExpectSameBits(value, c.input);
        Vector3_Normalize(&value);
        ExpectSameBits(value, c.expected);
    }
}

// == compares the squared distance with 9.9999994e-11 over every component; Equals is exact.
TEST(Vectors, EqualityOperatorsAreTolerantAndEqualsIsExact)
{
    struct Case2
    {
        VuruzEngine_Vector2 a, b;
        bool tolerant;
    };
    // 0.000009 squared is 8.1e-11, just under the limit, while 0.00002 squared is 4e-10 and over
    // it. The last row shows that the difference counts, not the size of the values: 5.000006 is
    // about 6.2e-6 away from 5.
    const Case2 cases2[] = {
        {V2(0, 0), V2(0.000009f, 0), true},
        {V2(0, 0), V2(0.00002f, 0), false},
        {V2(0, 0), V2(0, 0.00002f), false},
        {V2(5, 5), V2(5, 5.000006f), true},
    };
    for (const Case2& c : cases2)
    {
        EXPECT_EQ(Vector2_op_Equality(c.a, c.b), c.tolerant) << c.b.x << "," << c.b.y;
        EXPECT_EQ(Vector2_op_Inequality(c.a, c.b), !c.tolerant);
        VuruzEngine_Vector2 a = c.a;
        // The pairs in the table differ in at least one component, so the exact comparison fails
        // for the tolerant rows as well.
        EXPECT_FALSE(Vector2_Equals(&a, c.b));
    }
    struct Case3
    {
        VuruzEngine_Vector3 a, b;
        bool tolerant;
    };
    // The last row tells a limit on the sum from a limit per component: 0.000006 squared is
    // 3.6e-11, which would pass alone, but three of them add up to 1.08e-10.
    const Case3 cases3[] = {
        {V3(0, 0, 0), V3(0, 0, 0.000009f), true},
        {V3(0, 0, 0), V3(0, 0, 0.00002f), false},
        {V3(0, 0, 0), V3(0.000006f, 0.000006f, 0.000006f), false},
    };
    for (const Case3& c : cases3)
    {
        EXPECT_EQ(Vector3_op_Equality(c.a, c.b), c.tolerant) << c.b.z;
        EXPECT_EQ(Vector3_op_Inequality(c.a, c.b), !c.tolerant);
        VuruzEngine_Vector3 a = c.a;
        EXPECT_FALSE(Vector3_Equals(&a, c.b));
    }
    struct Case4
    {
        VuruzEngine_Vector4 a, b;
        bool tolerant;
    };
    // The difference sits in w alone, so an operator that left w out would call the second pair
    // equal.
    const Case4 cases4[] = {
        {V4(0, 0, 0, 0), V4(0, 0, 0, 0.000009f), true},
        {V4(0, 0, 0, 0), V4(0, 0, 0, 0.00002f), false},
    };
    for (const Case4& c : cases4)
    {
        EXPECT_EQ(Vector4_op_Equality(c.a, c.b), c.tolerant) << c.b.w;
        EXPECT_EQ(Vector4_op_Inequality(c.a, c.b), !c.tolerant);
        VuruzEngine_Vector4 a = c.a;
        EXPECT_FALSE(Vector4_Equals(&a, c.b));
    }
}

// A NaN component: unequal to itself under ==, equal to itself under Equals (hash containers rely on it).
TEST(Vectors, NaNIsUnequalUnderTheOperatorButEqualUnderEquals)
{
    // The NaN moves from x to z to w across the three types. It makes the squared distance NaN,
    // which is not below any limit, so == is false, and != has to be its exact negation.
    VuruzEngine_Vector2 v2 = V2(kNaN, 1);
    EXPECT_FALSE(Vector2_op_Equality(v2, v2));
    EXPECT_TRUE(Vector2_op_Inequality(v2, v2));
    EXPECT_TRUE(Vector2_Equals(&v2, v2));
    VuruzEngine_Vector3 v3 = V3(1, 2, kNaN);
    EXPECT_FALSE(Vector3_op_Equality(v3, v3));
    EXPECT_TRUE(Vector3_op_Inequality(v3, v3));
    EXPECT_TRUE(Vector3_Equals(&v3, v3));
    VuruzEngine_Vector4 v4 = V4(1, 2, 3, kNaN);
    EXPECT_FALSE(Vector4_op_Equality(v4, v4));
    EXPECT_TRUE(Vector4_op_Inequality(v4, v4));
    EXPECT_TRUE(Vector4_Equals(&v4, v4));
}

// Values that Equals calls equal hash alike, whatever their bits: both zeros, NaNs of any payload.
TEST(Vectors, EqualsAndGetHashCodeAgree)
{
    // Exponent bits all set and a non-zero mantissa make this a NaN; the sign bit and the lowest
    // bit give it a pattern of its own, different from the usual quiet NaN.
    const float otherNaN = FloatFromBits(0xFFC00001u);
    VuruzEngine_Vector2 a2 = V2(0.0f, kNaN), b2 = V2(-0.0f, otherNaN);
    EXPECT_TRUE(Vector2_Equals(&a2, b2));
    // 0 and -0 differ in the top bit, so hashing the raw bits would separate two values that
    // Equals joins. Zeros and NaNs must be brought to one pattern before they are mixed.
    EXPECT_EQ(Vector2_GetHashCode(&a2), Vector2_GetHashCode(&b2));
    VuruzEngine_Vector3 a3 = V3(kNaN, 0.0f, -0.0f), b3 = V3(otherNaN, -0.0f, 0.0f);
    EXPECT_TRUE(Vector3_Equals(&a3, b3));
    EXPECT_EQ(Vector3_GetHashCode(&a3), Vector3_GetHashCode(&b3));
    VuruzEngine_Vector4 a4 = V4(0.0f, 1, kNaN, -0.0f), b4 = V4(-0.0f, 1, otherNaN, 0.0f);
    EXPECT_TRUE(Vector4_Equals(&a4, b4));
    EXPECT_EQ(Vector4_GetHashCode(&a4), Vector4_GetHashCode(&b4));
}

// The hash shifts 32-bit signed values: left shifts drop high bits, right shifts copy the sign bit.
TEST(Vectors, GetHashCodeMixesComponentsWithSignedShifts)
{
    VuruzEngine_Vector2 v2 = V2(0, 1); // 0x3F800000 << 2
    EXPECT_EQ(static_cast<uint32_t>(Vector2_GetHashCode(&v2)), 0xFE000000u);
    // The y term vanishes, as 0x40000000 << 2 leaves 32 bits. What remains is 0x3F800000 ^
    // 0x10100000 = 0x2F900000.
    VuruzEngine_Vector3 v3 = V3(1, 2, 3); // 0x3F800000 ^ (0x40000000 << 2) ^ (0x40400000 >> 2)
    EXPECT_EQ(static_cast<uint32_t>(Vector3_GetHashCode(&v3)), 0x2F900000u);
    // A logical shift would give 0x2FE00000 here; the copied sign bit makes it 0xEFE00000.
    VuruzEngine_Vector3 negativeZ = V3(0, 0, -1); // 0xBF800000 >> 2, arithmetic
    EXPECT_EQ(static_cast<uint32_t>(Vector3_GetHashCode(&negativeZ)), 0xEFE00000u);
    // The same check for w, which is shifted by one: a logical shift would give 0x60000000.
    VuruzEngine_Vector4 negativeW = V4(0, 0, 0, -2); // 0xC0000000 >> 1, arithmetic
    EXPECT_EQ(static_cast<uint32_t>(Vector4_GetHashCode(&negativeW)), 0xE0000000u);
    // x, y and z mix as in the three-component hash above, so the expected value is that hash with
    // the w term folded in.
    VuruzEngine_Vector4 v4 = V4(1, 2, 3, 4); // ... ^ (0x40800000 >> 1)
    EXPECT_EQ(static_cast<uint32_t>(Vector4_GetHashCode(&v4)), 0x2F900000u ^ 0x20400000u);
}

// Equals(object) takes only a boxed value of exactly its own type, even where layouts match.
TEST(Vectors, EqualsObjectRequiresExactlyTheSameBoxedType)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Vector3 v3 = V3(1, 2, 3);
    EXPECT_FALSE(Vector3_Equals(&v3, static_cast<ScriptingObject*>(nullptr)));
    EXPECT_TRUE(Vector3_Equals(&v3, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector3), v3)));
    EXPECT_FALSE(Vector3_Equals(&v3, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector3), V3(1, 2, 4))));
    // The first three floats of this box match v3, so comparing contents before the type would
    // wrongly succeed.
    EXPECT_FALSE(Vector3_Equals(&v3, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector4), V4(1, 2, 3, 0))));
    VuruzEngine_Vector2 v2 = V2(1, 2);
    EXPECT_TRUE(Vector2_Equals(&v2, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector2), v2)));
    EXPECT_FALSE(Vector2_Equals(&v2, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector3), V3(1, 2, 0))));
    // This box holds a single float, fewer than a Vector2 would read, so the type has to be tested
    // before the contents are touched.
    EXPECT_FALSE(Vector2_Equals(&v2, BoxValue(VO2ROD_CLASS(System_Single), 1.0f)));
    VuruzEngine_Vector4 v4 = V4(1, 2, 3, 4);
    EXPECT_TRUE(Vector4_Equals(&v4, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector4), v4)));
    // Four floats in the same order and with the same values: only the class tells the two boxes
    // apart.
    EXPECT_FALSE(
        Vector4_Equals(&v4, BoxValue(VO2ROD_CLASS(VuruzEngine_Quaternion), VuruzEngine_Quaternion{1, 2, 3, 4})));
    EXPECT_FALSE(Vector4_Equals(&v4, static_cast<ScriptingObject*>(nullptr)));
}

// A boxed vector (a dictionary key, a String.Format argument) answers with the vector's own members.
TEST(Vectors, BoxedVectorsDispatchToTheirOwnMembers)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Vector2 v2 = V2(1, 2.5f);
    ScriptingObject* boxed2 = BoxValue(VO2ROD_CLASS(VuruzEngine_Vector2), v2);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed2)), "(1.0, 2.5)");
    // Equal hashes show that the virtual call on the box ends in the vector's own hash rather than
    // one inherited from a base class.
    EXPECT_EQ(VirtualGetHashCode(boxed2), Vector2_GetHashCode(&v2));
    VuruzEngine_Vector3 v3 = V3(1, 2.5f, -3);
    ScriptingObject* boxed3 = BoxValue(VO2ROD_CLASS(VuruzEngine_Vector3), v3);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed3)), "(1.0, 2.5, -3.0)");
    EXPECT_EQ(VirtualGetHashCode(boxed3), Vector3_GetHashCode(&v3));
    EXPECT_TRUE(VirtualEquals(boxed3, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector3), V3(1, 2.5f, -3))));
    // -3.0000002f is the float next to -3, so the smallest possible change in z already makes the
    // boxes unequal. The tolerant == would still accept it.
    EXPECT_FALSE(VirtualEquals(boxed3, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector3), V3(1, 2.5f, -3.0000002f))));
    VuruzEngine_Vector4 v4 = V4(1, 2, 3.3f, -4);
    ScriptingObject* boxed4 = BoxValue(VO2ROD_CLASS(VuruzEngine_Vector4), v4);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(boxed4)), "(1.0, 2.0, 3.3, -4.0)");
    EXPECT_EQ(VirtualGetHashCode(boxed4), Vector4_GetHashCode(&v4));
}

// Out-of-range indices, negative ones too, raise IndexOutOfRangeException and change nothing.
TEST(Vectors, IndexerReachesEachComponentAndRejectsOtherIndices)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    const std::string kIndexError = "System.IndexOutOfRangeException";
    VuruzEngine_Vector2 v2 = V2(1, 2);
    // Each component gets a value of its own, 10 plus its index, so a write that landed in the
    // wrong place shows up.
    for (int32_t index = 0; index < 2; ++index)
    {
        Vector2_set_Item(&v2, index, 10.0f + static_cast<float>(index));
        EXPECT_EQ(Vector2_get_Item(&v2, index), 10.0f + static_cast<float>(index));
    }
    // Read through the fields, because a getter and setter that swapped x and y in the same way
    // would pass the round trip above.
    EXPECT_EQ(v2.x, 10.0f);
    EXPECT_EQ(v2.y, 11.0f);
    VuruzEngine_Vector3 v3 = V3(1, 2, 3);
    for (int32_t index = 0; index < 3; ++index)
        Vector3_set_Item(&v3, index, 10.0f + static_cast<float>(index));
    ExpectSameBits(v3, V3(10, 11, 12));
    EXPECT_EQ(Vector3_get_Item(&v3, 2), 12.0f);
    VuruzEngine_Vector4 v4 = V4(1, 2, 3, 4);
    for (int32_t index = 0; index < 4; ++index)
        Vector4_set_Item(&v4, index, 10.0f + static_cast<float>(index));
    EXPECT_EQ(v4.w, 13.0f);
    EXPECT_EQ(Vector4_get_Item(&v4, 3), 13.0f);

    // 2 is the first index past the end, -1 the nearest below the start. A call that raises
    // nothing yields an empty name and so fails the comparison.
    for (int32_t index : {2, -1, 1000})
    {
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Vector2_get_Item(&v2, index); }), kIndexError) << index;
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Vector2_set_Item(&v2, index, 99.0f); }), kIndexError) << index;
    }
    for (int32_t index : {3, -1})
    {
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Vector3_get_Item(&v3, index); }), kIndexError) << index;
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Vector3_set_Item(&v3, index, 99.0f); }), kIndexError) << index;
    }
    for (int32_t index : {4, -1})
    {
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Vector4_get_Item(&v4, index); }), kIndexError) << index;
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Vector4_set_Item(&v4, index, 99.0f); }), kIndexError) << index;
    }
    // The rejected writes carried 99, so finding the earlier values here proves that the index was
    // checked before anything was stored.
    EXPECT_TRUE(Vector2_Equals(&v2, V2(10, 11)));
    ExpectSameBits(v3, V3(10, 11, 12));
    EXPECT_TRUE(Vector4_Equals(&v4, V4(10, 11, 12, 13)));
}

// Reads the constants through their getters once the runtime is up. The Vector3 ones are compared
// by bits, so a -0 in an unused component, say in the x of down, would fail.
TEST(Vectors, ConstantsComeFromTheClassConstructor)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    struct Case3
    {
        // A plain function pointer, so one loop can call the getters in turn.
        VuruzEngine_Vector3 (*getter)();
        VuruzEngine_Vector3 expected;
    };
    const Case3 cases3[] = {
        {Vector3_get_zero, V3(0, 0, 0)},    {Vector3_get_one, V3(1, 1, 1)},   {Vector3_get_up, V3(0, 1, 0)},
        {Vector3_get_down, V3(0, -1, 0)},   {Vector3_get_left, V3(-1, 0, 0)}, {Vector3_get_right, V3(1, 0, 0)},
        {Vector3_get_forward, V3(0, 0, 1)}, {Vector3_get_back, V3(0, 0, -1)},
    };
    for (const Case3& c : cases3)
        ExpectSameBits(c.getter(), c.expected);
    struct Case2
    {
        VuruzEngine_Vector2 (*getter)();
        VuruzEngine_Vector2 expected;
    };
    const Case2 cases2[] = {
        {Vector2_get_zero, V2(0, 0)},
        {Vector2_get_one, V2(1, 1)},
        {Vector2_get_up, V2(0, 1)},
        {Vector2_get_right, V2(1, 0)},
    };
    for (const Case2& c : cases2)
    {
        VuruzEngine_Vector2 value = c.getter();
        EXPECT_TRUE(Vector2_Equals(&value, c.expected)) << value.x << "," << value.y;
    }
    VuruzEngine_Vector4 zero = Vector4_get_zero();
    EXPECT_TRUE(Vector4_Equals(&zero, V4(0, 0, 0, 0)));
}

// Two directions of any length and the angle between them in degrees.
struct AngleCase
{
    VuruzEngine_Vector2 from, to;
    float expected;
};

// The angle follows from the dot product divided by the product of the lengths: for (3, 0) and (5,
// 0) that is 15 / 15 = 1, hence 0 degrees. Swapping the arguments, as in the first two rows,
// leaves the result at +90.
TEST(Vector2, AngleIsUnsignedDegreesAndZeroForATinyVector)
{
    const AngleCase cases[] = {
        {V2(1, 0), V2(0, 1), 90.0f},
        {V2(0, 1), V2(1, 0), 90.0f},
        {V2(1, 0), V2(-1, 0), 180.0f},
        {V2(3, 0), V2(5, 0), 0.0f},
        {V2(2, 2), V2(0, 0), 0.0f},
        {V2(0, 0), V2(0, 0), 0.0f},
        // sqrt(1e-16 * 1e-16) is below 1e-15: no division by a vanishing length.
        {V2(1e-8f, 0), V2(0, 1e-8f), 0.0f},
        {V2(0, -4), V2(0, 4), 180.0f},
    };
    for (const AngleCase& c : cases)
        EXPECT_EQ(Vector2_Angle(c.from, c.to), c.expected)
            << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
    // Rounding gives these parallel pairs a cosine of 1.0000001: clamped, not NaN.
    EXPECT_EQ(Vector2_Angle(V2(1.1f, 0.4f), V2(11, 4)), 0.0f);
    // The same rounding with the second vector scaled down instead of up. The arc cosine of a
    // number above 1 is NaN, which would not compare equal to 0.
    EXPECT_EQ(Vector2_Angle(V2(3.5f, 1), V2(0.35f, 0.1f)), 0.0f);
}

// The inputs have whole-number lengths, so exact comparison is possible: (1, 1) to (4, 5) spans
// (3, 4) and gives 5, and (2, 3, 6) has the squared length 4 + 9 + 36 = 49.
TEST(Vector2, ComponentProductQuotientAndLengths)
{
    // Multiplying two vectors works per component, 6 * 2 and 8 * 4; it is not the dot product,
    // which would be 44.
    VuruzEngine_Vector2 product = Vector2_op_Multiply(V2(6, 8), V2(2, 4));
    EXPECT_TRUE(Vector2_Equals(&product, V2(12, 32)));
    VuruzEngine_Vector2 scaled = Vector2_Scale(V2(6, 8), V2(2, 4));
    EXPECT_TRUE(Vector2_Equals(&scaled, V2(12, 32)));
    VuruzEngine_Vector2 quotient = Vector2_op_Division(V2(6, 8), V2(2, 4));
    EXPECT_TRUE(Vector2_Equals(&quotient, V2(3, 2)));
    VuruzEngine_Vector2 v = V2(3, 4);
    EXPECT_EQ(Vector2_get_magnitude(&v), 5.0f);
    EXPECT_EQ(Vector2_get_sqrMagnitude(&v), 25.0f);
    EXPECT_EQ(Vector2_Distance(V2(1, 1), V2(4, 5)), 5.0f);
    EXPECT_EQ(Vector3_Distance(V3(1, 2, 3), V3(4, 2, 7)), 5.0f);
    EXPECT_EQ(Vector3_Magnitude(V3(2, 3, 6)), 7.0f);
    VuruzEngine_Vector4 v4 = V4(1, 2, 2, 4);
    EXPECT_EQ(Vector4_get_sqrMagnitude(&v4), 25.0f);
    EXPECT_EQ(Vector4_get_magnitude(&v4), 5.0f);
}

// The added z is a positive zero. Going from four components to three just drops w: (1, 2, 3, 4)
// becomes (1, 2, 3) and is not divided by 4.
TEST(Vectors, ImplicitConversionsAddOrDropTrailingComponents)
{
    ExpectSameBits(Vector2_op_Implicit_ToVector3(V2(1, 2)), V3(1, 2, 0));
    VuruzEngine_Vector2 dropped = Vector2_op_Implicit_FromVector3(V3(1, 2, 3));
    EXPECT_TRUE(Vector2_Equals(&dropped, V2(1, 2)));
    ExpectSameBits(Vector4_op_Implicit_ToVector3(V4(1, 2, 3, 4)), V3(1, 2, 3));
}

struct CrossCase
{
    VuruzEngine_Vector3 a, b, expected;
};

// Swapping the operands flips the sign, as the first two rows show. In the last row x is 3 * 7 - 4
// * 6 = -3, y is 4 * 5 - 2 * 7 = 6 and z is 2 * 6 - 3 * 5 = -3.
TEST(Vector3, CrossIsRightHanded)
{
    const CrossCase cases[] = {
        {V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)},
        {V3(0, 1, 0), V3(1, 0, 0), V3(0, 0, -1)},
        {V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0)},
        {V3(2, 3, 4), V3(5, 6, 7), V3(-3, 6, -3)},
    };
    for (const CrossCase& c : cases)
    {
        VuruzEngine_Vector3 cross = Vector3_Cross(c.a, c.b);
        // The tolerant operator is enough here, and it takes 0 and -0 as equal.
        EXPECT_TRUE(Vector3_op_Equality(cross, c.expected)) << cross.x << "," << cross.y << "," << cross.z;
    }
}

struct ClampCase
{
    VuruzEngine_Vector3 input;
    float maxLength;
    VuruzEngine_Vector3 expected;
};

// (3, 4, 0) has length 5: a limit of 2.5 halves it, while 5 and 10 return it bit for bit, so no
// rescaling may happen at the limit itself. A limit of 0 multiplies by 0, which turns -3 into -0.
// An infinite limit must leave the vector alone too.
TEST(Vector3, ClampLengthShortensOnlyLongerVectorsAndKeepsTheirDirection)
{
    const ClampCase cases[] = {
        {V3(3, 4, 0), 2.5f, V3(1.5f, 2, 0)},   {V3(3, 4, 0), 5.0f, V3(3, 4, 0)},      {V3(3, 4, 0), 10.0f, V3(3, 4, 0)},
        {V3(0, -3, 4), 0.0f, V3(0, -0.0f, 0)}, {V3(1, 2, 3), kInfinity, V3(1, 2, 3)},
    };
    for (const ClampCase& c : cases)
        ExpectSameBits(Vector3_ClampLength(c.input, c.maxLength), c.expected);
}

TEST(Vector3, LerpClampsTAndMinMaxWorkPerComponent)
{
    const VuruzEngine_Vector3 a = V3(0, 10, -4), b = V3(2, 20, 4);
    ExpectSameBits(Vector3_Lerp(a, b, -1.0f), a);
    // Halfway between: 0 + 2 * 0.5 = 1, 10 + 10 * 0.5 = 15 and -4 + 8 * 0.5 = 0.
    ExpectSameBits(Vector3_Lerp(a, b, 0.5f), V3(1, 15, 0));
    ExpectSameBits(Vector3_Lerp(a, b, 2.0f), b);
    // x is smaller in the first vector, y and z in the second, so returning either input whole
    // would fail.
    ExpectSameBits(Vector3_Min(V3(1, 5, -3), V3(2, 4, -7)), V3(1, 4, -7));
    ExpectSameBits(Vector3_Max(V3(1, 5, -3), V3(2, 4, -7)), V3(2, 5, -3));
}

TEST(Vectors, ToStringFormatsEachComponentWithOneDecimal)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Vector2 v2 = V2(0, -1.5f);
    EXPECT_EQ(scripting_string_to_utf8(Vector2_ToString(&v2)), "(0.0, -1.5)");
    // 0.26 is rounded to 0.3 rather than cut to 0.2, and whole numbers keep their ".0".
    VuruzEngine_Vector3 v3 = V3(100, 0.26f, 7);
    EXPECT_EQ(scripting_string_to_utf8(Vector3_ToString(&v3)), "(100.0, 0.3, 7.0)");
    VuruzEngine_Vector4 v4 = V4(1, 2, 3, 4);
    EXPECT_EQ(scripting_string_to_utf8(Vector4_ToString(&v4)), "(1.0, 2.0, 3.0, 4.0)");
}

// The arguments of one spring step; velocity is the speed before the step.
struct DampCase
{
    float current, target, velocity, smoothTime, maxSpeed, deltaTime;
};

// Along one axis the vector spring is the scalar one: the same floats, bit for bit.
TEST(Vector3, DampTowardsAlongOneAxisMatchesTheScalarSpring)
{
    // The third and fourth rows have a finite maxSpeed, so the limited path is compared as well.
    // In the second and fourth the point starts out moving away from its target.
    const DampCase cases[] = {
        {0, 1, 0, 0.3f, kInfinity, 0.02f}, {5, -3, 2, 0.5f, kInfinity, 0.016f}, {0, 10, 0, 1.0f, 2.0f, 0.1f},
        {-2, 4, -1, 0.2f, 5.0f, 0.05f},    {1, 0, 0, 0.1f, kInfinity, 0.01f},
    };
    for (const DampCase& c : cases)
    {
        // Both springs overwrite the velocity they are given, so each gets its own variable with
        // the same starting value.
        float scalarVelocity = c.velocity;
        const float scalar =
            Mathf_DampTowards(c.current, c.target, scalarVelocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        VuruzEngine_Vector3 velocity = V3(c.velocity, 0, 0);
        const VuruzEngine_Vector3 output = Vector3_DampTowards(V3(c.current, 0, 0), V3(c.target, 0, 0), velocity,
                                                               c.smoothTime, c.maxSpeed, c.deltaTime);
        // y and z must stay exactly +0: a -0 or a NaN from the vector arithmetic would fail here.
        ExpectSameBits(output, V3(scalar, 0, 0));
        ExpectSameBits(velocity, V3(scalarVelocity, 0, 0));
    }
}

// maxSpeed limits the length of the step's change, not each component, so the direction holds.
TEST(Vector3, DampTowardsLimitsTheChangeAsAVector)
{
    VuruzEngine_Vector3 velocity = V3(0, 0, 0);
    // The target is 50 away in the ratio 3 : 4. A limit applied to x and y separately could cut
    // both to the same value and bend the path.
    const VuruzEngine_Vector3 output = Vector3_DampTowards(V3(0, 0, 0), V3(30, 40, 0), velocity, 1.0f, 1.0f, 1.0f);
    // Without this, a spring that did not move at all would pass the remaining checks.
    EXPECT_GT(output.x, 0.0f);
    EXPECT_LT(output.x * output.x + output.y * output.y, 1.0f);
    // 4x - 3y is zero exactly when x : y is 3 : 4. The velocity must keep that ratio too, or the
    // next step would drift off the line.
    EXPECT_NEAR(output.x * 4.0f - output.y * 3.0f, 0.0f, 1e-6f);
    EXPECT_NEAR(velocity.x * 4.0f - velocity.y * 3.0f, 0.0f, 1e-6f);
}

TEST(Vector3, DampTowardsEdgeCases)
{
    // smoothTime 0 is taken as 0.0001.
    VuruzEngine_Vector3 velocityZero = V3(1, -2, 0.5f), velocityFloor = velocityZero;
    const VuruzEngine_Vector3 fromZero =
        Vector3_DampTowards(V3(1, 2, 3), V3(-4, 5, 6), velocityZero, 0.0f, 50.0f, 0.02f);
    const VuruzEngine_Vector3 fromFloor =
        Vector3_DampTowards(V3(1, 2, 3), V3(-4, 5, 6), velocityFloor, 0.0001f, 50.0f, 0.02f);
    // Equal bits in position and velocity mean that the floor is in place before anything is
    // derived from smoothTime.
    ExpectSameBits(fromZero, fromFloor);
    ExpectSameBits(velocityZero, velocityFloor);

    // maxSpeed 0: at rest, the position does not move.
    VuruzEngine_Vector3 velocity = V3(0, 0, 0);
    ExpectSameBits(Vector3_DampTowards(V3(1, 2, 3), V3(7, 8, 9), velocity, 0.3f, 0.0f, 0.02f), V3(1, 2, 3));
    ExpectSameBits(velocity, V3(0, 0, 0));

    // A step that would pass the target lands on it, at rest.
    velocity = V3(100, 0, 0);
    // At a speed of 100, a time of 0.1 would carry an unbraked point 10 units, while the target is
    // 1 away. The velocity must be cleared as well, or the next step would leave the target again.
    ExpectSameBits(Vector3_DampTowards(V3(0, 0, 0), V3(1, 0, 0), velocity, 0.1f, kInfinity, 0.1f), V3(1, 0, 0));
    ExpectSameBits(velocity, V3(0, 0, 0));
}

// Whatever the starting speed towards it, the spring never goes past the target.
TEST(Vector3, DampTowardsNeverPassesTheTarget)
{
    for (float startSpeed : {0.0f, 3.0f, 10.0f, 40.0f})
    {
        VuruzEngine_Vector3 position = V3(0, 0, 0);
        VuruzEngine_Vector3 velocity = V3(startSpeed, 0, startSpeed);
        // 200 steps of 0.02 make 4 seconds, more than 13 times smoothTime. Position and velocity
        // of one step are the input of the next.
        for (int step = 0; step < 200; ++step)
        {
            position = Vector3_DampTowards(position, V3(1, 0, 1), velocity, 0.3f, kInfinity, 0.02f);
            // ASSERT ends the test at the first step past the target, instead of reporting the
            // many that could follow.
            ASSERT_LE(position.x, 1.0f) << startSpeed << " step " << step;
            ASSERT_LE(position.z, 1.0f) << startSpeed << " step " << step;
        }
        // Rules out a spring that keeps the limit simply by not arriving.
        EXPECT_NEAR(position.x, 1.0f, 1e-3f);
    }
}

// Kept at namespace scope because the binding slot holds a plain function pointer, which cannot
// carry a value of its own.
float s_FakeDeltaTime = 0.0f;
float FakeDeltaTime()
{
    return s_FakeDeltaTime;
}

// Binds the frame delta time wrapper to FakeDeltaTime for the scope, whatever it was bound to before.
class FakeFrameDeltaTime
{
public:
    // The old pointer is saved in the initialiser list, before the body overwrites the slot.
    FakeFrameDeltaTime() : m_Previous(Binding::Time_get_deltaTime::slot.load())
    {
        Binding::Time_get_deltaTime::slot.store(&FakeDeltaTime);
    }
    // Runs on every way out of the scope, so a failed ASSERT does not leave the fake bound for
    // later tests.
    ~FakeFrameDeltaTime() { Binding::Time_get_deltaTime::slot.store(m_Previous); }

private:
    Binding::Time_get_deltaTime::Pointer m_Previous;
};

// The short form runs without a speed limit over the frame delta time that Time reports.
TEST(Vector3, DampTowardsShortFormUsesTheFrameDeltaTimeAndNoSpeedLimit)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // Has to be a named object: an unnamed temporary would restore the slot at the end of this
    // statement.
    const FakeFrameDeltaTime fake;
    // Two different times, so a short form with a fixed time step could not match both.
    for (float deltaTime : {0.02f, 0.5f})
    {
        s_FakeDeltaTime = deltaTime;
        VuruzEngine_Vector3 shortVelocity = V3(1, 0, -3), fullVelocity = shortVelocity;
        // The target is over 1000 units away, so a hidden speed limit would show up as a
        // difference from the full form.
        const VuruzEngine_Vector3 shortForm =
            Vector3_DampTowards(V3(0, 0, 0), V3(1000, -500, 20), shortVelocity, 0.25f);
        const VuruzEngine_Vector3 fullForm =
            Vector3_DampTowards(V3(0, 0, 0), V3(1000, -500, 20), fullVelocity, 0.25f, kInfinity, deltaTime);
        ExpectSameBits(shortForm, fullForm);
        ExpectSameBits(shortVelocity, fullVelocity);
    }
}
} // namespace
