/*
 * Tests four placement level scripts: pieces snapped into slots, points brought into line, items
 * delivered by key, and tiles turned to the front before a key goes into a lock. Each fixture
 * fills in its script's references in PrepareLevel, before the level starts, and takes names the
 * script looks for from the level literal tables. The tests then drive the scripts through drag
 * events, a simulated touch or a direct call, and read back active flags, script fields and
 * recorded events. Delays are counted in stepped frames: 3 s is 48 frames, so one frame is a
 * sixteenth of a second.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Game/DragToTarget.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelScriptWiring.h"
#include "Game/LvlDelivery.h"
#include "Game/LvlLineUp.h"
#include "Game/LvlSlotFit4.h"
#include "Game/LvlTileFace.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PressToFront.h"
#include "Game/TouchQuery.h"
#include "Game/TouchTarget.h"
#include "Runtime/Math/ScriptingRandom.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
// A listener without data of its own. The count lives in s_Turns, so one instance can serve
// several tiles and a test can read the total without a pointer to it.
struct PlacementTests_TurnCounter
{
    ScriptingObject header;
};

int s_Turns = 0;

// The receiver is ignored, which is why it has no name here.
void TurnCounter_Turn(PlacementTests_TurnCounter*)
{
    ++s_Turns;
}
} // namespace

VO2ROD_DECLARE_CLASS(PlacementTests_TurnCounter);
// The method is registered as "Turn" without parameters because TileFaceTest attaches the listener
// by that name.
VO2ROD_CLASS_BEGIN(PlacementTests_TurnCounter, VUZ_BEHAVIOUR_TEST_IMAGE, "PlacementTests", "TurnCounter",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Turn", TurnCounter_Turn, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
const char kFirstClear[] = "event level_first_clear_Level32";

// A level scene whose level script is one of the placement scripts, its references set before start.
class PlacementLevelTest : public PieceSceneFixture
{
protected:
    // Builds a scripting array in the order of the vector, so index i in the script is index i in
    // the test. The caller passes the class that matches T; the element cast relies on it.
    template <typename T>
    static ScriptingArray* Refs(ScriptingClass* klass, const std::vector<T*>& items)
    {
        // The elements are references, so creation and addressing must both use the size of a
        // pointer.
        ScriptingArray* array = scripting_array_new(klass, sizeof(void*), items.size());
        for (size_t i = 0; i < items.size(); ++i)
            *static_cast<T**>(scripting_array_element_address(array, sizeof(void*), i)) = items[i];
        return array;
    }
    // Inactive unless asked otherwise, so a result or success object that is found active later
    // was switched on by the script.
    VuruzEngine_GameObject* NewObject(const char* name, bool active = false)
    {
        return Wrapper<VuruzEngine_GameObject>(NewGameObject(name, active));
    }
    static void MoveTo(VuruzEngine_Transform* transform, float x, float y)
    {
        Transform_set_position(transform, VuruzEngine_Vector3{x, y, 0.0f});
    }
    // Frames until the level's first clear is recorded.
    int FramesUntilClear(int limit) { return FramesUntil(kFirstClear, limit); }
};

// Four draggable pieces and four slots spaced 10 apart on the x axis, with piece i belonging to
// slot i.
class SlotFit4Test : public PlacementLevelTest
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlSlotFit4); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlSlotFit4*>(m_Level);
        const LevelLiteralTable& table = *FindLevelLiterals("LvlSlotFit4");
        std::vector<VuruzEngine_Transform*> pieceTransforms, slotTransforms;
        for (int i = 0; i < 4; ++i)
        {
            // The name comes from the row found as "piece 1" to "piece 4", not from the key
            // itself, so a renamed row changes the scene object as well.
            GameObject& piece = NewGameObject(table.Text(table.Find(("piece " + std::to_string(i + 1)).c_str())));
            AddComponent(piece, &TypeRecords::SpriteRenderer, nullptr, nullptr);
            drags[i] = AddScript<Game_DragToTarget>(piece, VO2ROD_CLASS(Game_DragToTarget));
            // The events are made by hand because Place invokes them directly instead of
            // simulating a drag.
            drags[i]->pressed = VuruzEvent_New();
            drags[i]->released = VuruzEvent_New();
            pieces[i] = AddScript<Game_PressToFront>(piece, VO2ROD_CLASS(Game_PressToFront));
            pieceTransforms.push_back(TransformOf(pieces[i]));
            // Slots lie at x = 0, 10, 20 and 30, far enough apart that the small offsets used in
            // the tests can only concern the piece's own slot.
            slotTransforms.push_back(NewTransform("Slot", VuruzEngine_Vector3{10.0f * i, 0.0f, 0.0f}));
        }
        level->pieces = Refs(VO2ROD_CLASS(VuruzEngine_Transform), pieceTransforms);
        level->slots = Refs(VO2ROD_CLASS(VuruzEngine_Transform), slotTransforms);
        level->successObject = NewObject("Success");
        level->animator = NewAnimator("done");
    }
    // Press, move to the slot's offset, let go.
    void Place(int i, float dx)
    {
        // The press has to come first, since the release judges the piece last pressed. Place(1,
        // -0.25f), for example, presses piece 1, moves it to x = 9.75 and lets go 0.25 from its
        // slot at 10.
        VuruzEvent_Invoke(drags[i]->pressed);
        MoveTo(TransformOf(pieces[i]), 10.0f * i + dx, 0.0f);
        VuruzEvent_Invoke(drags[i]->released);
    }
    Game_LvlSlotFit4* level = nullptr;
    Game_DragToTarget* drags[4] = {};
    Game_PressToFront* pieces[4] = {};
};

// The level data names the scene's piece otherwise: the table's row is renamed, not the code.
class RenamedSlotFit4Test : public SlotFit4Test
{
protected:
    // The rename must come before the base call, which reads the piece names from the table while
    // it builds the scene.
    void PrepareLevel() override
    {
        FindLevelLiterals("LvlSlotFit4")->Rename("piece 3", "Kite");
        SlotFit4Test::PrepareLevel();
    }
    // The table is shared and outlives the fixture, so the row is put back here; otherwise later
    // tests would see "Kite" too.
    void TearDown() override
    {
        FindLevelLiterals("LvlSlotFit4")->Restore();
        SlotFit4Test::TearDown();
    }
};

// Three points that a tap judges by the distances between neighbours, with a limit of 2.
class LineUpTest : public PlacementLevelTest
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlLineUp); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlLineUp*>(m_Level);
        // Taken by reference to the pointer, so the new transforms are stored in the array that
        // the tests move later.
        for (auto*& point : points)
            point = NewTransform("Point", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        level->points = Refs(VO2ROD_CLASS(VuruzEngine_Transform), std::vector<VuruzEngine_Transform*>(points, points + 3));
        level->maxDistance = 2.0f;
        level->successObject = NewObject("Success");
    }
    // One touch from its start to its end, away from every collider.
    void Tap()
    {
        // A step after each phase lets the level see the beginning and the end in separate frames.
        Touch(&kFinger, kGameTouchBegan, ScreenOf(Vector3f(-30.0f, -30.0f, 0.0f)));
        Step();
        Touch(&kFinger, kGameTouchEnded, ScreenOf(Vector3f(-30.0f, -30.0f, 0.0f)));
        Step();
    }
    static constexpr int kFinger = 0;
    Game_LvlLineUp* level = nullptr;
    VuruzEngine_Transform* points[3] = {};
};

// Five pairings of item, place and result that share one index. The first five rows of the table
// name the places and the next five hold the keys.
class DeliveryTest : public PlacementLevelTest
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlDelivery); }
    void PrepareLevel() override
    {
        level = reinterpret_cast<Game_LvlDelivery*>(m_Level);
        const LevelLiteralTable& table = *FindLevelLiterals("LvlDelivery");
        std::vector<VuruzEngine_GameObject*> results, items;
        std::vector<VuruzEngine_Behaviour*> targets;
        for (int i = 0; i < 5; ++i)
        {
            results.push_back(NewObject("Result"));
            GameObject& item = NewGameObject("Item", false);
            drags[i] = AddScript<Game_DragToTarget>(item, VO2ROD_CLASS(Game_DragToTarget));
            items.push_back(Wrapper<VuruzEngine_GameObject>(item));
            // The place carries the name in row i, which ties the object to its pairing.
            GameObject& place = NewGameObject(table.Text(i));
            places[i] = Wrapper<VuruzEngine_Transform>(*place.QueryComponent<Transform>());
            targets.push_back(AddScript<VuruzEngine_Behaviour>(place, VO2ROD_CLASS(BehaviourTests_Runner), false));
        }
        level->results = Refs(VO2ROD_CLASS(VuruzEngine_GameObject), results);
        level->items = Refs(VO2ROD_CLASS(VuruzEngine_GameObject), items);
        level->targets = Refs(VO2ROD_CLASS(VuruzEngine_Behaviour), targets);
    }
    // Item i (pairing order) dropped on place p with the key of pairing k.
    void Deliver(int k, int p)
    {
        const LevelLiteralTable& table = *FindLevelLiterals("LvlDelivery");
        // Row 5 + k is the key of pairing k, so k = 1 reads row 6. The key is set before the drop
        // because the drop is judged against it.
        LvlDelivery_SetKey(level, scripting_string_new(table.Text(5 + k)));
        // The drop event passes on the transform it landed on, so the test hands over the place
        // itself and no item has to move.
        VuruzEvent1_Invoke(&drags[k]->dropped->base, reinterpret_cast<ScriptingObject*>(places[p]));
    }
    bool Shown(int i) { return ActiveInHierarchy(ArrayItem(level->results, i)); }
    static VuruzEngine_GameObject* ArrayItem(ScriptingArray* array, int i)
    {
        return *static_cast<VuruzEngine_GameObject**>(scripting_array_element_address(array, sizeof(void*), i));
    }
    Game_LvlDelivery* level = nullptr;
    Game_DragToTarget* drags[5] = {};
    VuruzEngine_Transform* places[5] = {};
};

// Five tiles that report their turns to a counter, plus a draggable key. The random state is fixed
// before start so that the scramble repeats from run to run.
class TileFaceTest : public PlacementLevelTest
{
protected:
    ScriptingClassPtr LevelClass() const override { return VO2ROD_CLASS(Game_LvlTileFace); }
    void PrepareLevel() override
    {
        *GetScriptingRandom() = Rand{1u, 2u, 3u, 4u};
        // Cleared before the level starts, because the scramble at start already adds to it.
        s_Turns = 0;
        level = reinterpret_cast<Game_LvlTileFace*>(m_Level);
        // One counter listens to all five tiles, so s_Turns is the total over the level and not a
        // count per tile.
        auto* counter = reinterpret_cast<ScriptingObject*>(scripting_object_new(VO2ROD_CLASS(PlacementTests_TurnCounter)));
        std::vector<VuruzEngine_Transform*> tiles;
        for (int i = 0; i < 5; ++i)
        {
            GameObject& tile = NewGameObject("Tile");
            auto* tap = AddScript<Game_TouchTarget>(tile, VO2ROD_CLASS(Game_TouchTarget));
            tap->pressedIgnoringBlock = VuruzEvent_New();
            ListenTo(tap->pressedIgnoringBlock, counter, "Turn");
            tiles.push_back(Wrapper<VuruzEngine_Transform>(*tile.QueryComponent<Transform>()));
        }
        level->tiles = Refs(VO2ROD_CLASS(VuruzEngine_Transform), tiles);
        GameObject& key = NewGameObject("Key");
        drag = AddScript<Game_DragToTarget>(key, VO2ROD_CLASS(Game_DragToTarget));
        level->key = Wrapper<VuruzEngine_GameObject>(key);
        level->keyInLock = NewObject("KeyInLock");
        level->successObject = NewObject("Success");
    }
    Game_LvlTileFace* level = nullptr;
    Game_DragToTarget* drag = nullptr;
};
} // namespace

// A release exactly at the snap distance leaves the piece loose; just inside it places it, and the
// fourth placed piece clears the level 3 s later.
TEST_F(SlotFit4Test, TheSnapDistanceIsExclusiveAndFourPlacedPiecesClearThreeSecondsLater)
{
    // Slot 0 is at x = 0, so the offset is the distance itself: 0.5 stays loose and 0.49 is
    // placed.
    Place(0, 0.5f);
    EXPECT_FALSE(pieces[0]->busy);
    Place(0, 0.49f);
    EXPECT_TRUE(pieces[0]->busy);
    for (int i = 1; i < 3; ++i)
        Place(i, -0.25f);
    // Three placed pieces must not start the countdown, so 60 frames, longer than the 48 it takes,
    // pass without a clear. FramesUntilClear answers -1 when the limit runs out.
    EXPECT_EQ(-1, FramesUntilClear(60));
    EXPECT_FALSE(ActiveInHierarchy(level->successObject));
    Place(3, 0.0f);
    EXPECT_TRUE(ActiveInHierarchy(level->successObject));
    const int frames = FramesUntilClear(60);
    // 3 s at 16 frames a second is 48 frames; one more is allowed for the frame in which the wait
    // begins or ends.
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 49);
}

// The test goes by the piece last pressed, not the one let go: a release of piece 2 after piece 1 was
// pressed judges piece 1.
TEST_F(SlotFit4Test, AReleaseJudgesThePieceLastPressed)
{
    // Piece 1 lies exactly on its own slot, so it would be placed if the release judged the piece
    // let go.
    MoveTo(TransformOf(pieces[1]), 10.0f, 0.0f);
    VuruzEvent_Invoke(drags[0]->pressed);
    VuruzEvent_Invoke(drags[1]->released);
    EXPECT_TRUE(pieces[0]->busy);
    EXPECT_FALSE(pieces[1]->busy);
}

TEST_F(RenamedSlotFit4Test, APieceNamedAsTheRenamedRowStillPlaces)
{
    // Confirms that the rename reached the scene object; without this the placement below would
    // prove nothing about renamed rows.
    ASSERT_STREQ("Kite", scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(pieces[2])))).c_str());
    for (int i = 0; i < 4; ++i)
        Place(i, 0.0f);
    EXPECT_TRUE(pieces[2]->busy);
    EXPECT_TRUE(ActiveInHierarchy(level->successObject));
}

TEST_F(LineUpTest, TheFirstPairMaySitAtTheLimitTheSecondMustBeInside)
{
    struct Case
    {
        float second; // x of point 2; points 0 and 1 sit at 0 and exactly the limit
        bool aligned;
    };
    // Point 1 is at 2, so the first gap is exactly the limit in both cases. The second gap is 3.99
    // - 2 = 1.99, which passes, or 4 - 2 = 2, which does not.
    const Case cases[] = {{3.99f, true}, {4.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.second);
        // Hidden again for each case, or the success of the first would still show in the second.
        SetActive(level->successObject, false);
        MoveTo(points[1], 2.0f, 0.0f);
        MoveTo(points[2], c.second, 0.0f);
        // Empties the record, so the sounds counted below come from this tap alone.
        Take();
        Tap();
        EXPECT_EQ(c.aligned, ActiveInHierarchy(level->successObject));
        const std::vector<std::string> sounds = Take();
        EXPECT_EQ(c.aligned ? 1 : 0, std::count(sounds.begin(), sounds.end(), "sound LineUpSuccess"));
    }
}

// The right place with another item's key counts nothing, though the round test still runs; the
// rounds offer 5 and 2, then 1 and 4, then 3, and the last delivery clears 1.5 s later.
TEST_F(DeliveryTest, OnlyTheRightKeyCountsAndTheThirdRoundsDeliveryClearsTheLevel)
{
    EXPECT_EQ(1, level->round);
    // Place 4 is offered in this round, but the key belongs to pairing 1, so neither the result
    // nor the round's count changes.
    Deliver(1, 4);
    EXPECT_FALSE(Shown(4));
    EXPECT_EQ(0, level->deliveredThisRound);
    // Indices are one less than the item numbers above: the rounds are 4 and 1, then 0 and 3, then
    // 2.
    Deliver(4, 4);
    Deliver(1, 1);
    EXPECT_TRUE(Shown(4));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(2, level->round);
    Deliver(0, 0);
    Deliver(3, 3);
    EXPECT_EQ(3, level->round);
    EXPECT_TRUE(ActiveInHierarchy(ArrayItem(level->items, 2)));
    // A wrong key in the last round must not start the clear; 30 frames exceed the 24 of the real
    // delay.
    Deliver(0, 2);
    EXPECT_EQ(-1, FramesUntilClear(30));
    Deliver(2, 2);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(ActiveInHierarchy(ArrayItem(level->items, 2)));
    const int frames = FramesUntilClear(40);
    // 1.5 s at 16 frames a second is 24 frames, with one to spare.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 25);
}

TEST_F(TileFaceTest, AnOddTileCountScramblesHalfAsManyTimesRoundedDown)
{
    // Five tiles give 5 / 2 = 2 turns in integer division, made while the level started.
    EXPECT_EQ(2, s_Turns);
}

// Face-front tiles wait for the key; a drop on anything but the lock does nothing.
TEST_F(TileFaceTest, TheKeyInTheLockClearsTheLevelWhenEveryTileFacesFront)
{
    for (int i = 0; i < 5; ++i)
        Transform_set_eulerAngles(*static_cast<VuruzEngine_Transform**>(scripting_array_element_address(level->tiles, sizeof(void*), i)),
                                  VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    // Called directly because the angles were set without a tap. The tiles are right, but the key
    // is not placed yet, so success stays hidden.
    LvlTileFace_Check(level);
    EXPECT_FALSE(ActiveInHierarchy(level->successObject));
    // This object and the lock below both sit at the origin, so it is the name that tells them
    // apart and not the position.
    VuruzEngine_Transform* elsewhere = NewTransform("Table", VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    VuruzEvent1_Invoke(&drag->dropped->base, reinterpret_cast<ScriptingObject*>(elsewhere));
    EXPECT_FALSE(level->keyPlaced);
    VuruzEngine_Transform* lock = NewTransform(FindLevelLiterals("LvlTileFace")->Text(0), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    VuruzEvent1_Invoke(&drag->dropped->base, reinterpret_cast<ScriptingObject*>(lock));
    EXPECT_TRUE(ActiveInHierarchy(level->keyInLock));
    EXPECT_TRUE(ActiveInHierarchy(level->successObject));
    const int frames = FramesUntilClear(30);
    // About one second passes between the key and the clear: 16 frames, or 17.
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 17);
}
