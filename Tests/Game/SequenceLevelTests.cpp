/*
 * Plays three sequence levels by calling their methods as a player's input would and checking
 * their fields, their objects and the record. Each fixture names its level class and fills the
 * level's fields in PrepareLevel, before the level starts. Waits are counted in steps of 1/16 s,
 * so 16 steps make a second. Take() empties the record, so a test calls it before the part whose
 * sounds or events it counts.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/LvlEchoSequence.h"
#include "Game/LvlMajorityRounds.h"
#include "Game/LvlTwoChoiceSequence.h"
#include "Game/PieceScriptSteps.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/AnimationModule/Animator.h"

namespace
{
const char kFirstClear[] = "event level_first_clear_Level32";

// The elements are references, hence the pointer size; i must be below the array's length.
VuruzEngine_GameObject* ObjectAt(ScriptingArray* array, uintptr_t i)
{
    return *static_cast<VuruzEngine_GameObject**>(scripting_array_element_address(array, sizeof(void*), i));
}

ScriptingArray* Ints(std::initializer_list<int32_t> values)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), values.size());
    uintptr_t i = 0;
    for (int32_t value : values)
        *static_cast<int32_t*>(scripting_array_element_address(array, sizeof(int32_t), i++)) = value;
    return array;
}

ManagedList<int32_t>* IntList(std::initializer_list<int32_t> values)
{
    ManagedList<int32_t>* list = List_New<int32_t>();
    for (int32_t value : values)
        List_Add(list, value);
    return list;
}

class TwoChoiceTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlTwoChoiceSequence); }
    VuruzEngine_GameObject* NewObject(const char* name, bool active) { return Wrapper<VuruzEngine_GameObject>(NewGameObject(name, active)); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlTwoChoiceSequence*>(m_Level);
        level->viewA = NewObject("ViewA", true);
        level->viewB = NewObject("ViewB", false);
        level->viewC = NewObject("ViewC", true);
        level->viewTransition = NewSceneTween(NewGameObject("Transition"), "ForkView");
        level->swapShown = NewObject("SwapShown", false);
        level->swapHidden = NewObject("SwapHidden", true);
        level->pointer = NewTransform("Pointer", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->pointerTween = NewSceneTween(NewGameObject("PointerTween"), "ForkPointer");
        level->buttonA = AddScript<VuruzEngine_Behaviour>(NewGameObject("ButtonA"), VO2ROD_CLASS(BehaviourTests_Runner));
        level->buttonB = AddScript<VuruzEngine_Behaviour>(NewGameObject("ButtonB"), VO2ROD_CLASS(BehaviourTests_Runner));
        // The right walk is A, B, B. Three choices need four markers, one for each progress from 0
        // to 3, and only the first is shown at the start.
        level->expected = Ints({0, 1, 1});
        level->markers = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 4);
        for (uintptr_t i = 0; i < 4; ++i)
            *static_cast<VuruzEngine_GameObject**>(scripting_array_element_address(level->markers, sizeof(void*), i)) =
                NewObject("Marker", i == 0);
    }
    // Gives the index of the only marker shown, -1 for none and -2 for more than one. With markers
    // 1 and 3 shown, the value goes from -1 to 1 to -2 and stays there, so a marker left on by
    // mistake cannot pass for a right one.
    int ShownMarker()
    {
        int shown = -1;
        for (uintptr_t i = 0; i < 4; ++i)
            if (ActiveInHierarchy(ObjectAt(level->markers, i)))
                shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // The choice is only stored by the first call; Evaluate then judges it, so it has to come
    // second.
    void Pick(int32_t choice)
    {
        if (choice == 0)
            LvlTwoChoiceSequence_ChooseA(level);
        else
            LvlTwoChoiceSequence_ChooseB(level);
        LvlTwoChoiceSequence_Evaluate(level);
    }
    Game_LvlTwoChoiceSequence* level = nullptr;
};

class EchoTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlEchoSequence); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlEchoSequence*>(m_Level);
        level->animator = NewAnimator("animals");
        level->mover = NewTransform("Mover", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->inputBlocker = Wrapper<VuruzEngine_GameObject>(NewGameObject("Blocker"));
        level->roundPositions = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector3), 3);
        level->roundOne = IntList({0, 1});
        // The 7 is no animal, as these run from 0 to 4, so this round expects just 2 and 3.
        level->roundTwo = IntList({2, 7, 3});
        level->roundThree = IntList({4});
    }
    // Inputs arrive as trigger names, while the rounds are lists of numbers.
    void Input(const char* trigger) { LvlEchoSequence_OnInput(level, scripting_string_new(trigger)); }
    Game_LvlEchoSequence* level = nullptr;
};

class MajorityTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlMajorityRounds); }
    // The generator gets a fixed state first, because the level draws its answers and groups when
    // it starts; this way every run draws the same ones.
    void PrepareLevel() override
    {
        *GetScriptingRandom() = Rand{3u, 5u, 7u, 9u};
        level = reinterpret_cast<Game_LvlMajorityRounds*>(m_Level);
        // Seven items, which the start splits into a group of five and a group of two.
        level->itemTweens = scripting_array_new(VO2ROD_CLASS(Tweens_TweenAnimation), sizeof(void*), 7);
        for (uintptr_t i = 0; i < 7; ++i)
            *static_cast<Tweens_TweenAnimation**>(scripting_array_element_address(level->itemTweens, sizeof(void*), i)) =
                NewSceneTween(NewGameObject("Item"), "MajorityLeft");
        level->finalTween = NewSceneTween(NewGameObject("Final"), "MajorityFinal");
        level->choicePanel = Wrapper<VuruzEngine_GameObject>(NewGameObject("Panel", false));
        level->choiceAnimator = NewAnimator("choice");
        // A real animator without a controller: the progress parameter is an integer.
        GameObject& progress = NewGameObject("Progress");
        AddComponent(progress, &TypeRecords::Animator, nullptr, nullptr);
        level->progressAnimator = static_cast<VuruzEngine_Animator*>(
            SiblingOf(Wrapper<VuruzEngine_Transform>(*progress.QueryComponent<Transform>()), VO2ROD_CLASS(VuruzEngine_Animator)));
    }
    Game_LvlMajorityRounds* level = nullptr;
};
} // namespace

// A wrong choice goes back to the first marker; the right walk clears 2 s after its last choice.
TEST_F(TwoChoiceTest, AWrongChoiceRestartsTheWalkAndTheLastRightOneClears)
{
    Pick(0);
    Pick(1);
    EXPECT_EQ(2, ShownMarker());
    // The third expected choice is 1, so this 0 is wrong and the walk falls back from 2 to 0.
    Pick(0);
    EXPECT_EQ(0, level->progress);
    EXPECT_EQ(0, ShownMarker());
    Pick(0);
    Pick(1);
    // Two right choices are not enough: -1 means that no clear came within 40 frames.
    EXPECT_EQ(-1, FramesUntil(kFirstClear, 40));
    Pick(1);
    EXPECT_EQ(3, ShownMarker());
    // 2 s are 32 frames; one more is allowed for the frame in which the wait begins or ends.
    const int frames = FramesUntil(kFirstClear, 40);
    EXPECT_GE(frames, 32) << frames;
    EXPECT_LE(frames, 33) << frames;
}

// Up and down wait for the transition's end; the end of view 2 shows view B only.
TEST_F(TwoChoiceTest, TheViewSwitchIgnoresInputUntilTheTransitionApplied)
{
    // The first call sets view 2 and starts the transition. The second call and the call down are
    // ignored, so the view is neither further up nor back at 1.
    LvlTwoChoiceSequence_ViewUp(level);
    LvlTwoChoiceSequence_ViewUp(level);
    LvlTwoChoiceSequence_ViewDown(level);
    EXPECT_EQ(2, level->view);
    // Stands for the end of the transition: it shows the objects of the new view and lets input
    // through again.
    LvlTwoChoiceSequence_ApplyView(level);
    EXPECT_TRUE(ActiveInHierarchy(level->viewB));
    EXPECT_FALSE(ActiveInHierarchy(level->viewA));
    LvlTwoChoiceSequence_ViewDown(level);
    EXPECT_EQ(1, level->view);
}

TEST_F(TwoChoiceTest, OnlyTheSixthTapSwapsTheObjects)
{
    // Goes on past six, so a swap that is undone or a sound that repeats on the seventh or eighth
    // tap would be caught.
    for (int tap = 1; tap <= 8; ++tap)
    {
        Take();
        LvlTwoChoiceSequence_CountTap(level);
        const std::vector<std::string> record = Take();
        EXPECT_EQ(tap == 6 ? 1 : 0, std::count(record.begin(), record.end(), "sound ForkTap")) << tap;
        EXPECT_EQ(tap >= 6, ActiveInHierarchy(level->swapShown)) << tap;
    }
}

// Extra inputs before the right ones do no harm: only the last ones, as many as expected, count.
// Values outside the five animals are left out of a round.
TEST_F(EchoTest, OnlyTheLastInputsCountAndARightRoundMovesOn)
{
    LvlEchoSequence_PlayDemo(level);
    EXPECT_EQ(2, List_get_Count(level->expected));
    // Enough frames for the demo of two animals to end and the player's turn to begin.
    Step(14);
    EXPECT_TRUE(level->awaitingInput);
    EXPECT_FALSE(ActiveInHierarchy(level->inputBlocker));
    Input("Cat");
    // Two inputs are in, as many as expected, but Cat and Frog are not the round's pair, so the
    // blocker stays hidden. Duck makes the last two Frog and Duck, which are right.
    Input("Frog");
    EXPECT_FALSE(ActiveInHierarchy(level->inputBlocker));
    Input("Duck");
    EXPECT_TRUE(ActiveInHierarchy(level->inputBlocker));
    Step(26);
    EXPECT_EQ(2, level->round);
    // Round two lists three values, but the 7 is left out. The inputs of round one are gone as
    // well.
    EXPECT_EQ(2, List_get_Count(level->expected));
    EXPECT_EQ(0, List_get_Count(level->entered));
}

// Ten idle seconds on the player's turn replay the demo once.
TEST_F(EchoTest, TenIdleSecondsReplayTheDemo)
{
    LvlEchoSequence_PlayDemo(level);
    // Stops in the very frame the turn begins, since the idle time counts from there. The limit of
    // 20 turns a demo that never ends into a failure instead of an endless loop.
    for (int frame = 0; frame < 20 && !level->awaitingInput; ++frame)
        Step();
    ASSERT_TRUE(level->awaitingInput);
    Take();
    // 158 frames are 9.875 s, just short of the ten seconds, so no call may sound yet.
    Step(158);
    std::vector<std::string> record = Take();
    EXPECT_EQ(0, std::count(record.begin(), record.end(), "sound EchoCall"));
    // This makes 174 frames, or 10.875 s: the replay has started, sounded once for each of round
    // one's two animals and given the turn back.
    Step(16);
    record = Take();
    EXPECT_EQ(2, std::count(record.begin(), record.end(), "sound EchoCall"));
    EXPECT_TRUE(level->awaitingInput);
}

// The level's start drew the answers; a wrong fourth answer only runs the reset back.
TEST_F(MajorityTest, AWrongFourthAnswerKeepsTheProgressAndARightOnePlaysTheFinal)
{
    ASSERT_NE(nullptr, level->answers);
    EXPECT_EQ(5, List_get_Count(level->groupOfFive));
    EXPECT_EQ(2, List_get_Count(level->groupOfTwo));
    // Known answers replace the drawn ones, so the test can choose right and wrong on purpose.
    level->answers = Ints({1, 0, 1, 1});
    for (int32_t answer : {1, 0, 1})
    {
        level->choice = answer;
        LvlMajorityRounds_Evaluate(level);
    }
    EXPECT_EQ(3, level->progress);
    // The fourth answer is 1, so 0 is wrong. FinalCheck judges this answer, and unlike a wrong one
    // in Evaluate it leaves the progress at 3.
    LvlMajorityRounds_ChooseZero(level);
    LvlMajorityRounds_FinalCheck(level);
    EXPECT_EQ(3, level->progress);
    EXPECT_FALSE(Playing(level->finalTween));
    LvlMajorityRounds_ChooseOne(level);
    LvlMajorityRounds_FinalCheck(level);
    EXPECT_EQ(4, level->progress);
    EXPECT_TRUE(Playing(level->finalTween));
}

TEST_F(MajorityTest, AWrongAnswerStartsOverWithNewAnswers)
{
    level->answers = Ints({1, 1, 1, 1});
    level->choice = 1;
    LvlMajorityRounds_Evaluate(level);
    // Kept to show that starting over puts a new array in place; the values alone could come out
    // the same by chance.
    ScriptingArray* before = level->answers;
    // The first answer was right and the second is expected to be 1, so this 0 drops the progress
    // from 1 to 0.
    level->choice = 0;
    LvlMajorityRounds_Evaluate(level);
    EXPECT_EQ(0, level->progress);
    EXPECT_NE(before, level->answers);
    EXPECT_EQ(4, scripting_array_length32(level->answers));
}
