/*
 * Tests three levels that wait for reports from their pieces: one counts catches, one counts
 * placed pieces and one compares two racks. Each fixture overrides LevelClass so that
 * PieceSceneFixture builds the level under test in place of its recording one, and the inherited
 * m_Level is cast to that class to reach its fields. The tests drive the levels through piece
 * functions, a direct check or a call by method name, then look at object states, sounds and the
 * number of frames until the clear event. Frames last 1/16 s, so 64 of them are four seconds.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/CatchCountLevel.h"
#include "Game/LevelMainScript.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceCountLevel.h"
#include "Game/PieceScriptSteps.h"
#include "Game/RackCheckLevel.h"
#include "Game/SmoothFollow.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
typedef std::vector<std::string> Lines;

constexpr int kCreatures = 6;

// Six creatures, each with its catch zone, reporting by name to the level's own script.
class CatchCountLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_CatchCountLevel); }
    const char* LevelScene() const override { return "Level12"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_CatchCountLevel*>(m_Level);
        level->catchers = scripting_array_new(VO2ROD_CLASS(Game_TapCatcher), sizeof(void*), kCreatures);
        level->creatures = scripting_array_new(VO2ROD_CLASS(Game_WanderingTarget), sizeof(void*), kCreatures);
        for (int i = 0; i < kCreatures; ++i)
        {
            // Only the first creature starts active, and below only the first catcher starts
            // enabled; the level brings out the rest one catch at a time.
            GameObject& creature = NewGameObject("Creature", i == 0);
            targets[i] = AddScript<Game_WanderingTarget>(creature, VO2ROD_CLASS(Game_WanderingTarget));
            targets[i]->follow = AddScript<SmoothFollow>(creature, VO2ROD_CLASS(SmoothFollow));
            targets[i]->mode = 1;
            GameObject& zone = NewBox("Catcher", Vector3f(3.0f * i, 0.0f, 0.0f));
            catchers[i] = AddScript<Game_TapCatcher>(zone, VO2ROD_CLASS(Game_TapCatcher), i == 0);
            catchers[i]->target = targets[i];
            catchers[i]->level = m_Level;
            catchers[i]->caughtObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Caught", false));
            ArrayItem<Game_TapCatcher*>(level->catchers, i) = catchers[i];
            ArrayItem<Game_WanderingTarget*>(level->creatures, i) = targets[i];
        }
        Step();
        for (Game_TapCatcher* catcher : catchers)
        {
            // Start is called by hand, and the recording animator goes in afterwards so that it is
            // what the field holds when a test begins.
            TapCatcher_Start(catcher);
            catcher->animator = NewAnimator("catcher");
        }
        // Both records are emptied, so lines from building and starting the scene can't show up in
        // a test.
        Take();
        TakeRecord();
    }
    void CatchNext()
    {
        // The catch count doubles as the index of the next creature: after two catches it is 2,
        // the third entry. It must be below kCreatures, so call this at most six times from a
        // fresh start.
        const int next = level->catchCount;
        // A tap counts as a catch only while the target is inside; without this flag the same tap
        // is a miss.
        targets[next]->inside = true;
        TapCatcher_Tap(catchers[next]);
    }
    Game_CatchCountLevel* level = nullptr;
    Game_WanderingTarget* targets[kCreatures] = {};
    Game_TapCatcher* catchers[kCreatures] = {};
};

TEST_F(CatchCountLevelTest, EachCatchBringsOutTheNextAndTheSixthClearsFourSecondsLater)
{
    for (int i = 0; i < 5; ++i)
        CatchNext();
    EXPECT_EQ(5, level->catchCount);
    EXPECT_TRUE(ActiveInHierarchy(GameObjectOf(targets[5])));
    EXPECT_TRUE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(catchers[5])));
    // Throws away the sounds of the first five catches, so the next comparison holds the sixth
    // alone.
    ToolkitSounds();
    CatchNext();
    EXPECT_EQ((Lines{"play CatchCaught", "play CatchFinish"}), ToolkitSounds());
    EXPECT_EQ(64, FramesUntil("event level_first_clear_Level12", 80));
}

TEST_F(CatchCountLevelTest, AMissAfterCatchesLetsThemGoAndStartsOverFromTheFirst)
{
    CatchNext();
    CatchNext();
    TapCatcher_Tap(catchers[2]); // the creature is not inside
    EXPECT_EQ(0, level->catchCount);
    EXPECT_TRUE(ActiveInHierarchy(GameObjectOf(targets[0])));
    for (int i = 1; i < kCreatures; ++i)
    {
        EXPECT_FALSE(ActiveInHierarchy(GameObjectOf(targets[i]))) << i;
        EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(catchers[i]))) << i;
    }
    EXPECT_FALSE(ActiveInHierarchy(catchers[0]->caughtObject));
}

class PieceCountLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_PieceCountLevel); }
    const char* LevelScene() const override { return "Level13"; }
};

TEST_F(PieceCountLevelTest, TheSeventhPlacedPieceFinishesTheLevel)
{
    auto* level = reinterpret_cast<Game_PieceCountLevel*>(m_Level);
    level->finishObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Finish", false));
    for (int i = 0; i < 6; ++i)
        LevelMainScript_Call(m_Level, "PiecePlaced");
    EXPECT_FALSE(ActiveInHierarchy(level->finishObject));
    LevelMainScript_Call(m_Level, "PiecePlaced");
    EXPECT_TRUE(ActiveInHierarchy(level->finishObject));
    // 32 frames are two seconds, half the wait of the catch level.
    EXPECT_EQ(32, FramesUntil("event level_first_clear_Level13", 60));
}

class RackCheckLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_RackCheckLevel); }
};

TEST_F(RackCheckLevelTest, BothRacksFullOfRightPiecesFinishOnce)
{
    auto* level = reinterpret_cast<Game_RackCheckLevel*>(m_Level);
    level->rackOne = AddScript<Game_NamedSlotRack>(NewGameObject("RackOne"), VO2ROD_CLASS(Game_NamedSlotRack));
    level->rackTwo = AddScript<Game_NamedSlotRack>(NewGameObject("RackTwo"), VO2ROD_CLASS(Game_NamedSlotRack));
    GameObject& tweened = NewGameObject("Done");
    Tweens_TweenAnimation* finish = NewSceneTween(tweened, "racksDone");
    level->finishObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Finish", false));
    // Three right pieces fill a rack. With 3 and 2 the check must change nothing; raising the
    // second to 3 lets the same call finish.
    level->rackOne->correct = 3;
    level->rackTwo->correct = 2;
    RackCheckLevel_CheckRacks(level);
    EXPECT_FALSE(ActiveInHierarchy(level->finishObject));
    EXPECT_FALSE(Playing(finish));
    level->rackTwo->correct = 3;
    RackCheckLevel_CheckRacks(level);
    EXPECT_TRUE(ActiveInHierarchy(level->finishObject));
    EXPECT_TRUE(Playing(finish));
    EXPECT_TRUE(level->finished);
}
} // namespace
