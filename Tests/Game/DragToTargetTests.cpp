/*
 * Drives the drag component of a box with a simulated finger and checks where the box ends up and
 * which events it raises. A finger step queues a touch at a world point and runs a frame; the test
 * then calls the press, drag or release handler itself, or in the last test sends the engine's
 * message by name. Plain events and sounds land in one ordered record, which TakeRecord hands over
 * and empties, while dropped objects go to s_Drops.
 */
#include <gtest/gtest.h>
#include "Game/DragToTarget.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Game/TouchSceneFixture.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"

namespace
{
typedef std::vector<std::string> Record;

// Its address is what FingerAt passes as the touch, so the began, moved and ended events of a test
// belong to one finger; the value is not read here.
const int s_Finger = 0;
std::vector<ScriptingObject*> s_Drops;

struct GameTests_DropListener
{
    // Must stay the first member: the delegate gets the address of the header as its target, and
    // Dropped receives that same address as the whole struct.
    ScriptingObject header;
};

void DropListener_Dropped(GameTests_DropListener*, ScriptingObject* on)
{
    s_Drops.push_back(on);
}
} // namespace

VO2ROD_CLASS_BEGIN(GameTests_DropListener, VUZ_BEHAVIOUR_TEST_IMAGE, "GameTests", "DropListener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Dropped", DropListener_Dropped, "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class DragToTargetTest : public TouchSceneFixture
{
protected:
    void SetUp() override
    {
        TouchSceneFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the wiring below would run on a half-built scene.
        if (HasFatalFailure())
            return;
        s_Drops.clear();
        m_Piece = &NewBox("Piece", Vector3f(0.0f, 0.0f, 0.0f));
        m_Drag = AddScript<Game_DragToTarget>(*m_Piece, VO2ROD_CLASS(Game_DragToTarget));
        m_Drag->dragEnabled = true;
        m_Drag->pressed = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("pressed"));
        m_Drag->released = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("released"));
        auto* listener = vo2rod_collections::NewObject<GameTests_DropListener>(VO2ROD_CLASS(GameTests_DropListener));
        const ScriptingMethod* dropped =
            scripting_class_get_method_from_name(VO2ROD_CLASS(GameTests_DropListener), "Dropped", 1);
        // Unlike pressed and released, this event is not assigned here, so it must already exist
        // once the component is added; the next line reads through it.
        ASSERT_NE(nullptr, m_Drag->dropped);
        VuruzEvent1_AddListener(&m_Drag->dropped->base,
                                reinterpret_cast<VuruzEngine_Events_EventCallback_1<ScriptingObject*>*>(
                                    ManagedDelegate::Create(EventCallbackRecords<ScriptingObject*>::Class(),
                                                            &listener->header, dropped)));
        Step();
    }
    // The finger at the world point, in this frame.
    void FingerAt(int32_t phase, float x, float y)
    {
        // The touch is queued before the frame runs, so a handler called afterwards sees the new
        // position. Going through ScreenOf lets the tests state their expectations in world units.
        Touch(&s_Finger, phase, ScreenOf(Vector3f(x, y, 0.0f)));
        Step();
    }
    Vector3f PiecePosition() const { return m_Piece->QueryComponent<Transform>()->GetPosition(); }

    GameObject* m_Piece = nullptr;
    Game_DragToTarget* m_Drag = nullptr;
};

TEST_F(DragToTargetTest, AHorizontalPieceFollowsTheFingerInXWithinItsClampAndPassesItsThresholdOnce)
{
    m_Drag->axisMode = 1;
    m_Drag->clampEnabled = true;
    DragToTarget_SetClamp(m_Drag, -3.0f, 0.0f, 2.5f, 0.0f);
    m_Drag->thresholdEventEnabled = true;
    m_Drag->threshold = 1.0f;
    m_Drag->thresholdReached = reinterpret_cast<VuruzEngine_Events_VuruzEvent*>(RecordingEvent("threshold"));
    m_Drag->dragSound = scripting_string_new("drag");

    FingerAt(kTouchBegan, 0.5f, 0.5f);
    DragToTarget_OnPress(m_Drag);
    EXPECT_EQ((Record{"pressed", "sound drag"}), TakeRecord());
    FingerAt(kTouchMoved, 1.0f, 2.0f);
    DragToTarget_OnDrag(m_Drag);
    // The piece keeps its offset from the press point: the finger went from 0.5 to 1.0, so x moves
    // by 0.5, still below the threshold of 1.0, and the finger's rise to 2.0 is ignored.
    EXPECT_NEAR(0.5f, PiecePosition().x, 1e-3f);
    EXPECT_NEAR(0.0f, PiecePosition().y, 1e-3f);
    EXPECT_EQ(Record{}, TakeRecord());
    FingerAt(kTouchMoved, 2.0f, 2.0f);
    DragToTarget_OnDrag(m_Drag);
    EXPECT_NEAR(1.5f, PiecePosition().x, 1e-3f);
    EXPECT_EQ(Record{"threshold"}, TakeRecord());
    // Past the clamp the piece stops at its bound; the threshold does not fire again.
    FingerAt(kTouchMoved, 4.0f, 2.0f);
    DragToTarget_OnDrag(m_Drag);
    EXPECT_NEAR(2.5f, PiecePosition().x, 1e-3f);
    // The delta is the finger's step, 4.0 - 2.0 = 2.0, although the clamp let the piece move only
    // from 1.5 to 2.5.
    EXPECT_NEAR(2.0f, DragToTarget_get_LastDelta(m_Drag).x, 1e-3f);
    EXPECT_EQ(Record{}, TakeRecord());
}

