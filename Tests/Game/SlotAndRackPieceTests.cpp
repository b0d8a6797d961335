#include <gtest/gtest.h>
#include "Game/DragToTarget.h"
#include "Game/NamedSlotRack.h"
#include "Game/RackPiece.h"
#include "Game/ReturnHomePiece.h"
#include "Game/SequenceItem.h"
#include "Game/TimedReparent.h"
#include "Game/SwapSlotPiece.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
ScriptingArray* Transforms(std::initializer_list<VuruzEngine_Transform*> transforms)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), transforms.size());
    uintptr_t i = 0;
    for (VuruzEngine_Transform* transform : transforms)
        vo2rod_collections::Elements<VuruzEngine_Transform*>(array)[i++] = transform;
    return array;
}

class RackTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        rackA = NewRack("RackA", 0.0f);
        rackB = NewRack("RackB", 10.0f);
        Step();
    }
    Game_NamedSlotRack* NewRack(const char* name, float x)
    {
        auto* rack = AddScript<Game_NamedSlotRack>(NewGameObject(name), VO2ROD_CLASS(Game_NamedSlotRack));
        // The plum's slot is turned, so a piece that settles in its own slot turns with it.
        VuruzEngine_Transform* slots[3] = {NewTransform("Apple", {x, 0, 0}), NewTransform("Pear", {x + 1, 0, 0}),
                                           NewTransform("Plum", {x + 2, 0, 0})};
        Transform_set_eulerAngles(slots[2], VuruzEngine_Vector3{0.0f, 0.0f, 30.0f});
        rack->slots = Transforms({slots[0], slots[1], slots[2]});
        rack->entryPoint = NewTransform("Entry", {x, 5, 0});
        rack->startPoint = NewTransform("Start", {x, 8, 0});
        return rack;
    }
    VuruzEngine_Transform* SlotOf(Game_NamedSlotRack* rack, int32_t i)
    {
        return vo2rod_collections::Elements<VuruzEngine_Transform*>(rack->slots)[i];
    }
    Game_RackPiece* NewPiece(const char* name, VuruzEngine_Vector3 at)
    {
        GameObject& pieceObject = NewGameObject(name);
        AddComponent(pieceObject, &TypeRecords::SpriteRenderer, nullptr, nullptr);
        AddScript<Game_DragToTarget>(pieceObject, VO2ROD_CLASS(Game_DragToTarget));
        auto* piece = AddScript<Game_RackPiece>(pieceObject, VO2ROD_CLASS(Game_RackPiece));
        piece->rackA = rackA;
        piece->rackB = rackB;
        Transform_set_position(TransformOf(piece), at);
        Step();
        // Stands in for the 2D collider a scene piece carries.
        piece->collider = AddScript<VuruzEngine_Behaviour>(pieceObject, VO2ROD_CLASS(BehaviourTests_Runner));
        return piece;
    }
    void Drop(Game_RackPiece* piece, Game_NamedSlotRack* rack)
    {
        RackPiece_OnDropped(piece, TransformOf(rack));
        Step(40);
    }
    VuruzEngine_Transform* ParentOf(void* component) { return Transform_get_parent(TransformOf(component)); }

    Game_NamedSlotRack* rackA = nullptr;
    Game_NamedSlotRack* rackB = nullptr;
};

// A piece whose own slot is taken gets the first free one and flies there, but only a piece in its
// own slot turns into place.
TEST_F(RackTest, ATakenOwnSlotGivesTheFirstFreeOneAndNoTurn)
{
    Game_RackPiece* plum = NewPiece("Plum", {3, -4, 0});
    Drop(plum, rackA);
    EXPECT_EQ(SlotOf(rackA, 2), ParentOf(plum));
    EXPECT_NEAR(30.0f, Transform_get_eulerAngles(TransformOf(plum)).z, 1e-3f);
    EXPECT_EQ((VuruzEngine_Vector3{0, 0, 0}), Transform_get_localPosition(TransformOf(plum)));
    EXPECT_FALSE(Behaviour_get_enabled(plum->collider));

    Game_RackPiece* secondPlum = NewPiece("Plum", {4, -4, 0});
    Drop(secondPlum, rackA);
    EXPECT_EQ(SlotOf(rackA, 0), ParentOf(secondPlum));
    EXPECT_EQ(0.0f, Transform_get_eulerAngles(TransformOf(secondPlum)).z);
    EXPECT_EQ((VuruzEngine_Vector3{0, 0, 0}), Transform_get_position(TransformOf(secondPlum)));
    EXPECT_EQ(1, rackA->placed);
}

