/*
 * Checks the conversion between a node's local rotation and its degree of freedom values, then the
 * functions that shift twist between neighbouring bones. The conversion tests adjust the limit
 * frame in the fixture's axes, write with SkeletonSetDoF and read back with SkeletonGetDoF. The
 * twist tests compare the hand's global rotation before and after, since moving twist along the
 * arm must not turn the hand. UpdateGlobal has to follow each change to the local pose before a
 * global rotation is read.
 */
#include "Runtime/Animation/animcore/SkeletonDoF.h"
#include <gtest/gtest.h>
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
TEST(SkeletonDoF, NodeWithoutAxesTakesTangentsDirectly)
{
    TestHumanoid h;
    const int32_t root = 0; // the root node has no limit frame
    // The values go in as x, y, z with w = 1 and are then normalized: (1, 0, 0, 1) becomes about
    // (0.707, 0, 0, 0.707), a quarter turn about x. Reading divides by w again, which gives back
    // 1.
    SkeletonSetDoF(h.skeleton, h.local.pose, float4(1, 0, 0, 0), root);
    ExpectNear4(Normalize4(float4(1, 0, 0, 1)), h.local.entries[root].q, 1e-6f);
    ExpectNear4(float4(1, 0, 0, 1), SkeletonGetDoF(h.skeleton, h.local.pose, root), 1e-5f);
}

TEST(SkeletonDoF, SetThenGetReturnsTheValuesForEveryTypeAndSign)
{
    TestHumanoid h;
    const int32_t node = h.Node(kLeftUpperArm);
    SkeletonAxes& axes = h.axes[kLeftUpperArm];
    // Pre and post rotations other than identity make the round trip fail unless reading undoes
    // both of them.
    axes.m_PreQ = Normalize4(float4(0.1f, -0.2f, 0.3f, 0.9f));
    axes.m_PostQ = Normalize4(float4(-0.3f, 0.1f, 0.2f, 0.8f));
    // The two limits differ in size on each axis, so scaling with one side and unscaling with the
    // other would not return the same value.
    axes.m_LimitMin = float4(-1.0f, -0.6f, -0.8f, 0);
    axes.m_LimitMax = float4(0.9f, 0.7f, 1.2f, 0);
    const float4 values(0.3f, -0.4f, 0.5f, 0.0f);
    for (int32_t type = 0; type <= 3; ++type)
        for (const float4& sign : {float4(1, 1, 1, 1), float4(-1, 1, -1, 1), float4(1, -1, 1, 1)})
        {
            // axes refers into the fixture, so each new type and sign applies to the next call
            // without rebuilding the skeleton.
            axes.m_Type = type;
            axes.m_Sgn = sign;
            SkeletonSetDoF(h.skeleton, h.local.pose, values, node);
            const float4 back = SkeletonGetDoF(h.skeleton, h.local.pose, node);
            EXPECT_NEAR(values.x, back.x, 1e-4f) << type;
            EXPECT_NEAR(values.y, back.y, 1e-4f) << type;
            EXPECT_NEAR(values.z, back.z, 1e-4f) << type;
        }
}

TEST(SkeletonDoF, LimitOfZeroSilencesThatDirectionAndAPositiveMinimumPassesAnglesThrough)
{
    TestHumanoid h;
    const int32_t node = h.Node(kLeftLowerLeg);
    SkeletonAxes& axes = h.axes[kLeftLowerLeg];
    // With identity pre and post rotations the node's local rotation is the limit frame rotation
    // itself, which lets the last check compare it directly.
    axes.m_PreQ = axes.m_PostQ = QuatIdentity();
    // The maximum of 0 on x turns the input 0.7 into no rotation, and reading has to return 0
    // there instead of dividing by the limit.
    axes.m_LimitMax = float4(0, 1, 1, 0);
    // A negative value normally scales with the minimum. The minimum on y is +0.5, so -0.2 is
    // taken as an angle and not scaled.
    axes.m_LimitMin = float4(-1, 0.5f, -1, 0);
    SkeletonSetDoF(h.skeleton, h.local.pose, float4(0.7f, -0.2f, 0, 0), node);
    const float4 back = SkeletonGetDoF(h.skeleton, h.local.pose, node);
    EXPECT_NEAR(0.0f, back.x, 1e-6f);
    // -0.2 goes in as -0.2 radians and comes back as -0.2.
    EXPECT_NEAR(-0.2f, back.y, 1e-4f);
    ExpectSameRotation(AxisAngleQ(float3(0, 1, 0), -0.2f), h.local.entries[node].q, 1e-4f);
}