TEST_F(DragToTargetTest, ReleasedOverADropObjectRaisesDroppedWithItsTransformThenReleased)
{
    m_Drag->raycastOnRelease = true;
    GameObject& slot = NewBox("Slot", Vector3f(3.0f, 3.0f, 1.0f));
    slot.SetLayer(kDropTargetLayer);
    NewBox("Other", Vector3f(-3.0f, 3.0f, 1.0f));

    FingerAt(kTouchBegan, -3.0f, 3.0f);
    DragToTarget_OnRelease(m_Drag);
    EXPECT_TRUE(s_Drops.empty()) << "an object on another layer is no drop object";
    EXPECT_EQ(Record{"released"}, TakeRecord());

    FingerAt(kTouchMoved, 3.0f, 3.0f);
    DragToTarget_OnRelease(m_Drag);
    ASSERT_EQ(1u, s_Drops.size());
    // Comparing pointers works because asking again for the wrapper of the same transform yields
    // the same managed object.
    EXPECT_EQ(GetOrCreateScriptingWrapper(slot.QueryComponent<Transform>()), s_Drops[0]);
    EXPECT_EQ(nullptr, DragToTarget_get_DropTarget(m_Drag));
    EXPECT_EQ(Record{"released"}, TakeRecord());
}

TEST_F(DragToTargetTest, SnapToTargetMovesToTheTargetAtDepthZeroOnlyWhileDraggingIsEnabled)
{
    GameObject& home = NewGameObject("Home");
    home.QueryComponent<Transform>()->SetPosition(Vector3f(1.0f, -2.0f, 5.0f));
    DragToTarget_SetHome(m_Drag, reinterpret_cast<VuruzEngine_Transform*>(
                                       GetOrCreateScriptingWrapper(home.QueryComponent<Transform>())));
    DragToTarget_DisableDrag(m_Drag);
    DragToTarget_SnapToTarget(m_Drag);
    EXPECT_EQ(0.0f, PiecePosition().x);
    DragToTarget_EnableDrag(m_Drag);
    DragToTarget_SnapToTarget(m_Drag);
    EXPECT_EQ(1.0f, PiecePosition().x);
    EXPECT_EQ(-2.0f, PiecePosition().y);
    // The target stands at depth 5, but only its x and y are taken over. No screen conversion is
    // involved, so these comparisons are exact, unlike those of the drag tests.
    EXPECT_EQ(0.0f, PiecePosition().z);
}
} // namespace

// The engine sends these to the object the first finger pressed; the piece must answer by those names.
TEST_F(DragToTargetTest, TheEnginesPointerMessagesPressDragAndReleaseThePiece)
{
    const auto send = [this](const char* message) {
        Binding::GameObject_SendMessage::Call(GetOrCreateScriptingWrapper(m_Piece), scripting_string_new(message),
                                              nullptr, 1);
    };
    FingerAt(kTouchBegan, 0.0f, 0.0f);
    send(PointerMessages::kPressed);
    EXPECT_EQ(Record{"pressed"}, TakeRecord());
    FingerAt(kTouchMoved, 1.0f, 0.5f);
    send(PointerMessages::kDragged);
    // The press was at the piece's centre, so the offset is zero and the piece lands on the
    // finger. Neither axis nor clamp is set here, so both coordinates follow.
    EXPECT_NEAR(1.0f, PiecePosition().x, 1e-3f);
    EXPECT_NEAR(0.5f, PiecePosition().y, 1e-3f);
    FingerAt(kTouchEnded, 1.0f, 0.5f);
    send(PointerMessages::kReleased);
    EXPECT_EQ(Record{"released"}, TakeRecord());
}
