/*
 * Checks the step from sampled curves to root motion and, at the end, to a human pose. The clip
 * tests build a clip, change any settings and then call Precompute, whose start and stop
 * transforms the evaluation relies on. RootMotionRun samples the curves at two times and hands
 * both value arrays to EvaluateClipRootMotion, which fills output with the movement between them
 * and state with the transforms behind it. Sample times are passed separately from the playback
 * times, so a test does the wrapping or mirroring itself.
 */
#include "Runtime/Animation/animcore/ClipRootMotion.h"
#include <gtest/gtest.h>
#include "Runtime/Animation/animcore/ClipHumanPose.h"
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
// Value initialisation zeroes every field that is not set here, so a test states only the times
// and the speed.
ClipMotionInput Input(float previous, float time, float speed = 1.0f)
{
    ClipMotionInput input{};
    input.previousTime = previous;
    input.time = time;
    input.speed = speed;
    return input;
}

// Evaluates the clip's curves at normalised times through its own sampling.
struct RootMotionRun
{
    // Held by reference: the clip must outlive the run, and settings changed on it later are seen
    // by the next Run.
    TestClip& clip;
    std::vector<float> previous, current;
    ClipMotionOutput output;
    ClipMotionState state;

    explicit RootMotionRun(TestClip& c) : clip(c) {}
    void Sample(std::vector<float>& out, float normalized)
    {
        // The extra element keeps the buffer non-empty for a clip without curves, so data() can
        // still be passed on.
        out.assign(ClipCurveCount(clip.clip) + 1, 0.0f);
        const Clip& data = clip.clip;
        if (data.m_DenseClip.m_CurveCount != 0)
            SampleDenseClip(data.m_DenseClip, normalized, out.data());
    }
    // Raw and sample times differ when a clip loops or plays backwards: raw time 1.1 is sampled at
    // 0.1. The buffers, output and state are reused, so a second Run replaces the results of the
    // first.
    void Run(const ClipMotionInput& input, float previousSampleTime, float currentSampleTime, bool humanoid = false)
    {
        Sample(previous, previousSampleTime);
        Sample(current, currentSampleTime);
        EvaluateClipRootMotion(*clip.constant, input, previous.data(), current.data(), nullptr, output, state,
                               humanoid, false);
    }
};

TEST(ClipRootMotion, ClipWithoutRootOrMotionCurvesLeavesTheRecordsReset)
{
    TestClip clip({kMuscleAttributeBase}, {{0}, {1}});
    clip.Precompute(false);
    RootMotionRun run(clip);
    // A leftover value that must be gone afterwards, which shows that the records are reset even
    // when there is no motion to compute.
    run.output.deltaTime = 5.0f;
    run.Run(Input(0.1f, 0.5f), 0.1f, 0.5f);
    EXPECT_EQ(0.0f, run.output.deltaTime);
    ExpectNear4(QuatIdentity(), run.output.deltaRotation, 0.0f);
    ExpectNear4(QuatIdentity(), run.state.x[1].q, 0.0f);
}

TEST(ClipRootMotion, LoopingClipCrossingTheLoopCarriesAWholeCycle)
{
    TestClip clip({kRootAttributeBase}, {{0}, {1}});
    clip.constant->m_LoopTime = true;
    clip.Precompute(false);
    RootMotionRun run(clip);
    // Normalised 0.9 and 1.1 sample the curves at 0.9 and 0.1.
    run.Run(Input(0.9f, 1.1f), 0.9f, 0.1f);
    // The samples alone give 0.1 - 0.9 = -0.8. Adding the clip's full travel of 1 for the crossed
    // loop gives 0.2.
    EXPECT_NEAR(0.2f, run.output.deltaPosition.x, 1e-5f);
    EXPECT_NEAR(0.2f, run.output.deltaTime, 1e-6f);
}

TEST(ClipRootMotion, EqualTimesOnANonLoopingClipGiveIdentity)
{
    TestClip clip({kRootAttributeBase}, {{0}, {1}});
    clip.Precompute(false);
    RootMotionRun run(clip);
    run.Sample(run.previous, 0.2f);
    run.Sample(run.current, 0.7f); // different values, same raw time
    // The two samples lie 0.5 apart in x, so a zero delta can only come from comparing the raw
    // times.
    EvaluateClipRootMotion(*clip.constant, Input(0.4f, 0.4f), run.previous.data(), run.current.data(), nullptr,
                           run.output, run.state, false, false);
    ExpectNear4(float4(0, 0, 0, 0), run.output.deltaPosition, 0.0f);
    ExpectNear4(QuatIdentity(), run.output.deltaRotation, kNormalisedRotationTolerance);
}

