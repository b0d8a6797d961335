/*
 * Tests scripts that sit on movable pieces and cards: dropping into slots, numbered drops, memory
 * cards, bringing to front and falling to a floor. DragPieceTest builds a piece with its drag and
 * tap components; the script under test is added next, and one frame runs so that its start has
 * happened. Tests then invoke the drag's events or call the script directly, and compare flags,
 * parents and the text record of calls to the main script. The fixtures empty that record
 * beforehand to keep start-up calls out of the results.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/ChildSlots.h"
#include "Game/DragToTarget.h"
#include "Game/DropAndLand.h"
#include "Game/MemoryCard.h"
#include "Game/NumberedDropPiece.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PressToFront.h"
#include "Game/SlotDropPiece.h"
#include "Game/TouchTarget.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/ListenerArguments.h"
#include "VuruzEngine/CoreModule/PersistentListener.h"
#include "VuruzEngine/CoreModule/PersistentListenerGroup.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
typedef std::vector<std::string> Lines;

// Keeps drag and tap pointing at the piece made last, so a second NewPiece call in one test would
// redirect Drop to the new piece.
class DragPieceTest : public PieceSceneFixture
{
protected:
    // A piece with its drag (and a tap target, the component placement switches off).
    GameObject& NewPiece(const char* name)
    {
        GameObject& piece = NewGameObject(name);
        drag = AddScript<Game_DragToTarget>(piece, VO2ROD_CLASS(Game_DragToTarget));
        drag->pressed = VuruzEvent_New();
        drag->released = VuruzEvent_New();
        tap = AddScript<Game_TouchTarget>(piece, VO2ROD_CLASS(Game_TouchTarget));
        return piece;
    }
    // Plays the end of a drag, with the transform the piece was let go on as the argument.
    // NewPiece does not set the dropped event, so it must exist by the time this is called; the
    // fixtures run a frame first.
    void Drop(VuruzEngine_Transform* on) { VuruzEvent1_Invoke(&drag->dropped->base, reinterpret_cast<ScriptingObject*>(on)); }
    VuruzEngine_Transform* NewTransform(const char* name) { return TransformOf(AddScript<ScriptingObject>(NewGameObject(name), VO2ROD_CLASS(BehaviourTests_Runner))); }
    static bool Enabled(void* behaviour) { return Behaviour_get_enabled(static_cast<VuruzEngine_Behaviour*>(behaviour)); }
    Game_DragToTarget* drag = nullptr;
    Game_TouchTarget* tap = nullptr;
};

class SlotDropTest : public DragPieceTest
{
protected:
    void SetUp() override
    {
        DragPieceTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject& boxObject = NewGameObject(kSlotBoxName);
        box = AddScript<Game_ChildSlots>(boxObject, VO2ROD_CLASS(Game_ChildSlots));
        box->slots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 2);
        for (uintptr_t i = 0; i < 2; ++i)
            *static_cast<VuruzEngine_Transform**>(scripting_array_element_address(box->slots, sizeof(void*), i)) =
                slots[i] = NewTransform("Slot");
        GameObject& blocking = NewGameObject("Blob", false);
        m_Main->blockingObject = Wrapper<VuruzEngine_GameObject>(blocking);
        // The piece is called B and its home object HomeB. No field links them here, so the
        // piece's start has to find the home by name.
        homeB = NewTransform("HomeB");
        piece = AddScript<Game_SlotDropPiece>(NewPiece("PieceB"), VO2ROD_CLASS(Game_SlotDropPiece));
        piece->pieceName = scripting_string_new("B");
        // Both components are switched off before the first frame, so finding them on afterwards
        // proves that the piece's start enabled them.
        DragToTarget_set_DragEnabled(drag, false);
        SetEnabled(tap, false);
        Step();
        TakeRecord();
    }
    Game_ChildSlots* box = nullptr;
    VuruzEngine_Transform* slots[2] = {};
    VuruzEngine_Transform* homeB = nullptr;
    Game_SlotDropPiece* piece = nullptr;
};
} // namespace

TEST_F(SlotDropTest, StartAimsTheDragAtItsHomeAndEnablesBothComponents)
{
    EXPECT_EQ(homeB, drag->target);
    EXPECT_TRUE(drag->dragEnabled);
    EXPECT_TRUE(Enabled(tap));
}

TEST_F(SlotDropTest, ADropOnTheBoxTakesTheFirstFreeSlotAndReportsTheName)
{
    GameObject& other = NewGameObject("Other");
    Transform_SetParent(TransformOf(AddScript<ScriptingObject>(other, VO2ROD_CLASS(BehaviourTests_Runner))), slots[0]);
    Drop(TransformOf(box));
    EXPECT_EQ(slots[1], Transform_get_parent(TransformOf(piece)));
    const VuruzEngine_Vector3 local = Transform_get_localPosition(TransformOf(piece));
    EXPECT_EQ(0.0f, local.x);
    EXPECT_EQ(0.0f, local.y);
    EXPECT_FALSE(drag->dragEnabled);
    EXPECT_FALSE(Enabled(tap));
    EXPECT_EQ((Lines{"main AddPaint B"}), TakeRecord());
}

// A full box, a shown blocking object or another drop object leave the piece free and unreported.
TEST_F(SlotDropTest, AFullBoxABlockOrAnotherObjectLeaveThePieceWhereItIs)
{
    // Nothing is checked between the three drops: an accepted one would change the parent or leave
    // a line, and both are compared at the end.
    VuruzEngine_Transform* start = Transform_get_parent(TransformOf(piece));
    Drop(NewTransform("Shelf"));
    GameObject& blob = NewGameObject("Blob");
    m_Main->blockingObject = Wrapper<VuruzEngine_GameObject>(blob);
    Drop(TransformOf(box));
    // The blocking object is hidden again so that the third drop can be refused only for the full
    // slots.
    blob.SetActive(false);
    for (VuruzEngine_Transform* slot : slots)
        Transform_SetParent(NewTransform("Taken"), slot);
    Drop(TransformOf(box));
    EXPECT_EQ(start, Transform_get_parent(TransformOf(piece)));
    EXPECT_TRUE(drag->dragEnabled);
    EXPECT_TRUE(TakeRecord().empty());
}

namespace
{
class NumberedDropTest : public DragPieceTest
{
protected:
    // The mark is handed out through the reference and starts hidden, so its active flag shows
    // whether a drop was accepted. The piece's number is its object name, as no field set here
    // carries it.
    Game_NumberedDropPiece* Piece(const char* name, GameObject*& mark)
    {
        GameObject& object = NewPiece(name);
        Game_NumberedDropPiece* piece = AddScript<Game_NumberedDropPiece>(object, VO2ROD_CLASS(Game_NumberedDropPiece));
        mark = &NewGameObject("Mark", false);
        piece->placedMark = AddScript<VuruzEngine_Component>(*mark, VO2ROD_CLASS(BehaviourTests_Runner));
        piece->counter = m_Level;
        pieceObject = &object;
        Step();
        TakeRecord();
        return piece;
    }
    GameObject* pieceObject = nullptr;
};
} // namespace

TEST_F(NumberedDropTest, APieceGoesInOnlyWhenTheCountReadsItsNumber)
{
    GameObject* mark = nullptr;
    Piece("2", mark);
    const int32_t id = pieceObject->GetInstanceID();
    m_Main->step = 1;
    Drop(NewTransform("Anywhere"));
    EXPECT_FALSE(mark->IsActive());
    EXPECT_TRUE(TakeRecord().empty());
    m_Main->step = 2;
    // Count 2 now matches piece 2, where count 1 was refused, so the piece goes in, the count
    // moves to 3 and the main script hears StepTo 3. The name of the drop target plays no part for
    // this piece.
    Drop(NewTransform("Anywhere"));
    EXPECT_TRUE(mark->IsActive());
    EXPECT_EQ(3, m_Main->step);
    EXPECT_EQ((Lines{"main StepTo 3"}), TakeRecord());
    Step();
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(id));
}

TEST_F(NumberedDropTest, TheLastPieceGoesInOnTheGoalOnceTheCountIsThree)
{
    GameObject* mark = nullptr;
    Piece(kNumberedSpecialName, mark);
    // With the count already at 3 only the target decides: Anywhere is refused and the goal
    // accepted. The report is again StepTo 3, not 4.
    m_Main->step = 3;
    Drop(NewTransform("Anywhere"));
    EXPECT_TRUE(TakeRecord().empty());
    Drop(NewTransform(kNumberedGoalName));
    EXPECT_TRUE(mark->IsActive());
    EXPECT_EQ((Lines{"main StepTo 3"}), TakeRecord());
}

namespace
{
class MemoryCardTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        GameObject& object = NewGameObject("Card");
        card = AddScript<Game_MemoryCard>(object, VO2ROD_CLASS(Game_MemoryCard));
        card->main = m_Level;
        card->cardId = 7;
        cover = &NewGameObject("Cover");
        card->cover = Wrapper<VuruzEngine_GameObject>(*cover);
        input = Load(object, VO2ROD_CLASS(BehaviourTests_Runner), false);
        card->input = Wrapper<VuruzEngine_Behaviour>(*input);
        Step();
        TakeRecord();
    }
    Game_MemoryCard* card = nullptr;
    GameObject* cover = nullptr;
    MonoBehaviour* input = nullptr;
};
} // namespace

TEST_F(MemoryCardTest, OpenHidesTheCoverAndReportsTheIdAndCard)
{
    MemoryCard_Open(card);
    EXPECT_TRUE(MemoryCard_get_Opened(card));
    EXPECT_FALSE(cover->IsActive());
    EXPECT_EQ((Lines{"main OnCardTapped 7 Card"}), TakeRecord());
}

TEST_F(MemoryCardTest, ResetTurnsBackOnlyACardThatIsNotOpened)
{
    // A card whose cover is merely hidden does not count as opened, so the reset shows the cover
    // again and leaves the input on.
    MemoryCard_HideCover(card);
    MemoryCard_Reset(card);
    EXPECT_TRUE(cover->IsActive());
    EXPECT_TRUE(input->GetEnabled());
    // Opening sets a lasting state: with the input off and the cover hidden, the reset must leave
    // both as they are.
    MemoryCard_DisableInput(card);
    MemoryCard_Open(card);
    MemoryCard_Reset(card);
    EXPECT_FALSE(cover->IsActive());
    EXPECT_FALSE(input->GetEnabled());
}

// The press and release of the drag reach the main script through the listeners added at start.
TEST_F(DragPieceTest, PressToFrontWiresItsDragToTheMainScript)
{
    GameObject& object = NewPiece("Leaf");
    AddComponent(object, &TypeRecords::SpriteRenderer, nullptr, nullptr);
    Game_PressToFront* front = AddScript<Game_PressToFront>(object, VO2ROD_CLASS(Game_PressToFront));
    front->busy = true;
    // The script finds the main script and adds its listeners in this frame; invoking the events
    // earlier would not reach it.
    Step();
    EXPECT_EQ(m_Level, front->main);
    VuruzEvent_Invoke(drag->pressed);
    VuruzEvent_Invoke(drag->released);
    EXPECT_FALSE(front->busy);
    EXPECT_EQ((Lines{"main BringToFront Leaf Leaf", "main OnPieceReleased"}), TakeRecord());
}

// A scene event wired with a stored flag reaches the operation by name with that flag, whatever the
// event itself carries.
TEST_F(SlotDropTest, AnEventWiredWithAStoredFlagHidesThePiecesInTheSlots)
{
    GameObject& held = NewGameObject("Held");
    Transform_SetParent(TransformOf(AddScript<ScriptingObject>(held, VO2ROD_CLASS(BehaviourTests_Runner))), slots[1]);
    VuruzEngine_Events_VuruzEvent* event = VuruzEvent_New();
    VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
    listener->m_Target = reinterpret_cast<VuruzEngine_Object*>(box);
    listener->m_MethodName = scripting_string_new("SetChildrenActive");
    // In this mode the call takes its argument from m_BoolArgument rather than from the event,
    // which here carries none.
    listener->m_Mode = kListenerModeBool;
    listener->m_Arguments->m_BoolArgument = false;
    List_Add(event->base.m_PersistentCalls->m_Listeners, listener);
    VuruzEvent_Invoke(event);
    EXPECT_FALSE(held.IsActive());
    listener->m_Arguments->m_BoolArgument = true;
    // The true flag goes through a fresh event, so nothing the first event kept from its
    // invocation can decide the result. The held object is inactive by now, which shows that the
    // operation also reaches hidden children.
    VuruzEngine_Events_VuruzEvent* again = VuruzEvent_New();
    List_Add(again->base.m_PersistentCalls->m_Listeners, listener);
    VuruzEvent_Invoke(again);
    EXPECT_TRUE(held.IsActive());
}

namespace
{
// Writes a line where the engine call would change the body. The cast to int cuts off fractions,
// so the record tells 0 from 1 but not 1 from 1.5.
void Gravity(ScriptingObjectPtr, float scale)
{
    LevelFlowFixture::Note("gravity " + std::to_string(int(scale)));
}
void Freeze(ScriptingObjectPtr, ScriptingBool value)
{
    LevelFlowFixture::Note(value ? "freeze" : "free");
}
void Velocity(ScriptingObjectPtr, void* value)
{
    const auto* v = static_cast<const float*>(value);
    LevelFlowFixture::Note("velocity " + std::to_string(int(v[0])) + " " + std::to_string(int(v[1])));
}

// The body is the scripting side only; its calls are noted.
class DropAndLandTest : public DragPieceTest
{
protected:
    void SetUp() override
    {
        DragPieceTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject& object = NewPiece("Fruit");
        pieceObject = &object;
        AddComponent(object, &TypeRecords::SpriteRenderer, nullptr, nullptr);
        piece = AddScript<Game_DropAndLand>(object, VO2ROD_CLASS(Game_DropAndLand));
        piece->main = m_Level;
        hold = Load(NewGameObject("Hold"), VO2ROD_CLASS(BehaviourTests_Runner), false);
        piece->holdBehaviour = Wrapper<VuruzEngine_Behaviour>(*hold);
        shown = Load(NewGameObject("Shown"), VO2ROD_CLASS(BehaviourTests_Runner), false);
        piece->showOnLand = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Behaviour), sizeof(void*), 1);
        *static_cast<ScriptingObject**>(scripting_array_element_address(piece->showOnLand, sizeof(void*), 0)) =
            GetOrCreateScriptingWrapper(shown);
        Step();
        // A bare scripting object with no physics behind it, so it neither falls nor stops by
        // itself. It is set after the first frame, so nothing the script does at its start can
        // replace it.
        piece->body = reinterpret_cast<VuruzEngine_Rigidbody2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Rigidbody2D)));
        TakeRecord();
    }
    void ReleaseAt(float x, float y)
    {
        Transform_set_localPosition(TransformOf(piece), VuruzEngine_Vector3{x, y, 0.0f});
        DropAndLand_Release(piece);
    }
    // These replace the engine's calls for the lifetime of the fixture; being members, they are in
    // place before SetUp and end when the test object is destroyed.
    ScopedInternalCallSlot<Binding::Rigidbody2D_set_gravityScale> gravity{&Gravity};
    ScopedInternalCallSlot<Binding::Rigidbody2D_set_freezeRotation> freeze{&Freeze};
    ScopedInternalCallSlot<Binding::Rigidbody2D_set_velocity_Injected> velocity{&Velocity};
    GameObject* pieceObject = nullptr;
    Game_DropAndLand* piece = nullptr;
    MonoBehaviour* hold = nullptr;
    MonoBehaviour* shown = nullptr;
};
} // namespace

TEST_F(DropAndLandTest, LetGoOverTheLandingPlaceItLandsAtOnce)
{
    hold->SetEnabled(true);
    ReleaseAt(6.0f, 2.0f);
    EXPECT_EQ((Lines{"gravity 1", "free", "main OnPlaced"}), TakeRecord());
    EXPECT_TRUE(piece->landed);
    EXPECT_TRUE(shown->GetEnabled());
    EXPECT_FALSE(hold->GetEnabled());
    EXPECT_EQ(kLandedSortingOrder, pieceObject->QueryComponent<SpriteRenderer>()->GetSortingOrder());
    // The drag component is gone once a frame has run after the landing, so a landed piece cannot
    // be dragged again.
    Step();
    EXPECT_EQ(nullptr, SiblingOf(piece, VO2ROD_CLASS(Game_DragToTarget)));
}

TEST_F(DropAndLandTest, LetGoLowItIsHeldAgain)
{
    // At y -3 the piece is too low to drop: the hold comes back on and neither the body nor the
    // main script is called.
    ReleaseAt(0.0f, -3.0f);
    EXPECT_TRUE(hold->GetEnabled());
    EXPECT_TRUE(TakeRecord().empty());
    EXPECT_FALSE(piece->falling);
}

// Elsewhere it falls to the floor the main script picks and is held where it stops.
TEST_F(DropAndLandTest, LetGoElsewhereItFallsToTheMainScriptsFloor)
{
    ReleaseAt(0.0f, 0.0f);
    EXPECT_EQ((Lines{"main LandingHeight Fruit", "gravity 1", "free"}), TakeRecord());
    EXPECT_TRUE(piece->falling);
    Step();
    EXPECT_TRUE(TakeRecord().empty());
    // No physics moves the piece, so the test puts it at y -2 by hand, where it counts as having
    // reached the floor. The next frame stops the velocity, then takes gravity away, then freezes
    // the rotation.
    Transform_set_position(TransformOf(piece), VuruzEngine_Vector3{0.0f, -2.0f, 0.0f});
    Step();
    EXPECT_EQ((Lines{"velocity 0 0", "gravity 0", "freeze"}), TakeRecord());
    EXPECT_TRUE(hold->GetEnabled());
    EXPECT_FALSE(piece->falling);
}
