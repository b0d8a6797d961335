/*
 * These tests check exact results for the matrices that carry module values between local and
 * world space, and for the factors that map a range onto 0..1. Matrices filled with running
 * numbers go in, and each expected result is built from the same numbers. Where two flags agree,
 * the result is the identity, scaled or not.
 */
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include <gtest/gtest.h>

namespace
{
// With bases 1 and 100 no element repeats within or across the two matrices, so a swapped index or
// matrix shows.
Matrix4x4f Numbered(float base)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = base + i;
    return m;
}

void ExpectColumns(const Matrix4x4f& from, const Vector3f& scale, const Matrix3x3f& actual)
{
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(from.Get(row, column) * s[column], actual.Get(row, column)) << row << "," << column;
}
} // namespace

TEST(ParticleModuleSpaceTest, RotationIntoTheSimulationSpace)
{
    const Matrix4x4f L = Numbered(1.0f), W = Numbered(100.0f);
    const Vector3f scale(2.0f, 3.0f, 4.0f);
    // World simulation of local values: L as it is, its scale not applied again.
    ExpectColumns(L, Vector3f(1, 1, 1), GetModuleSpaceRotation(true, false, L, W, scale));
    // The second flag decides whether the scale is applied; the first only helps choose the
    // matrix.
    ExpectColumns(W, scale, GetModuleSpaceRotation(false, true, L, W, scale));
    Matrix4x4f identity;
    identity.SetIdentity();
    ExpectColumns(identity, scale, GetModuleSpaceRotation(true, true, L, W, scale));
    ExpectColumns(identity, Vector3f(1, 1, 1), GetModuleSpaceRotation(false, false, L, W, scale));
}

TEST(ParticleModuleSpaceTest, RotationAndTransformPairs)
{
    const Matrix4x4f L = Numbered(1.0f), W = Numbered(100.0f);
    Matrix3x3f to, back;
    EXPECT_TRUE(GetModuleSpaceRotations(false, true, L, W, to, back));
    ExpectColumns(W, Vector3f(1, 1, 1), to);
    ExpectColumns(L, Vector3f(1, 1, 1), back);
    // False still fills both outputs: the identity replaces what the call above left there.
    EXPECT_FALSE(GetModuleSpaceRotations(true, true, L, W, to, back));
    EXPECT_EQ(1.0f, to.Get(1, 1));
    EXPECT_EQ(0.0f, back.Get(0, 1));

    Matrix4x4f toFull, backFull;
    EXPECT_TRUE(GetModuleSpaceTransforms(true, false, L, W, toFull, backFull));
    EXPECT_EQ(L.Get(0, 3), toFull.Get(0, 3));
    EXPECT_EQ(W.Get(2, 3), backFull.Get(2, 3));
    EXPECT_FALSE(GetModuleSpaceTransforms(false, false, L, W, toFull, backFull));
    EXPECT_EQ(0.0f, toFull.Get(0, 3));
    EXPECT_EQ(1.0f, backFull.Get(3, 3));
}

TEST(ParticleModuleSpaceTest, RangeToInverseLerpParams)
{
    struct Case
    {
        float min, max, scale, offset;
    };
    // For 2..4 the scale is 1 / (4 - 2) = 0.5 and the offset -2 * 0.5 = -1. Equal bounds give the
    // bound itself as scale, so 3..3 yields 3 and -9.
    const Case cases[] = {{2, 4, 0.5f, -1}, {3, 3, 3, -9}, {4, 2, -0.5f, 2}, {0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        const InverseLerpParams p = RangeToInverseLerpParams(c.min, c.max);
        EXPECT_EQ(c.scale, p.scale) << c.min << ".." << c.max;
        EXPECT_EQ(c.offset, p.offset) << c.min << ".." << c.max;
    }
}
