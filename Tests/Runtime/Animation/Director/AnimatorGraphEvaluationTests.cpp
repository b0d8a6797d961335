/*
 * Checks the two passes that evaluate an animator's outputs: one computes root motion, the other
 * blends the animated values of several playables. A pass object carries pointers to the fixture's
 * constant, input, buffer and outputs, so results land in the fixture and are read from there. The
 * root motion arithmetic is also tested directly through ComputeRootMotionOutputs, without a
 * graph. Where both passes run, root motion goes first and prepares the tree that the animation
 * pass then samples.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include <cmath>
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimatorGraphEvaluation.h"

using animcore::float3;
using animcore::float4;

namespace
{
class AnimatorGraphEvaluationTest : public AnimationPlayableTest
{
protected:
    // Returns a fresh pass that refers to fixture members, so it must not outlive the test. Values
    // put into m_Outputs beforehand are what the pass finds as the previous state.
    AnimatorEvaluationPass Pass()
    {
        AnimatorEvaluationPass pass;
        pass.constant = &m_Constant;
        pass.input = &m_Input;
        pass.buffer = m_Buffer;
        pass.rootMotionOutputs = &m_Outputs;
        return pass;
    }
    AnimatorRootMotionOutputs m_Outputs;
};

animcore::ClipMotionOutput MotionOf(float3 delta, float4 rotation, float deltaTime)
{
    animcore::ClipMotionOutput motion;
    // The reset gives defined values to the fields that are not assigned below.
    animcore::ClipMotionOutputReset(motion);
    motion.deltaPosition = float4(delta.x, delta.y, delta.z, 0.0f);
    motion.deltaRotation = rotation;
    motion.deltaTime = deltaTime;
    return motion;
}

void ExpectNear(const float3& expected, const float3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}
} // namespace

TEST_F(AnimatorGraphEvaluationTest, RootMotionOutputsScaleRotateAndGuardZeroTimes)
{
    const float halfTurn = std::sqrt(0.5f); // 90 degrees about y
    // A unit quaternion holds the sine and cosine of half the angle: for 90 degrees both are
    // sqrt(0.5), about 0.707.
    const float4 turn(0.0f, halfTurn, 0.0f, halfTurn);
    // The motion is one unit along x in each case. Avatar scale and human scale both stretch it,
    // and velocity is the stretched delta over the time: with human scale 2 and 0.5 s, 1 * 2 = 2
    // and 2 / 0.5 = 4. With zero time the velocities must be 0 instead of a division by zero.
    const struct
    {
        const char* what;
        float3 scale;
        float humanScale;
        float deltaTime;
        float4 rotation;
        float3 deltaPosition, velocity, pivot;
        bool angular;
    } cases[] = {
        {"plain", float3(1, 1, 1), 1.0f, 0.5f, turn, float3(1, 0, 0), float3(2, 0, 0), float3(0, 0, 1), true},
        {"no time", float3(1, 1, 1), 1.0f, 0.0f, turn, float3(1, 0, 0), float3(0, 0, 0), float3(0, 0, 1), false},
        {"human scale 2", float3(1, 1, 1), 2.0f, 0.5f, turn, float3(2, 0, 0), float3(4, 0, 0), float3(2, 0, 2), true},
        {"x stretched", float3(2, 1, 1), 1.0f, 0.5f, turn, float3(2, 0, 0), float3(4, 0, 0), float3(0, 0, 1), true},
    };
    for (const auto& c : cases)
    {
        animcore::xform avatar = animcore::XformIdentity();
        avatar.s = c.scale;
        AnimatorRootMotionOutputs outputs;
        ComputeRootMotionOutputs(MotionOf(float3(1, 0, 0), c.rotation, c.deltaTime), avatar, float3(1, 0, 0),
                                 c.humanScale, outputs);
        ExpectNear(c.deltaPosition, outputs.deltaPosition, c.what);
        ExpectNear(c.velocity, outputs.velocity, c.what);
        // The pivot (1, 0, 0) seen from the moved and turned pose: the turn takes x to -z.
        const float3 pivot = outputs.pivotPosition - outputs.deltaPosition;
        EXPECT_NEAR(-c.pivot.z * (c.scale.x), pivot.z, 1e-5f) << c.what;
        if (c.angular)
            EXPECT_NEAR(0.5f * 3.14159265f / c.deltaTime, outputs.angularVelocity.y, 1e-4f) << c.what;
        else
            ExpectNear(float3(0, 0, 0), outputs.angularVelocity, c.what);
    }
    AnimatorRootMotionOutputs outputs;
    // A quaternion of length 1e-16 is too short to give a direction when normalised, so the
    // identity has to take its place.
    ComputeRootMotionOutputs(MotionOf(float3(0, 0, 0), float4(0, 0, 0, 1e-16f), 0.5f), animcore::XformIdentity(),
                             float3(), 1.0f, outputs);
    EXPECT_EQ(1.0f, outputs.deltaRotation.w) << "a vanishing rotation is reported as the identity";
    EXPECT_EQ(0.0f, outputs.deltaRotation.y);
}

TEST_F(AnimatorGraphEvaluationTest, WithoutRootMotionTheOutputsStayAtRest)
{
    AnimationClip& clip = FloatClip({{0, 2}, {1, 2}});
    Bind({&clip});
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    // Nonzero values show what the pass writes: the delta has to be cleared, whereas the pivot has
    // to survive.
    m_Outputs.pivotPosition = float3(3, 4, 5);
    m_Outputs.deltaPosition = float3(9, 9, 9);
    const AnimatorOutputInput input{1.0f, playable->GetHandle()};
    AnimatorEvaluationPass pass = Pass();
    EvaluateRootMotionPass(&input, 1, pass);
    ExpectNear(float3(0, 0, 0), m_Outputs.deltaPosition, "delta position");
    ExpectNear(float3(0, 0, 0), m_Outputs.velocity, "velocity");
    EXPECT_EQ(1.0f, m_Outputs.deltaRotation.w);
    ExpectNear(float3(3, 4, 5), m_Outputs.pivotPosition, "the pivot keeps the last value");
    EXPECT_TRUE(playable->IsMemoryAllocated()) << "the pass prepared the tree";
    // Uses the same pass object and the tree that the root motion pass has already prepared.
    EvaluateAnimationPass(&input, 1, pass);
    EXPECT_EQ(2.0f, Value());
}

TEST_F(AnimatorGraphEvaluationTest, SeveralOutputsBlendByWeightAndStaleOnesAreSkipped)
{
    AnimationClip& a = FloatClip({{0, 2}, {1, 2}});
    AnimationClip& b = FloatClip({{0, 6}, {1, 6}});
    Bind({&a, &b}, 10.0f);
    AnimationClipPlayable* first = Add<AnimationClipPlayable>();
    AnimationClipPlayable* second = Add<AnimationClipPlayable>();
    first->SetClip(&a);
    second->SetClip(&b);
    // Outputs are applied in order, each one pulling the result so far towards its own value: 2 at
    // full weight, then 2 + 0.5 * (6 - 2) = 4. A normalised average would give about 3.33 instead,
    // so the order of the entries matters.
    AnimatorOutputInput inputs[2] = {{1.0f, first->GetHandle()}, {0.5f, second->GetHandle()}};
    AnimatorEvaluationPass pass = Pass();
    EvaluateAnimationPass(inputs, 2, pass);
    EXPECT_NEAR(4.0f, Value(), 1e-5f) << "the second output takes half the way from 2 to 6";

    HPlayable stale = second->GetHandle();
    // A changed version no longer matches the playable, although the rest of the handle is intact.
    // The output is skipped despite its weight of 0.5, and the first one alone gives 2.
    stale.version += 2;
    inputs[1].playable = stale;
    EvaluateAnimationPass(inputs, 2, pass);
    EXPECT_NEAR(2.0f, Value(), 1e-5f);
}
