/*
 * Tests the matrix types and their kernels against hand-worked values, a reference multiply, and
 * each other. Random inputs come from generators with fixed seeds, so each run sees the same
 * matrices. Elements are addressed as Get(row, column), with translation in column 3, and points
 * are multiplied on the right. Several tests fill the output with other values first, or pass one
 * matrix as both input and output, because the kernels must write each element and must tolerate
 * aliasing.
 */
#include "Runtime/Math/Matrix4x4.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Tests/Runtime/Math/MathTestSupport.h"

namespace
{
// Indices 0, 5, 10 and 15 are the diagonal whether storage runs by rows or by columns.
Matrix4x4f Diagonal(float a, float b, float c, float d)
{
    Matrix4x4f m;
    m.SetZero();
    m[0] = a;
    m[5] = b;
    m[10] = c;
    m[15] = d;
    return m;
}

// The diagonal ends up between 3 and 5, while the other three entries of a row add up to at most 3
// in magnitude. That dominance is what rules out a singular matrix.
Matrix4x4f RandomInvertible(std::mt19937& rng)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = mathtest::RandomFloat(rng, -1.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        m.Get(i, i) += 4.0f; // diagonally dominant
    return m;
}
}

TEST(Matrix4x4, SetPerspectiveSixtyDegrees)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    // The cotangent of half the angle, 30 degrees, is 1.7320508. Aspect 2 later halves only the
    // horizontal term.
    EXPECT_FLOAT_EQ(1.7320508f, m.Get(1, 1));
    EXPECT_FLOAT_EQ(1.7320508f, m.Get(0, 0));
    EXPECT_EQ(-1.0f, m.Get(3, 2));
    EXPECT_EQ(0.0f, m.Get(3, 3));
    EXPECT_FLOAT_EQ((0.3f + 1000.0f) / (0.3f - 1000.0f), m.Get(2, 2));
    EXPECT_FLOAT_EQ(2.0f * 0.3f * 1000.0f / (0.3f - 1000.0f), m.Get(2, 3));

    m.SetPerspective(60.0f, 2.0f, 0.3f, 1000.0f);
    EXPECT_FLOAT_EQ(1.7320508f / 2.0f, m.Get(0, 0));
}

TEST(Matrix4x4, ProjectionsMapDepthRangeToMinusOneOne)
{
    Matrix4x4f p;
    p.SetPerspectiveCotan(1.5f, 0.5f, 100.0f);
    EXPECT_EQ(1.5f, p.Get(0, 0));
    EXPECT_EQ(1.5f, p.Get(1, 1));
    Matrix4x4f o;
    o.SetOrtho(-2.0f, 6.0f, -1.0f, 3.0f, 0.5f, 100.0f);
    // The width is 8, so the scale is 2/8 = 0.25 and the offset -(6 - 2)/8 = -0.5. The height of 4
    // gives 2/4 = 0.5 and -(3 - 1)/4 = -0.5.
    EXPECT_EQ(0.25f, o.Get(0, 0));
    EXPECT_EQ(-0.5f, o.Get(0, 3));
    EXPECT_EQ(0.5f, o.Get(1, 1));
    EXPECT_EQ(-0.5f, o.Get(1, 3));
    EXPECT_EQ(1.0f, o.Get(3, 3));

    for (const Matrix4x4f* m : {&p, &o})
    {
        for (float z : {0.5f, 100.0f})
        {
            // Projects a point on the view axis at depth -z. The x slot carries clip-space z, so x
            // / w is the depth after the divide; near 0.5 must give -1 and far 100 must give 1.
            const Vector4f clip = Vector4f(m->Get(2, 2) * -z + m->Get(2, 3), 0, 0, m->Get(3, 2) * -z + m->Get(3, 3));
            EXPECT_NEAR(z == 0.5f ? -1.0f : 1.0f, clip.x / clip.w, 1e-5f);
        }
    }
}