// Only a piece handed its own slot counts; a stand-in in another's slot does not, on either rack.
TEST_F(RackTest, APieceInItsOwnSlotRaisesItsRacksCorrectCount)
{
    Drop(NewPiece("Pear", {0, -4, 0}), rackA);
    Drop(NewPiece("Pear", {0, -4, 0}), rackA);
    Drop(NewPiece("Plum", {0, -4, 0}), rackA);
    EXPECT_EQ(2, NamedSlotRack_get_Correct(rackA));
    EXPECT_EQ(0, NamedSlotRack_get_Correct(rackB));
    for (const char* name : {"Apple", "Pear", "Plum"})
        Drop(NewPiece(name, {0, -4, 0}), rackB);
    EXPECT_EQ(3, NamedSlotRack_get_Correct(rackB));
    NamedSlotRack_RemoveFirst(rackB);
    EXPECT_EQ(2, NamedSlotRack_get_Correct(rackB));
}

TEST_F(RackTest, AFullRackGivesNoSlotAndTheDroppedPieceStays)
{
    for (const char* name : {"Apple", "Pear", "Plum"})
        Drop(NewPiece(name, {0, -4, 0}), rackB);
    EXPECT_EQ(nullptr, NamedSlotRack_TakePiece(rackB, scripting_string_new("Apple")));
    EXPECT_EQ(2, rackB->placed);
    Game_RackPiece* extra = NewPiece("Apple", {-3, -4, 0});
    Drop(extra, rackB);
    EXPECT_EQ(nullptr, ParentOf(extra));
    EXPECT_EQ((VuruzEngine_Vector3{-3, -4, 0}), Transform_get_position(TransformOf(extra)));
}

// The lowest-numbered occupied slot goes first, whatever the order of filling; a piece in its own
// slot takes one off the correct count, and the empty rack ignores the call.
TEST_F(RackTest, RemoveFirstSendsBackTheLowestNumberedPiece)
{
    Game_RackPiece* plum = NewPiece("Plum", {1, -4, 0});
    Drop(plum, rackA);
    Game_RackPiece* apple = NewPiece("Apple", {2, -4, 0});
    Drop(apple, rackA);
    NamedSlotRack_set_Correct(rackA, 2);
    NamedSlotRack_RemoveFirst(rackA);
    EXPECT_EQ(nullptr, ParentOf(apple));
    EXPECT_EQ((VuruzEngine_Vector3{2, -4, 0}), Transform_get_position(TransformOf(apple)));
    EXPECT_EQ((VuruzEngine_Vector3{1, 1, 1}), Transform_get_localScale(TransformOf(apple)));
    EXPECT_TRUE(Behaviour_get_enabled(apple->collider));
    EXPECT_EQ(SlotOf(rackA, 2), ParentOf(plum));
    EXPECT_EQ(1, NamedSlotRack_get_Correct(rackA));
    EXPECT_EQ(0, rackA->placed);
    NamedSlotRack_RemoveFirst(rackA);
    EXPECT_EQ(-1, rackA->placed);
    NamedSlotRack_RemoveFirst(rackA);
    EXPECT_EQ(-1, rackA->placed);
    EXPECT_EQ(0, NamedSlotRack_get_Correct(rackA));
}

class SwapTest : public PieceSceneFixture
{
protected:
    static bool GameObjectActive(VuruzEngine_GameObject* gameObject)
    {
        return static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(gameObject)))->IsActive();
    }
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Main->darkNotification = VuruzEvent_New();
        m_Main->lightNotification = VuruzEvent_New();
        m_Main->slotPlaces = Transforms({NewTransform("S0", {0, 0, 0}), NewTransform("S1", {3, 0, 0}),
                                         NewTransform("S2", {6, 0, 0})});
        m_Main->finalPlaces = Transforms({NewTransform("F0", {0, 5, 0}), NewTransform("F1", {3, 5, 0}),
                                          NewTransform("F2", {6, 5, 0})});
        for (int32_t i = 0; i < 3; ++i)
            pieces.push_back(NewPiece(i));
        for (int32_t i = 0; i < 3; ++i)
            pieces[i]->neighbours = Transforms({TransformOf(pieces[(i + 1) % 3]), TransformOf(pieces[(i + 2) % 3])});
        Step();
        MainCalls();
    }
    Game_SwapSlotPiece* NewPiece(int32_t index)
    {
        static const char* const names[] = {"P0", "P1", "P2"};
        GameObject& pieceObject = NewGameObject(names[index]);
        auto* piece = AddScript<Game_SwapSlotPiece>(pieceObject, VO2ROD_CLASS(Game_SwapSlotPiece), false);
        piece->slotIndex = index;
        piece->board = &m_Main->base;
        piece->highlight = reinterpret_cast<VuruzEngine_GameObject*>(Wrapper<ScriptingObject>(NewGameObject("Glow", false)));
        piece->backRenderer = &NewSprite("Back")->base;
        piece->frontRenderer = &NewSprite("Front")->base;
        piece->dragger = AddScript<VuruzEngine_Behaviour>(pieceObject, VO2ROD_CLASS(BehaviourTests_Runner));
        Transform_set_position(TransformOf(piece), VuruzEngine_Vector3{3.0f * index, 0, 0});
        Behaviour_set_enabled(&piece->base.base, true);
        return piece;
    }
    std::vector<Game_SwapSlotPiece*> pieces;
};

