/*
 * Checks how the per-evaluation records are created, filled, copied, reset and freed. Which poses
 * a scratch or output record holds follows from the avatar constant it is created for, and the
 * value arrays are attached to an output in a separate call. Clip results are copied in a generic
 * and a humanoid form that move different parts. The avatar state is compared in its two saved
 * forms, the blob copy and the block stream, which treat its run-time flags differently.
 */
#include "Runtime/Animation/animcore/AvatarEvalRecords.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"
#include "Tests/Runtime/Animation/animcore/BlockTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;

namespace
{
// Every record goes through a heap allocator, so that a missed or doubled free shows under the
// sanitizers.
class AvatarEvalRecordsTest : public ::testing::Test
{
protected:
    memory::HeapAllocator m_Allocator{kMemAnimation};
    AvatarTestStore m_Store;
};

TEST_F(AvatarEvalRecordsTest, FreshRecordsHoldTheirStartingValues)
{
    AvatarEvalInput* input = CreateAvatarEvalInput(m_Allocator);
    EXPECT_EQ(0.0f, input->deltaTime);
    EXPECT_EQ(-1, input->reservedIndex);
    EXPECT_EQ(1.0f, input->reservedScale);
    EXPECT_EQ(1.0f, input->feetPivotWeight);
    // Joined with OR, the flags give 0 only if each of them is 0.
    EXPECT_EQ(0, input->stabilizeFeet | input->useSourcePose | input->reserved2 | input->feetGoals | input->ikPass);
    AvatarState* state = CreateAvatarState(m_Allocator);
    EXPECT_EQ(1.0f, state->m_LeftFootX.q.w);
    EXPECT_EQ(1.0f, state->m_RightFootX.s.y);
    EXPECT_EQ(0.5f, state->m_PivotWeight);
    EXPECT_EQ(1, state->firstEvaluation);
    EXPECT_EQ(0, state->skeletonPoseReady);

    struct Step
    {
        float deltaTime;
        int expected;
    };
    // Steps without time keep the flag at 1, the first step with time clears it, and a later step
    // of 0 does not set it again.
    for (const Step step : {Step{0.0f, 1}, Step{0.0f, 1}, Step{0.02f, 0}, Step{0.0f, 0}})
    {
        ClearFirstEvaluation(*state, step.deltaTime);
        EXPECT_EQ(step.expected, state->firstEvaluation) << step.deltaTime;
    }
    DestroyAvatarState(state, m_Allocator);
    DestroyAvatarEvalInput(input, m_Allocator);
}

TEST_F(AvatarEvalRecordsTest, PosesAreMadeOnlyForWhatTheConstantHas)
{
    Skeleton& avatar = m_Store.MakeFlatSkeleton({1, 2, 3});
    // Two human nodes against three avatar nodes, so a human pose sized by the wrong skeleton
    // would show in the count of 2 checked below.
    Skeleton& humanSkeleton = m_Store.MakeFlatSkeleton({2, 3});
    HumanConstant human;
    human.m_Skeleton.Set(&humanSkeleton);
    struct Case
    {
        const char* name;
        bool withSkeleton;
        bool withHuman;
        bool suppress;
        bool scratchPoses, avatarPose, affinePose, humanPoses;
    };
    // Suppression takes both the avatar pose and the affine pose from a generic character. A
    // humanoid loses just the affine pose and keeps its avatar pose and human poses.
    const Case cases[] = {
        {"empty constant", false, false, false, false, false, false, false},
        {"generic", true, false, false, false, true, true, false},
        {"generic, suppressed", true, false, true, false, false, false, false},
        {"humanoid", true, true, false, true, true, true, true},
        {"humanoid, suppressed", true, true, true, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarConstant* constant = CreateAvatarConstant(c.withSkeleton ? &avatar : nullptr, nullptr, nullptr,
                                                        c.withHuman ? &human : nullptr, nullptr, -1, XformIdentity(),
                                                        m_Allocator);
        AvatarScratch* scratch = CreateAvatarScratch(*constant, m_Allocator);
        ASSERT_NE(nullptr, scratch);
        EXPECT_EQ(c.scratchPoses, scratch->humanLocalPose != nullptr);
        EXPECT_EQ(c.scratchPoses, scratch->humanWorkPose != nullptr);
        if (c.scratchPoses)
        {
            EXPECT_EQ(2u, scratch->humanGlobalPose->m_Count);
        }
        // The predicted transform starts as the identity for the empty constant too, though that
        // one has no scratch poses.
        EXPECT_EQ(1.0f, scratch->predictedX.q.w);
        AvatarEvalOutput* output = CreateAvatarEvalOutput(*constant, c.suppress, m_Allocator);
        ASSERT_NE(nullptr, output);
        EXPECT_EQ(c.avatarPose, output->avatarPose != nullptr);
        EXPECT_EQ(c.affinePose, output->avatarAffinePose != nullptr);
        EXPECT_EQ(c.humanPoses, output->evaluatedPose != nullptr);
        EXPECT_EQ(c.humanPoses, output->goalPose != nullptr);
        if (c.humanPoses)
        {
            EXPECT_EQ(1.0f, output->sourcePose->m_RootX.q.w);
        }
        // A new output has no values; they come with InitAvatarEvalOutputValues below.
        EXPECT_EQ(nullptr, output->values);

        // The fourth count gives the two floats and the second the single quaternion expected
        // below.
        const ValueArrayConstant& layout = m_Store.MakeLayout(1, 1, 0, 2, 0);
        ASSERT_TRUE(InitAvatarEvalOutputValues(*output, &layout, m_Allocator));
        EXPECT_EQ(2u, output->values->m_FloatCount);
        EXPECT_EQ(1u, output->valuesMask->m_QuaternionCount);
        EXPECT_EQ(1.0f, output->motion->deltaRotation.w);
        ReleaseAvatarEvalOutputValues(*output, m_Allocator);
        EXPECT_EQ(nullptr, output->motion);
        // Filled a second time after the release, which had to reset the pointers, and then left
        // filled. DestroyAvatarEvalOutput therefore has to free the values itself.
        ASSERT_TRUE(InitAvatarEvalOutputValues(*output, &layout, m_Allocator));
        DestroyAvatarEvalOutput(output, m_Allocator);
        DestroyAvatarScratch(scratch, m_Allocator);
        DestroyAvatarConstant(constant, m_Allocator);
    }
}

TEST_F(AvatarEvalRecordsTest, ClipEvalResultsCopyWhatTheHumanoidFlagSelects)
{
    const ValueArrayConstant& layout = m_Store.MakeLayout(1, 1, 0, 1, 0);
    struct Shape
    {
        bool withHuman;
        uint32_t flags;
        bool human, base;
    };
    // Without a human neither pose is made, whatever the flags. With one, flag value 1 leaves out
    // the base pose.
    for (const Shape s : {Shape{false, 0, false, false}, Shape{true, 0, true, true}, Shape{true, 1, true, false}})
    {
        ClipEvalResult* result = CreateClipEvalResult(&layout, s.withHuman, s.flags, m_Allocator);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(s.human, result->humanPose != nullptr);
        EXPECT_EQ(s.base, result->baseHumanPose != nullptr);
        DestroyClipEvalResult(result, m_Allocator);
    }

    for (const bool humanoid : {false, true})
    {
        SCOPED_TRACE(humanoid ? "humanoid" : "generic");
        ClipEvalResult* from = CreateClipEvalResult(&layout, true, 0, m_Allocator);
        // The target lacks the base pose that the source has, so the copy has to cope with a pose
        // present on one side only.
        ClipEvalResult* to = CreateClipEvalResult(&layout, true, 1, m_Allocator);
        from->values->m_FloatValues[0] = 2.5f;
        from->valuesMask->m_FloatValues[0] = 1;
        from->motion->deltaPosition = float4(1.0f, 2.0f, 3.0f, 0.0f);
        from->motion->leftFootX.t = float3(4.0f, 0.0f, 0.0f);
        // Set in both passes, but a generic copy must leave the target's human pose as it was.
        from->humanPose->m_DoFArray[10] = 0.5f;
        HumanPoseMask mask = HumanPoseMaskFull();
        CopyClipEvalResult(*from, *to, humanoid, mask);
        EXPECT_EQ(2.5f, to->values->m_FloatValues[0]);
        EXPECT_EQ(1, to->valuesMask->m_FloatValues[0]);
        EXPECT_EQ(3.0f, to->motion->deltaPosition.z);
        // Unmasked copies move the root motion only; the humanoid copy takes the feet and the pose.
        EXPECT_EQ(humanoid ? 4.0f : 0.0f, to->motion->leftFootX.t.x);
        EXPECT_EQ(humanoid ? 0.5f : 0.0f, to->humanPose->m_DoFArray[10]);

        // Both fields are made nonzero first, otherwise the checks after the resets would pass
        // without any work done.
        to->flag = 1;
        to->reserved = 9;
        ResetClipEvalResult(*to);
        // The human poses have a reset of their own. It also runs on a result without a base pose
        // here.
        ResetClipEvalHumanPoses(*to);
        EXPECT_EQ(0, to->flag);
        EXPECT_EQ(0, to->reserved);
        EXPECT_EQ(0.0f, to->motion->deltaPosition.z);
        EXPECT_EQ(0.0f, to->humanPose->m_DoFArray[10]);
        DestroyClipEvalResult(to, m_Allocator);
        DestroyClipEvalResult(from, m_Allocator);
    }
}

TEST_F(AvatarEvalRecordsTest, AvatarStateBlobKeepsTheFlagsTheStoredFormDropsThem)
{
    EnsureCommonStringTable();
    AvatarState* state = CreateAvatarState(m_Allocator);
    state->m_AvatarX.t = float3(1.0f, 2.0f, 3.0f);
    state->m_RightFootX.q = float4(0.0f, 1.0f, 0.0f, 0.0f);
    state->m_Pivot = float3(0.5f, 0.0f, -0.5f);
    state->m_PivotWeight = 0.25f;
    // Both flags are set opposite to their starting values of 1 and 0, so a copy that merely kept
    // the defaults would be noticed.
    state->firstEvaluation = 0;
    state->skeletonPoseReady = 1;
    size_t size = 0;
    AvatarState* copy = CopyBlob(*state, m_Allocator, size);
    ASSERT_NE(nullptr, copy);
    // Three 48-byte transforms, the pivot in 16, the weight, two bytes, rounded up to 16.
    EXPECT_EQ(176u, size);
    EXPECT_EQ(3.0f, copy->m_AvatarX.t.z);
    EXPECT_EQ(1.0f, copy->m_RightFootX.q.y);
    EXPECT_EQ(-0.5f, copy->m_Pivot.z);
    EXPECT_EQ(0.25f, copy->m_PivotWeight);
    EXPECT_EQ(0, copy->firstEvaluation);
    EXPECT_EQ(1, copy->skeletonPoseReady);
    // The blob is one allocation and is released directly, not through DestroyAvatarState.
    m_Allocator.Deallocate(copy);

    TypeTree tree;
    GenerateBlockTree(*state, tree);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        fields.push_back(child.Name());
    // The order counts as well as the names. The two flags are absent, which keeps them out of the
    // stored form.
    EXPECT_EQ((std::vector<std::string>{"m_AvatarX", "m_LeftFootX", "m_RightFootX", "m_Pivot", "m_PivotWeight"}),
              fields);
    AvatarState* read = CreateAvatarState(m_Allocator);
    ASSERT_TRUE(ReadBlockStream(WriteBlockStream(*state), *read, m_Allocator));
    EXPECT_EQ(0.25f, read->m_PivotWeight);
    EXPECT_EQ(2.0f, read->m_AvatarX.t.y);
    // The written state had 0 here. The stream does not carry the flag, so the 1 set by
    // CreateAvatarState remains and a state that was read starts with a first evaluation.
    EXPECT_EQ(1, read->firstEvaluation);
    DestroyAvatarState(read, m_Allocator);
    DestroyAvatarState(state, m_Allocator);
}
} // namespace
