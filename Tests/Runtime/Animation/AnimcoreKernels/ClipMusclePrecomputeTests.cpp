/*
 * Checks what is worked out from a clip's curves before playback: start and stop values, root
 * transforms, average speeds and the humanoid delta pose. A TestClip takes a list of attribute
 * numbers and one row of values per frame, with the columns in the order of the attributes.
 * Creating it leaves the value deltas at zero; Precompute fills them, taking the clip's settings
 * into account, so a test changes settings before that call. Its flag asks for the humanoid
 * results as well.
 */
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include <gtest/gtest.h>
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
// The root takes seven consecutive attributes from here: position x, y, z at +0 to +2 and rotation
// x, y, z, w at +3 to +6.
const int32_t kRootTX = kRootAttributeBase;

TEST(ClipMusclePrecompute, ClipWithoutCurvesGetsNoValueDeltasAndIdentityRootTransforms)
{
    // With no curves there is nothing to allocate, so the delta pointer stays null, and Precompute
    // must cope with that.
    TestClip clip({}, {});
    EXPECT_EQ(0u, clip.constant->m_ValueArrayCount);
    EXPECT_TRUE(clip.constant->m_ValueArrayDelta.IsNull());
    EXPECT_EQ(0, ClipCurveCount(*clip.constant));
    clip.Precompute(true);
    for (const xform* x : {&clip.constant->m_StartX, &clip.constant->m_StopX})
    {
        ExpectNear3(float3(0, 0, 0), x->t, 0.0f);
        ExpectNear4(QuatIdentity(), x->q, kNormalisedRotationTolerance);
        ExpectNear3(float3(1, 1, 1), x->s, 0.0f);
    }
}

TEST(ClipMusclePrecompute, CreateSetsTheDefaultSettingsAndOneZeroPairPerCurve)
{
    TestClip clip({kRootTX, kMuscleAttributeBase}, {{1, 2}, {3, 4}});
    const ClipMuscleConstant& c = *clip.constant;
    ASSERT_EQ(2u, c.m_ValueArrayCount);
    // The first frame holds 2 for this curve, yet the pair reads 0 because Precompute has not run.
    EXPECT_EQ(0.0f, c.m_ValueArrayDelta[1].m_Start);
    EXPECT_EQ(0u, c.m_ValueArrayReferencePoseCount);
    EXPECT_EQ(1.0f, c.m_StopTime);
    EXPECT_TRUE(c.m_KeepOriginalPositionY);
    EXPECT_TRUE(c.m_StartAtOrigin);
    EXPECT_FALSE(c.m_LoopTime);
    EXPECT_EQ(&clip.clip, c.m_Clip.Get());
}

TEST(ClipMusclePrecompute, DeltaValuesHoldTheCurvesAtStartAndStop)
{
    TestClip clip({kRootTX, kRootTX + 1}, {{1, 5}, {3, 9}});
    clip.Precompute(false);
    const ClipMuscleConstant& c = *clip.constant;
    EXPECT_EQ(1.0f, c.m_ValueArrayDelta[0].m_Start);
    EXPECT_EQ(3.0f, c.m_ValueArrayDelta[0].m_Stop);
    EXPECT_EQ(9.0f, c.m_ValueArrayDelta[1].m_Stop);
    // Curves exist for x and y only; z has none and reads 0.
    ExpectNear3(float3(1, 5, 0), c.m_StartX.t, 0.0f);
    ExpectNear3(float3(3, 9, 0), c.m_StopX.t, 0.0f);
}

TEST(ClipMusclePrecompute, CurveCategoriesFollowTheAttributeRanges)
{
    struct Case
    {
        int32_t attribute;
        bool motion, root, human;
    };
    // The rows sit on the range edges: 0 to 6 is motion, 7 to 13 is root, and human attributes
    // begin at 14.
    const Case cases[] = {{0, true, false, false},
                          {6, true, false, false},
                          {7, false, true, false},
                          {13, false, true, false},
                          {14, false, false, true},
                          {199, false, false, true}};
    for (const Case& c : cases)
    {
        TestClip clip({c.attribute}, {{0}, {0}});
        EXPECT_EQ(c.motion, HasMotionCurves(*clip.constant)) << c.attribute;
        EXPECT_EQ(c.root, HasRootCurves(*clip.constant)) << c.attribute;
        EXPECT_EQ(c.human, HasHumanCurves(*clip.constant)) << c.attribute;
    }
}

