/*
 * Drives a level that reveals hidden items one by one after enough reports, and that moves through
 * stages with tweens and stage objects. ScriptedPick and ScriptedGap replace the engine's integer
 * and float random calls, so a test queues which item comes next and how long the pause after it
 * is. The fixture installs both for its whole life and empties the queues at the end of SetUp, so
 * a test fills them before the report that starts the reveal. Results are read from the active
 * flags, the sounds and the tween's direction after a counted number of frames.
 */
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "Game/LevelPuzzleSteps.h"
#include "Game/RandomRevealLevel.h"
#include "Game/SceneListTypes.h"
#include "Platform/Tweens/Tween.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Game/ControllerSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Filled by the test, emptied from the front by the two functions below. They are static because
// those functions carry no fixture.
std::deque<int32_t> s_Picks;
std::deque<float> s_Gaps;
std::vector<std::string> s_Asked;

int32_t ScriptedPick(int32_t min, int32_t max)
{
    s_Asked.push_back(std::to_string(min) + ".." + std::to_string(max));
    if (s_Picks.empty())
    {
        ADD_FAILURE() << "an unscripted pick";
        return min;
    }
    const int32_t pick = s_Picks.front();
    s_Picks.pop_front();
    return pick;
}

// Also checks that the level passes its own waitMin and waitMax, which SetUp sets to 0.25 and 2.
// The queued gap itself is not checked against them.
float ScriptedGap(float min, float max)
{
    EXPECT_FLOAT_EQ(0.25f, min);
    EXPECT_FLOAT_EQ(2.0f, max);
    if (s_Gaps.empty())
    {
        ADD_FAILURE() << "an unscripted gap";
        return min;
    }
    const float gap = s_Gaps.front();
    s_Gaps.pop_front();
    return gap;
}

class RandomRevealLevelTest : public ControllerSceneFixture
{
protected:
    void SetUp() override
    {
        ControllerSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = BuildController<Game_RandomRevealLevel>(VO2ROD_CLASS(Game_RandomRevealLevel));
        level->hiddenItems = List_New<VuruzEngine_GameObject*>();
        for (int i = 0; i < 3; ++i)
        {
            items.push_back(&NewGameObject("Hidden", false));
            List_Add(level->hiddenItems, Managed(*items.back()));
        }
        level->waitMin = 0.25f;
        level->waitMax = 2.0f;
        stages = {&NewGameObject("Stage1"), &NewGameObject("Stage2", false), &NewGameObject("Stage3", false)};
        level->stageObject1 = Managed(*stages[0]);
        level->stageObject2 = Managed(*stages[1]);
        level->stageObject3 = Managed(*stages[2]);
        marker = &NewGameObject("Marker", false);
        level->marker = Managed(*marker);
        level->behaviour = AddScript<VuruzEngine_Behaviour>(NewGameObject("Behaviour"), VO2ROD_CLASS(BehaviourTests_Runner));
        // Starts disabled so that a test can see the level enable it; the mover likewise starts
        // away from the origin.
        Behaviour_set_enabled(level->behaviour, false);
        level->movingTransform = NewTransform("Mover", 3.0f, 4.0f);
        stageTween = NewSceneTween(NewGameObject("Stager"), g_RandomRevealLiterals.Text(kRevealStageTween));
        s_Picks.clear();
        s_Gaps.clear();
        s_Asked.clear();
        // One frame lets the new scene settle, and reading the sounds then empties them, so a test
        // hears only what it caused.
        Step();
        Sounds();
    }
    // One digit per item in list order, 1 for active: "010" means that only the second item shows.
    std::string Revealed()
    {
        std::string shown;
        for (GameObject* item : items)
            shown += item->IsActive() ? '1' : '0';
        return shown;
    }

    Game_RandomRevealLevel* level = nullptr;
    std::vector<GameObject*> items, stages;
    GameObject* marker = nullptr;
    Tweens_TweenAnimation* stageTween = nullptr;
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> pick{&ScriptedPick};
    ScopedInternalCallSlot<Binding::Random_Range> gap{&ScriptedGap};
};

