/*
 * Drives the humanoid IK solver through foot, hand and look-at goals, and its two-bone and hint
 * steps directly, and checks the resulting bones. A test writes goals and weights into the
 * fixture's pose, calls Solve, and reads positions or rotations back. The solver changes local
 * rotations, so the global pose must be recomputed before it is read; Solve does this itself,
 * while tests that call a step directly do it by hand where they need it. Several checks use a
 * tolerance of zero, since an inactive goal must not touch a bone at all.
 */
#include "Runtime/Animation/animcore/HumanIK.h"
#include <gtest/gtest.h>
#include "Runtime/Animation/animcore/HumanBodyFrame.h"
#include "Runtime/Animation/animcore/SkeletonDoF.h"
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
struct IK
{
    TestHumanoid h;
    HumanPose pose;

    IK()
    {
        HumanPoseReset(pose);
        // Knees and elbows slightly bent, so that the limbs have a bending plane.
        h.local.entries[h.Node(kLeftLowerLeg)].q = AxisAngleQ(float3(1, 0, 0), 0.4f);
        h.local.entries[h.Node(kRightLowerLeg)].q = AxisAngleQ(float3(1, 0, 0), 0.4f);
        // Only the left elbow is bent. The right arm stays straight, which the hint test relies
        // on.
        h.local.entries[h.Node(kLeftLowerArm)].q = AxisAngleQ(float3(0, 1, 0), 0.3f);
        // Solve hands the global pose to the solver as input, so it must already contain these
        // bends.
        h.UpdateGlobal();
    }
    void Solve()
    {
        HumanSolveIK(h.human, pose, h.local.pose, h.global.pose, h.scratch.pose);
        h.UpdateGlobal();
    }
    // Distance between two bones in the global pose as last updated, so it is stale after a local
    // edit until UpdateGlobal runs.
    float Length(int32_t a, int32_t b) const { return Length3(h.Position(a) - h.Position(b)); }
};

TEST(HumanIK, AReachableFootGoalOfWeightOneIsReached)
{
    IK ik;
    const float3 goal = ik.h.Position(kLeftFoot) + float3(0.05f, 0.15f, 0.1f);
    // Goal 0 drives the left foot. Goal 3, used further down, drives the right hand.
    ik.pose.m_GoalArray[0].m_X.t = goal;
    ik.pose.m_GoalArray[0].m_WeightT = 1.0f;
    ik.Solve();
    ExpectNear3(goal, ik.h.Position(kLeftFoot), 1e-4f);
    // The other leg is left alone.
    ExpectNear4(AxisAngleQ(float3(1, 0, 0), 0.4f), ik.h.local.entries[ik.h.Node(kRightLowerLeg)].q, 0.0f);
}

TEST(HumanIK, AFarGoalStraightensAndStretchesTheLeg)
{
    IK ik;
    const float3 hip = ik.h.Position(kLeftUpperLeg);
    // Scales the direction to a length of 1.5 * 0.9 = 1.35, one and a half times the leg's 0.45 +
    // 0.45, so the goal is out of reach even with stretching.
    const float3 goal = hip + float3(0.0f, -1.35f, 0.2f) * (1.5f * 0.9f / Length3(float3(0.0f, -1.35f, 0.2f)));
    ik.pose.m_GoalArray[0].m_X.t = goal;
    ik.pose.m_GoalArray[0].m_WeightT = 1.0f;
    ik.Solve();
    const float thigh = ik.Length(kLeftLowerLeg, kLeftUpperLeg);
    const float shin = ik.Length(kLeftFoot, kLeftLowerLeg);
    // The hip-to-foot distance equals the sum of both segments only when the knee is straight.
    EXPECT_NEAR(thigh + shin, ik.Length(kLeftFoot, kLeftUpperLeg), 1e-4f);
    // Stretching stops at 5 percent per segment: 0.45 becomes 0.4725, so the foot ends 0.945 from
    // the hip and 0.405 short of the goal.
    EXPECT_NEAR(0.45f * 1.05f, thigh, 1e-5f);
    EXPECT_NEAR(0.45f * 1.05f, shin, 1e-5f);
    // Straight towards the goal.
    const float3 direction = (ik.h.Position(kLeftFoot) - hip) * (1.0f / (thigh + shin));
    ExpectNear3((goal - hip) * (1.0f / Length3(goal - hip)), direction, 1e-4f);
}

