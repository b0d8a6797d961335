/*
 * Turns human poses into skeleton poses and checks where the body, goals and bones end up. The
 * fixture starts from a root that is both moved and turned, and Run converts the pose, then
 * recomputes the global pose so that it matches the new local one. The work pose receives the root
 * and goals after scaling and placement, which lets tests check that step apart from the bones.
 */
#include "Runtime/Animation/animcore/HumanRetarget.h"
#include <gtest/gtest.h>
#include "Runtime/Animation/animcore/HumanBodyFrame.h"
#include "Runtime/Animation/animcore/SkeletonDoF.h"
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
struct Retarget
{
    TestHumanoid h;
    HumanPose pose;
    HumanPose work;
    xform x = XformIdentity();

    Retarget()
    {
        HumanPoseReset(pose);
        HumanPoseReset(work);
        pose.m_RootX.t = float3(0.5f, 1.0f, -0.25f);
        pose.m_RootX.q = AxisAngleQ(float3(0, 1, 0), 0.3f);
    }
    // With no second pose, the first one gives both the bones and the body placement.
    void Run(const HumanPose* second = nullptr)
    {
        HumanPoseToSkeletonPose(h.human, pose, second, x, work, h.local.pose, h.global.pose);
        h.UpdateGlobal();
    }
};

TEST(HumanRetarget, TheBodyFrameLandsOnThePoseRoot)
{
    Retarget r;
    // Moving a leg and an arm shifts the mass centre against the hips, so the body frame meets the
    // root only if the hips make up for it.
    r.pose.m_DoFArray[21] = 0.4f;
    r.pose.m_DoFArray[39] = -0.3f;
    r.Run();
    const xform body = HumanComputeBodyX(r.h.human, r.h.global.pose);
    ExpectNear3(r.pose.m_RootX.t, body.t, 1e-4f);
    ExpectSameRotation(r.pose.m_RootX.q, body.q, 1e-4f);
    EXPECT_NEAR(0.4f, SkeletonGetDoF(r.h.skeleton, r.h.local.pose, r.h.Node(kLeftUpperLeg)).z, 1e-4f);
    // With a human scale of 1 and an identity transform, the root must pass through unchanged.
    ExpectNear3(r.pose.m_RootX.t, r.work.m_RootX.t, 0.0f);
}

TEST(HumanRetarget, HumanScaleDoublesTheRootAndGoalTranslationsInTheRootSpace)
{
    Retarget r;
    r.h.human.m_HumanScale = 2.0f;
    r.x.t = float3(10, 0, 0);
    r.pose.m_GoalArray[2].m_X.t = float3(0, 1, 0);
    r.pose.m_GoalArray[2].m_WeightT = 0.75f;
    r.Run();
    // The scale comes before the offset: 0.5 * 2 + 10 = 11. The other order would give 21.
    ExpectNear3(float3(11, 2, -0.5f), r.work.m_RootX.t, 1e-5f);
    ExpectNear3(float3(10, 2, 0), r.work.m_GoalArray[2].m_X.t, 1e-5f);
    EXPECT_EQ(0.75f, r.work.m_GoalArray[2].m_WeightT);
    ExpectNear3(float3(11, 2, -0.5f), r.h.global.entries[0].t, 1e-5f);
}

TEST(HumanRetarget, FootGoalsMoveBackByTheFootLength)
{
    Retarget r;
    r.pose.m_GoalArray[0].m_X.t = float3(1, 0, 0);
    r.pose.m_GoalArray[1].m_X.q = AxisAngleQ(float3(0, 1, 0), 1.5707964f);
    r.pose.m_GoalArray[1].m_X.s = float3(2, 1, 1);
    r.Run();
    // With an unturned goal the foot length of 0.1 comes straight off x: 1 - 0.1 = 0.9.
    ExpectNear3(float3(0.9f, 0, 0), r.work.m_GoalArray[0].m_X.t, 1e-6f);
    // Along the goal's own -x, scaled by its x scale: -x turned a quarter about y is +z.
    ExpectNear3(float3(0, 0, 0.2f), r.work.m_GoalArray[1].m_X.t, 1e-5f);
}