TEST(Matrix4x4, AdjustDepthRangeKeepsProjectionKind)
{
    Matrix4x4f p, expected;
    p.SetPerspective(45.0f, 1.5f, 1.0f, 10.0f);
    // The planes move from 1 and 10 to 0.25 and 50, and the result must match a projection built
    // with those planes from the start.
    p.AdjustDepthRange(0.25f, 50.0f);
    expected.SetPerspective(45.0f, 1.5f, 0.25f, 50.0f);
    EXPECT_TRUE(CompareApproximately(expected, p, 1e-5f));

    Matrix4x4f o;
    o.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    o.AdjustDepthRange(2.0f, 4.0f);
    expected.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 2.0f, 4.0f);
    EXPECT_TRUE(CompareApproximately(expected, o, 1e-6f));
}

TEST(Matrix4x4, BasisSettersPlaceVectorsInColumnsOrRows)
{
    const Vector3f a(1, 2, 3), b(4, 5, 6), c(7, 8, 9), pos(10, 11, 12);
    Matrix4x4f m;
    m.SetBasisAndPosition(pos, a, b, c);
    EXPECT_EQ(a, m.GetAxisX());
    EXPECT_EQ(c, m.GetAxisZ());
    EXPECT_EQ(pos, m.GetPosition());
    EXPECT_EQ(Vector4f(0, 0, 0, 1), m.GetRow(3));

    // The matrix still holds the position (10, 11, 12) from the first half, so the column 3 check
    // proves that this setter clears the old translation.
    m.SetBasisTransposed(a, b, c);
    EXPECT_EQ(Vector4f(1, 2, 3, 0), m.GetRow(0));
    EXPECT_EQ(Vector4f(7, 8, 9, 0), m.GetRow(2));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), m.GetColumn(3));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), m.GetRow(3));
}

TEST(Matrix4x4, TranslateAndScaleComposeOnTheRight)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    m.Translate(Vector3f(1, 1, 1));
    // The translation applies first: (1 + 1) times (2, 3, 4) is (4, 6, 8). The opposite order
    // would give 3 for x.
    EXPECT_EQ(Vector3f(4, 6, 8), m.MultiplyPoint3(Vector3f(1, 1, 1)));

    m.SetTranslate(Vector3f(5, 0, 0));
    m.Scale(Vector3f(2, 2, 2));
    // Here the scale applies first, so x is 1 * 2 + 5 = 7 rather than (1 + 5) * 2 = 12.
    EXPECT_EQ(Vector3f(7, 2, 2), m.MultiplyPoint3(Vector3f(1, 1, 1)));
}

TEST(Matrix4x4, MultiplyMatricesAllowsAliasing)
{
    std::mt19937 rng(7);
    const Matrix4x4f a = RandomInvertible(rng), b = RandomInvertible(rng);
    Matrix4x4f expected;
    MultiplyMatrices4x4Ref(&a, &b, &expected);

    Matrix4x4f product = a;
    MultiplyMatrices4x4(product, b);
    // A byte comparison leaves no rounding tolerance: the in-place multiply has to agree with the
    // reference to the last bit.
    EXPECT_EQ(0, std::memcmp(&expected, &product, sizeof(expected)));

    Matrix4x4f square = a, squareExpected;
    MultiplyMatrices4x4Ref(&a, &a, &squareExpected);
    // The hardest aliasing case, as both operands and the result are one matrix. The expected
    // square comes from the untouched copy.
    MultiplyMatrices4x4(square, square);
    EXPECT_EQ(0, std::memcmp(&squareExpected, &square, sizeof(square)));
}

TEST(Matrix4x4, MultiplyMatrices3x4IgnoresBottomRows)
{
    std::mt19937 rng(3);
    Matrix4x4f a = mathtest::RandomAffine(rng), b = mathtest::RandomAffine(rng);
    Matrix4x4f expected;
    MultiplyMatrices4x4Ref(&a, &b, &expected);
    // Junk goes into the bottom rows only after the expected product is taken from the true affine
    // matrices, so any use of row 3 changes the result.
    a.SetRow(3, Vector4f(5, 6, 7, 8));
    b.SetRow(3, Vector4f(-1, 2, -3, 4));
    Matrix4x4f out;
    MultiplyMatrices3x4(a, b, out);
    EXPECT_TRUE(CompareApproximately(expected, out, 1e-5f));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), out.GetRow(3));
}

