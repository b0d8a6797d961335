/*
 * Checks quaternion products, conversions to and from matrices, Slerp, the look and from-to
 * rotations, and the TRS matrix builders. Most tests rotate a known vector and compare the result,
 * often through both the quaternion and the matrix form so that the two conventions must agree.
 * AxisAngle builds the inputs, SameRotation ignores the sign of a quaternion, and NormalizedLerp
 * is the reference for the near-parallel branch of Slerp.
 */
#include "Runtime/Math/Quaternion.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"

namespace
{
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    // A unit quaternion stores half the angle: a quarter turn has w = cos(45 degrees), about
    // 0.707. The axis is normalised first, so callers may pass it at any non-zero length.
    const Vector3f a = Normalize(axis) * std::sin(angle / 2);
    return Quaternionf(a.x, a.y, a.z, std::cos(angle / 2));
}

bool SameRotation(const Quaternionf& a, const Quaternionf& b, float epsilon)
{
    // q and -q rotate vectors identically, because the two signs cancel in q * v * conjugate(q).
    return CompareApproximately(a, b, epsilon) || CompareApproximately(a, -b, epsilon);
}

Quaternionf NormalizedLerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    // There is no sign flip for a negative dot product, so this matches Slerp only for inputs on
    // the same side, such as the pair with dot product 0.96 below.
    return Normalize(a + (b - a) * t);
}
}

TEST(Quaternion, ProductAppliesRightOperandFirst)
{
    // Both are quarter turns. With the operands applied the other way round, z would go to x under
    // y and stay there, giving (1, 0, 0).
    const Quaternionf rx = AxisAngle(Vector3f(1, 0, 0), 1.5707964f);
    const Quaternionf ry = AxisAngle(Vector3f(0, 1, 0), 1.5707964f);
    // x then y: z goes to -y under x, then stays -y under y.
    EXPECT_TRUE(CompareApproximately(Vector3f(0, -1, 0), RotateVectorByQuat(ry * rx, Vector3f(0, 0, 1)), 1e-6f));
}

TEST(Quaternion, MatrixConversionRoundTrip)
{
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i)
    {
        const Quaternionf q = AxisAngle(Vector3f(d(rng), d(rng), d(rng)), d(rng) * 3.1f);
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        // The conversion back may return either sign, so the test compares rotations and not
        // components.
        EXPECT_TRUE(SameRotation(q, MatrixToQuaternion(m), 1e-6f));
        const Vector3f v(d(rng), d(rng), d(rng));
        EXPECT_TRUE(CompareApproximately(RotateVectorByQuat(q, v), m.MultiplyVector3(v), 1e-5f));
    }
}

TEST(Quaternion, MatrixToQuaternionHalfTurnsUseLargestDiagonal)
{
    const Vector3f axes[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
    {
        Matrix3x3f m;
        m.SetIdentity();
        // For i = 0 the diagonal is (1, -1, -1), a half turn about x. Since w^2 = (1 + trace) / 4
        // = 0, the conversion cannot divide by w and has to start from the largest diagonal
        // element.
        for (int k = 0; k < 3; ++k)
            m.Get(k, k) = k == i ? 1.0f : -1.0f; // trace -1
        const Quaternionf q = MatrixToQuaternion(m);
        EXPECT_EQ(Quaternionf(axes[i].x, axes[i].y, axes[i].z, 0.0f), q) << i;
    }
}

TEST(Quaternion, SlerpEqualAndOppositeInputs)
{
    const Quaternionf q = AxisAngle(Vector3f(1, 2, 3), 0.8f);
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        // Equal inputs enclose an angle of zero, where the spherical formula would divide by
        // sin(0).
        EXPECT_TRUE(CompareApproximately(Normalize(q), Slerp(q, q, t), 1e-7f));
        // The dot product is -1, so Slerp must negate one input to take the short way. Comparing
        // with q itself, not by SameRotation, requires that the second input is the one negated,
        // even at t = 1.
        EXPECT_TRUE(CompareApproximately(q, Slerp(q, -q, t), 1e-6f)) << t;
    }
}

