/*
 * Checks a clip playable on its own, with no mixer above it: sampling, the fallback to defaults,
 * the pose pass without a root pass before it, clip times and event spans. Most tests bake a clip,
 * bind it into the fixture's constant, give it to a playable and read slot 0 of the shared buffer.
 * Binding has to come before evaluation, because a clip outside the constant's table counts as no
 * clip. The last three tests leave the buffer alone and look at the times and spans that the
 * playable returns.
 */
#include "Tests/Runtime/Animation/Director/AnimationPlayableTestSupport.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"

namespace
{
class AnimationClipPlayableTest : public AnimationPlayableTest
{
};

AnimationClipDescription::Event Event(float time, const char* name)
{
    AnimationClipDescription::Event event;
    event.time = time;
    event.functionName = name;
    return event;
}
} // namespace

TEST_F(AnimationClipPlayableTest, SamplesItsClipAtThePlayableTime)
{
    AnimationClip& clip = FloatClip({{0, 2}, {1, 6}});
    Bind({&clip});
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    // The curve climbs from 2 to 6 in one second, so 0.5 gives 2 + 0.5 * 4 = 4. Time 3 lies past
    // the end of a clip that does not loop, and the last key's 6 is held.
    const struct
    {
        double time;
        float expected;
    } cases[] = {{0.0, 2.0f}, {0.5, 4.0f}, {1.0, 6.0f}, {3.0, 6.0f}};
    for (const auto& c : cases)
    {
        playable->SetTime(c.time);
        Evaluate(*playable);
        EXPECT_TRUE(Written()) << c.time;
        EXPECT_NEAR(c.expected, Value(), 1e-5f) << c.time;
    }
    ASSERT_NE(nullptr, playable->GetMuscleConstant());
    EXPECT_EQ(&clip, playable->GetAssetObject());
}

TEST_F(AnimationClipPlayableTest, WithoutAClipWritesDefaultsOnlyWhenAskedTo)
{
    AnimationClip& clip = FloatClip({{0, 2}, {1, 6}});
    Bind({&clip}, 10.0f);
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    Evaluate(*playable);
    EXPECT_FALSE(Written()) << "no-defaults is 1 by default";

    playable->noDefaults = 0;
    // Evaluate clears the mask but not the values, so -1 makes sure that the 10 read below was
    // written by this pass.
    m_Buffer->values->m_FloatValues[0] = -1.0f;
    Evaluate(*playable);
    EXPECT_TRUE(Written());
    EXPECT_EQ(10.0f, Value());

    // A clip that is not in the constant's table evaluates as no clip.
    AnimationClip& stranger = FloatClip({{0, 3}, {1, 3}});
    playable->SetClip(&stranger);
    EXPECT_TRUE(playable->IsMemoryDirty()) << "a new clip invalidates the memory";
    Evaluate(*playable);
    EXPECT_EQ(nullptr, playable->GetMuscleConstant());
    EXPECT_EQ(10.0f, Value());
}

TEST_F(AnimationClipPlayableTest, PoseAloneRunsTheRootPassFirst)
{
    AnimationClip& clip = FloatClip({{0, 2}, {1, 6}});
    Bind({&clip});
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    // EvaluatePose is called directly here, so the allocation that Evaluate would do has to be
    // done by hand first.
    AnimationPlayable::AllocateSubtree(*playable, m_Constant);
    // The times go 0.5, 1, 0 for 4, 6, 2. Stepping back to 0 at the end would expose a sample kept
    // from an earlier pass.
    for (double time : {0.5, 1.0, 0.0})
    {
        playable->SetTime(time);
        animcore::ValueArrayMaskClear(*m_Buffer->valueMask);
        playable->EvaluatePose(m_Constant, m_Input, m_Output);
        EXPECT_NEAR(2.0f + 4.0f * static_cast<float>(time), Value(), 1e-5f) << "sampled afresh at " << time;
    }
}

TEST_F(AnimationClipPlayableTest, ZeroLengthClipsGiveZeroNormalisedTimes)
{
    // One key at 0 makes a clip of length 0. Normalising 0.75 by that length would divide by zero,
    // so both times must come out as exactly 0.
    AnimationClip& clip = FloatClip({{0, 5}});
    Bind({&clip});
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    playable->SetTime(0.75);
    ASSERT_EQ(0.0f, playable->GetClipLength());
    const animcore::ClipMotionInput motion = playable->BuildMotionInput(m_Input);
    EXPECT_EQ(0.0f, motion.time);
    EXPECT_EQ(0.0f, motion.previousTime);
}

TEST_F(AnimationClipPlayableTest, FrameStartFollowsTheClockUnlessTheTimeWasSet)
{
    AnimationClip& clip = FloatClip({{0, 2}, {1, 6}});
    Bind({&clip});
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    playable->SetTime(0.25);
    EXPECT_EQ(0.0, playable->GetFrameStartTime()) << "SetTime keeps the time before it";
    playable->UpdateTime(0.1);
    EXPECT_EQ(0.0, playable->GetFrameStartTime()) << "a time set this frame is not overwritten";
    playable->UpdateTime(0.1);
    // Compared with GetTime() rather than a fixed number, so the check holds whether or not the
    // update right after SetTime moved the clock.
    EXPECT_NEAR(playable->GetTime() - 0.1, playable->GetFrameStartTime(), 1e-9);
}

TEST_F(AnimationClipPlayableTest, EventSpansFadeInEarlyAndFadeOutOnce)
{
    AnimationClipDescription d;
    d.floatCurves = {{"Box", "m_Value", -1, {{0, 0}, {1, 1}}}};
    d.events = {Event(0.0f, "OnStart")};
    AnimationClip& clip = Baked(d);
    Bind({&clip});
    AnimationClipPlayable* playable = Add<AnimationClipPlayable>();
    playable->SetClip(&clip);
    AnimationPlayable::AllocateSubtree(*playable, m_Constant);

    // CollectWeightedClips appends, hence the clear between calls. The playable also remembers the
    // weight of the call before, so the order of the calls below is part of the test.
    std::vector<ClipEventSpan> spans;
    playable->CollectWeightedClips(spans, 0.0f);
    EXPECT_TRUE(spans.empty()) << "silent and was silent";

    // The weight rises from 0 to 0.5 at time 0. The span's start is pushed just below 0 so that
    // the event at time 0 falls inside the span.
    playable->CollectWeightedClips(spans, 0.5f);
    ASSERT_EQ(1u, spans.size());
    EXPECT_EQ(&clip, spans[0].clip);
    EXPECT_EQ(0.5f, spans[0].weight);
    EXPECT_NEAR(-1e-6f, spans[0].previousTime, 1e-9f) << "an event at the very start fires on fade-in";
    EXPECT_EQ(clip.GetInstanceID(), spans[0].clipInstanceID);

    spans.clear();
    // SetTime keeps the former time, 0, as the start of the frame, which gives a span from 0 to
    // 0.5.
    playable->SetTime(0.5);
    playable->CollectWeightedClips(spans, 0.5f);
    ASSERT_EQ(1u, spans.size());
    EXPECT_NEAR(0.5f, spans[0].time, 1e-6f);
    EXPECT_EQ(0.0f, spans[0].previousTime) << "no nudge once playing";

    spans.clear();
    playable->CollectWeightedClips(spans, 0.0f);
    EXPECT_EQ(1u, spans.size()) << "the weight just dropped to 0: one last span";
    spans.clear();
    playable->CollectWeightedClips(spans, 0.0f);
    EXPECT_TRUE(spans.empty());
}
