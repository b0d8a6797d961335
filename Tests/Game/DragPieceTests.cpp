#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Game/ChildSlots.h"
#include "Game/DragToTarget.h"
#include "Game/MemoryCard.h"
#include "Game/NumberedDropPiece.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PressToFront.h"
#include "Game/SlotDropPiece.h"
#include "Game/TouchTarget.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

namespace
{
typedef std::vector<std::string> Lines;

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
        homeB = NewTransform("HomeB");
        piece = AddScript<Game_SlotDropPiece>(NewPiece("PieceB"), VO2ROD_CLASS(Game_SlotDropPiece));
        piece->pieceName = scripting_string_new("B");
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
    VuruzEngine_Transform* start = Transform_get_parent(TransformOf(piece));
    Drop(NewTransform("Shelf"));
    GameObject& blob = NewGameObject("Blob");
    m_Main->blockingObject = Wrapper<VuruzEngine_GameObject>(blob);
    Drop(TransformOf(box));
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
    MemoryCard_HideCover(card);
    MemoryCard_Reset(card);
    EXPECT_TRUE(cover->IsActive());
    EXPECT_TRUE(input->GetEnabled());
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
    Step();
    EXPECT_EQ(m_Level, front->main);
    VuruzEvent_Invoke(drag->pressed);
    VuruzEvent_Invoke(drag->released);
    EXPECT_FALSE(front->busy);
    EXPECT_EQ((Lines{"main BringToFront Leaf Leaf", "main OnPieceReleased"}), TakeRecord());
}