// Only the seventh report starts the reveal: a second later the sound, then one random remaining item
// after each random gap, and 5 s after the last the level's next step (on the bootstrap, so a stop-all
// on the script does not keep it from running).
TEST_F(RandomRevealLevelTest, TheSeventhReportRevealsEveryItemInRandomOrder)
{
    for (int i = 0; i < 6; ++i)
        RandomRevealLevel_Report(level);
    Step(40);
    EXPECT_TRUE(Sounds().empty());
    // Each pick is an index into the items still hidden: 1 of three is the second item, 1 of the
    // two left is the third, and 0 is the first. That gives "010", "011" and "111".
    s_Picks = {1, 1, 0};
    s_Gaps = {0.5f, 1.0f, 0.25f};
    RandomRevealLevel_Report(level);
    // Fifteen frames fall just short of the 1 s wait at 16 frames a second; the two after them
    // pass it.
    Step(15);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ("000", Revealed());
    Step(2);
    EXPECT_EQ(Lines{g_RandomRevealLiterals.Text(kRevealSound)}, Sounds());
    EXPECT_EQ("010", Revealed());
    // 8 and 16 frames match the gaps of 0.5 s and 1 s.
    Step(8);
    EXPECT_EQ("011", Revealed());
    Step(16);
    EXPECT_EQ("111", Revealed());
    EXPECT_EQ((Lines{"0..3", "0..2", "0..1"}), s_Asked);
    // As long as the third gap of 0.25 s. Stopping the script's coroutines earlier could cut off
    // the reveal itself.
    Step(4);
    MonoBehaviour_StopAllCoroutines(&level->base.base);
    // 76 frames are not yet 5 s, while four more make 80, which are.
    Step(76);
    EXPECT_FALSE(marker->IsActive());
    Step(4);
    EXPECT_TRUE(marker->IsActive());

    RandomRevealLevel_Report(level); // the eighth: nothing more to reveal, nothing started
    // A second reveal would also ask for a pick, and the empty queue would fail the test.
    Step(40);
    EXPECT_TRUE(Sounds().empty());
}

// Stage up plays the stage tweens forward; the reset turns the stage objects on by one, puts the mover
// at the origin and plays the tweens back a second later; the swap shows the new sprite, hides the
// marker and enables the behaviour a second later.
TEST_F(RandomRevealLevelTest, StagesMoveTheTweensAndTheStageObjects)
{
    RandomRevealLevel_StageUp(level);
    EXPECT_EQ(1, level->stage);
    ASSERT_TRUE(Playing(stageTween));
    // The reset comes while the tween still plays forward, so the later change of direction is the
    // reset's doing.
    Step(4);
    RandomRevealLevel_ResetStage(level);
    EXPECT_FALSE(stages[0]->IsActive());
    EXPECT_TRUE(stages[1]->IsActive());
    EXPECT_FALSE(stages[2]->IsActive());
    const VuruzEngine_Vector3 at = Transform_get_position(level->movingTransform);
    EXPECT_EQ(0.0f, at.x + at.y + at.z);
    EXPECT_FALSE(TweenAnimation_GetTween(stageTween)->IsBackwards());
    // Seventeen frames are just over the 1 s delay.
    Step(17);
    EXPECT_TRUE(TweenAnimation_GetTween(stageTween)->IsBackwards());

    marker->SetActive(true);
    GameObject& view = CreateGameObject("View", "Transform", "SpriteRenderer", nullptr);
    // CreateGameObject is called directly here to get the SpriteRenderer, so the object's id is
    // added to the fixture's list by hand.
    m_GameObjects.push_back(view.GetInstanceID());
    level->spriteRenderer = Wrapper<VuruzEngine_SpriteRenderer>(*view.QueryComponent<SpriteRenderer>());
    RandomRevealLevel_SwapSprite(level);
    EXPECT_EQ(2, level->stage);
    EXPECT_FALSE(marker->IsActive());
    RandomRevealLevel_ResetStage(level);
    EXPECT_TRUE(stages[2]->IsActive());
    EXPECT_FALSE(stages[1]->IsActive());
    // Still off at this point, which shows that the swap does not enable it at once.
    EXPECT_FALSE(Behaviour_get_enabled(level->behaviour));
    Step(17);
    EXPECT_TRUE(Behaviour_get_enabled(level->behaviour));
}
} // namespace