TEST(ClipRootMotion, NegativeWDeltaRotationComesBackWithNonNegativeW)
{
    // Motion rotation (0, 0, 0.6, -0.8) at the current time, identity before.
    TestClip clip({kMotionAttributeBase + 5, kMotionAttributeBase + 6}, {{0, 1}, {0.6f, -0.8f}});
    clip.Precompute(false);
    RootMotionRun run(clip);
    run.Run(Input(0.0f, 1.0f), 0.0f, 1.0f);
    // A quaternion and its negation describe the same rotation, so flipping all four signs keeps
    // the turn while making w positive.
    EXPECT_GE(run.output.deltaRotation.w, 0.0f);
    ExpectNear4(float4(0, 0, -0.6f, 0.8f), run.output.deltaRotation, 1e-5f);
}

TEST(ClipRootMotion, NegativeSpeedMirrorsTheTimesAndUsesItsMagnitude)
{
    TestClip clip({kRootAttributeBase}, {{0}, {1}});
    clip.Precompute(false);
    RootMotionRun run(clip);
    // Playing backwards from 0.2 to 0.4 of the playable's time means clip times 0.8 to 0.6.
    run.Run(Input(0.2f, 0.4f, -2.0f), 0.8f, 0.6f);
    // The position delta is 0.6 - 0.8 = -0.2 and is not scaled by speed. The time delta is 0.2
    // divided by the magnitude 2, which is 0.1.
    EXPECT_NEAR(-0.2f, run.output.deltaPosition.x, 1e-5f);
    EXPECT_NEAR(0.1f, run.output.deltaTime, 1e-6f);
    // Speed 0 has no usable quotient, so the time delta must come out as 0.
    run.Run(Input(0.2f, 0.4f, 0.0f), 0.2f, 0.4f);
    EXPECT_EQ(0.0f, run.output.deltaTime);
}

TEST(ClipRootMotion, RootCurvesKeepOnlyTheTurnAboutUpAndTheBlendSettingsRemoveComponents)
{
    // The root rises and tilts about x while it turns about y.
    const float4 tilt = AxisAngleQ(float3(1, 0, 0), 0.4f);
    const float4 turn = AxisAngleQ(float3(0, 1, 0), 0.5f);
    // The tilt applies first and the turn after it, so the turn about y can be separated out again
    // and the tilt left to the pose.
    const float4 q = QuatMul(turn, tilt);
    struct Case
    {
        bool orientation, y, xz;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, true}})
    {
        // Attributes 7 to 13 are the whole root transform, so the clip goes from identity to
        // position (1, 2, 3) with rotation q.
        TestClip clip({7, 8, 9, 10, 11, 12, 13}, {{0, 0, 0, 0, 0, 0, 1}, {1, 2, 3, q.x, q.y, q.z, q.w}});
        clip.constant->m_LoopBlendOrientation = c.orientation;
        clip.constant->m_LoopBlendPositionY = c.y;
        clip.constant->m_LoopBlendPositionXZ = c.xz;
        clip.Precompute(false);
        RootMotionRun run(clip);
        run.Run(Input(0.0f, 1.0f), 0.0f, 1.0f);
        const ClipMotionOutput& o = run.output;
        if (c.orientation)
        {
            // With all three settings on, turn, height and horizontal travel all belong to the
            // pose, and nothing is left for the motion.
            ExpectNear4(QuatIdentity(), o.deltaRotation, 1e-5f);
            ExpectNear4(float4(0, 0, 0, 0), o.deltaPosition, 1e-6f);
            EXPECT_EQ(0.0f, o.blendScalar);
        }
        else
        {
            ExpectSameRotation(turn, o.deltaRotation, 1e-4f);
            // The start stays at height 0 ("m_KeepOriginalPositionY"), so the rise is motion.
            ExpectNear3(float3(1, 2, 3), ToFloat3(o.deltaPosition), 1e-5f);
            EXPECT_EQ(1.0f, o.blendScalar);
        }
    }
}

