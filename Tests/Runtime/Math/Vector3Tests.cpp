/*
 * Checks the Vector3f constants and NormalizeRobust, which returns a unit vector together with the
 * reciprocal of the input's length.
 */
#include "Runtime/Math/Vector3.h"
#include <gtest/gtest.h>
#include <cmath>

TEST(Vector3, Constants)
{
    EXPECT_EQ(Vector3f(0, 0, 0), Vector3f::zero);
    EXPECT_EQ(Vector3f(1, 1, 1), Vector3f::one);
    // isinf also accepts negative infinity, so the sign is tested separately.
    EXPECT_TRUE(std::isinf(Vector3f::infinityVec.x) && Vector3f::infinityVec.z > 0.0f);
    EXPECT_EQ(Vector3f(0, 0, 1), Cross(Vector3f::xAxis, Vector3f::yAxis));
}

TEST(Vector3, NormalizeRobust)
{
    struct Case
    {
        Vector3f in;
        float epsilon;
        Vector3f out;
        float reciprocal;
    };
    // Input that is zero after dropping small components yields (0, 1, 0) and a reciprocal of 0.
    // For (3e30, 4e30, 0) the squared length, 2.5e61, overflows a float, yet the reciprocal 1 /
    // 5e30 = 2e-31 must still come out right.
    const Case cases[] = {
        {Vector3f(0, 0, 0), 1e-6f, Vector3f(0, 1, 0), 0.0f},
        {Vector3f(3, 0, -4), 1e-6f, Vector3f(0.6f, 0, -0.8f), 0.2f},
        {Vector3f(0, -5, 0), 1e-6f, Vector3f(0, -1, 0), 0.2f},
        // components within epsilon are dropped before anything else
        {Vector3f(1e-7f, 2, 1e-7f), 1e-6f, Vector3f(0, 1, 0), 0.5f},
        {Vector3f(1e-7f, -1e-7f, 0), 1e-6f, Vector3f(0, 1, 0), 0.0f},
        // far beyond the range where the squared length is representable
        {Vector3f(3e30f, 4e30f, 0), 0.0f, Vector3f(0.6f, 0.8f, 0), 2e-31f},
        {Vector3f(3e-30f, 0, 4e-30f), 0.0f, Vector3f(0.6f, 0, 0.8f), 2e29f},
    };
    for (const Case& c : cases)
    {
        // No row expects -1, so a reciprocal left unwritten fails the check.
        float reciprocal = -1.0f;
        const Vector3f v = NormalizeRobust(c.in, c.epsilon, reciprocal);
        EXPECT_TRUE(CompareApproximately(c.out, v, 1e-6f)) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_FLOAT_EQ(c.reciprocal, reciprocal);
    }
}
