/*
 * Checks the body mass, body frame, muscle folding and hint kernels on a test humanoid, then the
 * finger kernels on a small hand skeleton built here. The body tests change one input, such as a
 * bone index, a mass, a scale or a local rotation, and compare the result with hand-worked
 * numbers. A bone index of -1 stands for a bone the skeleton lacks. Body frame and bone centre
 * calls read the global pose, so an edit of a local rotation needs UpdateGlobal first, while an
 * edit of the human constant does not.
 */
#include "Runtime/Animation/animcore/HumanBodyFrame.h"
#include <gtest/gtest.h>
#include "Runtime/Animation/animcore/HandPoseKernels.h"
#include "Runtime/Animation/animcore/SkeletonDoF.h"
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
TEST(HumanBodyFrame, SubtreeMassesSumTheBodyBelowEachBone)
{
    float masses[kHumanBoneCount] = {};
    // This call also fills the array that the checks below read, so it has to come first. If the
    // right leg weighs the same as the left, 82.5 - 40.5 - 2 * 15 leaves 12 for the hips
    // themselves.
    EXPECT_FLOAT_EQ(82.5f, HumanBoneSubtreeMass(kHips, masses));
    EXPECT_FLOAT_EQ(82.5f, masses[kHips]);
    EXPECT_FLOAT_EQ(40.5f, masses[kSpine]);
    EXPECT_FLOAT_EQ(26.0f, masses[kUpperChest]);
    EXPECT_FLOAT_EQ(15.0f, masses[kLeftUpperLeg]);
    EXPECT_FLOAT_EQ(0.5f, masses[kLeftHand]);
    EXPECT_FLOAT_EQ(0.0f, masses[kLeftEye]);
}

TEST(HumanBodyFrame, TPoseBodyFrameIsUprightAtTheMassCentre)
{
    TestHumanoid h;
    // The expected x below comes to about 0.0027: a forearm mass of 1.5 moved out by 0.15, shared
    // over the total of 82.5.
    const xform body = HumanComputeBodyX(h.human, h.global.pose);
    ExpectSameRotation(QuatIdentity(), body.q, 1e-5f);
    // Symmetric in x but for the left forearm, whose centre lies between upper arm and hand (0.15
    // further out than the right one's); only the light toes lie off z = 0.
    EXPECT_NEAR(1.5f * 0.15f / 82.5f, body.t.x, 1e-6f);
    EXPECT_NEAR(0.0f, body.t.z, 1e-3f);
    EXPECT_GT(body.t.y, h.Position(kLeftLowerLeg).y);
    EXPECT_LT(body.t.y, h.Position(kHead).y);

    // Turning the whole body turns its frame; a root rotation in the constant is taken out.
    h.local.entries[0].q = AxisAngleQ(float3(0, 1, 0), 0.7f);
    h.UpdateGlobal();
    ExpectSameRotation(AxisAngleQ(float3(0, 1, 0), 0.7f), HumanBodyOrientation(h.human, h.global.pose), 1e-5f);
    // The pose is still turned by 0.7, so taking out a root rotation of 0.7 must leave identity.
    // Only the constant changed, so the global pose stays valid.
    h.human.m_RootX.q = AxisAngleQ(float3(0, 1, 0), 0.7f);
    ExpectSameRotation(QuatIdentity(), HumanBodyOrientation(h.human, h.global.pose), 1e-5f);
}

TEST(HumanBodyFrame, LeftForearmCentreUsesTheUpperArmAndAMissingBoneHasNoMass)
{
    TestHumanoid h;
    // The left forearm takes the midpoint of upper arm and hand, the right one the midpoint of
    // lower arm and hand. This asymmetry is what moves the T-pose mass centre off x = 0.
    ExpectNear3((h.Position(kLeftUpperArm) + h.Position(kLeftHand)) * 0.5f,
                HumanBoneCenter(h.human, h.global.pose, kLeftLowerArm), 1e-6f);
    ExpectNear3((h.Position(kRightLowerArm) + h.Position(kRightHand)) * 0.5f,
                HumanBoneCenter(h.human, h.global.pose, kRightLowerArm), 1e-6f);
    const float heavyBefore = HumanComputeBodyX(h.human, h.global.pose).t.y;
    // A very heavy head has to pull the mass centre up, while the jaw, now without a node, must
    // drop out of the sum instead of being looked up at index -1.
    h.human.m_HumanBoneMass[kHead] = 400.0f;
    h.human.m_HumanBoneIndex[kJaw] = -1;
    const float heavyHead = HumanComputeBodyX(h.human, h.global.pose).t.y;
    EXPECT_GT(heavyHead, heavyBefore + 0.2f);
}

