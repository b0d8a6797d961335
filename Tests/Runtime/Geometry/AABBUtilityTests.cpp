#include <gtest/gtest.h>
#include "Runtime/Geometry/AABBUtility.h"

namespace
{
Matrix4x4f Affine(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22,
                  float tx, float ty, float tz)
{
    Matrix4x4f m;
    for (float& value : m.m_Data)
        value = 0.0f;
    m.Get(0, 0) = m00, m.Get(0, 1) = m01, m.Get(0, 2) = m02;
    m.Get(1, 0) = m10, m.Get(1, 1) = m11, m.Get(1, 2) = m12;
    m.Get(2, 0) = m20, m.Get(2, 1) = m21, m.Get(2, 2) = m22;
    m.Get(0, 3) = tx, m.Get(1, 3) = ty, m.Get(2, 3) = tz;
    m.Get(3, 3) = 1.0f;
    return m;
}
} // namespace

TEST(AABBUtility, SquaredDistanceIsZeroInsideAndCountsOnlyTheGap)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_EQ(0.0f, CalculateSqrDistancePointAABB(Vector3f(1.5f, 2, 3), box));
    EXPECT_EQ(9.0f, CalculateSqrDistancePointAABB(Vector3f(1 + 1 + 3, 2, 3), box));
}

TEST(AABBUtility, RotationSwapsExtentsAndNegativeScaleKeepsThemPositive)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(2, 1, 3));
    const struct
    {
        Matrix4x4f matrix;
        Vector3f center, extent;
    } cases[] = {
        {Affine(0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5), Vector3f(0, 1, 5), Vector3f(1, 2, 3)},
        {Affine(-2, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0), Vector3f(-1, 0, 0), Vector3f(4, 1, 3)},
    };
    for (const auto& c : cases)
    {
        AABB plain, corners;
        TransformAABB(box, c.matrix, plain);
        TransformAABBByCorners(box, c.matrix, corners);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_FLOAT_EQ(c.center[axis], plain.center[axis]);
            EXPECT_FLOAT_EQ(c.extent[axis], plain.extent[axis]);
            EXPECT_FLOAT_EQ(plain.center[axis], corners.center[axis]);
            EXPECT_FLOAT_EQ(plain.extent[axis], corners.extent[axis]);
        }
    }
}

TEST(AABBUtility, MinMaxTransformBoundsTheMovedCorners)
{
    const MinMaxAABB box{Vector3f(0, 0, 0), Vector3f(1, 2, 3)};
    MinMaxAABB result;
    TransformMinMaxAABB(box, Affine(0, -1, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0), result);
    EXPECT_EQ(Vector3f(8, 0, 0), result.minimum);
    EXPECT_EQ(Vector3f(10, 1, 3), result.maximum);
}

TEST(AABBUtility, CornersComeXFastestAndContainmentAcceptsTouchingFaces)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    Vector3f corners[8];
    GetAABBCornerPoints(box, corners);
    EXPECT_EQ(Vector3f(-1, -2, -3), corners[0]);
    EXPECT_EQ(Vector3f(1, -2, -3), corners[1]);
    EXPECT_EQ(Vector3f(-1, 2, -3), corners[2]);
    EXPECT_EQ(Vector3f(1, 2, 3), corners[7]);
    EXPECT_TRUE(IsAABBContained(box, box));
    EXPECT_FALSE(IsAABBContained(AABB(Vector3f(0.5f, 0, 0), Vector3f(1, 1, 1)), box));
}