TEST(Matrix4x4, InvertFullOfRandomMatricesGivesIdentityProduct)
{
    std::mt19937 rng(11);
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f m = RandomInvertible(rng);
        Matrix4x4f inv;
        ASSERT_TRUE(InvertMatrix4x4Full(m, inv));
        Matrix4x4f product;
        MultiplyMatrices4x4Ref(&m, &inv, &product);
        EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, product, 1e-5f));
    }
}

TEST(Matrix4x4, InvertFullNeedsPivoting)
{
    // A zero in the first pivot position: only row exchanges make this invertible by elimination.
    Matrix4x4f m;
    m.SetZero();
    m.Get(0, 1) = 1;
    m.Get(1, 0) = 1;
    m.Get(2, 3) = 2;
    m.Get(3, 2) = 4;
    Matrix4x4f inv;
    ASSERT_TRUE(InvertMatrix4x4Full(m, inv));
    Matrix4x4f product;
    MultiplyMatrices4x4Ref(&m, &inv, &product);
    // Zero tolerance works because the inverse holds just 0, 1, 0.5 and 0.25, which are exact in
    // binary.
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, product, 0.0f));
}

TEST(Matrix4x4, InvertFullWithZeroColumnFailsWithZeros)
{
    for (int column = 0; column < 4; ++column)
    {
        std::mt19937 rng(column);
        Matrix4x4f m = RandomInvertible(rng);
        // The matrix was invertible until this line, so the cleared column is the sole cause of
        // failure. Taking each column in turn covers each stage of an elimination.
        m.SetColumn(column, Vector4f(0, 0, 0, 0));
        Matrix4x4f out;
        for (int i = 0; i < 16; ++i)
            out[i] = 9.0f;
        EXPECT_FALSE(InvertMatrix4x4Full(m, out)) << "column " << column;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(0.0f, out[i]);
    }
}

TEST(Matrix4x4, InvertFullHasNoTolerance)
{
    // The determinant is 1e-30, yet inversion must succeed; compare the affine inverse, which
    // rejects small determinants.
    Matrix4x4f m = Diagonal(1e-30f, 1, 1, 1);
    ASSERT_TRUE(InvertMatrix4x4Full(m, m)) << "in place";
    EXPECT_FLOAT_EQ(1e30f, m[0]);
    EXPECT_EQ(1.0f, m[5]);
    EXPECT_EQ(0.0f, m[1]);
}

TEST(Matrix4x4, InvertAffineDeterminantThreshold)
{
    struct Case
    {
        float scale;
        bool invertible;
    };
    // The determinant is the scale cubed: 1e-5 gives about 1e-15 and is refused, while 0.01 gives
    // about 1e-6 and is accepted. The cutoff lies somewhere between.
    const Case cases[] = {{1e-5f, false}, {0.01f, true}, {0.0f, false}, {3.0f, true}};
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(c.scale, c.scale, c.scale));
        m.Get(0, 3) = 1.0f;
        Matrix4x4f out;
        // Starting from identity shows that a failed call really writes zeros, including the last
        // diagonal element.
        out.SetIdentity();
        EXPECT_EQ(c.invertible, InvertMatrix3x4(m, out)) << c.scale;
        if (c.invertible)
        {
            EXPECT_FLOAT_EQ(1.0f / c.scale, out[0]);
            EXPECT_FLOAT_EQ(-1.0f / c.scale, out.Get(0, 3));
        }
        else
        {
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(0.0f, out[i]);
        }
    }
}