TEST(HumanIK, HalfWeightMovesTheMiddleHalfwayAndBlendsTheTopBackBySixteenth)
{
    // The fourth power of one half is 1/16, the sixteenth in this test's name.
    EXPECT_FLOAT_EQ(0.0625f, FastPow4(0.5f));
    EXPECT_NEAR(1.0f, FastPow4(1.0f), 1e-6f);
    EXPECT_NEAR(0.0f, FastPow4(0.0f), 1e-30f);

    IK full;
    IK half;
    // Both fixtures are built alike, so node indices taken from one also fit the other.
    const int32_t top = full.h.Node(kLeftUpperLeg), middle = full.h.Node(kLeftLowerLeg), end = full.h.Node(kLeftFoot);
    const float3 goal = full.h.Position(kLeftFoot) + float3(0.0f, 0.2f, 0.1f);
    const float4 before = full.h.local.entries[middle].q;
    TwoBoneIK(full.h.skeleton, top, middle, end, goal, full.h.local.pose, full.h.global.pose, 1.0f);
    TwoBoneIK(half.h.skeleton, top, middle, end, goal, half.h.local.pose, half.h.global.pose, 0.5f);
    const float4 solved = full.h.local.entries[middle].q;
    // Half weight must equal a normalised blend halfway from the starting rotation to the full
    // solution. AlignSign picks the matching sign first, because q and -q are the same rotation
    // and blending across signs would take the long way round.
    ExpectNear4(Normalize4(before + (AlignSign(before, solved) - before) * 0.5f), half.h.local.entries[middle].q,
                1e-6f);
}

TEST(HumanIK, BothFeetSpeedsZeroAndWeightsZeroChangeNothing)
{
    IK ik;
    const std::vector<xform> before = ik.h.local.entries;
    ik.Solve();
    for (size_t i = 0; i < before.size(); ++i)
        ExpectNear4(before[i].q, ik.h.local.entries[i].q, 0.0f);
}

TEST(HumanIK, EyesWeightAloneTurnsOnlyTheEyes)
{
    IK ik;
    const std::vector<xform> before = ik.h.local.entries;
    ik.pose.m_LookAtPosition = ik.h.Position(kHead) + float3(1.0f, 0.2f, 2.0f);
    // The w component weights the eyes, and z, used in the next test, weights the head.
    ik.pose.m_LookAtWeight = float4(0, 0, 0, 1);
    ik.Solve();
    for (int32_t bone = 0; bone < kHumanBodyBoneCount; ++bone)
    {
        const int32_t node = ik.h.Node(bone);
        const bool eye = bone == kLeftEye || bone == kRightEye;
        // A dot product below 0.99999 means a turn of more than about half a degree. Comparing it
        // with the eye flag checks both sides: the eyes must turn and the other bones must not.
        EXPECT_EQ(eye, Dot4(before[node].q, ik.h.local.entries[node].q) < 0.99999f) << bone;
    }
}

TEST(HumanIK, HeadLookAtTurnsTheHeadTowardsTheTarget)
{
    IK ik;
    // The head's look axis is its frame's -y; aim it at a point in front and above.
    const float3 target = ik.h.Position(kHead) + float3(0.5f, 1.0f, 1.0f);
    ik.pose.m_LookAtPosition = target;
    ik.pose.m_LookAtWeight = float4(0, 0, 1, 0);
    ik.Solve();
    // The look axis is defined in the bone's axes frame, so the post rotation has to be applied on
    // top of the global rotation.
    const float4 frame = QuatMul(ik.h.global.entries[ik.h.Node(kHead)].q, ik.h.axes[kHead].m_PostQ);
    const float3 look = QuatMulVec(frame, float3(0, -1, 0));
    const float3 wanted = (target - ik.h.Position(kHead)) * (1.0f / Length3(target - ik.h.Position(kHead)));
    // A dot product of 0.99 allows the head to miss the target direction by about 8 degrees.
    EXPECT_GT(Dot3(look, wanted), 0.99f);
}

TEST(HumanIK, FullClampKeepsTheCurrentLookDirection)
{
    IK ik;
    ik.pose.m_LookAtPosition = ik.h.Position(kHead) + float3(2.0f, 0.0f, 1.0f);
    // The x component is the clamp. At 1 it leaves no room to turn, although the head weight is
    // full.
    ik.pose.m_LookAtWeight = float4(1, 0, 1, 0);
    const float4 head = ik.h.local.entries[ik.h.Node(kHead)].q;
    ik.Solve();
    ExpectSameRotation(head, ik.h.local.entries[ik.h.Node(kHead)].q, 1e-5f);
}