TEST(SkeletonDoF, KeepAxisKeepsTheBoneDirectionAndTheNewTwist)
{
    TestHumanoid h;
    const int32_t node = h.Node(kLeftLowerArm);
    h.axes[kLeftLowerArm].m_PreQ = h.axes[kLeftLowerArm].m_PostQ = QuatIdentity();
    // The old rotation sets the direction to keep, the bone's x axis turned 0.4 radians about z;
    // the new rotation points that axis elsewhere and adds twist.
    const float4 old = AxisAngleQ(float3(0, 0, 1), 0.4f);
    float4 twisted = QuatMul(AxisAngleQ(float3(0, 1, 0), 0.3f), AxisAngleQ(float3(1, 0, 0), 0.5f));
    // The rotation is corrected in place, so twisted holds the result afterwards.
    SkeletonKeepAxis(h.skeleton, old, twisted, node, QuatIdentity());
    ExpectNear3(QuatMulVec(old, float3(1, 0, 0)), QuatMulVec(twisted, float3(1, 0, 0)), 1e-5f);
    float4 untouched = twisted;
    // Node 0 has no axes, so the fallback comes back and the rotation stays as it was. A value
    // that is not of unit length cannot be mistaken for a computed rotation.
    const float4 fallback(1, 2, 3, 4);
    ExpectNear4(fallback, SkeletonKeepAxis(h.skeleton, old, untouched, 0, fallback), 0.0f);
    ExpectNear4(twisted, untouched, 0.0f);
}

TEST(SkeletonDoF, TwistShareMovesTheUnsharedTwistIntoTheChild)
{
    // Weight 1 keeps the whole 0.6 of twist in the lower arm; weight 0 leaves 0.6 * 0 = 0 there
    // and hands everything to the hand.
    for (float weight : {1.0f, 0.0f})
    {
        TestHumanoid h;
        const int32_t a = h.Node(kLeftLowerArm);
        const int32_t b = h.Node(kLeftHand);
        // Swing after twist: taking the twist out keeps the bone's axis.
        h.axes[kLeftLowerArm].m_Type = kAxesSwingTwist;
        SkeletonSetDoF(h.skeleton, h.local.pose, float4(0.6f, 0.0f, 0.3f, 0), a);
        h.UpdateGlobal();
        const float4 handBefore = h.global.entries[b].q;
        HumanTwistShare(h.human, h.local.pose, h.scratch.pose, kLeftLowerArm, kLeftHand, weight);
        const float4 dofA = SkeletonGetDoF(h.skeleton, h.local.pose, a);
        EXPECT_NEAR(0.6f * weight, dofA.x, 1e-4f) << weight;
        EXPECT_NEAR(0.3f, dofA.z, 1e-4f) << weight;
        h.UpdateGlobal();
        // Whatever twist the arm loses, the hand's local rotation gains, so its global rotation
        // stays the same for both weights.
        ExpectSameRotation(handBefore, h.global.entries[b].q, 1e-5f);
        if (weight == 1.0f)
            ExpectSameRotation(QuatIdentity(), h.local.entries[b].q, 1e-5f);
    }
}

TEST(SkeletonDoF, EndTwistRelaxLeavesASmallTwistAloneAndMovesALargeOne)
{
    TestHumanoid h;
    const int32_t middle = h.Node(kLeftLowerArm);
    const int32_t end = h.Node(kLeftHand);
    h.local.entries[end].q = AxisAngleQ(float3(1, 0, 0), 0.0004f); // 0.023 degrees
    HumanEndTwistRelax(h.human, h.local.pose, h.scratch.pose, kLeftLowerArm, kLeftHand, 1, 0.05f);
    // Both comparisons use a tolerance of zero: below the threshold neither bone may be written at
    // all.
    ExpectNear4(QuatIdentity(), h.local.entries[middle].q, 0.0f);
    ExpectNear4(AxisAngleQ(float3(1, 0, 0), 0.0004f), h.local.entries[end].q, 0.0f);

    // This adds a swing of 0.3 about z to a twist of 0.5 about x, so the function has to separate
    // the twist before it can move part of it.
    h.local.entries[end].q = QuatMul(AxisAngleQ(float3(0, 0, 1), 0.3f), AxisAngleQ(float3(1, 0, 0), 0.5f));
    h.UpdateGlobal();
    const float4 handGlobal = h.global.entries[end].q;
    HumanEndTwistRelax(h.human, h.local.pose, h.scratch.pose, kLeftLowerArm, kLeftHand, 1, 0.05f);
    h.UpdateGlobal();
    ExpectSameRotation(handGlobal, h.global.entries[end].q, 1e-5f);
    // The middle bone was still identity, so its x part comes from the second call alone. All 0.5
    // radians would give sin(0.25), about 0.247; more than 0.1 means a sizeable share was moved.
    EXPECT_GT(std::fabs(h.local.entries[middle].q.x), 0.1f);
}
} // namespace
} // namespace animcore_test