TEST(ClipRootMotion, KeepOriginalPositionPutsTheAdjustedStartAtTheOrigin)
{
    TestClip clip({7, 8, 9}, {{2, 3, 4}, {2, 3, 4}});
    clip.constant->m_KeepOriginalPositionXZ = true;
    clip.Precompute(false);
    RootMotionRun run(clip);
    run.Run(Input(0.0f, 0.5f), 0.0f, 0.5f);
    // The root stands still at (2, 3, 4). Keeping Y is already the default and XZ is switched on
    // above, so all three axes of the adjusted start are zero.
    ExpectNear3(float3(0, 0, 0), run.state.x[4].t, 1e-6f);
    // The root stays where the clip put it relative to the adjusted motion frame.
    ExpectNear3(float3(2, 3, 4), run.state.x[1].t, 1e-6f);
}

TEST(ClipRootMotion, HeightFromFeetLowersTheMotionToTheLowerFoot)
{
    // Root at height 1, feet at 0.3 and 0.2 below it (goal positions are relative to the root).
    TestClip clip({8, kGoalAttributeBase + 1, kGoalAttributeBase + 8}, {{1, -0.7f, -0.8f}, {1, -0.7f, -0.8f}});
    // The foot heights are 1 - 0.7 = 0.3 and 1 - 0.8 = 0.2, so the lower foot puts the motion at
    // 0.2.
    clip.constant->m_HeightFromFeet = true;
    // This setting starts out true, so it is cleared to let the feet decide the height.
    clip.constant->m_KeepOriginalPositionY = false;
    clip.Precompute(true);
    RootMotionRun run(clip);
    run.Run(Input(0.0f, 0.5f), 0.0f, 0.5f, true);
    EXPECT_NEAR(0.2f, run.state.x[2].t.y, 1e-6f);
    // A root below both feet keeps its height.
    TestClip below({8, kGoalAttributeBase + 1, kGoalAttributeBase + 8}, {{1, 0.5f, 0.6f}, {1, 0.5f, 0.6f}});
    // Here the feet are at 1.5 and 1.6, and the smallest of 1, 1.5 and 1.6 is the root's own
    // height.
    below.constant->m_HeightFromFeet = true;
    below.constant->m_KeepOriginalPositionY = false;
    below.Precompute(true);
    RootMotionRun runBelow(below);
    runBelow.Run(Input(0.0f, 0.5f), 0.0f, 0.5f, true);
    EXPECT_NEAR(1.0f, runBelow.state.x[2].t.y, 1e-6f);
}

TEST(ClipRootMotion, MirroredHumanoidReportsTheRightFootAsTheLeft)
{
    const float4 q = Normalize4(float4(0.1f, 0.2f, 0.3f, 0.9f));
    // Goals are seven attributes wide, so the right foot's block starts seven after the left
    // one's.
    const int32_t right = kGoalAttributeBase + 7;
    TestClip clip({0, right, right + 1, right + 2, right + 3, right + 4, right + 5, right + 6},
                  {{0, 0.3f, 0.1f, 0.2f, q.x, q.y, q.z, q.w}, {1, 0.3f, 0.1f, 0.2f, q.x, q.y, q.z, q.w}});
    clip.constant->m_Mirror = true;
    clip.Precompute(true);
    RootMotionRun run(clip);
    run.Run(Input(0.0f, 1.0f), 0.0f, 1.0f, true);
    // Motion x 1 at time 1: the right foot lies at (0.3, 0.1, 0.2) - (1, 0, 0).
    ExpectNear3(float3(0.7f, 0.1f, 0.2f), run.output.leftFootX.t, 1e-5f);
    // Mirroring in x turns (x, y, z, w) into (x, -y, -z, w). A half turn about y applied on its
    // right then gives (z, w, x, y), the order expected here. The position only has its x negated:
    // 0.3 - 1 = -0.7 becomes 0.7.
    ExpectSameRotation(Normalize4(float4(q.z, q.w, q.x, q.y)), run.output.leftFootX.q, 1e-5f);
    EXPECT_NEAR(-1.0f, run.output.deltaPosition.x, 1e-5f);
}

TEST(ClipRootMotion, LoopBlendCarriesTheStartToStopDifferenceByTheNormalisedTime)
{
    // Motion x and root y drift linearly (root-local (-f, 0.5 f) at time f); the loop blend adds the
    // f-part of the start-to-stop difference D = (1, -0.5, 0), which cancels the drift.
    for (bool blend : {false, true})
    {
        TestClip clip({0, 8}, {{0, 0}, {1, 0.5f}}, 1.0f);
        clip.constant->m_LoopTime = true;
        clip.constant->m_LoopBlend = blend;
        clip.Precompute(false);
        for (float f : {0.0f, 0.5f})
        {
            // A fresh run for each time, so no state carries over from the previous one.
            RootMotionRun run(clip);
            run.Run(Input(0.0f, f), 0.0f, f);
            // At f = 0.5 the unblended root is at (-0.5, 0.25). The blend adds 0.5 * (1, -0.5),
            // which brings both to 0.
            const float drift = blend ? 0.0f : 1.0f;
            EXPECT_NEAR(-f * drift, run.state.x[1].t.x, 1e-5f) << f;
            EXPECT_NEAR(0.5f * f * drift, run.state.x[1].t.y, 1e-5f) << f;
        }
    }
}