TEST(Quaternion, SlerpSwitchesToLerpAtPointNineFive)
{
    const Quaternionf a(0, 0, 0, 1);
    for (float d : {0.94f, 0.96f})
    {
        // a is the identity, so the dot product of a and b is just d, and b has unit length. The
        // two values of d lie on either side of the 0.95 threshold.
        const Quaternionf b(std::sqrt(1.0f - d * d), 0, 0, d);
        const float t = 0.2f;
        const Quaternionf r = Slerp(a, b, t);
        const float angle = std::acos(d);
        const Quaternionf spherical = (a * std::sin((1 - t) * angle) + b * std::sin(t * angle)) / std::sin(angle);
        if (d < 0.95f)
        {
            EXPECT_TRUE(CompareApproximately(spherical, r, 1e-7f));
            // Shows that the two formulas differ measurably at this angle, so the match above
            // really identifies the spherical branch.
            EXPECT_FALSE(CompareApproximately(NormalizedLerp(a, b, t), r, 1e-5f));
        }
        else
        {
            // Exact equality: Slerp has to perform the same operations in the same order as
            // NormalizedLerp.
            EXPECT_EQ(NormalizedLerp(a, b, t), r);
        }
    }
}

TEST(Quaternion, LookRotation)
{
    Quaternionf q(9, 9, 9, 9);
    // Forward parallel to up has a zero cross product, which leaves no sideways axis to build a
    // basis from.
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 1, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(Quaternionf(9, 9, 9, 9), q) << "untouched on failure";
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 0, 1e-6f), Vector3f(0, 1, 0), q));

    Matrix3x3f m(5, 5, 5, 5, 5, 5, 5, 5, 5);
    // Unlike the quaternion version, a failure here does write the output: the fives are replaced,
    // and two sampled elements must hold identity values.
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(1.0f, m.Get(0, 0));
    EXPECT_EQ(0.0f, m.Get(1, 0));

    // Forward has length 3, so it need not be normalised by the caller. The rotation carries local
    // z onto it and leaves y as up.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(3, 0, 0), Vector3f(0, 1, 0), q));
    EXPECT_TRUE(CompareApproximately(Vector3f(1, 0, 0), RotateVectorByQuat(q, Vector3f(0, 0, 1)), 1e-6f));
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 1, 0), RotateVectorByQuat(q, Vector3f(0, 1, 0)), 1e-6f));
}

TEST(Quaternion, FromToRotation)
{
    const Vector3f cases[][2] = {
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 1), Normalize(Vector3f(1, -2, 0.5f))},
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)},
        {Vector3f(0, 1, 0), Vector3f(0, -1, 0)},
        {Normalize(Vector3f(1, 1, 1)), Normalize(Vector3f(-1, -1, -1))},
        {Vector3f(0, 0, 1), Vector3f(0, 0, 1)},
    };
    // The list covers ordinary pairs, opposite pairs and an equal pair. In the last two kinds the
    // cross product is zero, or nearly so, and gives no usable rotation axis.
    for (const auto& c : cases)
    {
        Matrix3x3f m;
        FromToRotationToMatrix(c[0], c[1], m);
        EXPECT_TRUE(CompareApproximately(c[1], m.MultiplyVector3(c[0]), 1e-5f));
        EXPECT_NEAR(1.0f, m.GetDeterminant(), 1e-5f) << "a rotation, not a reflection";
        const Quaternionf q = FromToRotationToQuaternion(c[0], c[1]);
        EXPECT_TRUE(CompareApproximately(c[1], RotateVectorByQuat(q, c[0]), 1e-5f));
    }

    // The half turn of opposite X vectors has an axis perpendicular to X.
    const Quaternionf half = FromToRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    EXPECT_NEAR(0.0f, half.w, 1e-6f);
    EXPECT_NEAR(0.0f, half.x, 1e-6f);
}

TEST(Quaternion, SetTRSAndInverse)
{
    const Quaternionf q = AxisAngle(Vector3f(1, 2, -1), 0.9f);
    const Vector3f position(1, -2, 3), scale(2, 3, 0.5f);
    Matrix4x4f trs;
    trs.SetTRS(position, q, scale);
    const Vector3f p(0.5f, 1.5f, -2);
    // Fixes the order of SetTRS: scale first, then rotate, then translate.
    EXPECT_TRUE(CompareApproximately(RotateVectorByQuat(q, Scale(p, scale)) + position, trs.MultiplyPoint3(p), 1e-5f));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), trs.GetRow(3));

    Matrix4x4f tr, inverse, product;
    tr.SetTR(position, q);
    // Takes the same position and rotation as SetTR, not negated or conjugated ones.
    inverse.SetTRInverse(position, q);
    MultiplyMatrices4x4Ref(&inverse, &tr, &product);
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, product, 1e-6f));
}
