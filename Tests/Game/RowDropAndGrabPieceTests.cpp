/*
 * Runs the row, reveal and grab piece scripts in a small scene that is stepped by hand. A test
 * builds the objects, steps once so that the scripts start, then raises a drop, feeds touches or
 * calls a script, and checks the scene and the record. Take() both returns and empties that
 * record, so a call before the action throws away what the start wrote and the later comparison
 * covers the action alone. The random phase test also replaces engine calls with functions that
 * keep their data in statics.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Game/DragToTarget.h"
#include "Game/DropReveal.h"
#include "Game/GrabDragPiece.h"
#include "Game/LevelMainScript.h"
#include "Game/SlotRow.h"
#include "Game/SlotRowPiece.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Game/PieceSceneFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/AnimationModule/AnimationClip.h"
#include "VuruzEngine/AnimationModule/RuntimeAnimatorController.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

namespace
{
// Raises the drag script's dropped event directly, so no touch or collider decides what was hit.
// Listeners get the target as a transform, which is cast because the event carries a plain
// scripting object. The tests step the scene first, so that the piece's start has run.
void Drop(Game_DragToTarget* drag, void* on)
{
    VuruzEvent1_Invoke<ScriptingObject*>(&drag->dropped->base, reinterpret_cast<ScriptingObject*>(on));
}

class RowPieceTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function; without this check
        // the code below would run on a half-built scene.
        if (HasFatalFailure())
            return;
        level = NewLevel();
        // Inactive at first, so the row accepts drops until a test shows it.
        blocking = &NewGameObject("Blocking", false);
        *static_cast<VuruzEngine_GameObject**>(LevelMainScript_Field(level, "blockingObject")) =
            reinterpret_cast<VuruzEngine_GameObject*>(Managed(blocking));
        row = AddScript<Game_SlotRow>(NewGameObject(kSlotRowName), VO2ROD_CLASS(Game_SlotRow));
        // Two slots are the fewest that can tell the first free slot from the first slot, and they
        // are quickly filled.
        row->base.slots = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), 2);
        for (int i = 0; i < 2; ++i)
            Slots()[i] = TransformOf(Managed(NewGameObject("Slot").QueryComponent<Transform>()));
        other = &NewGameObject("Elsewhere");
    }
    // Points at the elements of the managed array itself, so assigning to Slots()[i] changes the
    // row. The array must have been set before the first use.
    VuruzEngine_Transform** Slots() { return vo2rod_collections::Elements<VuruzEngine_Transform*>(row->base.slots); }
    // A piece of the kind on a box collider that starts disabled, as placement leaves it.
    Game_SlotRowPiece* NewPiece(int32_t kind)
    {
        GameObject& object = NewBox("Piece", Vector3f(3.0f, 1.0f, 0.0f));
        // With the collider off here, a later check that finds it on proves that the script's
        // start enabled it.
        object.QueryComponent<BoxCollider2D>()->SetEnabled(false);
        // The drag and collider fields follow the newest piece: after a second call, the checks no
        // longer look at the first one.
        drag = AddScript<Game_DragToTarget>(object, VO2ROD_CLASS(Game_DragToTarget));
        auto* piece = AddScript<Game_SlotRowPiece>(object, VO2ROD_CLASS(Game_SlotRowPiece));
        piece->kind = kind;
        collider = object.QueryComponent<BoxCollider2D>();
        return piece;
    }

    Game_LevelSceneController* level = nullptr;
    GameObject* blocking = nullptr;
    GameObject* other = nullptr;
    Game_SlotRow* row = nullptr;
    Game_DragToTarget* drag = nullptr;
    BoxCollider2D* collider = nullptr;
};

// Kinds with a home of their own drag there; every kind starts draggable with its collider on.
TEST_F(RowPieceTest, StartMakesThePieceDraggableAndSendsFourKindsToTheirTargets)
{
    GameObject& home = NewGameObject("TargetThree");
    NewPiece(3);
    // The start runs in this step, so the home object must be in the scene by now.
    Step();
    EXPECT_TRUE(DragToTarget_get_DragEnabled(drag));
    EXPECT_TRUE(collider->GetEnabled());
    EXPECT_EQ(TransformOf(Managed(home.QueryComponent<Transform>())), drag->target);

    // TargetThree is still in the scene, so the null target below shows that the choice goes by
    // the piece's kind and not by which homes exist.
    NewPiece(2);
    Step();
    EXPECT_TRUE(DragToTarget_get_DragEnabled(drag));
    EXPECT_EQ(nullptr, drag->target);
}

// Dropped on the row, the piece takes the first free slot at its origin and reports its kind.
TEST_F(RowPieceTest, ADropOnTheRowPlacesThePieceInTheFirstFreeSlot)
{
    // A child is what makes a slot taken; with slot 0 occupied, the piece has to end up in slot 1.
    GameObject& taken = NewGameObject("Taken");
    Transform_SetParent(TransformOf(Managed(taken.QueryComponent<Transform>())), Slots()[0]);
    Game_SlotRowPiece* piece = NewPiece(5);
    NewGameObject("TargetFive");
    Step();
    Take();
    Drop(drag, TransformOf(row));
    VuruzEngine_Transform* own = TransformOf(piece);
    EXPECT_EQ(Slots()[1], Transform_get_parent(own));
    const VuruzEngine_Vector3 local = Transform_get_localPosition(own);
    // The absolute values keep opposite offsets from cancelling: (1, -1, 0) would add up to 0
    // without them. The sum is 0 only if each component is.
    EXPECT_EQ(0.0f, std::fabs(local.x) + std::fabs(local.y) + std::fabs(local.z));
    // A placed piece must not be picked up again, so both its collider and its drag script are
    // off.
    EXPECT_FALSE(collider->GetEnabled());
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(drag)));
    // Comparing the whole record also rules out a second report.
    EXPECT_EQ((std::vector<std::string>{"level PiecePlaced 5"}), Take());
}

// Elsewhere, onto a full row, or while the level's blocking object shows: the piece stays loose and
// draggable, and the level hears nothing.
TEST_F(RowPieceTest, APieceStaysLooseOffTheRowOnAFullRowOrWhileBlocked)
{
    // An accepted drop would be true, false, false. Each case differs from that in one value, so a
    // failure points at one condition.
    struct Case
    {
        const char* name;
        bool onRow;
        bool full;
        bool blocked;
    };
    // The row fills up only for the last case.
    for (const Case& c : {Case{"elsewhere", false, false, false}, Case{"blocked", true, false, true},
                          Case{"full row", true, true, false}})
    {
        SCOPED_TRACE(c.name);
        // Nothing empties the slots again, which is why the full row has to be the last case.
        // Slots that have a child are skipped.
        for (int i = 0; i < 2; ++i)
            if (c.full && Transform_get_childCount(Slots()[i]) == 0)
                Transform_SetParent(TransformOf(Managed(NewGameObject("Taken").QueryComponent<Transform>())),
                                    Slots()[i]);
        // Set in every round, so the blocking object shown for the second case is hidden again for
        // the third.
        blocking->SetActive(c.blocked);
        // Each case gets a fresh piece; the loose ones from earlier cases stay in the scene but
        // are no longer checked.
        Game_SlotRowPiece* piece = NewPiece(2);
        Step();
        Take();
        Drop(drag, c.onRow ? TransformOf(row) : TransformOf(Managed(other->QueryComponent<Transform>())));
        EXPECT_EQ(nullptr, Transform_get_parent(TransformOf(piece)));
        EXPECT_TRUE(collider->GetEnabled());
        EXPECT_TRUE(DragToTarget_get_DragEnabled(drag));
        EXPECT_TRUE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(drag)));
        EXPECT_TRUE(Take().empty());
    }
}

// The phase moves the piece's animator on by a whole number (0 to 119) of its first clip's frames.
struct PhaseSlots
{
    // The replacements are plain functions without an instance, so what they record lives in
    // statics. These outlast a test, and a test must clear the list before it counts on it.
    static std::vector<float>& Updates()
    {
        static std::vector<float> updates;
        return updates;
    }
    // The number that the next random draw returns; the test sets it before each call.
    static int32_t& Drawn()
    {
        static int32_t drawn = 0;
        return drawn;
    }
    // The bounds of the latest draw only; an earlier pair is overwritten.
    static std::pair<int32_t, int32_t>& Range()
    {
        static std::pair<int32_t, int32_t> range;
        return range;
    }
    static ScriptingObjectPtr Controller(ScriptingObjectPtr)
    {
        return scripting_object_new(VO2ROD_CLASS(VuruzEngine_RuntimeAnimatorController));
    }
    static ScriptingArrayPtr Clips(ScriptingObjectPtr)
    {
        // The second entry is null on purpose: the frame rate has to come from the first clip.
        ScriptingArray* clips = scripting_array_new(VO2ROD_CLASS(VuruzEngine_AnimationClip), sizeof(void*), 2);
        auto* items = vo2rod_collections::Elements<ScriptingObject*>(clips);
        items[0] = scripting_object_new(VO2ROD_CLASS(VuruzEngine_AnimationClip));
        items[1] = nullptr;
        return clips;
    }
    // At 24 frames a second, n frames last n / 24 s.
    static float FrameRate(ScriptingObjectPtr) { return 24.0f; }
    static int32_t RangeInt(int32_t min, int32_t max)
    {
        Range() = {min, max};
        return Drawn();
    }
    static void Update(ScriptingObjectPtr, float seconds) { Updates().push_back(seconds); }

    ScopedInternalCallSlot<Binding::Animator_get_runtimeAnimatorController> controller{&Controller};
    ScopedInternalCallSlot<Binding::RuntimeAnimatorController_get_animationClips> clips{&Clips};
    ScopedInternalCallSlot<Binding::AnimationClip_get_frameRate> frameRate{&FrameRate};
    ScopedInternalCallSlot<Binding::Random_RandomRangeInt> range{&RangeInt};
    ScopedInternalCallSlot<Binding::Animator_Update> update{&Update};
};

TEST_F(RowPieceTest, RandomPhaseAdvancesTheAnimatorByTheDrawnNumberOfClipFrames)
{
    Game_SlotRowPiece* piece = NewPiece(2);
    AddComponent(*collider->GetGameObjectPtr(), &TypeRecords::Animator, nullptr, nullptr);
    Step();
    // Installed after the step, so the replacements answer the explicit calls below and not the
    // start.
    PhaseSlots slots;
    PhaseSlots::Updates().clear();
    // Both ends of the range and a value between them: 47 frames give 47 / 24, about 1.958 s, and
    // 119 give about 4.958 s.
    for (int32_t drawn : {0, 47, 119})
    {
        PhaseSlots::Drawn() = drawn;
        SlotRowPiece_RandomPhase(piece);
    }
    // The upper bound of an integer draw is exclusive, so 0 and 120 stand for 0 to 119.
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 120}), PhaseSlots::Range());
    EXPECT_EQ((std::vector<float>{0.0f, 47.0f / 24.0f, 119.0f / 24.0f}), PhaseSlots::Updates());
}

// The dropped-on target loses its collider and shows its first child; the piece reports and goes.
TEST_F(PieceSceneFixture, DropRevealOpensTheTargetReportsAndRemovesThePiece)
{
    NewLevel();
    GameObject& target = NewBox("Target", Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& hidden = NewGameObject("Hidden", false);
    // Makes the inactive object the target's first child, the one the reveal has to show.
    Transform_SetParent(TransformOf(Managed(hidden.QueryComponent<Transform>())),
                        TransformOf(Managed(target.QueryComponent<Transform>())));
    GameObject& pieceObject = NewBox("Piece", Vector3f(4.0f, 0.0f, 0.0f));
    auto* drag = AddScript<Game_DragToTarget>(pieceObject, VO2ROD_CLASS(Game_DragToTarget));
    AddScript<Game_DropReveal>(pieceObject, VO2ROD_CLASS(Game_DropReveal));
    // The ID is kept because the piece is destroyed later, when its reference can no longer be
    // used.
    const int32_t pieceId = pieceObject.GetInstanceID();
    Step();
    Take();
    Drop(drag, TransformOf(Managed(target.QueryComponent<Transform>())));
    EXPECT_FALSE(target.QueryComponent<BoxCollider2D>()->GetEnabled());
    EXPECT_TRUE(hidden.IsActive());
    // Checked before the next step: the reveal and the report happen within the drop itself.
    EXPECT_EQ((std::vector<std::string>{"level StepDone"}), Take());
    // The piece's removal is checked only after a further step; a destroyed object is no longer
    // found by its ID.
    Step();
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(pieceId));
}

class GrabPieceTest : public PieceSceneFixture
{
protected:
    void SetUp() override
    {
        PieceSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        GameObject& object = NewBox("Grabbed", Vector3f(1.0f, 1.0f, 0.0f));
        piece = AddScript<Game_GrabDragPiece>(object, VO2ROD_CLASS(Game_GrabDragPiece));
        // The level is set before the first step, so the piece has it when its start runs.
        piece->level = NewLevel();
        collider = object.QueryComponent<BoxCollider2D>();
        transform = object.QueryComponent<Transform>();
        Step();
        Take();
    }
    // Touches carry screen positions, so the world point is converted first. The step then lets
    // the scripts see the touch.
    void Finger(int32_t phase, const Vector3f& world)
    {
        Touch(&kFinger, phase, ScreenOf(world));
        Step();
    }

    // Its address, not its value, identifies the finger, so every event belongs to the same touch.
    static constexpr int kFinger = 0;
    Game_GrabDragPiece* piece = nullptr;
    BoxCollider2D* collider = nullptr;
    Transform* transform = nullptr;
};

// A grab reports the piece; the piece then moves by the finger's moves (not to the finger) with its
// collider off, and once the level ends the drag it is back home with the collider on.
TEST_F(GrabPieceTest, AGrabbedPieceFollowsTheFingersMovesUntilTheLevelEndsTheDrag)
{
    // The finger starts away from the piece at (1, 1). Moving from (-2, 0) to (0, 3) is a move of
    // (2, 3), which takes the piece to (3, 4); a piece that jumped to the finger would be at (0,
    // 3).
    Finger(kTouchBegan, Vector3f(-2.0f, 0.0f, 0.0f));
    GrabDragPiece_Grab(piece);
    EXPECT_EQ((std::vector<std::string>{"level Grabbed Grabbed"}), Take());
    EXPECT_TRUE(GrabDragPiece_get_Dragging(piece));
    Finger(kTouchMoved, Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(3.0f, transform->GetPosition().x, 1e-3f);
    EXPECT_NEAR(4.0f, transform->GetPosition().y, 1e-3f);
    EXPECT_FALSE(collider->GetEnabled());
    // The same point again is a move of zero. A piece that added the whole way since the grab each
    // time would drift on to x = 5.
    Finger(kTouchMoved, Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(3.0f, transform->GetPosition().x, 1e-3f);

    // Only clears the flag; the way home is checked after the following step.
    GrabDragPiece_set_Dragging(piece, false);
    Step();
    EXPECT_NEAR(1.0f, transform->GetPosition().x, 1e-3f);
    EXPECT_NEAR(1.0f, transform->GetPosition().y, 1e-3f);
    EXPECT_TRUE(collider->GetEnabled());
}
} // namespace