TEST(ClipRootMotion, HelpersWrapAndCycle)
{
    float normalized = 0.0f;
    int32_t loops = 0;
    // The clip runs from 1 to 3, so its length is 2. Time 2.25 wraps to two loops and 0.25, and
    // the clip time is 1 + 0.25 * 2 = 1.5.
    const ClipTime t = ComputeClipTime(true, normalized, loops, false, 2.25f, 1.0f, 3.0f, 0.0f, 1.0f);
    EXPECT_EQ(2, loops);
    EXPECT_NEAR(0.25f, normalized, 1e-6f);
    EXPECT_NEAR(1.5f, t.time, 1e-6f);
    EXPECT_NEAR(2.0f, t.length, 0.0f);
    // Without looping, 2.25 is clamped to 1, and the negative speed then mirrors it to 1 - 1 = 0.
    ComputeClipTime(false, normalized, loops, false, 2.25f, 1.0f, 3.0f, 0.0f, -1.0f);
    EXPECT_EQ(0.0f, normalized);

    xform step = XformIdentity();
    step.t = float3(1, 0, 0);
    step.q = AxisAngleQ(float3(0, 1, 0), 1.5707964f);
    // The second step is taken in the frame turned by the first. A quarter turn about y takes x to
    // -z, so (1, 0, 0) is followed by (0, 0, -1).
    const xform twice = XFormPower(step, 2);
    ExpectNear3(float3(1, 0, -1), twice.t, 1e-5f);
    xform start = XformIdentity(), stop = XformIdentity();
    stop.t = float3(2, 0, 0);
    // One cycle covers stop relative to start, (2, 0, 0); a count of -1 applies it backwards.
    const xform cycled = LoopCycleX(XformIdentity(), start, stop, -1, 1.0f);
    ExpectNear3(float3(-2, 0, 0), cycled.t, 1e-6f);
}

TEST(ClipHumanPose, ValuesFillOnlyTheDrivenPartsAndTheRootReplacesTheClipRoot)
{
    // Translation attributes come in threes, so +62 is 20 * 3 + 2, the z of entry 20. Goal offset
    // +14 is 2 * 7, the x of goal 2.
    TestClip clip({kMuscleAttributeBase + 54, kLeftHandAttributeBase + 1, kTDoFAttributeBase + 62,
                   kGoalAttributeBase + 14},
                  {{0.5f, 0.25f, 0.75f, 2.0f}, {0.5f, 0.25f, 0.75f, 2.0f}});
    clip.Precompute(true);
    const float values[4] = {0.5f, 0.25f, 0.75f, 2.0f};
    HumanPose pose;
    HumanPoseReset(pose);
    // No curve drives the weight, so this value must survive the fill.
    pose.m_GoalArray[2].m_WeightT = 0.3f;
    HumanPoseFromValues(*clip.constant, values, pose);
    EXPECT_EQ(0.5f, pose.m_DoFArray[54]);
    EXPECT_EQ(0.25f, pose.m_LeftHandPose.m_DoFArray[1]);
    EXPECT_EQ(0.75f, pose.m_TDoFArray[20].z);
    EXPECT_EQ(2.0f, pose.m_GoalArray[2].m_X.t.x);
    EXPECT_EQ(0.3f, pose.m_GoalArray[2].m_WeightT);
    ExpectNear4(QuatIdentity(), pose.m_RootX.q, kNormalisedRotationTolerance);

    ClipMotionState state;
    // Only x[1] is set below, so the reset gives the other transforms a defined value first.
    ClipMotionStateReset(state);
    state.x[1].t = float3(0, 1, 0);
    EvaluateClipHumanPose(*clip.constant, Input(0.0f, 0.5f), values, state, pose);
    ExpectNear3(float3(0, 1, 0), pose.m_RootX.t, 0.0f);
    // The goal is stored relative to the root, so (2, 0, 0) moves up with the root's height of 1.
    ExpectNear3(float3(2, 1, 0), pose.m_GoalArray[2].m_X.t, 1e-6f);
}
} // namespace
} // namespace animcore_test