TEST(HumanBodyFrame, MissingSpineBonesFoldTheirMusclesOntoNeighbours)
{
    TestHumanoid h;
    h.human.m_HumanBoneIndex[kChest] = -1;
    h.human.m_HumanBoneIndex[kUpperChest] = -1;
    h.human.m_HumanBoneIndex[kNeck] = -1;
    h.human.m_HumanBoneIndex[kLeftShoulder] = -1;
    HumanPose pose;
    HumanPoseReset(pose);
    // Muscles 0 to 14 get the distinct values 0.1 to 1.5, so each expected sum shows which slots
    // went into it.
    for (int i = 0; i < 15; ++i)
        pose.m_DoFArray[i] = 0.1f * static_cast<float>(i + 1);
    pose.m_DoFArray[37] = 1.0f;
    pose.m_DoFArray[38] = 1.0f;
    HumanFoldMissingBoneMuscles(h.human, pose);
    // Spine: its own + all of chest (which took half of upper chest).
    EXPECT_NEAR(0.1f + 0.4f + 0.5f * 0.7f, pose.m_DoFArray[0], 1e-6f);
    EXPECT_NEAR(0.3f + 0.6f + 0.5f * 0.9f, pose.m_DoFArray[2], 1e-6f);
    // The head keeps its own 1.3 and gains the whole 1.0 of the missing neck, with no share of the
    // upper chest.
    EXPECT_NEAR(1.3f + 1.0f, pose.m_DoFArray[12], 1e-6f);
    // The slots of the missing chest, upper chest and neck must end at zero, or their values would
    // count twice.
    for (int i = 3; i <= 11; ++i)
        EXPECT_EQ(0.0f, pose.m_DoFArray[i]) << i;
    // Both shoulder muscles were 1.0, so these numbers are the factors themselves with which a
    // missing shoulder passes its values on to the two slots after it.
    EXPECT_NEAR(0.15f, pose.m_DoFArray[39], 1e-6f);
    EXPECT_NEAR(0.28125f, pose.m_DoFArray[40], 1e-6f);
}

TEST(HumanBodyFrame, MusclesSetBoneRotationsInTheirColumnOrder)
{
    TestHumanoid h;
    HumanPose pose;
    HumanPoseReset(pose);
    pose.m_DoFArray[21] = 0.5f;  // left upper leg front-back -> z
    pose.m_DoFArray[23] = -0.25f; // its twist -> x
    pose.m_DoFArray[24] = 0.75f; // left lower leg stretch -> z
    HumanPoseMusclesToSkeleton(h.human, pose, h.local.pose);
    ExpectNear4(float4(-0.25f, 0, 0.5f, 0), SkeletonGetDoF(h.skeleton, h.local.pose, h.Node(kLeftUpperLeg)), 1e-4f);
    ExpectNear4(float4(0, 0, 0.75f, 0), SkeletonGetDoF(h.skeleton, h.local.pose, h.Node(kLeftLowerLeg)), 1e-4f);
    // The hips take no muscle, so their rotation must stay exactly identity.
    ExpectNear4(QuatIdentity(), h.local.entries[h.Node(kHips)].q, 0.0f);
}

TEST(HumanBodyFrame, HintsLieAtTheElbowAndBehindTheKnee)
{
    TestHumanoid h;
    // Goal 2 is the left hand and goal 1 the right foot. The elbow hint is the joint position
    // itself, hence the zero tolerance.
    ExpectNear3(h.Position(kLeftLowerArm), HumanGoalHintPosition(h.human, h.global.pose, 2), 0.0f);
    // The knee hint depends on the scale: with 0.4 it lies 0.2, half the scale, from the knee.
    h.human.m_Scale = 0.4f;
    ExpectNear3(h.Position(kRightLowerLeg) + float3(0, -0.2f, 0), HumanGoalHintPosition(h.human, h.global.pose, 1),
                1e-6f);
    // A missing head makes the whole humanoid unusable, so even a leg hint falls back to zero.
    h.human.m_HumanBoneIndex[kHead] = -1;
    ExpectNear3(float3(0, 0, 0), HumanGoalHintPosition(h.human, h.global.pose, 1), 0.0f);
}