TEST(Matrix4x4, InvertAffineMatchesFullInverseAndIgnoresBottomRow)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 20; ++i)
    {
        Matrix4x4f m = mathtest::RandomAffine(rng);
        Matrix4x4f full;
        if (!InvertMatrix4x4Full(m, full))
            continue;
        m.SetRow(3, Vector4f(1, 2, 3, 4));
        Matrix4x4f affine = m;
        ASSERT_TRUE(InvertMatrix3x4(affine, affine));
        // The inverse's determinant is one over that of the matrix, so the tolerance widens as the
        // matrix nears singular. A determinant of 0.01 gives 1e-3 * 101, about 0.1.
        EXPECT_TRUE(CompareApproximately(full, affine, 1e-3f * (1.0f + std::fabs(full.GetDeterminant()))));
        EXPECT_EQ(Vector4f(0, 0, 0, 1), affine.GetRow(3));
    }
}

TEST(Matrix4x4, DeterminantAndLossyScale)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(24.0f, m.GetDeterminant());
    m.Get(3, 0) = 1.0f; // row 3 takes part in the full determinant
    m.Get(0, 3) = 5.0f;
    // The two corner entries subtract 5 * 1 * 3 * 4 = 60 from 24, leaving -36.
    EXPECT_EQ(24.0f - 5.0f * 12.0f, m.GetDeterminant());

    m.SetScale(Vector3f(1, 1, -1));
    // The mirroring was on z but is reported on x, so the axis of a reflection is not recovered.
    EXPECT_EQ(Vector3f(-1, 1, 1), m.GetLossyScale());
    m.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(Vector3f(2, 3, 4), m.GetLossyScale());
}

TEST(Matrix4x4, ComputeScaleClass)
{
    Matrix4x4f rotation;
    // A quarter turn about z: its axes keep unit length, so it counts as having no scale.
    rotation.SetBasis(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    Matrix4x4f uniform, nonUniform, flat;
    uniform.SetScale(Vector3f(2, 2, 2));
    nonUniform.SetScale(Vector3f(1, 2, 1));
    flat.SetScale(Vector3f(0, 2, 2));
    EXPECT_EQ(kScaleClassNone, ComputeScaleClass(rotation, 1e-5f));
    EXPECT_EQ(kScaleClassUniform, ComputeScaleClass(uniform, 1e-5f));
    EXPECT_EQ(kScaleClassNonUniform, ComputeScaleClass(nonUniform, 1e-5f));
    EXPECT_EQ(kScaleClassNonUniform, ComputeScaleClass(flat, 1e-5f));
}

TEST(Matrix4x4, TransformVectors3x3UsesStridesAndNoTranslation)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    m.Get(0, 3) = 100.0f;
    struct Padded
    {
        Vector3f v;
        float pad;
    };
    const Padded in[2] = {{Vector3f(1, 1, 1), 7.0f}, {Vector3f(1, 2, 3), 7.0f}};
    Vector3f out[2];
    // Input and output strides differ. Stepping the input by a bare vector would read (7, 1, 2) as
    // the second element, and using translation would add 100 to x.
    TransformVectors3x3(m, &in[0].v, sizeof(Padded), out, sizeof(Vector3f), 2);
    EXPECT_EQ(Vector3f(2, 3, 4), out[0]);
    EXPECT_EQ(Vector3f(2, 6, 12), out[1]);
}

TEST(Matrix3x3, InvertThroughFullInverse)
{
    Matrix3x3f m(2, 0, 0, 1, 4, 0, 0, 0, 8);
    Matrix3x3f inv = m;
    ASSERT_TRUE(inv.Invert());
    Matrix3x3f product = m;
    product.Multiply(inv);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(Matrix3x3f::identity[i], product[i], 1e-6f);
    // The single off-diagonal entry leaves the matrix triangular, so the determinant is 2 * 4 * 8
    // = 64.
    EXPECT_FLOAT_EQ(64.0f, m.GetDeterminant());

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    EXPECT_FLOAT_EQ(inv.Get(0, 1), normal.Get(1, 0));

    Matrix3x3f singular(1, 0, 0, 0, 1, 0, 1, 1, 0); // row 2 is zero
    // A failed Invert overwrites the matrix with zeros, so its former contents are gone
    // afterwards.
    EXPECT_FALSE(singular.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, singular[i]);
}