TEST(HumanIK, HintOnANearlyStraightLimbChangesNothing)
{
    IK ik;
    const int32_t top = ik.h.Node(kRightUpperArm), middle = ik.h.Node(kRightLowerArm), end = ik.h.Node(kRightHand);
    const float4 before = ik.h.local.entries[top].q;
    // On a straight arm the elbow has no offset from the shoulder-to-hand axis, so there is no
    // direction to swing towards the hint.
    LimbHintRotate(ik.h.skeleton, top, middle, end, ik.h.Position(kRightLowerArm) + float3(0, 0, -1), ik.h.local.pose,
                   ik.h.global.pose, 1.0f, 0.05f);
    ExpectNear4(before, ik.h.local.entries[top].q, 0.0f);

    // A bent elbow turns towards the hint about the shoulder-to-hand axis.
    const int32_t leftTop = ik.h.Node(kLeftUpperArm), leftMiddle = ik.h.Node(kLeftLowerArm),
                  leftEnd = ik.h.Node(kLeftHand);
    ik.h.local.entries[leftMiddle].q = AxisAngleQ(float3(0, 1, 0), 1.0f);
    // The hint step and the positions read below work from the global pose, which must include the
    // new bend.
    ik.h.UpdateGlobal();
    const float3 hint = ik.h.Position(kLeftLowerArm) + float3(0, 1, 0);
    const float3 axisBefore = ik.h.Position(kLeftHand) - ik.h.Position(kLeftUpperArm);
    const float3 elbowBefore = ik.h.Position(kLeftLowerArm) - ik.h.Position(kLeftUpperArm);
    // The hint's offset from the axis (the axis lies in the xz plane, so up adds straight to it).
    const float3 wanted = elbowBefore - axisBefore * (Dot3(elbowBefore, axisBefore) / Dot3(axisBefore, axisBefore)) +
                          float3(0, 1, 0);
    LimbHintRotate(ik.h.skeleton, leftTop, leftMiddle, leftEnd, hint, ik.h.local.pose, ik.h.global.pose, 1.0f, 0.05f);
    ik.h.UpdateGlobal();
    const float3 axis = ik.h.Position(kLeftHand) - ik.h.Position(kLeftUpperArm);
    const float3 elbow = ik.h.Position(kLeftLowerArm) - ik.h.Position(kLeftUpperArm);
    // Removes the part along the axis, leaving the elbow's sideways offset, which must point the
    // same way as the hint's.
    const float3 off = elbow - axis * (Dot3(elbow, axis) / Dot3(axis, axis));
    EXPECT_GT(Dot3(off, wanted) / (Length3(off) * Length3(wanted)), 0.99999f);
    // Turning about the shoulder-to-hand axis must not move the hand.
    ExpectNear3(axisBefore, axis, 1e-5f);
}

TEST(HumanIK, RotationGoalTurnsTheHandAndASmallTwistLeavesTheForearm)
{
    IK ik;
    // This turn is about z and has no part about the hand's x axis, so the forearm must stay
    // exactly as it was.
    const float4 target = AxisAngleQ(float3(0, 0, 1), 0.5f);
    ik.pose.m_GoalArray[3].m_X.q = target;
    ik.pose.m_GoalArray[3].m_WeightR = 1.0f;
    const float4 forearm = ik.h.local.entries[ik.h.Node(kRightLowerArm)].q;
    ik.Solve();
    ExpectSameRotation(target, ik.h.global.entries[ik.h.Node(kRightHand)].q, 1e-5f);
    ExpectNear4(forearm, ik.h.local.entries[ik.h.Node(kRightLowerArm)].q, 0.0f);

    // A goal with twist about the hand's axis moves that twist onto the forearm.
    IK twisted;
    const float4 twist = AxisAngleQ(float3(1, 0, 0), 0.6f);
    twisted.pose.m_GoalArray[3].m_X.q = twist;
    twisted.pose.m_GoalArray[3].m_WeightR = 1.0f;
    twisted.Solve();
    ExpectSameRotation(twist, twisted.h.global.entries[twisted.h.Node(kRightHand)].q, 1e-5f);
    // A full twist of 0.6 gives a quaternion x of sin(0.3), about 0.296, so 0.2 demands that most
    // of it reaches the forearm. The hand still meets the goal because its own local rotation
    // makes up for it.
    EXPECT_GT(std::fabs(twisted.h.local.entries[twisted.h.Node(kRightLowerArm)].q.x), 0.2f);
}

TEST(HumanIK, WithoutAUsableHumanoidNothingIsSolved)
{
    IK ik;
    // One missing leg bone must stop everything, including the look-at, which doesn't use the leg.
    ik.h.human.m_HumanBoneIndex[kLeftLowerLeg] = -1;
    ik.pose.m_GoalArray[0].m_X.t = float3(0, 0.3f, 0.3f);
    ik.pose.m_GoalArray[0].m_WeightT = 1.0f;
    ik.pose.m_LookAtWeight = float4(1, 1, 1, 1);
    const std::vector<xform> before = ik.h.local.entries;
    ik.Solve();
    for (size_t i = 0; i < before.size(); ++i)
    {
        ExpectNear4(before[i].q, ik.h.local.entries[i].q, 0.0f);
        // Translations are compared as well, because stretching a limb changes them.
        ExpectNear3(before[i].t, ik.h.local.entries[i].t, 0.0f);
    }
}
} // namespace
} // namespace animcore_test