// A held piece within 2 units of two neighbours asks the board to swap with each, in array order, in
// the same frame; while the board is swapping no draggers work and no held piece swaps again.
TEST_F(SwapTest, AHeldPieceSwapsWithEveryNeighbourInReachInOneFrame)
{
    SwapSlotPiece_PickUp(pieces[0]);
    EXPECT_EQ(1, m_Main->sortingCounter);
    EXPECT_EQ(2, Renderer_get_sortingOrder(pieces[0]->frontRenderer));
    Transform_set_position(TransformOf(pieces[1]), VuruzEngine_Vector3{1.5f, 0, 0});
    Transform_set_position(TransformOf(pieces[2]), VuruzEngine_Vector3{-1.5f, 0, 0});
    Step();
    EXPECT_EQ((std::vector<std::string>{"Swap P0 P1", "Swap P0 P2"}), MainCalls());
    EXPECT_FALSE(Behaviour_get_enabled(pieces[1]->dragger));
    Step();
    EXPECT_TRUE(MainCalls().empty());

    // The light puts every piece back on its slot and lets the board swap again.
    SwapSlotPiece_PutDown(pieces[0]);
    VuruzEvent_Invoke(m_Main->lightNotification);
    EXPECT_FALSE(m_Main->swapping);
    Step();
    EXPECT_TRUE(Behaviour_get_enabled(pieces[1]->dragger));
}

// In the dark each piece locks into its final place with its slot's fixed drawing order; a disabled
// piece no longer hears the board.
TEST_F(SwapTest, TheDarkLocksThePiecesInAndADisabledPieceIsDeaf)
{
    Behaviour_set_enabled(&pieces[2]->base.base, false);
    SwapSlotPiece_SetSlot(pieces[1], 0, false);
    VuruzEvent_Invoke(m_Main->darkNotification);
    EXPECT_FALSE(Behaviour_get_enabled(pieces[1]->dragger));
    EXPECT_TRUE(GameObjectActive(pieces[1]->highlight));
    Step(16);
    EXPECT_EQ((VuruzEngine_Vector3{0, 5, 0}), Transform_get_position(TransformOf(pieces[1])));
    EXPECT_EQ(1, Renderer_get_sortingOrder(pieces[1]->backRenderer));
    EXPECT_EQ(10, Renderer_get_sortingOrder(pieces[1]->frontRenderer));
    // Every frame gives the draggers back while the board is not swapping.
    EXPECT_TRUE(Behaviour_get_enabled(pieces[1]->dragger));
    EXPECT_FALSE(GameObjectActive(pieces[2]->highlight));
    EXPECT_EQ((VuruzEngine_Vector3{6, 0, 0}), Transform_get_position(TransformOf(pieces[2])));

    // A moving SetSlot reports the end of its move to the board.
    SwapSlotPiece_SetSlot(pieces[0], 2, true);
    Step(16);
    EXPECT_EQ((VuruzEngine_Vector3{6, 0, 0}), Transform_get_position(TransformOf(pieces[0])));
    EXPECT_EQ(std::vector<std::string>{"SwapFinished"}, MainCalls());
}
} // namespace

