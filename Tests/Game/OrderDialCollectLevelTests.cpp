/*
 * Runs three puzzle levels through a shared scene fixture and checks what each does to its scene,
 * its sounds and its events. The fixture asks each test class for a level class, then PrepareLevel
 * fills the fields of that level. Tests change state by calling the level and piece functions
 * directly, or by touches, and let time pass with Step or FramesUntil. Reading the recorded lines
 * also empties them, so the place of each Take and ToolkitSounds call decides which actions the
 * next check covers.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/CollectAndCheckLevel.h"
#include "Game/DialMatchLevel.h"
#include "Game/EmptyComponent.h"
#include "Game/GrabDragPiece.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LightSwitchOrderLevel.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SpriteCycleTile.h"
#include "Game/SwapSlotPiece.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef std::vector<std::string> Lines;

// Builds a managed Int32 array from plain values. The element size given at creation must match
// the type used in ArrayItem, or the writes would land at the wrong offsets. An empty vector gives
// an array of length 0.
ScriptingArray* IntArray(const std::vector<int32_t>& values)
{
    ScriptingArray* array = scripting_array_new(scripting_class_from_full_name("System.Int32"), sizeof(int32_t),
                                                static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        ArrayItem<int32_t>(array, static_cast<int32_t>(i)) = values[i];
    return array;
}

// Builds the sound line expected for one row of a level's literal table. The text is read from the
// table at the call, so the expectation follows the table and not a copy of the name.
std::string Played(const LevelLiteralTable& table, size_t row)
{
    return std::string("play ") + table.Text(row);
}

// Sets up a board of five pieces and two rows of five slots, already in the expected order, with
// the pieces' values running from 0 to 4. A test that needs a wrong order has to make it with
// SetValues.
class LightSwitchOrderLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LightSwitchOrderLevel); }
    // The first-clear event ends in this scene name, so the string awaited in the win test must
    // change along with it.
    const char* LevelScene() const override { return "Level41"; }
    void PrepareLevel() override
    {
        // The cast holds only because LevelClass names this same class.
        level = reinterpret_cast<Game_LightSwitchOrderLevel*>(m_Level);
        level->rowASlots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 5);
        level->rowBSlots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 5);
        // Slots stand 3 units apart, at x = 0, 3, 6, 9 and 12, with row A at y = 0 and row B at y
        // = -5. The swap test relies on these positions.
        for (int32_t i = 0; i < 5; ++i)
        {
            ArrayItem<VuruzEngine_Transform*>(level->rowASlots, i) =
                NewTransform("SlotA", VuruzEngine_Vector3{3.0f * i, 0.0f, 0.0f});
            ArrayItem<VuruzEngine_Transform*>(level->rowBSlots, i) =
                NewTransform("SlotB", VuruzEngine_Vector3{3.0f * i, -5.0f, 0.0f});
        }
        GameObject& lamp = NewGameObject("Lamp");
        AddComponent(lamp, &TypeRecords::Light, nullptr, nullptr);
        light = lamp.QueryComponent<Light>();
        level->light = Wrapper<VuruzEngine_Light>(*light);
        GameObject& animated = NewGameObject("Animated");
        AddComponent(animated, &TypeRecords::Animator, nullptr, nullptr);
        level->animator = Wrapper<VuruzEngine_Animator>(*animated.QueryComponent<Behaviour>());
        // The win objects and the overlay start inactive, so finding one active later shows that
        // the level turned it on.
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
        level->secondWinObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("SecondWin", false));
        level->darkOverlay = Wrapper<VuruzEngine_GameObject>(NewGameObject("Dark", false));
        level->pieces = List_New<Game_SwapSlotPiece*>();
        // Must come after the slot arrays are filled, because NewPiece asks the level for a slot
        // to stand on.
        for (int32_t i = 0; i < 5; ++i)
            List_Add(level->pieces, NewPiece(i));
        level->expected = IntArray({0, 1, 2, 3, 4});
    }
    // Makes a piece whose value is also its starting slot. Piece 2 starts at (6, 0), while piece 0
    // starts at (0, -5), since the row A lookup gives the row B slot for value 0.
    Game_SwapSlotPiece* NewPiece(int32_t value)
    {
        auto* piece = AddScript<Game_SwapSlotPiece>(NewGameObject("Piece"), VO2ROD_CLASS(Game_SwapSlotPiece), false);
        Transform_set_position(TransformOf(piece), Transform_get_position(LightSwitchOrderLevel_SlotInRowA(level, value)));
        piece->slotIndex = value;
        piece->board = m_Level;
        piece->highlight = Wrapper<VuruzEngine_GameObject>(NewGameObject("Highlight", false));
        // No neighbours by default, so a piece has nothing to swap with until a test gives it
        // some.
        piece->neighbours = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 0);
        piece->backRenderer = reinterpret_cast<VuruzEngine_Renderer*>(NewSprite("Back"));
        piece->frontRenderer = reinterpret_cast<VuruzEngine_Renderer*>(NewSprite("Front"));
        piece->dragger = reinterpret_cast<VuruzEngine_Behaviour*>(
            AddScript<Game_EmptyComponent>(NewGameObject("Drag"), VO2ROD_CLASS(Game_EmptyComponent)));
        // Enabled last, so that the piece first runs with its board, highlight, renderers and
        // dragger in place.
        SetEnabled(piece, true);
        return piece;
    }
    Game_SwapSlotPiece* Piece(int32_t i) const { return List_get_Item(level->pieces, i); }
    // Overwrites the values only; the pieces stay where they stand. It reads five entries, so the
    // vector must hold at least five.
    void SetValues(const std::vector<int32_t>& values)
    {
        for (int32_t i = 0; i < 5; ++i)
            Piece(i)->slotIndex = values[i];
    }
    Game_LightSwitchOrderLevel* level = nullptr;
    Light* light = nullptr;
};

// The light is on at the start; in order under it nothing happens until the light goes off.
TEST_F(LightSwitchOrderLevelTest, TheOrderIsJudgedOnlyWhenTheLightGoesOff)
{
    Step();
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    // Moved off its start so that the check after the toggle shows a reset and not an untouched
    // counter.
    level->sortingCounter = 27;

    LightSwitchOrderLevel_ToggleLight(level);
    EXPECT_TRUE(level->locked);
    EXPECT_EQ(0.0f, Light_get_intensity(level->light));
    EXPECT_EQ(kLightSortingStart, level->sortingCounter);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_FALSE(ActiveInHierarchy(level->darkOverlay));
    const Lines scene = Take();
    EXPECT_NE(scene.end(), std::find(scene.begin(), scene.end(), "animator trigger Win"));
    // The dark notification locked every piece into its final place.
    EXPECT_TRUE(ActiveInHierarchy(Piece(2)->highlight));
    EXPECT_EQ((Lines{Played(g_LightSwitchOrderLiterals, kLightOffSound)}), ToolkitSounds());

    LightSwitchOrderLevel_ToggleLight(level);
    EXPECT_FALSE(level->locked);
    EXPECT_EQ(kLightOnIntensity, Light_get_intensity(level->light));
    EXPECT_FALSE(ActiveInHierarchy(Piece(2)->highlight));
    // Only the second sound is listed, because the call before the second toggle already took the
    // first.
    EXPECT_EQ((Lines{Played(g_LightSwitchOrderLiterals, kLightOnSound)}), ToolkitSounds());
}

TEST_F(LightSwitchOrderLevelTest, OutOfOrderTheDarkStaysAndNothingWins)
{
    // Values 1 and 0 are exchanged against the expected 0 and 1, which is enough to refuse the
    // win.
    SetValues({1, 0, 2, 3, 4});
    LightSwitchOrderLevel_ToggleLight(level);
    EXPECT_TRUE(ActiveInHierarchy(level->darkOverlay));
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    LightSwitchOrderLevel_ToggleLight(level);
    EXPECT_FALSE(ActiveInHierarchy(level->darkOverlay));
    // Corrected while the light is on, so the win has to come from the third toggle, the next one
    // that turns it off.
    SetValues({0, 1, 2, 3, 4});
    LightSwitchOrderLevel_ToggleLight(level);
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
}

TEST_F(LightSwitchOrderLevelTest, SlotsByValueShareTheFirstSlotAndKnowNothingOutsideTheRange)
{
    for (int32_t value = 0; value < 5; ++value)
    {
        // Value 0 is the exception: both lookups give slot 0 of row B. Values 1 to 4 find their
        // own slot in the row asked for.
        ScriptingArray* rowA = value == 0 ? level->rowBSlots : level->rowASlots;
        EXPECT_EQ(ArrayItem<VuruzEngine_Transform*>(rowA, value), LightSwitchOrderLevel_SlotInRowA(level, value)) << value;
        EXPECT_EQ(ArrayItem<VuruzEngine_Transform*>(level->rowBSlots, value), LightSwitchOrderLevel_SlotInRowB(level, value));
    }
    // The two values just outside 0 to 4, one on each side.
    for (int32_t value : {-1, 5})
    {
        EXPECT_EQ(nullptr, LightSwitchOrderLevel_SlotInRowA(level, value));
        EXPECT_EQ(nullptr, LightSwitchOrderLevel_SlotInRowB(level, value));
    }
}

// The held piece meets its neighbour: the board swaps their values by the name the piece calls it,
// only the neighbour moves, and its arrival clears the picked flag.
TEST_F(LightSwitchOrderLevelTest, AHeldPieceSwapsWithItsNeighbourThroughTheBoard)
{
    Game_SwapSlotPiece* held = Piece(1);
    Game_SwapSlotPiece* other = Piece(2);
    // Only the held piece lists the other; the list holds transforms, not pieces.
    held->neighbours = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 1);
    ArrayItem<VuruzEngine_Transform*>(held->neighbours, 0) = TransformOf(other);
    // Slot 1 is at x = 3 and slot 2 at x = 6, so x = 5 puts the held piece one unit from its
    // neighbour.
    Transform_set_position(TransformOf(held), VuruzEngine_Vector3{5.0f, 0.0f, 0.0f});
    SwapSlotPiece_PickUp(held);
    Step();
    EXPECT_EQ(2, held->slotIndex);
    EXPECT_EQ(1, other->slotIndex);
    // The values change at once, but the flag stays set while the neighbour is still on its way.
    EXPECT_TRUE(level->swapping);
    SwapSlotPiece_PutDown(held);
    Step(12);
    EXPECT_FALSE(level->swapping);
    // Each piece ends on the slot of its new value: the neighbour on slot 1 at x = 3, the held one
    // on slot 2 at x = 6.
    EXPECT_EQ(3.0f, Transform_get_position(TransformOf(other)).x);
    EXPECT_EQ(6.0f, Transform_get_position(TransformOf(held)).x);
}

TEST_F(LightSwitchOrderLevelTest, TheWinStopsTheAnimatorAndClearsTwoSecondsLater)
{
    // Called directly, so the win is tested apart from the light and the order check.
    LightSwitchOrderLevel_Win(level);
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(level->animator)));
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_TRUE(ActiveInHierarchy(level->secondWinObject));
    EXPECT_EQ((Lines{Played(g_LightSwitchOrderLiterals, kLightWinSound)}), ToolkitSounds());
    // Two seconds take 32 frames, which makes 16 frames a second; the frame counts in the stage
    // test follow the same rate.
    EXPECT_EQ(32, FramesUntil("event level_first_clear_Level41", 50));
}
} // namespace

namespace
{
// Sets up three dials that must read 2, 0, 1. The level and its dials share one array of three
// sprites, whose length sets where a dial wraps.
class DialMatchLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_DialMatchLevel); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_DialMatchLevel*>(m_Level);
        level->expected = IntArray({2, 0, 1});
        level->winObject = Wrapper<VuruzEngine_GameObject>(NewGameObject("Win", false));
        level->animator = NewAnimator("board");
        level->tweenDriver = NewSceneTween(NewGameObject("Driver"), "open");
        level->sprites = SpriteArray({NewSpriteAsset(), NewSpriteAsset(), NewSpriteAsset()});
        level->dials = List_New<Game_SpriteCycleTile*>();
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* dial = AddScript<Game_SpriteCycleTile>(NewGameObject("Dial"), VO2ROD_CLASS(Game_SpriteCycleTile), false);
            dial->level = m_Level;
            dial->view = NewSprite("DialView");
            dial->animator = NewAnimator("dial");
            dial->sprites = level->sprites;
            List_Add(level->dials, dial);
        }
    }
    Game_SpriteCycleTile* Dial(int32_t i) const { return List_get_Item(level->dials, i); }
    Game_DialMatchLevel* level = nullptr;
};

// Each tap steps a dial and asks the board by the dials' name for the check.
TEST_F(DialMatchLevelTest, TheWinPlaysOnTheTapThatSetsTheLastDial)
{
    // Dial 1 starts off its target of 0; otherwise the third tap would already complete the row.
    Dial(1)->index = 1;
    SpriteCycleTile_Tap(Dial(0));
    SpriteCycleTile_Tap(Dial(0));
    SpriteCycleTile_Tap(Dial(2));
    // Takes dial 1 from 1 to 2, leaving 2, 2, 1 against 2, 0, 1, so there is still no win.
    SpriteCycleTile_Tap(Dial(1));
    EXPECT_FALSE(ActiveInHierarchy(level->winObject));
    EXPECT_FALSE(Playing(level->tweenDriver));
    // Drops the lines of the earlier taps, so the trigger found below must come from the last one.
    Take();
    // Past the last of three sprites the dial wraps to 0.
    SpriteCycleTile_Tap(Dial(1));
    EXPECT_TRUE(ActiveInHierarchy(level->winObject));
    EXPECT_TRUE(Playing(level->tweenDriver));
    EXPECT_EQ((Lines{Played(g_DialMatchLiterals, kDialMatchWinSound)}), ToolkitSounds());
    const Lines scene = Take();
    EXPECT_NE(scene.end(), std::find(scene.begin(), scene.end(), "board trigger Win"));
}

TEST_F(DialMatchLevelTest, OneDialOffIsNoWin)
{
    // The first three rows each miss on a different dial, so a check that skipped one would fail
    // here; the last row misses on all three.
    const std::vector<std::vector<int32_t>> wrong = {{0, 0, 1}, {2, 1, 1}, {2, 0, 2}, {1, 2, 0}};
    for (const std::vector<int32_t>& values : wrong)
    {
        // Indices are written straight in because a tap also runs the check, which would judge the
        // half-set rows on the way.
        for (int32_t i = 0; i < 3; ++i)
            Dial(i)->index = values[i];
        DialMatchLevel_Check(level);
        EXPECT_FALSE(ActiveInHierarchy(level->winObject)) << values[0] << values[1] << values[2];
    }
    EXPECT_EQ(Lines{}, ToolkitSounds());
}

// Sets up a level with three markers to light, three stages and a cursor, all inactive at first.
// Items are made by each test, since their number decides how many markers light.
class CollectAndCheckLevelTest : public PieceSceneFixture
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_CollectAndCheckLevel); }
    const char* LevelScene() const override { return "Level42"; }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_CollectAndCheckLevel*>(m_Level);
        level->stageOne = Wrapper<VuruzEngine_GameObject>(NewGameObject("StageOne", false));
        level->stageTwo = Wrapper<VuruzEngine_GameObject>(NewGameObject("StageTwo", false));
        level->stageThree = Wrapper<VuruzEngine_GameObject>(NewGameObject("StageThree", false));
        level->feedback = Wrapper<VuruzEngine_GameObject>(NewGameObject("Feedback", false));
        level->cursor = Wrapper<VuruzEngine_GameObject>(NewGameObject("Cursor", false));
        level->tweenDriver = NewSceneTween(NewGameObject("Driver"), "stage");
        level->markers = List_New<VuruzEngine_GameObject*>();
        for (int32_t i = 0; i < 3; ++i)
            List_Add(level->markers, Wrapper<VuruzEngine_GameObject>(NewGameObject("Marker", false)));
    }
    Game_GrabDragPiece* NewItem(float x)
    {
        auto* item = AddScript<Game_GrabDragPiece>(NewBox("Item", Vector3f(x, 4.0f, 0.0f)), VO2ROD_CLASS(Game_GrabDragPiece));
        item->level = m_Level;
        return item;
    }
    void Gate(const char* name) { CollectAndCheckLevel_OnGate(level, scripting_string_new(name)); }
    // Looked up on each call, so the result follows a rename of the table row.
    const char* Accepting() const { return g_CollectAndCheckLiterals.Text(kCollectAcceptingGate); }
    int Lit() const
    {
        int lit = 0;
        for (int32_t i = 0; i < 3; ++i)
            lit += ActiveInHierarchy(List_get_Item(level->markers, i)) ? 1 : 0;
        return lit;
    }
    Game_CollectAndCheckLevel* level = nullptr;
};

// The items report their grab by their own name; another gate sends them home, still there to grab.
TEST_F(CollectAndCheckLevelTest, AnotherGateDropsTheItemsAndTheAcceptingOneConsumesThem)
{
    Game_GrabDragPiece* first = NewItem(-2.0f);
    Game_GrabDragPiece* second = NewItem(2.0f);
    Step();
    // Empties the record, so the two grabs below are the only sounds counted.
    ToolkitSounds();
    GrabDragPiece_Grab(first);
    GrabDragPiece_Grab(second);
    EXPECT_EQ(2, List_get_Count(level->collected));
    // Read before the fixture takes them: its lines leave the volume out.
    const std::vector<SoundRecord> sounds = SoundRecording_Take();
    // Has to stop the test on failure, because a shorter list would make the index below read past
    // its end.
    ASSERT_EQ(2u, sounds.size());
    EXPECT_EQ(g_CollectAndCheckLiterals.Text(kCollectSound), sounds[1].audioID);
    EXPECT_FLOAT_EQ(0.3f, sounds[1].volume);

    Gate("GateOut");
    EXPECT_FALSE(GrabDragPiece_get_Dragging(first));
    EXPECT_EQ(0, List_get_Count(level->collected));
    EXPECT_EQ(0, Lit());

    // The same items can be grabbed again, which shows that the wrong gate did not use them up.
    GrabDragPiece_Grab(first);
    GrabDragPiece_Grab(second);
    // Discards the grab sounds; the check after the gate then shows one sound for two consumed
    // items, not one each.
    ToolkitSounds();
    // Kept before the gate consumes the item, because the managed wrapper is still needed to see
    // that its native object is gone a frame later.
    auto* firstObject = reinterpret_cast<ScriptingObject*>(GameObjectOf(first));
    Gate(Accepting());
    EXPECT_EQ(2, Lit());
    EXPECT_EQ(0, List_get_Count(level->collected));
    EXPECT_EQ((Lines{Played(g_CollectAndCheckLiterals, kCollectSound)}), ToolkitSounds());
    // Two of the three markers are lit, so the feedback must wait.
    EXPECT_FALSE(ActiveInHierarchy(level->feedback));
    Step();
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingWrapper(firstObject));
}

// The last marker shows the feedback and, 1.25 s later, steps the stage; the third stage clears
// 5.5 s after it shows, once.
TEST_F(CollectAndCheckLevelTest, TheLastMarkerLeadsThroughTheStagesToOneClear)
{
    // Handed to the level directly, without a grab, as only the count matters here.
    for (int i = 0; i < 3; ++i)
        CollectAndCheckLevel_Collect(level, NewItem(static_cast<float>(i)));
    Gate(Accepting());
    EXPECT_EQ(3, Lit());
    EXPECT_TRUE(ActiveInHierarchy(level->feedback));
    // The delay of 1.25 s is 20 frames. After 19 the stage is still 1, and after 21 it is 2, which
    // leaves a frame of slack on either side.
    Step(19);
    EXPECT_EQ(1, level->stage);
    Step(2);
    EXPECT_EQ(2, level->stage);
    EXPECT_TRUE(Playing(level->tweenDriver));

    CollectAndCheckLevel_ShowStage(level);
    EXPECT_TRUE(ActiveInHierarchy(level->stageTwo));
    CollectAndCheckLevel_StageStep(level);
    CollectAndCheckLevel_ShowStage(level);
    // Showing the third stage a second time must not start a second clear, which the last check of
    // this test would catch.
    CollectAndCheckLevel_ShowStage(level);
    EXPECT_FALSE(ActiveInHierarchy(level->stageTwo));
    EXPECT_TRUE(ActiveInHierarchy(level->stageThree));
    // 5.5 s at 16 frames a second is 88 frames.
    EXPECT_EQ(88, FramesUntil("event level_first_clear_Level42", 100));
    // A result of -1 means the event did not come within the limit.
    EXPECT_EQ(-1, FramesUntil("event level_first_clear_Level42", 100));
}

TEST_F(CollectAndCheckLevelTest, ATouchShowsTheCursorAtThePointerOnTheZeroPlane)
{
    Touch(this, 0, ScreenOf(Vector3f(3.0f, -2.0f, 0.0f)));
    Step();
    EXPECT_TRUE(ActiveInHierarchy(level->cursor));
    const VuruzEngine_Vector3 at = Transform_get_position(TransformOfObject(level->cursor));
    // The point goes to the screen and back, so x and y are compared with a tolerance, while z
    // must be exactly 0.
    EXPECT_NEAR(3.0f, at.x, 1e-4f);
    EXPECT_NEAR(-2.0f, at.y, 1e-4f);
    EXPECT_EQ(0.0f, at.z);
    // Nothing has been collected, yet the gate still hides the cursor.
    Gate("GateOut");
    EXPECT_FALSE(ActiveInHierarchy(level->cursor));
}
} // namespace

namespace
{
// The gate's name is level data: renamed in the table, the scene's new name is the accepting one.
TEST_F(CollectAndCheckLevelTest, ARenamedAcceptingGateIsTheOneThatConsumes)
{
    // The table is global and outlives the test, so the old name is put back in a destructor,
    // which also runs when an ASSERT leaves the test early.
    struct Restore
    {
        ~Restore() { g_CollectAndCheckLiterals.Restore(); }
    } restore;
    // Copied into a string so that the old name is still at hand after the rename.
    const std::string old = Accepting();
    ASSERT_TRUE(g_CollectAndCheckLiterals.Rename("accepting gate name", "Basket"));
    CollectAndCheckLevel_Collect(level, NewItem(0.0f));
    Gate(old.c_str());
    EXPECT_EQ(0, Lit());
    CollectAndCheckLevel_Collect(level, NewItem(0.0f));
    Gate("Basket");
    // One marker and not two: the item met by the old name was dropped and not carried over to
    // this gate.
    EXPECT_EQ(1, Lit());
}
} // namespace