TEST(HumanRetarget, ASecondPoseGivesTheBonesButNotTheBodyPlacement)
{
    Retarget first;
    first.pose.m_DoFArray[21] = 0.8f; // the left leg forward shifts the body frame
    Retarget both;
    both.pose.m_DoFArray[21] = 0.8f;
    HumanPose second;
    HumanPoseReset(second);
    second.m_DoFArray[29] = 0.5f;
    first.Run();
    both.Run(&second);
    // The bones follow the second pose, where muscle 21 is zero, so the 0.8 of the first must not
    // show in the leg.
    EXPECT_NEAR(0.0f, SkeletonGetDoF(both.h.skeleton, both.h.local.pose, both.h.Node(kLeftUpperLeg)).z, 1e-4f);
    EXPECT_NEAR(0.5f, SkeletonGetDoF(both.h.skeleton, both.h.local.pose, both.h.Node(kRightUpperLeg)).z, 1e-4f);
    // The hips must still sit where the first pose puts them. The second pose has other leg angles
    // and would shift the mass centre differently.
    ExpectNear3(first.h.local.entries[first.h.Node(kHips)].t, both.h.local.entries[both.h.Node(kHips)].t, 1e-6f);
}

TEST(HumanRetarget, TranslationValuesMoveBonesAlongTheParentFrameByTheHumanScale)
{
    Retarget r;
    r.h.human.m_HasTDoF = true;
    r.h.human.m_HumanScale = 2.0f;
    r.pose.m_TDoFArray[7] = float3(0.1f, 0, 0); // LeftFoot, along LeftLowerLeg's frame x (down)
    r.pose.m_TDoFArray[3] = float3(0, 0, 0.05f); // Neck
    r.Run();
    // The value 0.1 times the scale 2 gives 0.2 down the shin, on top of the bone's own offset of
    // 0.45.
    ExpectNear3(float3(0, -0.65f, 0), r.h.local.entries[r.h.Node(kLeftFoot)].t, 1e-6f);
    ExpectNear3(float3(0, 0.15f, 0.1f), r.h.local.entries[r.h.Node(kNeck)].t, 1e-6f);
    // Without UpperChest the neck's parent bone is missing and its value is skipped.
    Retarget without;
    without.h.human.m_HasTDoF = true;
    without.h.human.m_HumanBoneIndex[kUpperChest] = -1;
    without.pose.m_TDoFArray[3] = float3(0, 0, 0.05f);
    without.Run();
    ExpectNear3(float3(0, 0.15f, 0), without.h.local.entries[without.h.Node(kNeck)].t, 1e-6f);
}

TEST(HumanRetarget, AConstantMissingARequiredBoneIsNotRetargeted)
{
    // The conversion must stop before it writes anything, so even the root offset set by the
    // fixture may not reach the local pose.
    for (int32_t bone : {kHead, kLeftHand, kRightFoot})
    {
        Retarget r;
        r.h.human.m_HumanBoneIndex[bone] = -1;
        r.pose.m_DoFArray[21] = 0.4f;
        r.Run();
        for (uint32_t i = 0; i < TestHumanoid::kNodeCount; ++i)
            ExpectNear3(r.h.defaults.entries[i].t, r.h.local.entries[i].t, 0.0f);
    }
    Retarget noAxes;
    // The bone exists here but has no axes, which is enough to make the constant unsolvable.
    noAxes.h.nodes[noAxes.h.Node(kLeftLowerArm)].m_AxesId = -1;
    EXPECT_FALSE(HumanConstantIsSolvable(noAxes.h.human));
    EXPECT_TRUE(HumanConstantIsSolvable(Retarget().h.human));
}
} // namespace
} // namespace animcore_test