namespace
{
class SmallPlacementTest : public PieceSceneFixture
{
};

// Asked for a toggle, the switch flips the level's light once, in the next frame; its way home
// keeps it from being dragged until it is there.
TEST_F(SmallPlacementTest, TheSwitchTogglesOnceAndIsDraggableOnlyAtHome)
{
    GameObject& switchObject = NewGameObject("Switch");
    auto* piece = AddScript<Game_ReturnHomePiece>(switchObject, VO2ROD_CLASS(Game_ReturnHomePiece));
    piece->level = &m_Main->base;
    piece->dragger = AddScript<VuruzEngine_Behaviour>(switchObject, VO2ROD_CLASS(BehaviourTests_Runner));
    piece->home = VuruzEngine_Vector3{2.0f, 1.0f, 0.0f};
    ReturnHomePiece_RequestToggle(piece);
    EXPECT_TRUE(MainCalls().empty());
    Step(3);
    EXPECT_EQ(std::vector<std::string>{"ToggleLight"}, MainCalls());
    ReturnHomePiece_RequestToggle(piece);
    ReturnHomePiece_GoHome(piece);
    EXPECT_FALSE(Behaviour_get_enabled(piece->dragger));
    Step(10);
    EXPECT_EQ((VuruzEngine_Vector3{2.0f, 1.0f, 0.0f}), Transform_get_position(TransformOf(piece)));
    EXPECT_TRUE(Behaviour_get_enabled(piece->dragger));
    EXPECT_TRUE(MainCalls().empty()) << "going home drops the pending toggle";
}

// Past its second (exactly 1 s is not past it) the piece joins its new parent and reports a landing,
// and then again in every frame.
TEST_F(SmallPlacementTest, ALandedPieceReportsEveryFrameAfterItsSecond)
{
    GameObject& pieceObject = NewGameObject("Leaf");
    Tweens_TweenAnimation* fall = NewSceneTween(pieceObject, "fall");
    auto* piece = AddScript<Game_TimedReparent>(pieceObject, VO2ROD_CLASS(Game_TimedReparent));
    piece->level = &m_Main->base;
    piece->newParent = NewTransform("Basket", {0, 0, 0});
    Step();
    piece->collider = AddScript<VuruzEngine_Behaviour>(pieceObject, VO2ROD_CLASS(BehaviourTests_Runner));
    TweenAnimation_DOPlay(fall);
    Step(15);
    EXPECT_TRUE(MainCalls().empty());
    Step(3);
    EXPECT_EQ(std::vector<std::string>(3, "ItemLanded"), MainCalls());
    EXPECT_EQ(piece->newParent, Transform_get_parent(TransformOf(piece)));
    EXPECT_FALSE(Behaviour_get_enabled(piece->collider));
    EXPECT_FALSE(Playing(fall));
}

// Marking shows the mark and closes the item to taps; its group's reset unmarks it while it is
// enabled, and a disabled item no longer hears it.
TEST_F(SmallPlacementTest, AGroupResetUnmarksTheEnabledItemsOfThatGroup)
{
    m_Main->LineOneReset = VuruzEvent_New();
    m_Main->LineTwoReset = VuruzEvent_New();
    GameObject& itemObject = NewGameObject("Item");
    GameObject& mark = NewGameObject("Mark", false);
    Transform_SetParent(Wrapper<VuruzEngine_Transform>(*mark.QueryComponent<Transform>()),
                        Wrapper<VuruzEngine_Transform>(*itemObject.QueryComponent<Transform>()));
    auto* item = AddScript<Game_SequenceItem>(itemObject, VO2ROD_CLASS(Game_SequenceItem));
    item->group = 2;
    Step();
    item->collider = AddScript<VuruzEngine_Behaviour>(itemObject, VO2ROD_CLASS(BehaviourTests_Runner));
    SequenceItem_Tap(item);
    EXPECT_EQ(std::vector<std::string>{"ItemTapped Item"}, MainCalls());
    SequenceItem_SetMarked(item, true);
    EXPECT_TRUE(mark.IsActive());
    EXPECT_FALSE(Behaviour_get_enabled(item->collider));
    VuruzEvent_Invoke(m_Main->LineOneReset);
    EXPECT_TRUE(mark.IsActive());
    VuruzEvent_Invoke(m_Main->LineTwoReset);
    EXPECT_FALSE(mark.IsActive());
    EXPECT_TRUE(Behaviour_get_enabled(item->collider));
    SequenceItem_SetMarked(item, true);
    Behaviour_set_enabled(&item->base.base, false);
    VuruzEvent_Invoke(m_Main->LineTwoReset);
    EXPECT_TRUE(mark.IsActive());
}
// A stroke reaches an item when the held pointer comes over it: the enter message taps it. Once the
// level's script has gone, as it may first when the scene closes, disabling the item asks it nothing.
TEST_F(SmallPlacementTest, AHeldPointerOverAnItemTapsItAndItOutlivesTheLevelScript)
{
    m_Main->LineOneReset = VuruzEvent_New();
    m_Main->LineTwoReset = VuruzEvent_New();
    GameObject& itemObject = NewGameObject("Item");
    GameObject& mark = NewGameObject("Mark", false);
    Transform_SetParent(Wrapper<VuruzEngine_Transform>(*mark.QueryComponent<Transform>()),
                        Wrapper<VuruzEngine_Transform>(*itemObject.QueryComponent<Transform>()));
    auto* item = AddScript<Game_SequenceItem>(itemObject, VO2ROD_CLASS(Game_SequenceItem));
    Step();
    EXPECT_TRUE(Scripting::SendScriptingMessage(itemObject, PointerMessages::kEntered, nullptr));
    EXPECT_EQ(std::vector<std::string>{"ItemTapped Item"}, MainCalls());
    TestLogRecorder log;
    EngineObject_DestroyImmediate(reinterpret_cast<VuruzEngine_Object*>(m_Main));
    Behaviour_set_enabled(&item->base.base, false);
    EXPECT_EQ(std::vector<std::string>(), log.Messages());
}
} // namespace
