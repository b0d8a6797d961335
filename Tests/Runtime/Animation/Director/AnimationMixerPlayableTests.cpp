/*
 * Checks weighted mixing, with the default value filling in for missing weight, and the playables
 * that rearrange inputs or freeze a pose during state changes. The mixing tests set input weights
 * on the graph of TwoClips, evaluate, and compare the buffer with sums worked out by hand. The
 * pose tests depend on order: evaluate, request a capture, capture from the buffer, then evaluate
 * again to replay it. The transition test evaluates nothing and follows which playable sits on
 * which port after each call.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Director/AnimationBlendTreePlayable.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/Animation/Director/AnimationStateMachineMixerPlayable.h"

namespace
{
class AnimationMixerPlayableTest : public AnimationPlayableTest
{
protected:
    // Clip A holds 2, clip B holds 6; the default is 10.
    void TwoClips()
    {
        // Each clip holds one value throughout, so the results depend on the weights and not on
        // time.
        m_A = &FloatClip({{0, 2}, {1, 2}});
        m_B = &FloatClip({{0, 6}, {1, 6}});
        Bind({m_A, m_B}, 10.0f);
        m_Mixer = Add<AnimationMixerPlayable>();
        m_Mixer->SetInputCount(2);
        AnimationClipPlayable* a = Add<AnimationClipPlayable>();
        AnimationClipPlayable* b = Add<AnimationClipPlayable>();
        a->SetClip(m_A);
        b->SetClip(m_B);
        ASSERT_TRUE(Playable::Connect(a, 0, m_Mixer, 0));
        ASSERT_TRUE(Playable::Connect(b, 0, m_Mixer, 1));
        // Kept for the test that delays this input; clip A's playable is not needed again.
        m_ClipB = b;
    }
    AnimationClip* m_A = nullptr;
    AnimationClip* m_B = nullptr;
    AnimationMixerPlayable* m_Mixer = nullptr;
    AnimationClipPlayable* m_ClipB = nullptr;
};
} // namespace

TEST_F(AnimationMixerPlayableTest, WeightsBlendAndMissingWeightTakesTheDefault)
{
    TwoClips();
    // The expected value is a * 2 + b * 6, plus (1 - a - b) * 10 unless the pass is additive. For
    // 0.25 and 0.25 that is 0.5 + 1.5 + 5 = 7, or 2 when additive. In the last row one input is
    // active, but its weight is below 1, so it does not go straight through: 4.5 + 2.5 = 7.
    const struct
    {
        float a, b;
        uint8_t additive;
        bool written;
        float expected;
    } cases[] = {
        {0.0f, 0.0f, 0, false, 0.0f},           // nothing active: nothing written
        {1.0f, 0.0f, 0, true, 2.0f},            // one input of weight 1: straight through
        {0.5f, 0.5f, 0, true, 4.0f},            // full weight: no default
        {0.25f, 0.25f, 0, true, 0.5f + 1.5f + 5.0f}, // half the weight missing: half the default
        {0.25f, 0.25f, 1, true, 0.5f + 1.5f},   // additive: no default fill
        {0.0f, 0.75f, 0, true, 4.5f + 2.5f},
    };
    for (const auto& c : cases)
    {
        m_Mixer->SetInputWeight(0, c.a);
        m_Mixer->SetInputWeight(1, c.b);
        m_Input.additive = c.additive;
        // Evaluate leaves old values in place, so without the -1 an unwritten slot could still
        // show the result of the row before.
        m_Buffer->values->m_FloatValues[0] = -1.0f;
        Evaluate(*m_Mixer);
        EXPECT_EQ(c.written, Written()) << c.a << " " << c.b;
        // With nothing written the slot holds no result, so the first row's expected 0 is a filler
        // and is not compared.
        if (c.written)
        {
            EXPECT_NEAR(c.expected, Value(), 1e-5f) << c.a << " " << c.b << " additive " << int(c.additive);
        }
    }
}

TEST_F(AnimationMixerPlayableTest, DelayedInputsAreLeftOut)
{
    TwoClips();
    m_Mixer->SetInputWeight(0, 0.5f);
    m_Mixer->SetInputWeight(1, 0.5f);
    // A delayed input loses its share to the default: 0.5 * 2 + 0.5 * 10 = 6. Had clip B taken
    // part, the result would be 4.
    m_ClipB->SetDelay(0.5);
    Evaluate(*m_Mixer);
    EXPECT_NEAR(0.5f * 2.0f + 0.5f * 10.0f, Value(), 1e-5f);
}

TEST_F(AnimationMixerPlayableTest, AMixerInsideAMixerBlendsInItsOwnWorkspace)
{
    // The outer mixer takes the inner one (A and B) and B again.
    TwoClips();
    AnimationMixerPlayable* outer = Add<AnimationMixerPlayable>();
    outer->SetInputCount(2);
    // The first playable of clip B already feeds the inner mixer from its output port 0, so the
    // outer mixer gets a second one on the same clip.
    AnimationClipPlayable* b = Add<AnimationClipPlayable>();
    b->SetClip(m_B);
    ASSERT_TRUE(Playable::Connect(m_Mixer, 0, outer, 0));
    ASSERT_TRUE(Playable::Connect(b, 0, outer, 1));
    // The inner result is worked out first and then weighted like any other input. Row two: 0.75 *
    // 2 + 0.25 * 6 = 3 inside, then 0.25 * 3 + 0.75 * 6 = 5.25. Row three: the inner mix fills up
    // to 7, so the outer one gives 3.5 + 3 = 6.5. Row four: 2 passes straight through inside, and
    // the outer mix, short of 0.25, takes 2.5 from the default for a total of 5.
    const struct
    {
        float innerA, innerB, outerInner, outerB;
        float expected;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f * 4.0f + 0.5f * 6.0f},
        {0.75f, 0.25f, 0.25f, 0.75f, 0.25f * 3.0f + 0.75f * 6.0f},
        // Weight missing inside: the inner default fills it before the outer blend.
        {0.25f, 0.25f, 0.5f, 0.5f, 0.5f * (0.5f + 1.5f + 5.0f) + 0.5f * 6.0f},
        {1.0f, 0.0f, 0.5f, 0.25f, 0.5f * 2.0f + 0.25f * 6.0f + 0.25f * 10.0f},
    };
    // Each case twice, with a lone mix of the inner mixer between: what one mix leaves in a
    // workspace must not reach the next.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
        {
            m_Mixer->SetInputWeight(0, c.innerA);
            m_Mixer->SetInputWeight(1, c.innerB);
            outer->SetInputWeight(0, c.outerInner);
            outer->SetInputWeight(1, c.outerB);
            Evaluate(*outer);
            EXPECT_TRUE(Written());
            EXPECT_NEAR(c.expected, Value(), 1e-5f) << c.innerA << " " << c.innerB << " round " << round;
            m_Mixer->SetInputWeight(0, 0.5f);
            m_Mixer->SetInputWeight(1, 0.5f);
            Evaluate(*m_Mixer);
            EXPECT_NEAR(4.0f, Value(), 1e-5f);
        }
}

TEST_F(AnimationMixerPlayableTest, APoseReplaysWhatWasCaptured)
{
    TwoClips();
    m_Mixer->SetInputWeight(0, 0.0f);
    m_Mixer->SetInputWeight(1, 1.0f);
    Evaluate(*m_Mixer);
    ASSERT_EQ(6.0f, Value());

    AnimationPosePlayable* pose = Add<AnimationPosePlayable>();
    // Evaluate would allocate the pose's memory, but the capture comes before its first evaluation
    // and needs somewhere to store the values.
    AnimationPlayable::AllocateSubtree(*pose, m_Constant);
    pose->SetCaptureRequested(true);
    // Copies what the buffer holds now, the mixer's 6, and uses up the request.
    pose->CaptureOutput(m_Constant, m_Buffer);
    EXPECT_FALSE(pose->GetCaptureRequested());

    // Overwriting the source after the capture shows that the pose replays its own copy and does
    // not read the buffer back.
    m_Buffer->values->m_FloatValues[0] = -1.0f;
    Evaluate(*pose);
    EXPECT_TRUE(Written());
    EXPECT_EQ(6.0f, Value());
    // The captured 6 is still stored, but the flag takes precedence and the default 10 is written.
    pose->SetUseDefaults(true);
    Evaluate(*pose);
    EXPECT_EQ(10.0f, Value());
}

TEST_F(AnimationMixerPlayableTest, TransitionsSwapInputsAndInterruptionsFreezeThePose)
{
    AnimationClip& clip = FloatClip({{0, 1}, {1, 1}});
    Bind({&clip});
    AnimationStateMachineMixerPlayable* mixer = Add<AnimationStateMachineMixerPlayable>();
    mixer->Init(2);
    mixer->SetInputCount(3);
    AnimationBlendTreePlayable* current = Add<AnimationBlendTreePlayable>();
    AnimationBlendTreePlayable* next = Add<AnimationBlendTreePlayable>();
    AnimationPosePlayable* pose = Add<AnimationPosePlayable>();
    CreateBlendTreeClips(*next, *m_Graph, 2);
    ASSERT_EQ(2, next->GetInputCount());
    next->SetInputWeight(0, 0.5f);
    next->GetClipInput(0)->SetClip(&clip);
    // The starting order is current on port 0, next on port 1 and the pose as the spare on port 2.
    // Quiet connections leave no change marks, so the HasConnectionChanges checks here and at the
    // end judge the mixer's own moves.
    ASSERT_TRUE(AnimationPlayable::ConnectQuietly(current, mixer, 0, 0));
    ASSERT_TRUE(AnimationPlayable::ConnectQuietly(next, mixer, 0, 1));
    ASSERT_TRUE(AnimationPlayable::ConnectQuietly(pose, mixer, 0, 2));
    EXPECT_FALSE(mixer->HasConnectionChanges()) << "the controller's own wiring is quiet";

    mixer->UpdateTransitionState(false, false);
    EXPECT_EQ(current, mixer->GetStatePlayable(true)) << "already arranged: nothing moves";
    EXPECT_EQ(pose, mixer->GetPosePlayable());

    mixer->SetInputWeight(1, 0.5f);
    // Ends the transition by swapping ports 0 and 1: next becomes the current state, and the old
    // one moves to port 1 with its weight reset from 0.5 to 0. The pose stays on port 2.
    mixer->FinishTransition();
    EXPECT_EQ(next, mixer->GetStatePlayable(true));
    EXPECT_EQ(current, mixer->GetStatePlayable(false));
    EXPECT_EQ(0.0f, mixer->GetInputWeight(1));
    EXPECT_EQ(2, mixer->GetPoseIndex());

    // The pose trades places with the state on port 0, giving pose, current, next. From here the
    // frozen pose is what the transition starts from.
    mixer->UpdateTransitionState(true, true);
    EXPECT_EQ(0, mixer->GetPoseIndex());
    EXPECT_EQ(pose, mixer->GetInput(0).source);
    EXPECT_EQ(next, mixer->GetInput(2).source) << "the interrupted state waits as the spare";
    EXPECT_TRUE(pose->GetFootIK());
    // Repeating the call must change nothing; a second swap would put the interrupted state back
    // on port 0.
    mixer->UpdateTransitionState(true, true);
    EXPECT_EQ(0, mixer->GetPoseIndex()) << "still interrupted: nothing moves";

    // Leaving the interruption is not the reverse of entering it. Undoing the swap would give
    // next, current, pose. Instead the state on port 1 moves up to port 0, the spare takes port 1
    // and the pose returns to port 2: current, next, pose.
    mixer->UpdateTransitionState(false, false);
    EXPECT_EQ(2, mixer->GetPoseIndex());
    EXPECT_EQ(current, mixer->GetInput(0).source);
    EXPECT_EQ(next, mixer->GetInput(1).source);
    EXPECT_EQ(pose, mixer->GetInput(2).source);
    EXPECT_FALSE(pose->GetFootIK());
    EXPECT_FALSE(mixer->HasConnectionChanges());
}

TEST_F(AnimationMixerPlayableTest, AHeldBlendTreeCapturesAndReplaysItsPose)
{
    AnimationClip& clip = FloatClip({{0, 3}, {1, 3}});
    Bind({&clip});
    AnimationBlendTreePlayable* tree = Add<AnimationBlendTreePlayable>();
    CreateBlendTreeClips(*tree, *m_Graph, 1);
    AnimationPosePlayable* pose = Add<AnimationPosePlayable>();
    // Appended after the tree's single clip input, so the pose sits on port 1.
    ASSERT_TRUE(AnimationPlayable::ConnectQuietly(pose, tree, 0, -1));
    tree->SetInputWeight(1, 0.0f);
    tree->GetClipInput(0)->SetClip(&clip);
    tree->SetInputWeight(0, 1.0f);
    Evaluate(*tree);
    ASSERT_EQ(3.0f, Value());

    // Holding raises the pose's weight to 1 and asks for a capture; the values are not taken until
    // CaptureOutput runs.
    SetBlendTreeHold(*tree, true);
    EXPECT_EQ(1.0f, tree->GetInputWeight(1));
    EXPECT_TRUE(pose->GetCaptureRequested());
    // With the clip's weight at 0, the pose is the one active input and its value comes through
    // undiluted.
    tree->SetInputWeight(0, 0.0f);
    // Called on the tree, the capture reaches the pose below it. It has to run before the buffer
    // is overwritten, because the pose copies the 3 that the last Evaluate left there.
    tree->CaptureOutput(m_Constant, m_Buffer);
    m_Buffer->values->m_FloatValues[0] = -1.0f;
    Evaluate(*tree);
    EXPECT_EQ(3.0f, Value()) << "the hold replays the captured value";
    SetBlendTreeHold(*tree, false);
    EXPECT_EQ(0.0f, tree->GetInputWeight(1));
}