TEST(ClipMusclePrecompute, UndrivenAttributesReadZeroAndAZeroRotationReadsIdentity)
{
    // All four rotation components have curves, and all of them hold zero. Dividing by that length
    // would give NaN, which the explicit check rules out.
    TestClip clip({kRootTX + 3, kRootTX + 4, kRootTX + 5, kRootTX + 6}, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    const float values[4] = {0, 0, 0, 0};
    const xform x = GetValuesX(*clip.constant, values, kRootAttributeBase);
    ExpectNear4(QuatIdentity(), x.q, kNormalisedRotationTolerance);
    EXPECT_FALSE(std::isnan(x.q.x));
    // No motion attribute has a curve here, so its rotation also reads as four zeros and takes the
    // same way to identity.
    const xform motion = GetValuesX(*clip.constant, values, kMotionAttributeBase);
    ExpectNear4(QuatIdentity(), motion.q, kNormalisedRotationTolerance);
}

TEST(ClipMusclePrecompute, RootMovingAlongXGivesItsAverageSpeedUnlessBlendedInXZ)
{
    for (bool loopBlendXZ : {false, true})
    {
        TestClip clip({kRootTX}, {{0}, {2}});
        // With the XZ blend on, horizontal travel no longer counts as motion, so the speed falls
        // from 2 units over one second to 0.
        clip.constant->m_LoopBlendPositionXZ = loopBlendXZ;
        clip.Precompute(false);
        ExpectNear3(float3(loopBlendXZ ? 0.0f : 2.0f, 0, 0), clip.constant->m_AverageSpeed, 1e-5f);
        EXPECT_NEAR(0.0f, clip.constant->m_AverageAngularSpeed, 1e-6f);
    }
}

TEST(ClipMusclePrecompute, MotionCurvesTakePrecedenceAndMirrorNegatesX)
{
    // Motion x runs from 0 to 1 and root x from 0 to 5. Taking the motion curve gives 1, and
    // mirroring makes it -1; a result of 5 or -5 would mean the root curve was used.
    TestClip clip({kMotionAttributeBase, kRootTX}, {{0, 0}, {1, 5}});
    clip.constant->m_Mirror = true;
    clip.Precompute(false);
    ExpectNear3(float3(-1, 0, 0), clip.constant->m_AverageSpeed, 1e-5f);
}

TEST(ClipMusclePrecompute, TurningRootGivesItsAngularSpeed)
{
    // RootQ.y and RootQ.w from identity to a quarter turn about y over one second, sampled densely.
    const int frames = 101;
    std::vector<std::vector<float>> values;
    for (int i = 0; i < frames; ++i)
    {
        const float angle = 1.5707964f * static_cast<float>(i) / (frames - 1);
        values.push_back({std::sin(angle * 0.5f), std::cos(angle * 0.5f)});
    }
    // The last argument is the frame rate: 101 frames at 100 per second last one second, so the
    // speed in radians per second equals the whole angle.
    TestClip clip({kRootTX + 4, kRootTX + 6}, values, static_cast<float>(frames - 1));
    clip.Precompute(false);
    EXPECT_NEAR(1.5707964f, clip.constant->m_AverageAngularSpeed, 1e-3f);
}

TEST(ClipMusclePrecompute, HumanoidDeltaPoseIsStartRelativeToStop)
{
    // Each goal spans seven attributes, so +7 + 1 is position y of the second goal.
    TestClip clip({kMuscleAttributeBase + 3, kGoalAttributeBase, kGoalAttributeBase + 7 + 1},
                  {{0.5f, 1.0f, 2.0f}, {0.25f, 4.0f, 3.0f}});
    clip.Precompute(true);
    const ClipMuscleConstant& c = *clip.constant;
    // Start minus stop: 0.5 - 0.25 = 0.25 for the muscle, 1 - 4 = -3 for the first goal and 2 - 3
    // = -1 for the second.
    EXPECT_NEAR(0.25f, c.m_DeltaPose.m_DoFArray[3], 1e-6f);
    ExpectNear3(float3(-3, 0, 0), c.m_DeltaPose.m_GoalArray[0].m_X.t, 1e-6f);
    ExpectNear3(float3(0, -1, 0), c.m_DeltaPose.m_GoalArray[1].m_X.t, 1e-6f);
    ExpectNear3(float3(1, 0, 0), c.m_LeftFootStartX.t, 1e-6f);
    ExpectNear3(float3(0, 2, 0), c.m_RightFootStartX.t, 1e-6f);
}
} // namespace
} // namespace animcore_test
