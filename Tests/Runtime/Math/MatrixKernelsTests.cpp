/*
 * Checks the 4x4 matrix kernels against a scalar reference product, bit for bit. Naive states the
 * column rule for a * b, RandomMatrix feeds it from a seeded generator, and BitEqual compares the
 * raw bytes, so a kernel that sums the four products in another order can fail here. The remaining
 * tests cover operand order, output written over an input array, and writes outside the
 * destination.
 */
#include "Runtime/Math/MatrixKernels.h"
#include <gtest/gtest.h>
#include <random>
#include "Tests/Runtime/Math/MathTestSupport.h"

namespace
{
Matrix4x4f Naive(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 4; ++row)
        {
            // The sum runs left to right, ((p0 + p1) + p2) + p3. Float addition is not
            // associative, so regrouping it changes low bits and breaks the exact comparisons.
            r.Get(row, c) =
                a.Get(row, 0) * b.Get(0, c) + a.Get(row, 1) * b.Get(1, c) + a.Get(row, 2) * b.Get(2, c) + a.Get(row, 3) * b.Get(3, c);
        }
    }
    return r;
}

Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = mathtest::RandomFloat(rng, -3.0f, 3.0f);
    return m;
}

bool BitEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // Compares representations, not values: 0.0f and -0.0f count as different here, though ==
    // calls them equal.
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}
}

TEST(MatrixKernels, CopyAndTranspose)
{
    std::mt19937 rng(1);
    const Matrix4x4f m = RandomMatrix(rng);
    Matrix4x4f copy, transposed = m;
    CopyMatrix4x4(m.m_Data, copy.m_Data);
    EXPECT_TRUE(BitEqual(m, copy));
    // Source and destination are the same array, so the kernel must read both elements of a
    // swapped pair before it writes either.
    TransposeMatrix4x4(transposed.m_Data, transposed.m_Data);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.Get(r, c), transposed.Get(c, r));
}

TEST(MatrixKernels, TranslationTimesRotationRotatesFirst)
{
    Matrix4x4f t, r, out;
    t.SetTranslate(Vector3f(10, 0, 0));
    r.SetBasis(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1)); // 90 degrees about z
    MultiplyMatrices4x4Ref(&t, &r, &out);
    // The rotation takes (1, 0, 0) to (0, 1, 0), then the translation adds 10 to x. The opposite
    // order would give (0, 11, 0).
    EXPECT_EQ(Vector3f(10, 1, 0), out.MultiplyPoint3(Vector3f(1, 0, 0)));
}

TEST(MatrixKernels, ProductsMatchColumnRuleExactly)
{
    std::mt19937 rng(2);
    const size_t kCount = 5;
    Matrix4x4f base = RandomMatrix(rng), a[kCount], b[kCount], out[kCount];
    for (size_t k = 0; k < kCount; ++k)
    {
        a[k] = RandomMatrix(rng);
        b[k] = RandomMatrix(rng);
    }

    Matrix4x4f single;
    MultiplyMatrices4x4Ref(&a[0], &b[0], &single);
    EXPECT_TRUE(BitEqual(Naive(a[0], b[0]), single));

    MultiplyMatrixArray4x4(a, b, out, kCount);
    for (size_t k = 0; k < kCount; ++k)
        EXPECT_TRUE(BitEqual(Naive(a[k], b[k]), out[k])) << k;

    // In place, as skin matrices are built: out is the a array.
    Matrix4x4f expected[kCount];
    // Has to be computed before the kernel call, which overwrites a. The grouping (base * a) * b
    // also decides the low bits.
    for (size_t k = 0; k < kCount; ++k)
        expected[k] = Naive(Naive(base, a[k]), b[k]);
    MultiplyMatrixArrayWithBase4x4(&base, a, b, a, kCount);
    for (size_t k = 0; k < kCount; ++k)
        EXPECT_TRUE(BitEqual(expected[k], a[k])) << k;
}

TEST(MatrixKernels, ArrayKernelsWriteOnlyCountMatrices)
{
    std::mt19937 rng(3);
    Matrix4x4f base = RandomMatrix(rng), a[2] = {RandomMatrix(rng), RandomMatrix(rng)}, b[2] = {RandomMatrix(rng), RandomMatrix(rng)};
    mathtest::GuardedDestination out(2 * sizeof(Matrix4x4f));
    MultiplyMatrixArray4x4(a, b, reinterpret_cast<Matrix4x4f*>(out.data()), 2);
    EXPECT_TRUE(out.GuardsIntact());
    MultiplyMatrixArrayWithBase4x4(&base, a, b, reinterpret_cast<Matrix4x4f*>(out.data()), 1);
    EXPECT_TRUE(out.GuardsIntact());
    MultiplyMatrixArray4x4(a, b, reinterpret_cast<Matrix4x4f*>(out.data()), 0);
    EXPECT_TRUE(out.GuardsIntact());
}
