/*
 * Checks PseudoInverse3x3 on invertible input, where it must agree with Matrix3x3f::Invert, and on
 * singular input, where the expected result follows from a formula. The PseudoInverse wrapper
 * splits a matrix into three column vectors and reassembles the output, and ExpectNear compares
 * the nine elements within a tolerance.
 */
#include "Runtime/Math/PseudoInverse3x3.h"
#include <gtest/gtest.h>
#include <random>
#include "Runtime/Math/Matrix3x3.h"

namespace
{
Matrix3x3f PseudoInverse(const Matrix3x3f& m)
{
    Vector4f out[3];
    // The 123 in w is junk that must not leak: the loop below expects w to be exactly 0 in the
    // output columns.
    auto column = [&m](int c) { return Vector4f(m.Get(0, c), m.Get(1, c), m.Get(2, c), 123.0f); };
    PseudoInverse3x3(column(0), column(1), column(2), out[0], out[1], out[2]);
    Matrix3x3f r;
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(0.0f, out[c].w);
        r.SetColumn(c, Vector3f(out[c].x, out[c].y, out[c].z));
    }
    return r;
}

void ExpectNear(const Matrix3x3f& expected, const Matrix3x3f& actual, float epsilon)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(expected[i], actual[i], epsilon) << "element " << i;
}
}

TEST(PseudoInverse3x3, InvertibleMatricesGiveTheInverse)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    for (int i = 0; i < 100; ++i)
    {
        Matrix3x3f m;
        for (int k = 0; k < 9; ++k)
            m[k] = d(rng);
        // Near-singular matrices have large inverses that magnify rounding error beyond the 2e-4
        // tolerance.
        if (std::fabs(m.GetDeterminant()) < 0.5f)
            continue;
        Matrix3x3f inverse = m;
        ASSERT_TRUE(inverse.Invert());
        ExpectNear(inverse, PseudoInverse(m), 2e-4f);
    }
}

TEST(PseudoInverse3x3, SingularMatrices)
{
    // Non-zero diagonal entries are inverted, 2 to 0.5 and 4 to 0.25, while a zero stays zero
    // instead of becoming infinite.
    ExpectNear(Matrix3x3f(0.5f, 0, 0, 0, 0, 0, 0, 0, 0.25f), PseudoInverse(Matrix3x3f(2, 0, 0, 0, 0, 0, 0, 0, 4)), 1e-6f);
    ExpectNear(Matrix3x3f(0, 0, 0, 0, 0, 0, 0, 0, 0), PseudoInverse(Matrix3x3f(0, 0, 0, 0, 0, 0, 0, 0, 0)), 0.0f);

    // Rank one: u v^T has the pseudo-inverse v u^T / (|u|^2 |v|^2).
    const Vector3f u(1, 2, 2), v(0, 3, 4);
    Matrix3x3f m, expected;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            m.Get(r, c) = u[r] * v[c];
            // |u|^2 = 1 + 4 + 4 = 9 and |v|^2 = 9 + 16 = 25. For example m(0, 1) = 3 gives
            // expected(1, 0) = 3 / 225.
            expected.Get(r, c) = v[r] * u[c] / (9.0f * 25.0f);
        }
    }
    ExpectNear(expected, PseudoInverse(m), 1e-5f);
}