// A hand of 15 finger bones under a root, every bone with a limit frame.
struct TestHand
{
    std::vector<SkeletonNode> nodes = std::vector<SkeletonNode>(16);
    std::vector<uint32_t> ids = std::vector<uint32_t>(16, 0);
    std::vector<SkeletonAxes> axes = std::vector<SkeletonAxes>(15);
    Skeleton skeleton;
    PoseStorage local{16};
    int32_t bones[15];

    TestHand()
    {
        nodes[0] = SkeletonNode{-1, -1};
        for (int32_t b = 0; b < 15; ++b)
        {
            // Node 0 is the root and bone b sits at node b + 1. Every third bone starts a finger
            // and hangs from the root; the others hang from the bone before. So bone 3 is node 4
            // under node 0, and bone 4 is node 5 under node 4.
            nodes[b + 1] = SkeletonNode{b % 3 == 0 ? 0 : b, b};
            // With identity frames and limits of -1 to 1, a muscle value reads back unchanged as
            // an angle value.
            axes[b] = SkeletonAxes{QuatIdentity(), QuatIdentity(), float4(1, 1, 1, 1), float4(-1, -1, -1, 0),
                                   float4(1, 1, 1, 0), 0.0f, 0};
            bones[b] = b + 1;
        }
        skeleton.m_Count = 16;
        // Set receives a bare address without a length, so m_Count and m_AxesCount must match the
        // vectors: 16 nodes, but only 15 axes because the root has none.
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        skeleton.m_AxesCount = 15;
        skeleton.m_AxesArray.Set(axes.data());
    }
};

TEST(HandPose, OnlyProximalPhalangesTakeSpread)
{
    TestHand hand;
    HandPose pose;
    hand::HandPoseInit(pose);
    // Distinct values make a swapped slot show up. Finger 2, for instance, uses bones 6 to 8 and
    // muscles 8 to 11, which hold 0.45, 0.50, 0.55 and 0.60.
    for (int m = 0; m < kHandDoFCount; ++m)
        pose.m_DoFArray[m] = 0.05f * static_cast<float>(m + 1);
    hand::HandPoseToSkeletonPose(hand.bones, hand.skeleton, pose, hand.local.pose);
    for (int f = 0; f < 5; ++f)
    {
        const float4 proximal = SkeletonGetDoF(hand.skeleton, hand.local.pose, hand.bones[3 * f]);
        // Of a finger's four muscles the first goes to the proximal z and the second, the spread,
        // to its y. The other two bones get one z value each.
        ExpectNear4(float4(0, pose.m_DoFArray[4 * f + 1], pose.m_DoFArray[4 * f], 0), proximal, 1e-4f);
        const float4 intermediate = SkeletonGetDoF(hand.skeleton, hand.local.pose, hand.bones[3 * f + 1]);
        ExpectNear4(float4(0, 0, pose.m_DoFArray[4 * f + 2], 0), intermediate, 1e-4f);
        const float4 distal = SkeletonGetDoF(hand.skeleton, hand.local.pose, hand.bones[3 * f + 2]);
        ExpectNear4(float4(0, 0, pose.m_DoFArray[4 * f + 3], 0), distal, 1e-4f);
    }
}

TEST(HandPose, AbsentBonesAndTheCopyLeaveTheRestAlone)
{
    TestHand hand;
    HandPose pose;
    hand::HandPoseInit(pose);
    pose.m_DoFArray[0] = 0.5f;
    int32_t none[15];
    for (int32_t& b : none)
        b = -1;
    hand::HandPoseToSkeletonPose(none, hand.skeleton, pose, hand.local.pose);
    for (const xform& x : hand.local.entries)
        ExpectNear4(QuatIdentity(), x.q, 0.0f);

    HandPose destination;
    hand::HandPoseInit(destination);
    // These fields differ from the source on purpose: the copy may take over the muscle values
    // only.
    destination.m_GrabX.t = float3(1, 2, 3);
    destination.m_Grab = 0.25f;
    destination.m_InOut = -1.0f;
    hand::HandPoseCopyDoF(pose, destination);
    EXPECT_EQ(0.5f, destination.m_DoFArray[0]);
    EXPECT_EQ(2.0f, destination.m_GrabX.t.y);
    EXPECT_EQ(0.25f, destination.m_Grab);
    EXPECT_EQ(-1.0f, destination.m_InOut);
    EXPECT_STREQ("Little", hand::FingerName(4));
    EXPECT_STREQ("Intermediate", hand::PhalangeName(1));
    // Index 1 is the spread, in line with slot 4 * f + 1 above.
    EXPECT_STREQ("Spread", hand::FingerMuscleName(1));
}
} // namespace
} // namespace animcore_test
