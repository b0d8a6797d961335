/*
 * Runs tweens frame by frame, a quarter second each, and compares positions exactly with worked
 * values. Tweens made in code or by an animation component are held by one global manager, and a
 * runner component in the scene advances them as the fixture steps. A new tween's first frame
 * reads the start and moves nothing, so n steps give n - 1 quarters of a second of progress. The
 * manager outlives a test, so the fixture empties it before and after.
 */
#include <gtest/gtest.h>
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/Tweens/TweensImage.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
struct EaseCase
{
    int32_t ease;
    float atHalf;
    float atQuarter;
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne)
{
    // The values are exact binary fractions, so equality holds: kEaseOutQuad at a quarter is 1 -
    // 0.75 * 0.75 = 0.4375. An unset ease acts as kEaseOutQuad, and an unknown number such as 99
    // as linear.
    const EaseCase cases[] = {
        {kEaseLinear, 0.5f, 0.25f},      {kEaseInQuad, 0.25f, 0.0625f},  {kEaseOutQuad, 0.75f, 0.4375f},
        {kEaseInOutQuad, 0.5f, 0.125f},  {kEaseInCubic, 0.125f, 0.015625f}, {kEaseUnset, 0.75f, 0.4375f},
        {99, 0.5f, 0.25f},
    };
    for (const EaseCase& c : cases)
    {
        SCOPED_TRACE(c.ease);
        EXPECT_EQ(0.0f, Ease_Evaluate(c.ease, 0.0f));
        EXPECT_EQ(1.0f, Ease_Evaluate(c.ease, 1.0f));
        EXPECT_EQ(c.atHalf, Ease_Evaluate(c.ease, 0.5f));
        EXPECT_EQ(c.atQuarter, Ease_Evaluate(c.ease, 0.25f));
    }
    // Relies on the constants from kEaseInSine to kEaseInOutCubic being consecutive. The end must
    // be exactly 1, or a tween would miss its target.
    for (int32_t ease = kEaseInSine; ease <= kEaseInOutCubic; ++ease)
        EXPECT_EQ(1.0f, Ease_Evaluate(ease, 1.0f)) << ease;
}

class TweenTest : public SteppedBehaviourFixture
{
protected:
    void SetUp() override
    {
        SteppedBehaviourFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; going on would use a
        // runtime that did not start.
        if (HasFatalFailure())
            return;
        TweenManager::Get().Clear();
        Load(NewGameObject("Runner"), VO2ROD_CLASS(Tweens_TweenRunner));
        moverObject = &NewGameObject("Mover");
        mover = TransformOf(Add<ScriptingObject>(*moverObject, VO2ROD_CLASS(BehaviourTests_Runner)));
        Transform_set_position(mover, VuruzEngine_Vector3{1.0f, 2.0f, 3.0f});
    }
    std::vector<const char*> Images() const override { return {VUZ_TWEENS_IMAGE}; }
    void TearDown() override
    {
        // Done before the base tears down, so no tween is left with a destroyed target or a
        // callback into the finished test's locals.
        TweenManager::Get().Clear();
        SteppedBehaviourFixture::TearDown();
    }
    VuruzEngine_Vector3 Where() { return Transform_get_position(mover); }

    GameObject* moverObject = nullptr;
    VuruzEngine_Transform* mover = nullptr;
};

TEST_F(TweenTest, AnEasedMoveLandsOnItsEndAfterItsDurationAndCompletesOnce)
{
    int completions = 0;
    Tweens_Move(mover, VuruzEngine_Vector3{5.0f, 6.0f, 3.0f}, 1.0f)
        ->SetEase(kEaseInOutQuad)
        ->OnComplete([&] { ++completions; });
    // The frame that made it reads the start; each later one adds a quarter of the way in time.
    const VuruzEngine_Vector3 expected[] = {
        {1.0f, 2.0f, 3.0f}, {1.5f, 2.5f, 3.0f}, {3.0f, 4.0f, 3.0f}, {4.5f, 5.5f, 3.0f}, {5.0f, 6.0f, 3.0f}};
    for (int frame = 0; frame < 5; ++frame)
    {
        Step();
        EXPECT_EQ(expected[frame], Where()) << "frame " << frame;
        EXPECT_EQ(frame == 4 ? 1 : 0, completions) << "frame " << frame;
    }
    Step(4);
    EXPECT_EQ(1, completions);
    EXPECT_EQ((VuruzEngine_Vector3{5.0f, 6.0f, 3.0f}), Where());
    // A finished tween made in code leaves the manager.
    EXPECT_EQ(0u, TweenManager::Get().Count());
}

TEST_F(TweenTest, ADelayHoldsTheStartUntilItRunsOut)
{
    Tween* tween = Tweens_MoveX(mover, 3.0f, 0.5f)->SetDelay(0.5f)->SetEase(kEaseLinear);
    // Three frames make 0.5 seconds, just the delay. The fourth is 0.25 into a 0.5 second move, so
    // x is halfway from 1 to 3.
    Step(3);
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 2.0f, 3.0f}), Where());
    EXPECT_TRUE(tween->IsPlaying());
    Step();
    EXPECT_EQ((VuruzEngine_Vector3{2.0f, 2.0f, 3.0f}), Where());
    Step();
    EXPECT_EQ((VuruzEngine_Vector3{3.0f, 2.0f, 3.0f}), Where());
}

