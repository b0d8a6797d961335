/*
 * Drives the mouse event dispatcher frame by frame against a fake world and compares the messages
 * it sends with an ordered list. The fixture puts the world's functions into the binding slots, so
 * the dispatcher asks the fakes for cameras, hits and button state. Frame sets the button, runs
 * one dispatch and takes the messages recorded since the last take. The dispatcher keeps its hits
 * between frames and between tests, so the order of frames matters and SetUp must clear what an
 * earlier test left.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/VuruzEngine/CoreModule/MouseEventTestWorld.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/SendMouseEvents.h"

namespace
{
typedef std::vector<std::string> Messages;

std::string To(const char* object, const char* message)
{
    return std::string(object) + ":" + message;
}

// The world's answers in the bindings' slots for the life of a test.
struct MouseEventFakes
{
// Each entry of the fake list becomes one scoped slot member named after its binding, so a binding
// added to the list is faked here without another edit.
#define MOUSE_EVENT_SLOT(binding, function) \
    ScopedInternalCallSlot<Binding::binding> binding{&MouseEventTestWorld::function};
    MOUSE_EVENT_TEST_FAKES(MOUSE_EVENT_SLOT)
#undef MOUSE_EVENT_SLOT
};

class SendMouseEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The dispatcher's hits outlive a test: a frame over nothing with the button up lets go of them.
        Frame(false, false);
        // The clearing frame may itself send exit or release messages; they are dropped so that a
        // test's first Frame returns its own messages only.
        m_World.TakeMessages();
    }

    // One engine frame: button 0 pressed this frame and held.
    Messages Frame(bool down, bool held)
    {
        m_World.SetButton(down, held);
        SendMouseEvents_DoSendMouseEvents(1);
        return m_World.TakeMessages();
    }

    // Declared before the fakes, so it is destroyed after them: the slots are let go while the
    // world still exists.
    MouseEventTestWorld m_World;
    MouseEventFakes m_Fakes;
};

using namespace PointerMessages;

TEST_F(SendMouseEventsTest, PressThenReleaseOverOneObject)
{
    VuruzEngine_GameObject* a = m_World.NewObject("A");
    m_World.AddCamera(nullptr, a, nullptr);

    EXPECT_EQ((Messages{To("A", kPressed), To("A", kEntered), To("A", kOver)}), Frame(true, true));
    // A release over the object that was pressed sends the button release first, then the plain
    // release.
    EXPECT_EQ((Messages{To("A", kReleasedAsButton), To("A", kReleased), To("A", kOver)}), Frame(false, false));
}

TEST_F(SendMouseEventsTest, DragFromOneObjectToAnotherReleasesTheFirstWithoutAButtonRelease)
{
    VuruzEngine_GameObject* a = m_World.NewObject("A");
    VuruzEngine_GameObject* b = m_World.NewObject("B");
    m_World.AddCamera(nullptr, a, nullptr);

    EXPECT_EQ((Messages{To("A", kPressed), To("A", kEntered), To("A", kOver)}), Frame(true, true));
    EXPECT_EQ((Messages{To("A", kDragged), To("A", kOver)}), Frame(false, true));
    m_World.CameraAt(0).hits[kMouseHitPhysics3D] = b;
    // The drag goes to the pressed object A even though the hit is now B; exit and enter follow
    // the hit, not the press.
    EXPECT_EQ((Messages{To("A", kDragged), To("A", kExited), To("B", kEntered), To("B", kOver)}), Frame(false, true));
    // B is under the pointer but was not pressed, so A gets the plain release and neither object
    // gets the button release.
    EXPECT_EQ((Messages{To("A", kReleased), To("B", kOver)}), Frame(false, false));
}

// Slots go out in order: GUI layer, 3D, 2D.
TEST_F(SendMouseEventsTest, AfterSetMouseMovedTheNextDispatchMissesEverySlotAndTheOneAfterHitsAgain)
{
    m_World.AddCamera(m_World.NewObject("G"), m_World.NewObject("P"), m_World.NewObject("Q"));
    const Messages entered{To("G", kEntered), To("G", kOver), To("P", kEntered),
                           To("P", kOver),    To("Q", kEntered), To("Q", kOver)};
    EXPECT_EQ(entered, Frame(false, false));

    SendMouseEvents_SetMouseMoved();
    EXPECT_EQ((Messages{To("G", kExited), To("P", kExited), To("Q", kExited)}), Frame(false, false));
    EXPECT_EQ(entered, Frame(false, false));
}

// A later camera decides: its hit wins, and its miss erases an earlier hit only when it paints the whole
// background (clear flags 1 or 2).
TEST_F(SendMouseEventsTest, TheLaterCameraDecidesTheHit)
{
    struct Case
    {
        bool laterHits;
        int32_t laterClearFlags;
        Messages expected;
    };
    const Case cases[] = {
        {true, 3, {To("B", kEntered), To("B", kOver)}},
        {true, 1, {To("B", kEntered), To("B", kOver)}},
        {false, 3, {To("A", kEntered), To("A", kOver)}},
        {false, 1, {}},
        {false, 2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.laterClearFlags);
        m_World.ClearCameras();
        // With no cameras this frame hits nothing, so the exit for the previous case's object is
        // sent here and stays out of the next expected list.
        Frame(false, false);
        m_World.AddCamera(nullptr, m_World.NewObject("A"), nullptr);
        m_World.AddCamera(nullptr, c.laterHits ? m_World.NewObject("B") : nullptr, nullptr, c.laterClearFlags);
        EXPECT_EQ(c.expected, Frame(false, false));
    }
}

TEST_F(SendMouseEventsTest, AFrameAllocatesNothingWhileTheCameraCountStays)
{
    m_World.SetRecording(false);
    for (int i = 0; i < 4; ++i)
        m_World.AddCamera(nullptr, m_World.NewObject("A"), m_World.NewObject("B"));
    // Four cameras are new to the dispatcher in this frame, so it runs before the allocation count
    // is read.
    Frame(false, false);
    const size_t sent = m_World.SendCount();
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    Frame(true, true);
    Frame(false, true);
    Frame(false, false);
    EXPECT_EQ(before, GarbageCollector::GetThreadAllocationCount());
    // Without this the test would also pass if the frames had sent nothing at all.
    EXPECT_LT(sent, m_World.SendCount());
}
} // namespace
