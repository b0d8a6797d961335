/*
 * Builds small scenes in code and drives three level scripts through them, by direct calls, by
 * operation names sent to the main script, or by letting frames pass. Each fixture hands its level
 * script the objects it needs, in PrepareLevel when the first frame already reads them. Frames
 * last a sixteenth of a second, so durations are checked as frame counts. Results are read from
 * active flags, playing tweens and recorded text lines; reading a record also empties it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Game/ColorCycleTile.h"
#include "Game/DropAndSoundLevel.h"
#include "Game/EmptyComponent.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/NamedSlotRack.h"
#include "Game/PieceScriptSteps.h"
#include "Game/StateCheckLevel.h"
#include "Game/TwoCounterLevel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Wires two racks, a hidden finish object and two tweens. Both tweens sit on one object and differ
// by the text they are made with, so Playing has to tell the intro from the finish.
class TwoCounterLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_TwoCounterLevel); }
    const char* LevelScene() const override { return "Level34"; }
    // The frame check needs its counters from the first frame on.
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_TwoCounterLevel*>(m_Level);
        Game_RackCheckLevel& racks = level->base;
        racks.rackOne = AddScript<Game_NamedSlotRack>(NewGameObject("CounterOne"), VO2ROD_CLASS(Game_NamedSlotRack));
        racks.rackTwo = AddScript<Game_NamedSlotRack>(NewGameObject("CounterTwo"), VO2ROD_CLASS(Game_NamedSlotRack));
        racks.finishObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Done", false));
        GameObject& tweened = NewGameObject("Tweened");
        intro = NewSceneTween(tweened, g_TwoCounterLiterals.Text(kTwoCounterIntroTweens));
        finish = NewSceneTween(tweened, "racksDone");
    }
    Game_TwoCounterLevel* level = nullptr;
    Tweens_TweenAnimation* intro = nullptr;
    Tweens_TweenAnimation* finish = nullptr;
};

// Nobody reports: the frame sees both counters at three and finishes once, never again.
TEST_F(TwoCounterLevelTest, TheFrameCheckFinishesOnceWhenBothCountersReadThree)
{
    TwoCounterLevel_PlayIntro(level);
    EXPECT_TRUE(Playing(intro));
    EXPECT_FALSE(Playing(finish));

    level->base.rackOne->correct = 3;
    level->base.rackTwo->correct = 2;
    Step(2);
    EXPECT_FALSE(ActiveInHierarchy(level->base.finishObject));
    EXPECT_FALSE(Playing(finish));

    level->base.rackTwo->correct = 3;
    Step();
    EXPECT_TRUE(ActiveInHierarchy(level->base.finishObject));
    EXPECT_TRUE(Playing(finish));
    EXPECT_TRUE(level->base.finished);

    // Hiding the object by hand makes a second finish visible: with finished already true, neither
    // two more frames nor a check by name may show it again.
    SetActive(level->base.finishObject, false);
    Step(2);
    LevelMainScript_Call(m_Level, "CheckBoth");
    EXPECT_FALSE(ActiveInHierarchy(level->base.finishObject));
}

// Asked by either name, the check answers at once, without waiting for the frame.
TEST_F(TwoCounterLevelTest, ACheckOnRequestByEitherNameFinishesAtOnce)
{
    for (const char* name : {"CheckBoth", "CheckRacks"})
    {
        SCOPED_TRACE(name);
        // The second name would find the level already finished by the first, so the flag and the
        // object are put back before the call.
        level->base.finished = false;
        SetActive(level->base.finishObject, false);
        level->base.rackOne->correct = 3;
        level->base.rackTwo->correct = 3;
        // No Step comes between setting the counters and the expectation, so the answer can only
        // come from this call.
        LevelMainScript_Call(m_Level, name);
        EXPECT_TRUE(ActiveInHierarchy(level->base.finishObject));
    }
}

class DropAndSoundLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_DropAndSoundLevel); }
    const char* LevelScene() const override { return "Level35"; }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        level = reinterpret_cast<Game_DropAndSoundLevel*>(m_Level);
        level->dropping = NewTransform("Dropping", VuruzEngine_Vector3{1.0f, 6.0f, 0.0f});
        level->blocker = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Blocker"), VO2ROD_CLASS(Game_EmptyComponent)));
        level->animator = NewAnimator("scene");
        level->reactionAnimator = NewAnimator("reaction");
        GameObject& tweened = NewGameObject("Tweened");
        level->tweenDriver = NewSceneTween(tweened, "driver");
        fall = NewSceneTween(tweened, Text(kDropTweens));
        // The scene wires the landing to the reaction.
        level->landed = VuruzEvent_New();
        // The landing invokes this event and React is reached through it by name, so the trigger
        // line in the drop test proves that the wiring ran.
        ListenTo(level->landed, reinterpret_cast<ScriptingObject*>(level), "React");
        // The scene tweens make their tweens at their start.
        Step();
        Take();
    }
    static const char* Text(size_t row) { return g_DropAndSoundLiterals.Text(row); }
    float DroppingY() const { return Transform_get_position(level->dropping).y; }
    Game_DropAndSoundLevel* level = nullptr;
    Tweens_TweenAnimation* fall = nullptr;
};

// The dwell zone's report drops the object: the blocker goes, the scene's fall tweens play and the
// object eases down to y -10 over two seconds; its landing runs what the scene wired, once.
TEST_F(DropAndSoundLevelTest, TheZoneReportDropsTheObjectEasedToItsEndAndTheLandingRunsTheWiring)
{
    LevelMainScript_Call(m_Level, "ZoneDone");
    EXPECT_FALSE(Behaviour_get_enabled(level->blocker));
    EXPECT_TRUE(Playing(fall));

    // Eased in and out: a quarter of the time covers an eighth of the way (a linear move a quarter).
    const float start = 6.0f, way = kDropEndY - start;
    // Eight frames are half a second of the two, t = 0.25. A quadratic ease gives 2 * 0.25 * 0.25
    // = 0.125 of the way from 6 to -10, so y is about 4; the 0.05 tolerance still shuts out the
    // linear 0.25.
    Step(8);
    EXPECT_NEAR(0.125f, (DroppingY() - start) / way, 0.05f);
    EXPECT_TRUE(Take().empty());
    // Brings the total to 33 frames, one past the 32 that make two seconds, so the move has ended
    // and the landing has fired.
    Step(25);
    EXPECT_FLOAT_EQ(kDropEndY, DroppingY());
    EXPECT_EQ((Lines{std::string("scene trigger ") + Text(kDropReactTrigger)}), Take());
    Step(16);
    EXPECT_TRUE(Take().empty());
}

// The loop plays and fades over six seconds, the break takes the dropped object away, and the
// finish clears three seconds later.
TEST_F(DropAndSoundLevelTest, LoopBreakAndFinishCloseTheLevel)
{
    DropAndSoundLevel_StartLoop(level);
    DropAndSoundLevel_StopMusic(level);
    EXPECT_TRUE(Playing(level->tweenDriver));
    EXPECT_EQ((Lines{std::string("play ") + Text(kDropLoopSound), std::string("stop ") + Text(kDropLoopSound) + " 6"}),
              ToolkitSounds());

    // The id is taken while the object exists. After the break the wrapper can no longer lead to
    // it, but a lookup by id can still show that it is gone.
    const int32_t dropped = GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(GameObjectOf(level->dropping)))->GetInstanceID();
    DropAndSoundLevel_Break(level);
    Step();
    EXPECT_EQ(nullptr, InstanceIDToObject(dropped));
    // Take was last called in SetUp, so this list covers the loop and its stop as well as the
    // break, in call order.
    EXPECT_EQ((Lines{std::string("sound ") + Text(kDropLoopSound), std::string("stop ") + Text(kDropLoopSound),
                     std::string("reaction trigger ") + Text(kDropBreakTrigger),
                     std::string("sound ") + Text(kDropBreakSound)}),
              Take());
    EXPECT_EQ((Lines{std::string("play ") + Text(kDropBreakSound)}), ToolkitSounds());

    DropAndSoundLevel_Finish(level);
    // Three seconds at sixteen frames each make 48; the limit of 60 only bounds the wait.
    EXPECT_EQ(48, FramesUntil("event level_first_clear_Level35", 60));
}

// The solved picture has the neutral tiles at 0, the full tile at 4 and the three single tiles at
// 1, 2 and 3. The scene starts two taps short of that: the full tile at 3 and the second single
// tile at 1.
class StateCheckLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_StateCheckLevel); }
    const char* LevelScene() const override { return "Level36"; }
    // The tiles read the palette at their start, so it is there before the first frame.
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_StateCheckLevel*>(m_Level);
        level->colors = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Color), sizeof(VuruzEngine_Color), 5);
        for (int32_t i = 0; i < 5; ++i)
            ArrayItem<VuruzEngine_Color>(level->colors, i) = VuruzEngine_Color{i * 0.25f, 0.0f, 0.0f, 1.0f};
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
        level->neutralItems = Tiles({0, 0});
        level->fullItems = Tiles({3});
        level->stateOneItem = NewTile(1);
        level->stateTwoItem = NewTile(1);
        level->stateThreeItem = NewTile(3);
    }
    Game_ColorCycleTile* NewTile(int32_t start)
    {
        GameObject& tileObject = NewGameObject("Tile");
        AddComponent(tileObject, &TypeRecords::SpriteRenderer, nullptr, nullptr);
        auto* tile = AddScript<Game_ColorCycleTile>(tileObject, VO2ROD_CLASS(Game_ColorCycleTile));
        tile->level = m_Level;
        tile->startIndex = start;
        tile->linked = scripting_array_new(VO2ROD_CLASS(Game_ColorCycleTile), sizeof(void*), 0);
        return tile;
    }
    ScriptingArray* Tiles(std::initializer_list<int32_t> starts)
    {
        ScriptingArray* tiles = scripting_array_new(VO2ROD_CLASS(Game_ColorCycleTile), sizeof(void*), starts.size());
        int32_t i = 0;
        for (int32_t start : starts)
            ArrayItem<Game_ColorCycleTile*>(tiles, i++) = NewTile(start);
        return tiles;
    }
    Game_StateCheckLevel* level = nullptr;
};

// Tapped into place, the last right tile shows the win and the level clears on the next frame.
TEST_F(StateCheckLevelTest, TheLastTileTappedIntoItsStateWinsAndClearsNow)
{
    ColorCycleTile_Tap(ArrayItem<Game_ColorCycleTile*>(level->fullItems, 0));
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    // The first tap took the full tile from 3 to 4, this one takes 1 to 2 and completes the
    // picture. No frame runs in between, so the tap itself must lead to the check.
    ColorCycleTile_Tap(level->stateTwoItem);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_EQ(1, FramesUntil("event level_first_clear_Level36", 10));
}

// One tile a step off is enough to keep the picture unsolved.
TEST_F(StateCheckLevelTest, AnyTileOutOfItsStateKeepsTheWinHidden)
{
    ArrayItem<Game_ColorCycleTile*>(level->fullItems, 0)->colorIndex = 4;
    level->stateTwoItem->colorIndex = 2;
    struct Row
    {
        const char* what;
        Game_ColorCycleTile* tile;
        int32_t wrong;
    };
    // Each wrong value is one step from the right one: 0 to 1, 4 to 3, 1 to 0, 2 to 3 and 3 to 4.
    const Row rows[] = {
        {"second neutral at 1", ArrayItem<Game_ColorCycleTile*>(level->neutralItems, 1), 1},
        {"full at 3", ArrayItem<Game_ColorCycleTile*>(level->fullItems, 0), 3},
        {"first single at 0", level->stateOneItem, 0},
        {"second single at 3", level->stateTwoItem, 3},
        {"third single at 4", level->stateThreeItem, 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The right value is put back at the end of the pass, so in each check exactly one tile is
        // off.
        const int32_t right = row.tile->colorIndex;
        row.tile->colorIndex = row.wrong;
        StateCheckLevel_Check(level);
        EXPECT_FALSE(ActiveInHierarchy(level->winObject));
        row.tile->colorIndex = right;
    }
    // With the values restored the same check succeeds, which proves that the single wrong tile
    // was what blocked it above.
    StateCheckLevel_Check(level);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
}
} // namespace