TEST_F(TweenTest, KillingATargetsTweensLeavesItWhereItIsWithoutCompleting)
{
    int completions = 0;
    Tweens_Move(mover, VuruzEngine_Vector3{5.0f, 2.0f, 3.0f}, 1.0f)->SetEase(kEaseLinear)->OnComplete([&] { ++completions; });
    Step(3);
    // Returns how many tweens it killed. Half of the second has passed, so x is 1 + 4 * 0.5 = 3
    // and stays there through the later steps.
    EXPECT_EQ(1, Tweens_Kill(reinterpret_cast<ScriptingObject*>(mover)));
    Step(8);
    EXPECT_EQ((VuruzEngine_Vector3{3.0f, 2.0f, 3.0f}), Where());
    EXPECT_EQ(0, completions);
    EXPECT_EQ(0u, TweenManager::Get().Count());
}

TEST_F(TweenTest, AYoyoLoopComesBackToTheStart)
{
    int completions = 0;
    Tweens_MoveX(mover, 3.0f, 0.5f)->SetEase(kEaseLinear)->SetLoops(2, kLoopYoyo)->OnComplete([&] { ++completions; });
    // After 0.5 seconds the first loop ends at 3; the second runs back to 1. Completion comes
    // once, after both loops.
    Step(3);
    EXPECT_EQ((VuruzEngine_Vector3{3.0f, 2.0f, 3.0f}), Where());
    Step(2);
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 2.0f, 3.0f}), Where());
    EXPECT_EQ(1, completions);
}

class TweenAnimationTest : public TweenTest
{
protected:
    Tweens_TweenAnimation* NewAnimation(const char* id)
    {
        auto* animation = Add<Tweens_TweenAnimation>(*moverObject, VO2ROD_CLASS(Tweens_TweenAnimation));
        // Set before the first step, because the animation makes its tween from these fields once
        // frames run. A test can still change others, such as the duration, before it steps.
        animation->endValue = VuruzEngine_Vector3{9.0f, 2.0f, 3.0f};
        animation->ease = kEaseLinear;
        animation->id = scripting_string_new(id);
        return animation;
    }
};

TEST_F(TweenAnimationTest, RewindingByIdRestoresTheStartWithoutPlaying)
{
    Tweens_TweenAnimation* animation = NewAnimation("door");
    Step(3);
    // Halfway from 1 to 9 after 0.5 seconds, so the default duration is one second.
    EXPECT_EQ((VuruzEngine_Vector3{5.0f, 2.0f, 3.0f}), Where());
    EXPECT_EQ(1, Tweens_RewindById("door"));
    // The position is back at once, without a step. The tween is kept but stopped, so six more
    // frames change nothing; an id without a tween gives 0.
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 2.0f, 3.0f}), Where());
    Step(6);
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 2.0f, 3.0f}), Where());
    Tween* tween = TweenAnimation_GetTween(animation);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(0, tween->CompletedLoops());
    EXPECT_EQ(0, Tweens_RewindById("window"));
}

TEST_F(TweenAnimationTest, ASceneTweenIsKeptToPlayBackwardsAndRestart)
{
    Tweens_TweenAnimation* animation = NewAnimation("door");
    animation->duration = 0.5f;
    Step(3);
    EXPECT_EQ((VuruzEngine_Vector3{9.0f, 2.0f, 3.0f}), Where());
    // The tween has finished but is kept, its start already read, so two frames cover the full 0.5
    // seconds each way.
    TweenAnimation_DOPlayBackwards(animation);
    Step(2);
    EXPECT_EQ((VuruzEngine_Vector3{1.0f, 2.0f, 3.0f}), Where());
    TweenAnimation_DORestart(animation);
    Step(2);
    EXPECT_EQ((VuruzEngine_Vector3{9.0f, 2.0f, 3.0f}), Where());
    EXPECT_EQ(1u, TweenManager::Get().Count());
}
} // namespace

namespace
{
TEST_F(TweenAnimationTest, ASceneTweenKilledFromOutsideIsMadeAgainByTheNextPlay)
{
    Tweens_TweenAnimation* animation = NewAnimation("door");
    Step(3);
    EXPECT_EQ((VuruzEngine_Vector3{5.0f, 2.0f, 3.0f}), Where());
    EXPECT_EQ(1, Tweens_Kill(reinterpret_cast<ScriptingObject*>(mover)));
    Step();
    EXPECT_EQ(0u, TweenManager::Get().Count());
    TweenAnimation_DOPlay(animation);
    Step(3);
    // The new tween starts where the old one was left: from 5 to 9, half a second gives 7.
    // Resuming the old one would have reached 9.
    EXPECT_EQ((VuruzEngine_Vector3{7.0f, 2.0f, 3.0f}), Where());
}
} // namespace
