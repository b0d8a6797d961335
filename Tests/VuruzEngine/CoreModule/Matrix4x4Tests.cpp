/*
 * Tests the 4x4 matrix value type: storage order, point transforms, equality and hashing, text
 * output, and the engine-built identity and combined transform. Small helpers build matrices from
 * columns and compare vectors bit by bit. A matrix whose elements spell out their own row and
 * column is shared by several tests, so a swapped index shows up as a wrong number. Tests that
 * raise, box, print or call the engine first make sure the scripting runtime is up.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/ValueTypeTestSupport.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

VuruzEngine_Vector3 V3(float x, float y, float z)
{
    return VuruzEngine_Vector3{x, y, z};
}

VuruzEngine_Vector4 V4(float x, float y, float z, float w)
{
    return VuruzEngine_Vector4{x, y, z, w};
}

VuruzEngine_Matrix4x4 FromColumns(VuruzEngine_Vector4 c0, VuruzEngine_Vector4 c1, VuruzEngine_Vector4 c2,
                                  VuruzEngine_Vector4 c3)
{
    VuruzEngine_Matrix4x4 matrix;
    Matrix4x4_ctor(&matrix, c0, c1, c2, c3);
    return matrix;
}

// eRC = 10 * R + C.
VuruzEngine_Matrix4x4 Numbered()
{
    // Each argument is a column, so the first holds e00, e10, e20 and e30, that is 0, 10, 20 and
    // 30.
    return FromColumns(V4(0, 10, 20, 30), V4(1, 11, 21, 31), V4(2, 12, 22, 32), V4(3, 13, 23, 33));
}

// Built by hand so that the engine's own identity can be checked against it.
VuruzEngine_Matrix4x4 Identity()
{
    return FromColumns(V4(1, 0, 0, 0), V4(0, 1, 0, 0), V4(0, 0, 1, 0), V4(0, 0, 0, 1));
}

void ExpectSameBits(VuruzEngine_Vector3 actual, VuruzEngine_Vector3 expected)
{
    // Comparing bits is stricter than comparing floats: it separates 0 from -0 and shows a
    // difference in the last place. The values are streamed as well, since raw bits are hard to
    // read in a failure.
    EXPECT_EQ(FloatBits(actual.x), FloatBits(expected.x)) << actual.x << " vs " << expected.x;
    EXPECT_EQ(FloatBits(actual.y), FloatBits(expected.y)) << actual.y << " vs " << expected.y;
    EXPECT_EQ(FloatBits(actual.z), FloatBits(expected.z)) << actual.z << " vs " << expected.z;
}

// The constructor takes columns, and the memory holds them one after another.
TEST(Matrix4x4, ColumnsAreStoredInOrderAndOtherIndicesThrow)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Matrix4x4 matrix = Numbered();
    // Reads the sixteen floats as one run from e00. Index 6 is column 1, row 2, so it must hold 10
    // * 2 + 1 = 21.
    const float* memory = &matrix.e00;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(memory[i], static_cast<float>(10 * (i % 4) + i / 4)) << i;
    for (int32_t column = 0; column < 4; ++column)
    {
        VuruzEngine_Vector4 value = Matrix4x4_GetColumn(&matrix, column);
        const float c = static_cast<float>(column);
        EXPECT_TRUE(Vector4_Equals(&value, V4(c, 10 + c, 20 + c, 30 + c))) << column;
    }
    // One index past the end and one below zero; both must raise instead of reading neighbouring
    // memory.
    for (int32_t index : {4, -1})
        EXPECT_EQ(ManagedExceptionRaisedBy([&] { Matrix4x4_GetColumn(&matrix, index); }),
                  "System.IndexOutOfRangeException")
            << index;
}

TEST(Matrix4x4, MultiplyPoint3x4IgnoresTheBottomRow)
{
    VuruzEngine_Matrix4x4 identity = Identity();
    for (const VuruzEngine_Vector3& p : {V3(1, 2, 3), V3(-0.5f, 1e30f, 0)})
        ExpectSameBits(Matrix4x4_MultiplyPoint3x4(&identity, p), p);
    // Translation in column 3, and a bottom row that would scale a projective transform.
    VuruzEngine_Matrix4x4 moved = FromColumns(V4(1, 0, 0, 7), V4(0, 2, 0, 7), V4(0, 0, 1, 7), V4(10, 20, 30, 9));
    // The result is x = 1 + 10, y = 2 * 2 + 20 and z = 3 + 30. The bottom row of 7, 7, 7, 9 would
    // change these if it were used.
    ExpectSameBits(Matrix4x4_MultiplyPoint3x4(&moved, V3(1, 2, 3)), V3(11, 24, 33));
    const float reciprocal = 1.0f / 9.0f;
    // The full transform does use that row. At the origin w is 9, so the translation comes back
    // multiplied by 1/9.
    ExpectSameBits(Matrix4x4_MultiplyPoint(&moved, V3(0, 0, 0)), V3(10 * reciprocal, 20 * reciprocal, 30 * reciprocal));
}

// The divide by w is one reciprocal multiplied in: 5/3 and 5*(1/3) differ in the last bit.
TEST(Matrix4x4, MultiplyPointScalesByTheReciprocalOfW)
{
    VuruzEngine_Matrix4x4 matrix = FromColumns(V4(1, 0, 0, 0), V4(0, 1, 0, 0), V4(0, 0, 1, 0), V4(0, 0, 0, 3));
    // The bottom row is 0, 0, 0, 3, so w is 3 for any finite point. A tolerance would hide the
    // last-bit difference, hence the expected bit patterns.
    ExpectSameBits(Matrix4x4_MultiplyPoint(&matrix, V3(5, 7, 10)),
                   V3(FloatFromBits(0x3FD55556u), FloatFromBits(0x40155556u), FloatFromBits(0x40555556u)));
    // w = 0 is not guarded against.
    VuruzEngine_Matrix4x4 flat = FromColumns(V4(1, 0, 0, 0), V4(0, 1, 0, 0), V4(0, 0, 1, 0), V4(0, 0, 0, 0));
    // The reciprocal of zero is infinity: 1 and -1 become signed infinities, and 0 times infinity
    // is NaN.
    const VuruzEngine_Vector3 result = Matrix4x4_MultiplyPoint(&flat, V3(1, -1, 0));
    EXPECT_EQ(result.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(result.y, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(result.z));
}

TEST(Matrix4x4, EqualsIsExactPerColumnAndAgreesWithGetHashCode)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Matrix4x4 a = Numbered();
    // Changes one element at a time, so an element left out of the comparison would be found by
    // its index.
    for (int i = 0; i < 16; ++i)
    {
        VuruzEngine_Matrix4x4 b = Numbered();
        (&b.e00)[i] += 0.5f;
        EXPECT_FALSE(Matrix4x4_Equals(&a, b)) << i;
    }
    // Equality follows the managed float rules: 0 equals -0, and NaN equals NaN even with other
    // bits. The hash must treat such pairs alike, or equal matrices would land in different hash
    // buckets.
    VuruzEngine_Matrix4x4 zeros = FromColumns(V4(0.0f, kNaN, 0, 0), V4(0, 0, 0, 0), V4(0, 0, 0, 0), V4(0, 0, 0, 0));
    VuruzEngine_Matrix4x4 otherZeros = FromColumns(V4(-0.0f, FloatFromBits(0xFFC00007u), 0, 0), V4(0, -0.0f, 0, 0),
                                                   V4(0, 0, -0.0f, 0), V4(0, 0, 0, -0.0f));
    EXPECT_TRUE(Matrix4x4_Equals(&zeros, otherZeros));
    EXPECT_EQ(Matrix4x4_GetHashCode(&zeros), Matrix4x4_GetHashCode(&otherZeros));

    // Column hashes mixed with signed shifts: c0 ^ (c1 << 2) ^ (c2 >> 2) ^ (c3 >> 1).
    VuruzEngine_Matrix4x4 mixed = FromColumns(V4(1, 0, 0, 0), V4(0, 1, 0, 0), V4(-1, 0, 0, 0), V4(0, 0, 0, 2));
    // The column hashes are 0x3F800000, 0xFE000000, 0xBF800000 and 0x20000000. Shifted they become
    // 0x3F800000, 0xF8000000, 0xEFE00000 and 0x10000000, which combine to 0x38600000. The negative
    // third hash makes the sign matter: an unsigned shift would give 0xF8600000.
    EXPECT_EQ(static_cast<uint32_t>(Matrix4x4_GetHashCode(&mixed)), 0x38600000u);

    // The cast selects the overload that takes an object. Null is unequal and does not raise.
    EXPECT_FALSE(Matrix4x4_Equals(&a, static_cast<ScriptingObject*>(nullptr)));
    ScriptingObject* boxed = BoxValue(VO2ROD_CLASS(VuruzEngine_Matrix4x4), Numbered());
    EXPECT_TRUE(Matrix4x4_Equals(&a, boxed));
    // The boxed vector holds the same numbers as the first column, so it is the type that has to
    // make this false.
    EXPECT_FALSE(Matrix4x4_Equals(&a, BoxValue(VO2ROD_CLASS(VuruzEngine_Vector4), V4(0, 10, 20, 30))));
    // Goes through the boxed object's virtual methods, the route taken by code that knows it just
    // as an object. Both routes must agree.
    EXPECT_TRUE(VirtualEquals(boxed, BoxValue(VO2ROD_CLASS(VuruzEngine_Matrix4x4), Numbered())));
    EXPECT_EQ(VirtualGetHashCode(boxed), Matrix4x4_GetHashCode(&a));
}

// Printed row by row, although stored column by column.
TEST(Matrix4x4, ToStringListsTheRows)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Matrix4x4 matrix = Numbered();
    // Printing in storage order would start with 0, 10, 20, 30. Each row ends in a newline, the
    // last one included.
    const std::string expected = "0.00000\t1.00000\t2.00000\t3.00000\n"
                                 "10.00000\t11.00000\t12.00000\t13.00000\n"
                                 "20.00000\t21.00000\t22.00000\t23.00000\n"
                                 "30.00000\t31.00000\t32.00000\t33.00000\n";
    EXPECT_EQ(scripting_string_to_utf8(Matrix4x4_ToString(&matrix)), expected);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(BoxValue(VO2ROD_CLASS(VuruzEngine_Matrix4x4), matrix))),
              expected);
}

TEST(Matrix4x4, IdentityAndTranslationRotationScale)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_Matrix4x4 identity = Matrix4x4_get_identity();
    EXPECT_TRUE(Matrix4x4_Equals(&identity, Identity()));

    // Every element of the engine's result comes back.
    VuruzEngine_Matrix4x4 trs = Matrix4x4_TRS(V3(1, 2, 3), Quaternion_get_identity(), V3(4, 5, 6));
    // Without rotation the scale stands on the diagonal and the translation in column 3, so each
    // input number can be traced to one element.
    EXPECT_TRUE(Matrix4x4_Equals(&trs, FromColumns(V4(4, 0, 0, 0), V4(0, 5, 0, 0), V4(0, 0, 6, 0), V4(1, 2, 3, 1))));

    const VuruzEngine_Quaternion turn = Quaternion_Euler(0, 90, 0);
    VuruzEngine_Matrix4x4 turned = Matrix4x4_TRS(V3(10, 0, 0), turn, V3(2, 2, 2));
    const VuruzEngine_Vector3 point = Matrix4x4_MultiplyPoint3x4(&turned, V3(0, 0, 1));
    // The same transform is done step by step with vector calls: rotate, scale by 2, then move.
    // The quarter turn about y takes (0, 0, 1) to (1, 0, 0), so x is 10 + 2 = 12.
    const VuruzEngine_Vector3 expected =
        Vector3_op_Addition(V3(10, 0, 0), Vector3_op_Multiply(Quaternion_op_Multiply(turn, V3(0, 0, 1)), 2.0f));
    EXPECT_NEAR(point.x, expected.x, 1e-5f);
    EXPECT_NEAR(point.y, expected.y, 1e-5f);
    EXPECT_NEAR(point.z, expected.z, 1e-5f);
    // Checks against a fixed number too, since the comparison above relies on the quaternion code
    // on both sides.
    EXPECT_NEAR(point.x, 12.0f, 1e-5f);
}
} // namespace
