/*
 * Checks the conversions between Euler angles and quaternions for six rotation orders, in the
 * exact and the fast variant. The forward direction is compared with products of single-axis
 * quaternions; the way back is then tested by round trips, first away from the singularity and
 * then on it. Angles are drawn from generators with fixed seeds, so a failure can be repeated.
 */
#include "Runtime/Math/EulerAngles.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>

namespace
{
const float kPi = 3.14159265f;

// Pairs an order with the index of the axis it turns about second. That angle comes back from an
// asin and is limited to a quarter turn either way; at the limit the other two angles are no
// longer independent.
struct OrderAxes
{
    RotationOrder order;
    int middleAxis;
};
const OrderAxes kOrders[] = {{kOrderXYZ, 1}, {kOrderXZY, 2}, {kOrderYZX, 2},
                             {kOrderYXZ, 0}, {kOrderZXY, 0}, {kOrderZYX, 1}};

// The outer angles stop just short of half a turn, because +pi and -pi describe the same rotation
// and could come back with the other sign. The middle angle gets its own limit, and the value
// first drawn for it is overwritten.
Vector3f RandomAngles(std::mt19937& rng, int middleAxis, float middleLimit)
{
    std::uniform_real_distribution<float> full(-kPi * 0.999f, kPi * 0.999f);
    std::uniform_real_distribution<float> middle(-middleLimit, middleLimit);
    Vector3f a(full(rng), full(rng), full(rng));
    a[middleAxis] = middle(rng);
    return a;
}
}

TEST(EulerAngles, QuaternionMatchesAxisProductTable)
{
    const Vector3f a(0.3f, -0.7f, 1.1f);
    const Quaternionf qx(std::sin(a.x / 2), 0, 0, std::cos(a.x / 2));
    const Quaternionf qy(0, std::sin(a.y / 2), 0, std::cos(a.y / 2));
    const Quaternionf qz(0, 0, std::sin(a.z / 2), std::cos(a.z / 2));
    // Indexed by the enum value, so the entries have to stay in the order of the enum. The
    // rightmost factor acts first: XYZ is qz * qy * qx.
    const Quaternionf expected[] = {qz * qy * qx, qy * qz * qx, qx * qz * qy, qz * qx * qy, qy * qx * qz, qx * qy * qz};
    for (int order = 0; order < 6; ++order)
        EXPECT_TRUE(CompareApproximately(expected[order], EulerToQuaternion(a, (RotationOrder)order), 1e-7f)) << order;

    // XYZ applies x first: the x axis only turns about z afterwards.
    const Vector3f v = RotateVectorByQuat(EulerToQuaternion(Vector3f(kPi / 2, 0, kPi / 2), kOrderXYZ), Vector3f(0, 1, 0));
    // The turn about x takes (0, 1, 0) to (0, 0, 1), which the turn about z leaves alone. In the
    // opposite order the result would be (-1, 0, 0).
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0, 1), v, 1e-6f));
}

TEST(EulerAngles, RoundTripForAllOrdersWithinEightyNineDegrees)
{
    std::mt19937 rng(1234);
    const float limit = 89.0f * kPi / 180.0f;
    for (const OrderAxes& o : kOrders)
    {
        for (int i = 0; i < 2000; ++i)
        {
            Vector3f in = RandomAngles(rng, o.middleAxis, limit);
            // The first two passes put the middle angle exactly on the limits, which random draws
            // would hardly hit.
            if (i == 0)
                in[o.middleAxis] = limit;
            if (i == 1)
                in[o.middleAxis] = -limit;
            // Angles can be compared directly only because the middle one stays within a quarter
            // turn; beyond it a second set of angles describes the same rotation and may be
            // returned instead.
            const Vector3f out = QuaternionToEuler(EulerToQuaternion(in, o.order), o.order);
            // Near the poles asin magnifies rounding by 1 / cos(middle angle): 57 times at 89 degrees.
            ASSERT_TRUE(CompareApproximately(in, out, 3e-5f))
                << "order " << o.order << " in " << in.x << " " << in.y << " " << in.z << " out " << out.x << " "
                << out.y << " " << out.z;
        }
    }
}

