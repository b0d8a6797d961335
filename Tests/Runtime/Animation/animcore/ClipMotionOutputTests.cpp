/*
 * Checks the arithmetic on ClipMotionOutput records: weighted sums, copies, blends and the
 * velocities derived from them. A weighted sum is built by Reset, Zero, one Add per input and then
 * Normalize with the total weight, and the tests keep to that order. The masked flag and the
 * HumanPoseMask decide which groups of fields an operation touches. Record supplies inputs whose
 * fields follow from one rotation and one position, so the expected results can be worked out by
 * hand.
 */
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace animcore;

namespace
{
// Quaternion for a turn by angle radians. The axis is used as given, so it must have length 1 for
// a unit result.
float4 Rotation(float angle, float3 axis)
{
    const float s = std::sin(angle * 0.5f);
    return float4(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// The right foot gets the negated position, so a mix-up of the two feet changes the sign. Reset
// runs first because just some of the fields are set here.
ClipMotionOutput Record(const float4& rotation, float position)
{
    ClipMotionOutput r;
    ClipMotionOutputReset(r);
    r.deltaTime = 0.5f;
    r.deltaPosition = float4(position, 0.0f, 0.0f, 0.0f);
    r.deltaRotation = rotation;
    r.gravityWeight = 1.0f;
    r.leftFootX.t = float3(position, position, 0.0f);
    r.leftFootX.q = rotation;
    r.rightFootX.t = float3(-position, 0.0f, 0.0f);
    r.rightFootX.q = rotation;
    r.leftFootSpeed[0] = position;
    r.blendScalar = 1.0f;
    r.rootReference.q = rotation;
    return r;
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. The tests rely on this to check signs.
void ExpectQuat(const float4& expected, const float4& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

TEST(ClipMotionOutput, OppositeSignRotationsOfEqualWeightAddUpToTheRotation)
{
    const float4 q = Normalize4(float4(0.2f, 0.5f, -0.1f, 0.8f));
    for (bool masked : {false, true})
    {
        SCOPED_TRACE(masked);
        const HumanPoseMask mask = HumanPoseMaskFull();
        ClipMotionOutput sum;
        ClipMotionOutputReset(sum);
        ClipMotionOutputZero(sum, masked);
        ClipMotionOutputAdd(sum, Record(q, 1.0f), masked, mask, 0.5f);
        // -q is the same rotation as q. Adding the two as they stand would cancel to zero, so Add
        // has to bring the second to the sign of the first.
        ClipMotionOutputAdd(sum, Record(-q, 3.0f), masked, mask, 0.5f);
        ClipMotionOutputNormalize(sum, masked, mask, 1.0f);
        ExpectQuat(q, sum.deltaRotation);
        ExpectQuat(q, sum.rootReference.q);
        // 0.5 * 1 + 0.5 * 3 = 2.
        EXPECT_FLOAT_EQ(2.0f, sum.deltaPosition.x);
        EXPECT_FLOAT_EQ(1.0f, sum.gravityWeight);
        // The unmasked operations leave the feet and the blend scalar alone, so these are only
        // checked with the mask in use.
        if (masked)
        {
            ExpectQuat(q, sum.leftFootX.q);
            EXPECT_FLOAT_EQ(3.0f, sum.leftFootSpeed[0]); // the larger speed, not a sum
            EXPECT_FLOAT_EQ(1.0f, sum.blendScalar);
        }
    }
}

TEST(ClipMotionOutput, MissingWeightBecomesIdentityBeforeNormalising)
{
    const float4 q = Rotation(1.0f, float3(0.0f, 1.0f, 0.0f));
    ClipMotionOutput sum;
    ClipMotionOutputReset(sum);
    ClipMotionOutputZero(sum, false);
    ClipMotionOutputAdd(sum, Record(q, 1.0f), false, HumanPoseMaskFull(), 0.25f);
    ClipMotionOutputNormalize(sum, false, HumanPoseMaskFull(), 0.25f);
    // The weights add up to 0.25, so the missing 0.75 goes to the identity, which has only a w
    // part. For a turn of 1 radian, w becomes 0.25 * 0.878 + 0.75 = 0.969 before normalising.
    ExpectQuat(Normalize4(float4(0.25f * q.x, 0.25f * q.y, 0.25f * q.z, 0.25f * q.w + 0.75f)), sum.deltaRotation);
    // The gravity weight is an average of the inputs, positions stay summed.
    EXPECT_FLOAT_EQ(1.0f, sum.gravityWeight);
    EXPECT_FLOAT_EQ(0.25f, sum.deltaPosition.x);
}

// Which groups each operation touches: unmasked only the root; masked the groups whose bits are set.
TEST(ClipMotionOutput, GroupsFollowTheMask)
{
    struct Case
    {
        const char* name;
        bool masked;
        int clearedBit; // -1 for none
        bool root, left, right, blend;
    };
    const Case cases[] = {
        {"unmasked", false, -1, true, false, false, false},
        {"masked full", true, -1, true, true, true, true},
        {"masked without root", true, 0, false, true, true, true},
        {"masked without left foot", true, 56, true, false, true, true},
        {"masked without right foot", true, 57, true, true, false, true},
    };
    const float4 q = Rotation(0.7f, float3(1.0f, 0.0f, 0.0f));
    const ClipMotionOutput source = Record(q, 2.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from the full mask and clears one bit at most: 0 switches off the root, 56 the
        // left foot and 57 the right foot.
        HumanPoseMask mask = HumanPoseMaskFull();
        if (c.clearedBit >= 0)
            mask.Set(c.clearedBit, false);
        // Operation 0 copies, 1 blends at full weight and must match the copy, and 2 blends half
        // way.
        for (int op = 0; op < 3; ++op)
        {
            SCOPED_TRACE(op);
            ClipMotionOutput r;
            ClipMotionOutputReset(r);
            if (op == 0)
                ClipMotionOutputCopy(r, source, c.masked, mask);
            else if (op == 1)
                ClipMotionOutputBlend(r, source, c.masked, mask, 1.0f);
            else
                ClipMotionOutputBlend(r, source, c.masked, mask, 0.5f);
            // The source position is 2 and the reset record holds 0, so half way is 1. The blend
            // scalar goes from 0 to 1 and gives 0.5.
            const float full = op == 2 ? 1.0f : 2.0f;
            EXPECT_FLOAT_EQ(c.root ? full : 0.0f, r.deltaPosition.x);
            EXPECT_FLOAT_EQ(c.left ? full : 0.0f, r.leftFootX.t.x);
            EXPECT_FLOAT_EQ(c.right ? -full : 0.0f, r.rightFootX.t.x);
            EXPECT_FLOAT_EQ(c.blend ? (op == 2 ? 0.5f : 1.0f) : 0.0f, r.blendScalar);
            // The source has a deltaTime of 0.5, but neither copy nor blend carries it over.
            EXPECT_EQ(0.0f, r.deltaTime);
        }
    }
}

TEST(ClipMotionOutput, BlendAlignsSignsAndTakesLargerSpeeds)
{
    const float4 a = Rotation(0.2f, float3(0.0f, 0.0f, 1.0f));
    const float4 b = Rotation(0.6f, float3(0.0f, 0.0f, 1.0f));
    ClipMotionOutput r = Record(a, 4.0f);
    ClipMotionOutput other = Record(-b, 1.0f);
    ClipMotionOutputBlend(r, other, true, HumanPoseMaskFull(), 0.5f);
    // Half way between 0.2 and 0.6 radians is 0.4, even though the second rotation came in
    // negated.
    ExpectQuat(Rotation(0.4f, float3(0.0f, 0.0f, 1.0f)), r.deltaRotation, 1e-5f);
    // The position is the mean of 4 and 1, while the speed below keeps the larger of the two.
    EXPECT_FLOAT_EQ(2.5f, r.deltaPosition.x);
    EXPECT_FLOAT_EQ(4.0f, r.leftFootSpeed[0]);
}

TEST(ClipMotionOutput, Velocities)
{
    ClipMotionOutput r = Record(Rotation(0.5f, float3(0.0f, 1.0f, 0.0f)), 3.0f);
    r.deltaTime = 0.5f;
    EXPECT_FLOAT_EQ(6.0f, DeltaXVelocity(r).x);
    // 0.5 radians in 0.5 seconds is 1 radian per second about y.
    const float4 omega = DeltaXAngularVelocity(r);
    EXPECT_NEAR(0.0f, omega.x, 1e-6f);
    EXPECT_NEAR(1.0f, omega.y, 1e-5f);
    // A zero time step gives zero velocities instead of a division by zero.
    r.deltaTime = 0.0f;
    EXPECT_EQ(0.0f, DeltaXVelocity(r).x);
    EXPECT_EQ(0.0f, DeltaXAngularVelocity(r).y);
    // The time step is non-zero again, so this zero comes from the identity rotation, which has no
    // axis to divide out.
    r.deltaTime = 1.0f;
    r.deltaRotation = QuatIdentity();
    EXPECT_EQ(0.0f, DeltaXAngularVelocity(r).y);
}
} // namespace
