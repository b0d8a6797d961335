// The avatar evaluation steps of a humanoid, run with the real retargeting and IK kernels.
#include <gtest/gtest.h>
#include "Runtime/Animation/animcore/AvatarEvalRecords.h"
#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
// Holds one humanoid together with the records that the evaluation steps read and write. Create
// has to run before anything else is used, and changes to h.human that should affect the run are
// made before it, because the constant and the scratch are built from h.
struct AvatarRun
{
    TestHumanoid h;
    memory::HeapAllocator allocator{kMemAnimation};
    AvatarConstant* constant = nullptr;
    AvatarEvalInput* input = nullptr;
    AvatarState* state = nullptr;
    AvatarScratch* scratch = nullptr;
    AvatarEvalOutput* output = nullptr;

    // Passing false hands over a null human; the constant then describes a plain skeleton, and the
    // scratch and output come without their human poses.
    void Create(bool humanoid)
    {
        constant = CreateAvatarConstant(&h.skeleton, &h.defaults.pose, &h.defaults.pose, humanoid ? &h.human : nullptr,
                                        nullptr, -1, XformIdentity(), allocator);
        input = CreateAvatarEvalInput(allocator);
        state = CreateAvatarState(allocator);
        scratch = CreateAvatarScratch(*constant, allocator);
        output = CreateAvatarEvalOutput(*constant, false, allocator);
        output->motion = CreateMotionResult(allocator);
    }
    ~AvatarRun()
    {
        // The records go in reverse order of creation. The allocator and h are members, so both
        // are still alive while this body runs.
        DestroyAvatarEvalOutput(output, allocator);
        DestroyAvatarScratch(scratch, allocator);
        DestroyAvatarState(state, allocator);
        DestroyAvatarEvalInput(input, allocator);
        DestroyAvatarConstant(constant, allocator);
    }
    // Goals are compared as global positions, so the local human pose is first accumulated down
    // the skeleton into a temporary pose.
    float3 HumanPosition(int32_t bone)
    {
        PoseStorage global(TestHumanoid::kNodeCount);
        SkeletonPoseLocalToGlobal(h.skeleton, *scratch->humanLocalPose, global.pose);
        return global.entries[h.Node(bone)].t;
    }
    // The same reading taken from the output side; in the foot goal test it is used only after
    // RetargetToAvatarSkeleton has run.
    float3 AvatarPosition(int32_t bone)
    {
        PoseStorage global(TestHumanoid::kNodeCount);
        SkeletonPoseLocalToGlobal(h.skeleton, *output->avatarPose, global.pose);
        return global.entries[h.Node(bone)].t;
    }
};

TEST(HumanoidAvatarSteps, AFootGoalIsSolvedAndReachesTheAvatarSkeleton)
{
    AvatarRun run;
    run.Create(true);
    ASSERT_NE(nullptr, run.scratch->humanLocalPose);
    HumanPoseReset(*run.output->sourcePose);
    run.output->sourcePose->m_RootX.t = float3(0, 1, 0);
    run.output->sourcePose->m_DoFArray[24] = 0.3f; // a bent left knee
    // This step fills humanLocalPose from the source pose, so it has to come before the foot
    // position is read below.
    RetargetAndStabilizeFeet(*run.constant, *run.input, *run.output, *run.state, *run.scratch, true);
    // The goal is set relative to where retargeting put the foot: near enough to reach, but far
    // enough (0.05, 0.1, 0.05) that an unsolved leg would miss the 1e-4 tolerance.
    const float3 goal = run.HumanPosition(kLeftFoot) + float3(0.05f, 0.1f, 0.05f);
    // Goal 0 is the one that drives the left foot.
    HumanGoal& foot = run.output->goalPose->m_GoalArray[0];
    foot.m_X.t = goal;
    foot.m_WeightT = 1.0f;
    PrepareIK(*run.constant, *run.output, *run.state, *run.scratch, false);
    ExpectNear3(goal, run.HumanPosition(kLeftFoot), 1e-4f);
    // PrepareIK uses the goal up: its weight is back at zero once the leg has been solved.
    EXPECT_EQ(0.0f, run.output->goalPose->m_GoalArray[0].m_WeightT);
    // The solved human pose is carried over here, so the avatar foot has to land on the same goal
    // without another solve.
    RetargetToAvatarSkeleton(*run.constant, *run.output, *run.state, *run.scratch);
    ExpectNear3(goal, run.AvatarPosition(kLeftFoot), 1e-4f);
}