// At the pole asin has an unbounded slope: the float s of a quarter turn is 0.49999997, one unit in the
// last place short of 0.5, and asin(0.99999994) is pi/2 - 3.45e-4.
const float kPoleTolerance = 4e-4f;

TEST(EulerAngles, GimbalSingularityFoldsFirstAngleIntoLast)
{
    const Quaternionf aboutX(std::sin(kPi / 4), 0, 0, std::cos(kPi / 4));
    const Vector3f zxy = QuaternionToEuler(aboutX, kOrderZXY);
    EXPECT_NEAR(kPi / 2, zxy.x, kPoleTolerance);
    EXPECT_EQ(0.0f, zxy.y);
    EXPECT_EQ(0.0f, zxy.z);

    // With y at a quarter turn only the difference z - x still matters. x is returned as 0 and z
    // takes over 0.2 - 0.3 = -0.1.
    const Vector3f xyz = QuaternionToEuler(EulerToQuaternion(Vector3f(0.3f, kPi / 2, 0.2f), kOrderXYZ), kOrderXYZ);
    EXPECT_EQ(0.0f, xyz.x);
    EXPECT_NEAR(kPi / 2, xyz.y, kPoleTolerance);
    EXPECT_NEAR(-0.1f, xyz.z, 1e-5f);

    // Every order at its singularity still describes the same rotation.
    std::mt19937 rng(9);
    for (const OrderAxes& o : kOrders)
    {
        for (float sign : {1.0f, -1.0f})
        {
            // A limit of 0 is enough here, as the middle angle is replaced on the next line.
            Vector3f in = RandomAngles(rng, o.middleAxis, 0.0f);
            in[o.middleAxis] = sign * kPi / 2;
            const Quaternionf q = EulerToQuaternion(in, o.order);
            const Quaternionf back = EulerToQuaternion(QuaternionToEuler(q, o.order), o.order);
            // q and -q are the same rotation, so the dot product may be 1 or -1. The angles
            // themselves cannot be compared here, since the first one was folded away.
            EXPECT_NEAR(1.0f, std::fabs(Dot(q, back)), 1e-5f) << o.order;
        }
    }
}

TEST(EulerAngles, FastConversionAgreesAwayFromSingularity)
{
    std::mt19937 rng(77);
    // At 80 degrees rounding grows only about 5.8 times, which allows a much tighter tolerance
    // than the round trip up to 89 degrees.
    const float limit = 80.0f * kPi / 180.0f;
    for (const OrderAxes& o : kOrders)
    {
        for (int i = 0; i < 2000; ++i)
        {
            const Quaternionf q = EulerToQuaternion(RandomAngles(rng, o.middleAxis, limit), o.order);
            const Vector3f exact = QuaternionToEuler(q, o.order);
            const Vector3f fast = QuaternionToEulerFast(q, o.order);
            ASSERT_TRUE(CompareApproximately(exact, fast, 3e-6f))
                << "order " << o.order << " exact " << exact.x << " " << exact.y << " " << exact.z << " fast " << fast.x
                << " " << fast.y << " " << fast.z;
        }
    }
    // On the pole the fast variant has to fold the angles just as the exact one does, with true
    // zeros in the other two.
    const Quaternionf aboutX(std::sin(kPi / 4), 0, 0, std::cos(kPi / 4));
    const Vector3f pole = QuaternionToEulerFast(aboutX, kOrderZXY);
    EXPECT_NEAR(kPi / 2, pole.x, kPoleTolerance);
    EXPECT_EQ(0.0f, pole.y);
    EXPECT_EQ(0.0f, pole.z);
    EXPECT_EQ(Vector3f(0, 0, 0), QuaternionToEulerFast(Quaternionf(0, 0, 0, 1), kOrderXYZ));
}

// Valid orders are 0 to 5, and the values tried lie directly beside that range. Such an order
// yields zero angles or the identity rotation, whatever the input.
TEST(EulerAngles, OrderOutsideRange)
{
    const Quaternionf q = EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f), kOrderZXY);
    EXPECT_EQ(Vector3f(0, 0, 0), QuaternionToEuler(q, (RotationOrder)6));
    EXPECT_EQ(Vector3f(0, 0, 0), QuaternionToEulerFast(q, (RotationOrder)-1));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f), (RotationOrder)6));
}
