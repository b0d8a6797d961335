#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"
#include "Tests/Runtime/Animation/animcore/HumanoidKernelsRecorder.h"

using namespace animcore;

namespace
{
// A four-node avatar (root, hips, spine, head) and, for the humanoid, a three-node human skeleton
// on hips, spine and head: the human root maps to avatar node 1.
class AvatarEvalStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Avatar = &m_Store.MakeSkeleton({-1, 0, 1, 2}, {1, 2, 3, 4});
        m_HumanSkeleton = &m_Store.MakeSkeleton({-1, 0, 1}, {2, 3, 4});
        m_AvatarPose = &m_Store.MakePose(4);
        // The default pose has heights 0, 0.5, 1 and 1.5, so a value taken from it reveals its
        // node.
        for (uint32_t i = 0; i < 4; ++i)
            m_AvatarPose->m_X[i] = MakeX(0.0f, 0.5f * static_cast<float>(i), 0.0f);
        m_Human.m_Skeleton.Set(m_HumanSkeleton);
        // A scale other than 1 makes a missing or doubled scaling visible; expected values further
        // down use this 2.
        m_Human.m_HumanScale = 2.0f;
        m_Human.m_FootSpacing = 0.1f;
        // Clears calls left by an earlier test before the recorders are installed.
        RecordedHumanoidKernelCalls() = HumanoidKernelCalls();
        SetHumanoidKernels(&HumanoidKernelRecorders());
    }
    void TearDown() override
    {
        // The kernels are set globally and must not stay replaced for tests that follow.
        SetHumanoidKernels(nullptr);
        for (Records& r : m_Records)
        {
            DestroyAvatarEvalOutput(r.output, m_Allocator);
            DestroyAvatarScratch(r.scratch, m_Allocator);
            DestroyAvatarState(r.state, m_Allocator);
            DestroyAvatarEvalInput(r.input, m_Allocator);
            DestroyAvatarConstant(r.constant, m_Allocator);
        }
    }

    // One matching set of records. TearDown destroys them, so a test must not do so itself.
    struct Records
    {
        AvatarConstant* constant;
        AvatarEvalInput* input;
        AvatarState* state;
        AvatarScratch* scratch;
        AvatarEvalOutput* output;
    };
    // The reference points into m_Records and may become invalid with the next call, because the
    // vector can reallocate. The tests keep it within one loop pass.
    Records& Make(bool humanoid)
    {
        Records r;
        r.constant = CreateAvatarConstant(m_Avatar, m_AvatarPose, m_AvatarPose, humanoid ? &m_Human : nullptr,
                                          nullptr, -1, XformIdentity(), m_Allocator);
        r.input = CreateAvatarEvalInput(m_Allocator);
        r.state = CreateAvatarState(m_Allocator);
        r.scratch = CreateAvatarScratch(*r.constant, m_Allocator);
        r.output = CreateAvatarEvalOutput(*r.constant, false, m_Allocator);
        // A new output has no motion, and most steps under test need one. TearDown has no separate
        // call for it; it goes with the output.
        r.output->motion = CreateMotionResult(m_Allocator);
        m_Records.push_back(r);
        return m_Records.back();
    }

    memory::HeapAllocator m_Allocator{kMemAnimation};
    AvatarTestStore m_Store;
    Skeleton* m_Avatar = nullptr;
    Skeleton* m_HumanSkeleton = nullptr;
    SkeletonPose* m_AvatarPose = nullptr;
    HumanConstant m_Human;
    std::vector<Records> m_Records;
};