TEST(HumanoidAvatarSteps, StillFeetGiveAPivotWeightOfOneHalf)
{
    AvatarRun run;
    run.Create(true);
    run.state->firstEvaluation = 0;
    // Starting from 0.1 means that the 0.5 expected below can only have been written by the step.
    run.state->m_PivotWeight = 0.1f;
    run.output->motion->deltaTime = 0.1f;
    run.output->motion->blendScalar = 1.0f;
    PredictAvatarX(*run.constant, *run.input, *run.state, *run.scratch, *run.output);
    EXPECT_EQ(0.5f, run.state->m_PivotWeight);
}

TEST(HumanoidAvatarSteps, WithoutAUsableHumanoidTheStepsChangeNothing)
{
    // The false pass stops at the null check, since it has no human pose to compare. The true pass
    // has a human whose right hand bone is missing.
    for (bool humanoid : {false, true})
    {
        AvatarRun run;
        if (humanoid)
            run.h.human.m_HumanBoneIndex[kRightHand] = -1; // the solver cannot run on it
        run.Create(humanoid);
        if (run.scratch->humanLocalPose == nullptr)
            continue;
        // The pose gets known content, the defaults plus a spine bent by 0.2 radians, so that any
        // rewriting by the steps would show.
        SkeletonPoseCopy(run.h.defaults.pose, *run.scratch->humanLocalPose);
        run.scratch->humanLocalPose->m_X[run.h.Node(kSpine)].q = AxisAngleQ(float3(1, 0, 0), 0.2f);
        const std::vector<xform> before(run.scratch->humanLocalPose->m_X.Get(),
                                        run.scratch->humanLocalPose->m_X.Get() + TestHumanoid::kNodeCount);
        // The reset comes first because the bent knee is set on top of it. Retargeting this source
        // would give a pose unlike the prepared one.
        HumanPoseReset(*run.output->sourcePose);
        run.output->sourcePose->m_DoFArray[24] = 0.5f;
        RetargetAndStabilizeFeet(*run.constant, *run.input, *run.output, *run.state, *run.scratch, true);
        // With full goal and look-at weights the solver has work to do, so an unchanged pose means
        // that it was skipped and not merely idle.
        run.output->goalPose->m_GoalArray[1].m_WeightT = 1.0f;
        run.output->goalPose->m_LookAtWeight = float4(1, 1, 1, 1);
        PrepareIK(*run.constant, *run.output, *run.state, *run.scratch, true);
        // Node 0 is left out of the comparison; the other rotations must match exactly, with a
        // tolerance of zero.
        for (uint32_t i = 1; i < TestHumanoid::kNodeCount; ++i)
            ExpectNear4(before[i].q, run.scratch->humanLocalPose->m_X[i].q, 0.0f);
    }
    // Without a humanoid there are no human records at all and the steps return at once.
    AvatarRun generic;
    generic.Create(false);
    EXPECT_EQ(nullptr, generic.scratch->humanLocalPose);
    EXPECT_EQ(nullptr, generic.output->goalPose);
    generic.state->m_PivotWeight = 0.1f;
    PredictAvatarX(*generic.constant, *generic.input, *generic.state, *generic.scratch, *generic.output);
    // The old 0.1 survives, where the same step on a complete humanoid gives 0.5.
    EXPECT_EQ(0.1f, generic.state->m_PivotWeight);
}
} // namespace
} // namespace animcore_test
