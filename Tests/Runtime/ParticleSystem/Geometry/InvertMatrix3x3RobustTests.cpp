#include <gtest/gtest.h>
#include "Runtime/Math/InvertMatrix3x3Robust.h"

namespace
{
Vector3f Apply(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2, const Vector3f& v)
{
    return c0 * v.x + c1 * v.y + c2 * v.z;
}

// The stretched billboards invert camera bases whose determinant is too small for the cofactor
// inverse; the pivoting inverse must still undo them.
TEST(InvertMatrix3x3RobustTest, UndoesANearlySingularBasis)
{
    const Vector3f c0(1e-3f, 0, 0), c1(0, 1, 0), c2(0, 1e-4f, 1e-3f);
    Vector3f i0, i1, i2;
    ASSERT_TRUE(InvertMatrix3x3Robust(c0, c1, c2, i0, i1, i2));
    const Vector3f probe(0.3f, -2.0f, 5.0f);
    const Vector3f back = Apply(i0, i1, i2, Apply(c0, c1, c2, probe));
    EXPECT_NEAR(probe.x, back.x, 1e-4f);
    EXPECT_NEAR(probe.y, back.y, 1e-4f);
    EXPECT_NEAR(probe.z, back.z, 1e-4f);
}

TEST(InvertMatrix3x3RobustTest, ASingularMatrixGetsItsPseudoInverseAndFalse)
{
    // Projection onto the xy plane: its pseudo-inverse is itself.
    const Vector3f c0(1, 0, 0), c1(0, 1, 0), c2(0, 0, 0);
    Vector3f i0, i1, i2;
    EXPECT_FALSE(InvertMatrix3x3Robust(c0, c1, c2, i0, i1, i2));
    EXPECT_NEAR(1.0f, i0.x, 1e-5f);
    EXPECT_NEAR(1.0f, i1.y, 1e-5f);
    EXPECT_NEAR(0.0f, i2.z, 1e-5f);
}
} // namespace
