/*
 * Checks the arithmetic on whole human poses: weighted sums, differences, mirroring, masked
 * blending and scaling, with no skeleton involved. SamplePose supplies repeatable poses from a
 * seed, and the tests combine them and compare single slots of the root, goals, muscles, hands and
 * translation values. A weighted sum has a fixed order: zero the accumulator, add poses with their
 * weights, then fill the missing weight with identity. Values that are merely copied, swapped or
 * negated are compared exactly, rotations mostly with a tolerance.
 */
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include <gtest/gtest.h>
#include "Tests/Fixtures/Animation/HumanoidTestSupport.h"

namespace animcore_test
{
namespace
{
// Builds a pose whose slots mostly differ from one another, so that a mixed-up index shows.
// Look-at weights, goal weights and hints stay as HumanPoseReset leaves them.
HumanPose SamplePose(float seed)
{
    HumanPose pose;
    HumanPoseReset(pose);
    pose.m_RootX.t = float3(seed, 2 * seed, -seed);
    pose.m_RootX.q = Normalize4(float4(0.1f * seed, 0.2f, -0.3f, 0.9f));
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X.t = float3(seed + g, -0.5f * g, 0.25f);
        pose.m_GoalArray[g].m_X.q = Normalize4(float4(0.05f * g, -0.1f, 0.2f * seed, 0.8f));
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = seed * 0.01f * static_cast<float>(i + 1);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        // Hand values ignore the seed, so two samples always have equal hands. A test that needs
        // them to differ must change one itself.
        pose.m_LeftHandPose.m_DoFArray[i] = 0.02f * i;
        pose.m_RightHandPose.m_DoFArray[i] = -0.03f * i;
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = float3(0.1f * i, -0.2f * seed, 0.3f);
    return pose;
}

TEST(HumanPoseArithmetic, ZeroAccumulateHalfThenFillIdentity)
{
    const HumanPose p = SamplePose(1.0f);
    // Starts from other data, so that leftovers would show if HumanPoseZero missed a slot.
    HumanPose acc = SamplePose(7.0f);
    HumanPoseZero(acc);
    HumanPoseAccumulate(acc, p, 0.5f);
    const float sum = 0.5f;
    // The weights add up to 0.5, so the fill adds the remaining 0.5 of identity to each rotation
    // before normalising. Translations and muscles are simply halved, since their neutral value is
    // zero: muscle 30 goes from 0.31 to 0.155.
    HumanPoseFillIdentity(acc, &sum);
    ExpectNear4(Normalize4(p.m_RootX.q * 0.5f + float4(0, 0, 0, 0.5f)), acc.m_RootX.q, 1e-6f);
    for (int g = 0; g < kHumanGoalCount; ++g)
        ExpectNear4(Normalize4(p.m_GoalArray[g].m_X.q * 0.5f + float4(0, 0, 0, 0.5f)), acc.m_GoalArray[g].m_X.q,
                    1e-6f);
    ExpectNear3(p.m_RootX.t * 0.5f, acc.m_RootX.t, 1e-6f);
    EXPECT_NEAR(p.m_DoFArray[30] * 0.5f, acc.m_DoFArray[30], 1e-7f);
    EXPECT_NEAR(p.m_LeftHandPose.m_DoFArray[5] * 0.5f, acc.m_LeftHandPose.m_DoFArray[5], 1e-7f);
    EXPECT_NEAR(p.m_TDoFArray[4].x * 0.5f, acc.m_TDoFArray[4].x, 1e-7f);
}

TEST(HumanPoseArithmetic, AccumulatingARotationAndItsNegationAdds)
{
    HumanPose a = SamplePose(1.0f);
    HumanPose b = a;
    // q and -q are the same rotation, but a plain sum of equal halves would cancel to zero. The
    // accumulation has to align the signs first.
    b.m_RootX.q = -a.m_RootX.q;
    HumanPose acc = a;
    HumanPoseZero(acc);
    HumanPoseAccumulate(acc, a, 0.5f);
    HumanPoseAccumulate(acc, b, 0.5f);
    // The weights already reach 1, so the fill has no identity left to add.
    const float sum = 1.0f;
    HumanPoseFillIdentity(acc, &sum);
    ExpectSameRotation(a.m_RootX.q, acc.m_RootX.q, 1e-6f);
}

TEST(HumanPoseArithmetic, DifferenceWithItselfIsIdentityAndComposeUndoesIt)
{
    const HumanPose a = SamplePose(1.0f);
    const HumanPose b = SamplePose(-2.0f);
    HumanPose d;
    HumanPoseReset(d);
    HumanPoseDifference(d, a, a);
    ExpectNear3(float3(0, 0, 0), d.m_RootX.t, 1e-6f);
    ExpectSameRotation(QuatIdentity(), d.m_RootX.q, 1e-6f);
    ExpectSameRotation(QuatIdentity(), d.m_GoalArray[3].m_X.q, 1e-6f);
    EXPECT_EQ(0.0f, d.m_DoFArray[12]);
    EXPECT_EQ(0.0f, d.m_TDoFArray[7].y);

    // The difference is taken relative to the last argument, and that same pose must come first in
    // HumanPoseCompose to get a back. Muscle 40 is 0.41 in a and -0.82 in b, a step of 1.23.
    HumanPoseDifference(d, a, b);
    HumanPose back;
    HumanPoseReset(back);
    HumanPoseCompose(back, b, d);
    ExpectNear3(a.m_RootX.t, back.m_RootX.t, 1e-5f);
    ExpectSameRotation(a.m_RootX.q, back.m_RootX.q, 1e-5f);
    ExpectNear3(a.m_GoalArray[1].m_X.t, back.m_GoalArray[1].m_X.t, 1e-5f);
    EXPECT_NEAR(a.m_DoFArray[40], back.m_DoFArray[40], 1e-6f);
}

TEST(HumanPoseArithmetic, MirroringTwiceRestoresThePose)
{
    const HumanPose a = SamplePose(1.5f);
    HumanPose m = a;
    HumanPoseMirror(m);
    // Left and right arm muscles trade places, 37 with 46, without a sign change. Muscle 1 has no
    // partner on the other side and changes sign instead.
    EXPECT_EQ(a.m_DoFArray[37], m.m_DoFArray[46]);
    EXPECT_EQ(-a.m_DoFArray[1], m.m_DoFArray[1]);
    EXPECT_EQ(a.m_LeftHandPose.m_DoFArray[3], m.m_RightHandPose.m_DoFArray[3]);
    // Translation values swap sides and negate x: slot 5 holds 0.5, so slot 9 must hold -0.5.
    EXPECT_EQ(-a.m_TDoFArray[5].x, m.m_TDoFArray[9].x);
    // The feet goals swap as well: goal 1 at x = 2.5 becomes goal 0 at x = -2.5.
    EXPECT_EQ(-a.m_GoalArray[1].m_X.t.x, m.m_GoalArray[0].m_X.t.x);
    HumanPoseMirror(m);
    // Mirroring only swaps and negates these values, so a second pass must restore them exactly.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_EQ(a.m_DoFArray[i], m.m_DoFArray[i]) << i;
    for (int i = 0; i < kHumanTDoFCount; ++i)
        EXPECT_EQ(a.m_TDoFArray[i].x, m.m_TDoFArray[i].x) << i;
    EXPECT_EQ(a.m_RightHandPose.m_DoFArray[7], m.m_RightHandPose.m_DoFArray[7]);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        ExpectNear3(a.m_GoalArray[g].m_X.t, m.m_GoalArray[g].m_X.t, 0.0f);
        ExpectSameRotation(a.m_GoalArray[g].m_X.q, m.m_GoalArray[g].m_X.q, 1e-6f);
    }
    ExpectSameRotation(a.m_RootX.q, m.m_RootX.q, 1e-6f);
}

TEST(HumanPoseArithmetic, MaskedBlendTouchesOnlyTheSelectedParts)
{
    const HumanPose a = SamplePose(1.0f);
    HumanPose other = SamplePose(3.0f);
    // Without this both samples would have the same value here and the blend would change nothing.
    other.m_LeftHandPose.m_DoFArray[4] = 1.0f;
    // A mask of zeros selects nothing; Set switches on one part at a time.
    HumanPoseMask leftHand{0, 0, 0};
    leftHand.Set(kMaskLeftHand);
    const float start = a.m_LeftHandPose.m_DoFArray[4];
    struct Case
    {
        float weight;
        float expected;
    };
    // The slot starts at 0.08, so weight 0.25 gives 0.75 * 0.08 + 0.25 = 0.31, while weights 0 and
    // 1 must give the two ends.
    for (const Case& c : {Case{0.0f, start}, Case{1.0f, 1.0f}, Case{0.25f, 0.75f * start + 0.25f}})
    {
        HumanPose p = a;
        HumanPoseBlendMasked(p, other, leftHand, c.weight);
        EXPECT_NEAR(c.expected, p.m_LeftHandPose.m_DoFArray[4], 1e-6f) << c.weight;
        EXPECT_EQ(a.m_DoFArray[3], p.m_DoFArray[3]);
        EXPECT_EQ(a.m_RightHandPose.m_DoFArray[4], p.m_RightHandPose.m_DoFArray[4]);
        ExpectNear3(a.m_RootX.t, p.m_RootX.t, 0.0f);
        ExpectNear3(a.m_GoalArray[0].m_X.t, p.m_GoalArray[0].m_X.t, 0.0f);
    }
}

TEST(HumanPoseArithmetic, EmptyMaskResetsValuesAndKeepsLookAtWeightsAndHints)
{
    HumanPose p = SamplePose(2.0f);
    p.m_LookAtWeight = float4(0.1f, 0.2f, 0.3f, 0.4f);
    p.m_GoalArray[1].m_WeightR = 0.7f;
    p.m_GoalArray[2].m_HintT = float3(1, 2, 3);
    // Parts outside the mask go back to their neutral value, here from non-zero ones such as 0.42
    // in muscle 20. Look-at weights, goal weights and hints are not covered by the mask and must
    // survive.
    HumanPoseApplyMask(p, HumanPoseMask{0, 0, 0});
    ExpectNear4(QuatIdentity(), p.m_RootX.q, 0.0f);
    ExpectNear3(float3(0, 0, 0), p.m_GoalArray[3].m_X.t, 0.0f);
    EXPECT_EQ(0.0f, p.m_DoFArray[20]);
    EXPECT_EQ(0.0f, p.m_RightHandPose.m_DoFArray[19]);
    EXPECT_EQ(0.0f, p.m_TDoFArray[20].x);
    EXPECT_EQ(0.4f, p.m_LookAtWeight.w);
    EXPECT_EQ(0.7f, p.m_GoalArray[1].m_WeightR);
    EXPECT_EQ(2.0f, p.m_GoalArray[2].m_HintT.y);
}

TEST(HumanPoseArithmetic, MaskedAddAndScale)
{
    HumanPose p = SamplePose(1.0f);
    HumanPose other = SamplePose(2.0f);
    HumanPoseMask mask{0, 0, 0};
    mask.Set(kMaskRootIndex);
    // Each muscle has its own bit, so muscle 10 can be selected while its neighbour 11 stays
    // untouched.
    mask.Set(kMaskDoFStartIndex + 10);
    const HumanPose before = p;
    HumanPoseAddMasked(p, other, mask, 0.5f);
    // 0.11 + 0.5 * 0.22 gives 0.22.
    EXPECT_NEAR(before.m_DoFArray[10] + 0.5f * other.m_DoFArray[10], p.m_DoFArray[10], 1e-6f);
    EXPECT_EQ(before.m_DoFArray[11], p.m_DoFArray[11]);
    // The added root motion is applied in the pose's own root frame: the translation is turned by
    // the old rotation, and the weighted rotation is multiplied on the right.
    ExpectNear3(before.m_RootX.t + QuatMulVec(before.m_RootX.q, other.m_RootX.t * 0.5f), p.m_RootX.t, 1e-5f);
    ExpectNear4(QuatMul(before.m_RootX.q, QuatWeight(other.m_RootX.q, 0.5f)), p.m_RootX.q, 1e-6f);

    HumanPose scaled;
    HumanPoseReset(scaled);
    HumanPoseScale(scaled, other, 0.0f);
    // Scaling by zero must give the identity rotation, not a quaternion of zeros.
    ExpectNear4(QuatIdentity(), scaled.m_RootX.q, 1e-6f);
    EXPECT_EQ(0.0f, scaled.m_DoFArray[3]);
}
} // namespace
} // namespace animcore_test