TEST_F(AvatarEvalStepsTest, ValuesToSkeletonPoseFillsUnboundPartsFromTheDefaultPose)
{
    const ValueArrayConstant& layout = m_Store.MakeLayout(4, 4, 4, 0, 0);
    ValueArray* values = CreateValueArray(&layout, m_Allocator);
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Bound positions have x from 10 to 13 and y 0, while the default pose has x 0 and y
        // rising by node. The two sources can therefore be told apart on both axes.
        values->m_PositionValues[i] = float3(10.0f + i, 0.0f, 0.0f);
        values->m_QuaternionValues[i] = AxisRotation(1, 0.1f * static_cast<float>(i + 1));
        values->m_ScaleValues[i] = float3(2.0f, 2.0f, 2.0f);
    }
    // Node 1 binds only its position, node 3 only its scale.
    const AvatarNodeBinding bindings[4] = {{0, 0, 0}, {1, -1, -1}, {2, 2, 2}, {-1, -1, 3}};
    // Node 2 counts as driven by human node 0; entries of -1 leave a node to the values.
    const int32_t avatarToHuman[4] = {-1, -1, 0, -1};
    struct Case
    {
        const char* name;
        bool skipRoot;
        const int32_t* avatarToHuman;
        bool written[4];
    };
    const Case cases[] = {
        {"all nodes", false, nullptr, {true, true, true, true}},
        {"skip root", true, nullptr, {false, true, true, true}},
        {"human-driven node left alone", false, avatarToHuman, {true, true, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkeletonPose& pose = m_Store.MakePose(4);
        // A marker that occurs in neither the values nor the default pose, so a node that was
        // skipped can be recognised.
        const xform untouched = MakeX(-7.0f, -7.0f, -7.0f);
        for (uint32_t i = 0; i < 4; ++i)
            pose.m_X[i] = untouched;
        ValuesToSkeletonPose(*m_Avatar, *m_AvatarPose, *values, bindings, pose, c.avatarToHuman, c.skipRoot);
        for (uint32_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            const xform& x = pose.m_X[i];
            if (!c.written[i])
            {
                EXPECT_EQ(-7.0f, x.t.x);
                continue;
            }
            const AvatarNodeBinding& b = bindings[i];
            const xform& fallback = m_AvatarPose->m_X[i];
            // Worked through for node 1, which binds its position only: x is 11 from the values, y
            // is 0, and rotation and scale come from the default pose. Node 3 binds its scale
            // only: position (0, 1.5, 0) from the default pose and a scale of 2.
            EXPECT_EQ(b.positionIndex != -1 ? values->m_PositionValues[b.positionIndex].x : fallback.t.x, x.t.x);
            EXPECT_EQ(b.positionIndex != -1 ? 0.0f : fallback.t.y, x.t.y);
            EXPECT_EQ(b.rotationIndex != -1 ? values->m_QuaternionValues[b.rotationIndex].y : 0.0f, x.q.y);
            EXPECT_EQ(b.scaleIndex != -1 ? 2.0f : 1.0f, x.s.z);
        }
    }

    // And back: every bound part lands where it came from, unbound entries keep their values.
    ValueArray* back = CreateValueArray(&layout, m_Allocator);
    // No node binds rotation entry 1, so writing back must leave this quaternion alone.
    back->m_QuaternionValues[1] = float4(0.5f, 0.5f, 0.5f, 0.5f);
    SkeletonPose& pose = m_Store.MakePose(4);
    ValuesToSkeletonPose(*m_Avatar, *m_AvatarPose, *values, bindings, pose, nullptr, false);
    SkeletonPoseToValues(*m_Avatar, pose, bindings, *back);
    EXPECT_EQ(values->m_PositionValues[1].x, back->m_PositionValues[1].x);
    EXPECT_EQ(values->m_QuaternionValues[2].y, back->m_QuaternionValues[2].y);
    EXPECT_EQ(0.5f, back->m_QuaternionValues[1].x);
    EXPECT_EQ(2.0f, back->m_ScaleValues[3].x);
    DestroyValueArray(back, m_Allocator);
    DestroyValueArray(values, m_Allocator);
}

TEST_F(AvatarEvalStepsTest, GenericCharacterSkipsTheHumanoidStepsAndIntegratesAtScaleOne)
{
    for (const bool humanoid : {false, true})
    {
        SCOPED_TRACE(humanoid ? "humanoid" : "generic");
        Records& r = Make(humanoid);
        r.state->firstEvaluation = 0;
        r.input->deltaTime = 0.1f;
        // The foot options are switched on for the generic character too, so the missing human is
        // what has to stop the steps below.
        r.input->feetGoals = 1;
        r.input->stabilizeFeet = 1;
        r.output->motion->deltaTime = 0.1f;
        r.output->motion->deltaPosition = float4(0.0f, 0.0f, 1.5f, 0.0f);
        r.output->motion->deltaRotation = AxisRotation(1, 0.5f);
        r.output->motion->leftFootVelocity.t = float3(1.0f, 0.0f, 0.0f);
        if (!humanoid)
        {
            // Nothing of the humanoid steps may touch a record.
            std::vector<uint8_t> stateBefore(sizeof(AvatarState)), motionBefore(sizeof(ClipMotionOutput));
            // Whole records are compared byte by byte, so a write to a field not named in this
            // test is found as well.
            std::memcpy(stateBefore.data(), r.state, sizeof(AvatarState));
            std::memcpy(motionBefore.data(), r.output->motion, sizeof(ClipMotionOutput));
            const xform predictedBefore = r.scratch->predictedX;
            PredictAvatarX(*r.constant, *r.input, *r.state, *r.scratch, *r.output);
            RetargetAndStabilizeFeet(*r.constant, *r.input, *r.output, *r.state, *r.scratch, false);
            PrepareIK(*r.constant, *r.output, *r.state, *r.scratch, true);
            RetargetToAvatarSkeleton(*r.constant, *r.output, *r.state, *r.scratch);
            EXPECT_EQ(0, std::memcmp(stateBefore.data(), r.state, sizeof(AvatarState)));
            EXPECT_EQ(0, std::memcmp(&predictedBefore, &r.scratch->predictedX, sizeof(xform)));
            EXPECT_EQ(0, std::memcmp(motionBefore.data(), r.output->motion, sizeof(ClipMotionOutput)));
            // The counters are added up; the sum is 0 only if none of these kernels ran.
            EXPECT_EQ(0, RecordedHumanoidKernelCalls().poseToSkeleton + RecordedHumanoidKernelCalls().solveIK +
                             RecordedHumanoidKernelCalls().applyTwists);
            EXPECT_EQ(nullptr, r.scratch->humanLocalPose);
            EXPECT_EQ(nullptr, r.output->goalPose);
        }
        r.state->m_AvatarX = MakeX(1.0f, 0.0f, 0.0f, AxisRotation(1, 1.5707964f));
        IntegrateRootMotion(*r.constant, *r.input, *r.output, *r.state, *r.scratch);
        // A quarter turn about y carries the local +z step to +x in the avatar's frame.
        const float k = humanoid ? 2.0f : 1.0f;
        EXPECT_NEAR(1.0f + 1.5f * k, r.state->m_AvatarX.t.x, 1e-5f);
        EXPECT_NEAR(0.0f, r.state->m_AvatarX.t.z, 1e-5f);
        // The frame's turn is multiplied on the right, so it applies in the avatar's own frame,
        // after the orientation it already had.
        EXPECT_FLOAT4_NEAR(QuatMul(AxisRotation(1, 1.5707964f), AxisRotation(1, 0.5f)), r.state->m_AvatarX.q, 1e-6f);
    }
}

TEST_F(AvatarEvalStepsTest, PredictAvatarXKeepsThePlantedFeetInPlace)
{
    struct Case
    {
        const char* name;
        bool first;
        float gate;
        float feetPivotWeight;
        float leftSpeed, rightSpeed;
        float startWeight;
        float expectedWeight;
        // Remaining z of the root step of 1: full correction takes it to 0, a weight of 0.5 leaves
        // 0.5. On a first evaluation there is no earlier pivot to hold on to and the step stays
        // whole.
        float expectedDeltaZ;
    };
    // The pivot weight is the left foot's share of the summed speeds, 3 / (3 + 1) = 0.75. Two
    // resting feet give 0 / 0, which has to come out as one half. The weight is also updated on a
    // first evaluation, but not when the gate is 0.
    const Case cases[] = {
        // Feet at x = -1 and 1 standing still: the pivot correction takes the root step back.
        {"full correction", false, 0.1f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f},
        {"half correction", false, 0.1f, 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f},
        {"no correction weight", false, 0.1f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f},
        {"first evaluation", true, 0.1f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f},
        {"gate 0 keeps the weight", true, 0.0f, 1.0f, 3.0f, 1.0f, 0.3f, 0.3f, 1.0f},
        {"faster left foot", true, 0.1f, 1.0f, 3.0f, 1.0f, 0.5f, 0.75f, 1.0f},
        {"still feet give exactly one half", true, 0.1f, 1.0f, 0.0f, 0.0f, 0.2f, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Records& r = Make(true);
        ClipMotionOutput& motion = *r.output->motion;
        r.state->firstEvaluation = c.first ? 1 : 0;
        r.state->m_PivotWeight = c.startWeight;
        // The pivot of the previous frame. With the avatar moved one unit in z and both feet at z
        // 0 relative to it, this is what the correction pulls back to.
        r.state->m_Pivot = float3(0.0f, 0.0f, 0.0f);
        r.input->feetPivotWeight = c.feetPivotWeight;
        // The gate is the time in the motion record; the input's own deltaTime stays 0 in this
        // test.
        motion.deltaTime = c.gate;
        motion.blendScalar = 1.0f;
        motion.deltaPosition = float4(0.0f, 0.0f, 1.0f, 0.0f);
        motion.leftFootX = MakeX(-1.0f, 0.0f, 0.0f);
        motion.rightFootX = MakeX(1.0f, 0.0f, 0.0f);
        motion.leftFootVelocity.t = float3(c.leftSpeed, 0.0f, 0.0f);
        motion.rightFootVelocity.t = float3(c.rightSpeed, 0.0f, 0.0f);
        r.state->m_AvatarX = MakeX(0.0f, 0.0f, 5.0f);
        PredictAvatarX(*r.constant, *r.input, *r.state, *r.scratch, *r.output);
        EXPECT_NEAR(c.expectedDeltaZ, motion.deltaPosition.z, 1e-6f);
        EXPECT_EQ(0.0f, motion.deltaPosition.x);
        EXPECT_FLOAT_EQ(c.expectedWeight, r.state->m_PivotWeight);
        // The pivot lies between the feet, at the left one for weight 0 and at the right one for
        // weight 1. A weight of 0.75 gives -1 + 1.5 = 0.5, closer to the slower right foot.
        EXPECT_FLOAT_EQ(-1.0f + 2.0f * c.expectedWeight, r.state->m_Pivot.x);
        // The prediction moves by the human scale (2) times the corrected step.
        EXPECT_NEAR(5.0f + 2.0f * c.expectedDeltaZ, r.scratch->predictedX.t.z, 1e-5f);
    }
}

TEST_F(AvatarEvalStepsTest, StabilizedFootMovesNoFasterThanTheAvatar)
{
    const float dt = 0.1f;
    struct Case
    {
        const char* name;
        bool left;
        bool first;
        bool stabilize;
        float deltaTime;
        float rootSpeed; // units per second along x
        float linearBias;
        float goalX;
        float expectedFootX;
    };
    // Over 0.1 s a goal at 0.1 asks for a foot speed of 1. A root speed of 0.5 allows a slide of
    // 0.05. A root speed of 1.5 is above 1 and counts double, so 3 * 0.1 = 0.3 of the 0.5 asked
    // for. A root speed of 0.08 is too small to count and the foot stays where it was. With a
    // resting root the bias of 0.5 alone allows 0.05.
    const Case cases[] = {
        {"first evaluation", true, true, true, dt, 2.0f, 0.0f, 0.1f, 0.0f},
        {"stabilisation off", true, false, false, dt, 2.0f, 0.0f, 0.1f, 0.0f},
        {"slide below the allowance", true, false, true, dt, 2.0f, 0.0f, 0.1f, 0.1f},
        {"slow root plants the foot", true, false, true, dt, 0.08f, 0.0f, 0.1f, 0.0f},
        {"allowance limits the slide", true, false, true, dt, 0.5f, 0.0f, 0.1f, 0.05f},
        {"allowance above 1 doubles", true, false, true, dt, 1.5f, 0.0f, 0.5f, 0.3f},
        {"bias adds to the allowance", false, false, true, dt, 0.0f, 0.5f, 0.1f, 0.05f},
        {"no time passing plants the foot", true, false, true, 0.0f, 2.0f, 0.0f, 0.1f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Records& r = Make(true);
        r.state->firstEvaluation = c.first ? 1 : 0;
        r.input->stabilizeFeet = c.stabilize ? 1 : 0;
        r.input->deltaTime = c.deltaTime;
        // The distance uses the constant dt even when the case has a deltaTime of 0. The root has
        // then moved in no time, and the step must not divide by that zero.
        r.scratch->predictedX = MakeX(c.rootSpeed * dt, 0.0f, 0.0f);
        (c.left ? r.output->motion->leftFootSpeed : r.output->motion->rightFootSpeed)[0] = c.linearBias;
        // Goal 0 belongs to the left foot and goal 1 to the right.
        HumanGoal& goal = r.output->goalPose->m_GoalArray[c.left ? 0 : 1];
        goal.m_X = MakeX(c.goalX, 0.0f, 0.0f);
        StabilizeFoot(*r.constant, *r.input, *r.output, *r.state, *r.scratch, c.left);

        const xform& foot = c.left ? r.state->m_LeftFootX : r.state->m_RightFootX;
        // With stabilisation off or on a first evaluation the stored foot stays at its starting
        // place, and the goal keeps its evaluated position apart from the spacing.
        const bool moved = c.stabilize && !c.first;
        EXPECT_NEAR(c.expectedFootX, foot.t.x, 1e-6f);
        // The goal is the moved foot (or, unmoved, the evaluated goal), spaced sideways by
        // scale 2 x spacing 0.1.
        const float spacing = c.left ? -0.2f : 0.2f;
        // For the limited slide the left goal ends at 0.05 - 0.2 = -0.15; with stabilisation off
        // it ends at 0.1 - 0.2 = -0.1.
        EXPECT_NEAR((moved ? c.expectedFootX : c.goalX) + spacing, goal.m_X.t.x, 1e-6f);
        // Guards the case without time, where a speed computed by division would spread infinities
        // or NaN into the goal.
        EXPECT_TRUE(std::isfinite(goal.m_X.q.w));
        // The goal gets full weight in each case, including those where the foot was not
        // stabilised.
        EXPECT_EQ(1.0f, goal.m_WeightT);
        EXPECT_EQ(1.0f, goal.m_WeightR);
    }
}

TEST_F(AvatarEvalStepsTest, StabilizedFootTurnsNoFasterThanTheAvatar)
{
    struct Case
    {
        float avatarTurn; // radians about y over the frame
        // An avatar turn of 0.1 rad in 0.1 s allows the foot the same 0.1. A turn of 0.01 is too
        // slow to count and the foot keeps its rotation. A turn of 0.3 allows more than the goal's
        // 0.2, which is then reached in full.
        float expectedFootTurn;
    };
    // Goal turned 0.2 rad in 0.1 s: 2 rad/s against the avatar's allowance.
    const Case cases[] = {{0.1f, 0.1f}, {0.01f, 0.0f}, {0.3f, 0.2f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.avatarTurn);
        Records& r = Make(true);
        r.state->firstEvaluation = 0;
        r.input->stabilizeFeet = 1;
        r.input->deltaTime = 0.1f;
        r.scratch->predictedX = MakeX(0.0f, 0.0f, 0.0f, AxisRotation(1, c.avatarTurn));
        HumanGoal& goal = r.output->goalPose->m_GoalArray[0];
        goal.m_X = MakeX(0.0f, 0.0f, 0.0f, AxisRotation(1, 0.2f));
        StabilizeFoot(*r.constant, *r.input, *r.output, *r.state, *r.scratch, true);
        const float4& q = r.state->m_LeftFootX.q;
        // For a rotation about y the quaternion holds the sine and cosine of half the angle in y
        // and w, so twice the arc tangent gives the turn back.
        EXPECT_NEAR(c.expectedFootTurn, 2.0f * std::atan2(q.y, q.w), 1e-4f);
        EXPECT_NEAR(0.0f, q.x, 1e-6f);
        // The limited rotation has to remain a unit quaternion, or the error would grow as the
        // stored foot is used again in later frames.
        EXPECT_NEAR(1.0f, Dot4(q, q), 1e-5f);
    }
}

TEST_F(AvatarEvalStepsTest, RetargetHandsTheSourcePoseToTheKernelAndClearsTheGoals)
{
    for (const bool useSource : {false, true})
    {
        SCOPED_TRACE(useSource ? "source pose" : "retargeted");
        // The counters add up across calls, so they are cleared for each pass to expect exactly
        // one.
        RecordedHumanoidKernelCalls() = HumanoidKernelCalls();
        Records& r = Make(true);
        r.output->sourcePose->m_DoFArray[3] = 0.75f;
        r.output->evaluatedPose->m_DoFArray[3] = 0.25f;
        // These weights sit in the evaluated pose, and the goal pose must not take them over.
        r.output->evaluatedPose->m_LookAtWeight = float4(1.0f, 1.0f, 1.0f, 1.0f);
        r.output->evaluatedPose->m_GoalArray[2].m_WeightT = 1.0f;
        r.output->evaluatedPose->m_GoalArray[3].m_HintWeightT = 1.0f;
        r.state->m_AvatarX = MakeX(3.0f, 0.0f, 0.0f);
        // Asks for the feet step, which gives goals 0 and 1 their weights back after the clearing.
        r.input->feetGoals = 1;
        RetargetAndStabilizeFeet(*r.constant, *r.input, *r.output, *r.state, *r.scratch, useSource);
        const HumanoidKernelCalls& calls = RecordedHumanoidKernelCalls();
        EXPECT_EQ(1, calls.poseToSkeleton);
        // When the source pose is used the kernel receives no source to retarget from. The
        // source's 0.75 has then already replaced the 0.25 of the evaluated pose.
        EXPECT_EQ(useSource, calls.source == nullptr);
        EXPECT_EQ(3.0f, calls.avatarX.t.x);
        EXPECT_EQ(useSource ? 0.75f : 0.25f, r.output->evaluatedPose->m_DoFArray[3]);
        const HumanPose& goals = *r.output->goalPose;
        EXPECT_EQ(0.0f, goals.m_LookAtWeight.w);
        EXPECT_EQ(0.0f, goals.m_GoalArray[2].m_WeightT);
        EXPECT_EQ(0.0f, goals.m_GoalArray[3].m_HintWeightT);
        // The feet goals are set again by the stabilisation.
        EXPECT_EQ(1.0f, goals.m_GoalArray[0].m_WeightT);
        EXPECT_EQ(1.0f, goals.m_GoalArray[1].m_WeightR);
    }
}

TEST_F(AvatarEvalStepsTest, PrepareIKSolvesOnlyWithActiveGoals)
{
    struct Case
    {
        const char* name;
        float lookAtWeight;
        float goalWeight;
        bool hints;
        int expectedSolves;
        int expectedHints;
    };
    // One weight above 0, for the look-at or for a goal, is enough for a solve. Hints are computed
    // once for each of the four goals when asked for, even if no solve follows.
    const Case cases[] = {
        {"nothing active", 0.0f, 0.0f, false, 0, 0},
        {"hints only", 0.0f, 0.0f, true, 0, 4},
        {"look-at active", 0.5f, 0.0f, false, 1, 0},
        {"goal active with hints", 0.0f, 1.0f, true, 1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedHumanoidKernelCalls() = HumanoidKernelCalls();
        Records& r = Make(true);
        HumanPose& goals = *r.output->goalPose;
        // The goal pose's root has to become node 0 of the human local pose, checked below by its
        // height of 1.
        goals.m_RootX = MakeX(0.0f, 1.0f, 0.0f);
        goals.m_LookAtWeight.z = c.lookAtWeight;
        goals.m_GoalArray[3].m_WeightR = c.goalWeight;
        goals.m_GoalArray[0].m_X = MakeX(-1.0f, 0.0f, 0.0f);
        goals.m_GoalArray[1].m_X = MakeX(1.0f, 0.0f, 0.0f);
        PrepareIK(*r.constant, *r.output, *r.state, *r.scratch, c.hints);
        EXPECT_EQ(c.expectedSolves, RecordedHumanoidKernelCalls().solveIK);
        EXPECT_EQ(c.expectedHints, RecordedHumanoidKernelCalls().hintPosition);
        EXPECT_EQ(1.0f, r.scratch->humanLocalPose->m_X[0].t.y);
        // Root at x 0: goal 3's hint lies 4 beyond it.
        EXPECT_EQ(c.hints ? 4.0f : 0.0f, goals.m_GoalArray[3].m_HintT.x);
        // The feet in the state are taken from goals 0 and 1 in each case, solved or not.
        EXPECT_EQ(-1.0f, r.state->m_LeftFootX.t.x);
        EXPECT_EQ(1.0f, r.state->m_RightFootX.t.x);
        // The weights are gone afterwards, so a goal has to be set again to be active in another
        // solve.
        EXPECT_EQ(0.0f, goals.m_LookAtWeight.z);
        EXPECT_EQ(0.0f, goals.m_GoalArray[3].m_WeightR);
    }
}

TEST_F(AvatarEvalStepsTest, RetargetToAvatarSkeletonPlacesTheHumanUnderTheAvatarRoot)
{
    Records& r = Make(true);
    // The rest of the test relies on this offset: human nodes 0, 1 and 2 are avatar nodes 1, 2 and
    // 3, and the avatar has a root above them that the human lacks.
    ASSERT_EQ(1, r.constant->m_HumanNodeToAvatarNode[0]);
    SkeletonPose& L = *r.scratch->humanLocalPose;
    L.m_X[0] = MakeX(0.0f, 1.0f, 0.0f, AxisRotation(1, 0.3f));
    L.m_X[1] = MakeX(0.0f, 0.4f, 0.1f, AxisRotation(0, 0.2f));
    L.m_X[2] = MakeX(0.0f, 0.3f, 0.0f, AxisRotation(2, 0.1f));
    r.state->m_AvatarX = MakeX(5.0f, 0.0f, 0.0f, AxisRotation(1, 1.0f));
    RetargetToAvatarSkeleton(*r.constant, *r.output, *r.state, *r.scratch);
    EXPECT_EQ(1, RecordedHumanoidKernelCalls().applyTwists);

    const SkeletonPose& R = *r.output->avatarPose;
    EXPECT_EQ(5.0f, R.m_X[0].t.x);
    // The avatar hips keep their default transform; below them the human chain reproduces the
    // human's own hips-to-spine placement.
    EXPECT_FLOAT3_NEAR(m_AvatarPose->m_X[1].t, R.m_X[1].t, 1e-5f);
    // The avatar hips do not follow the human hips, so the spine's local transform has to make up
    // the difference. Equal products mean that the spine ends in the same place and rotation by
    // either chain.
    const xform hips = XformMul(R.m_X[0], R.m_X[1]);
    EXPECT_FLOAT3_NEAR(XformMul(L.m_X[0], L.m_X[1]).t, XformMul(hips, R.m_X[2]).t, 1e-5f);
    EXPECT_FLOAT4_NEAR(XformMul(L.m_X[0], L.m_X[1]).q, XformMul(hips, R.m_X[2]).q, 1e-5f);
    // The head's parent is the spine in both skeletons and already agrees, so its local transform
    // is copied bit for bit.
    EXPECT_EQ(0, std::memcmp(&L.m_X[2], &R.m_X[3], sizeof(xform)));
}

TEST_F(AvatarEvalStepsTest, RebaseRootMotionChainKeepsTheMotionNodeWhereTheValuesPutIt)
{
    SkeletonPose& restPose = m_Store.MakePose(4);
    // Differs from the default pose of the hips, so it shows which of the two poses the chain
    // falls back on.
    restPose.m_X[1] = MakeX(0.0f, 0.9f, 0.2f, AxisRotation(2, 0.4f));
    Skeleton& chain = m_Store.MakeSkeleton({-1, 0, 1}, {1, 2, 3});
    AvatarConstant* constant =
        CreateAvatarConstant(m_Avatar, m_AvatarPose, &restPose, nullptr, &chain, 2, XformIdentity(), m_Allocator);
    ASSERT_EQ(2, constant->m_RootMotionChainToAvatarNode[2]);

    const ValueArrayConstant& layout = m_Store.MakeLayout(2, 2, 0, 0, 0);
    ValueArray* values = CreateValueArray(&layout, m_Allocator);
    values->m_PositionValues[0] = float3(0.3f, 1.1f, 0.0f);
    values->m_QuaternionValues[0] = AxisRotation(0, 0.5f);
    values->m_PositionValues[1] = float3(0.0f, 0.6f, 0.4f);
    // Node 2's rotation is unbound: the avatar's default pose supplies it.
    const AvatarNodeBinding bindings[4] = {{-1, -1, -1}, {0, 0, -1}, {1, -1, -1}, {-1, -1, -1}};
    // Taken before the call, which overwrites the values. The chain root counts as the identity
    // here, and node 2 adds no rotation because its default is the identity.
    xform before = XformMul(MakeX(0.3f, 1.1f, 0.0f, AxisRotation(0, 0.5f)), MakeX(0.0f, 0.6f, 0.4f));

    // Both poses are sized by the chain's three nodes, not by the avatar's four.
    SkeletonPose& work = m_Store.MakePose(3);
    SkeletonPose& global = m_Store.MakePose(3);
    const xform root = MakeX(2.0f, 0.0f, -1.0f, AxisRotation(1, 0.7f));
    RebaseRootMotionChain(*constant, bindings, root, *values, work, global);

    // The chain in between takes its rest pose; the motion node is re-expressed under it.
    EXPECT_FLOAT3_NEAR(restPose.m_X[1].t, values->m_PositionValues[0], 1e-6f);
    EXPECT_FLOAT4_NEAR(restPose.m_X[1].q, values->m_QuaternionValues[0], 1e-6f);
    // The new root and the rest pose are put above the rebased node. The product has to equal the
    // placement from before, so the node's local transform has absorbed both changes.
    const xform after = XformMul(XformMul(root, restPose.m_X[1]), work.m_X[2]);
    EXPECT_FLOAT3_NEAR(before.t, after.t, 1e-5f);
    EXPECT_FLOAT4_NEAR(before.q, after.q, 1e-5f);
    // The new position is written back through node 2's binding. Its rotation has no binding, so
    // the result is found in the work pose only.
    EXPECT_FLOAT3_NEAR(work.m_X[2].t, values->m_PositionValues[1], 1e-6f);
    // The root passed in is not stored in the work pose, whose node 0 keeps an identity rotation.
    EXPECT_EQ(1.0f, work.m_X[0].q.w);
    DestroyValueArray(values, m_Allocator);
    DestroyAvatarConstant(constant, m_Allocator);
}
} // namespace
