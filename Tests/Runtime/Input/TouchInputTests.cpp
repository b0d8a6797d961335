/*
 * Runs the per-frame input step over simulated platform touches and checks the touch table, the
 * simulated mouse and the queued GUI events. Callback feeds the shared table the way a platform
 * would, and UpdateInputDevices then turns the collected changes into one frame's view. As the
 * table, the event queue and the mouse simulation are shared, the fixture clears them around each
 * test.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// The per-frame input step over the touch table: what scripts see of touches, and the mouse that
// the touches move.
namespace
{
constexpr float kFarAway = 3.4028235e38f;
constexpr float kScreenHeight = 600.0f;

class TouchInputTest : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        GetTouchTable().ResetTouchTable();
        GetCurrentEventState().Clear();
        SetTouchScreenHeightQuery([] { return kScreenHeight; });
    }
    void TearDown() override
    {
        // The mouse simulation remembers the last frame: leave it with no finger down.
        GetTouchTable().ResetTouchTable();
        // These steps run before the base fixture is torn down, since they still go through the
        // input manager. With the table empty, the second one also has an empty frame as its
        // predecessor.
        UpdateInputDevices();
        UpdateInputDevices();
        GetCurrentEventState().Clear();
        SetTouchScreenHeightQuery(nullptr);
        InputManagerTestFixture::TearDown();
    }

    // One platform callback; allTouches defaults to the callback's own touches.
    static void Callback(const std::vector<TouchEvent>& events, std::vector<const void*> all = {})
    {
        // A touch absent from this set is cancelled by the table, so a test that keeps a finger
        // down has to list it even when the callback has no event for it.
        if (all.empty())
            for (const TouchEvent& event : events)
                all.push_back(event.deviceTouch);
        GetTouchTable().ProcessTouches(events.data(), static_cast<int32_t>(events.size()), all.data(),
                                       static_cast<int32_t>(all.size()));
    }

    static TouchEvent Event(const void* device, int32_t phase, float x, float y)
    {
        TouchEvent event = {};
        event.deviceTouch = device;
        event.phase = phase;
        event.positionX = x;
        event.positionY = y;
        event.tapCount = 1;
        return event;
    }

    static TouchData TouchAt(int32_t index)
    {
        TouchData touch = {};
        EXPECT_TRUE(GetTouchTable().GetTouch(index, touch));
        return touch;
    }
};

// The touch frame is 1 on a new table and again after a focus loss, whatever it had counted to.
TEST_F(TouchInputTest, TheTouchFrameStartsAtOneAndRestartsThereOnFocusLoss)
{
    TouchTable fresh;
    EXPECT_EQ(1, fresh.GetFrame());
    fresh.Commit();
    EXPECT_EQ(2, fresh.GetFrame());

    GetTouchTable().Commit();
    GetTouchTable().Commit();
    ResetTouchesOnFocusLoss();
    EXPECT_EQ(1, GetTouchTable().GetFrame());
}

TEST_F(TouchInputTest, ATapBetweenFramesBeginsThenEndsUnderOneFingerThenFreesItsSlot)
{
    // The addresses of locals stand for the platform's touch objects: distinct for as long as the
    // locals live, which is what lets the table follow a finger across callbacks.
    int held;
    int tap;
    Callback({Event(&held, kTouchBegan, 1.0f, 1.0f)});
    UpdateInputDevices();
    // Held keeps finger 0, so the tap becomes finger 1. Its begin and end both arrive before the
    // next step, yet they show up in two separate frames and the slot is free in the third.
    // Reporting just the latest phase would lose the begin.
    Callback({Event(&tap, kTouchBegan, 10.0f, 20.0f)}, {&held, &tap});
    Callback({Event(&tap, kTouchEnded, 10.0f, 20.0f)}, {&held, &tap});

    UpdateInputDevices();
    ASSERT_EQ(2, GetTouchTable().GetTouchCount());
    EXPECT_EQ(1, TouchAt(1).fingerId);
    EXPECT_EQ(kTouchBegan, TouchAt(1).phase);
    UpdateInputDevices();
    ASSERT_EQ(2, GetTouchTable().GetTouchCount());
    EXPECT_EQ(1, TouchAt(1).fingerId);
    EXPECT_EQ(kTouchEnded, TouchAt(1).phase);
    UpdateInputDevices();
    ASSERT_EQ(1, GetTouchTable().GetTouchCount());

    // The freed slot is the lowest free one again.
    int next;
    Callback({Event(&next, kTouchBegan, 5.0f, 5.0f)}, {&held, &next});
    UpdateInputDevices();
    ASSERT_EQ(2, GetTouchTable().GetTouchCount());
    EXPECT_EQ(1, TouchAt(1).fingerId);
    EXPECT_EQ(kTouchBegan, TouchAt(1).phase);
}

TEST_F(TouchInputTest, TheTouchAfterTheHundredAndTwentyEighthIsDroppedWithOneError)
{
    // Sized once up front, so the element addresses used as touch identities do not move while the
    // events are built.
    std::vector<int> fingers(TouchTable::kMaxTouches + 1);
    std::vector<TouchEvent> events;
    for (int& finger : fingers)
        events.push_back(Event(&finger, kTouchBegan, 0.0f, 0.0f));
    TestLogRecorder log;
    Callback(events);
    UpdateInputDevices();
    EXPECT_EQ(1u, log.Count("Out of free touches!"));
    EXPECT_EQ(TouchTable::kMaxTouches, GetTouchTable().GetTouchCount());
}

// The platform dropped a touch from its set without ending it.
TEST_F(TouchInputTest, ATouchMissingFromTheEventsSetIsCancelled)
{
    int kept;
    int lost;
    Callback({Event(&kept, kTouchBegan, 0.0f, 0.0f), Event(&lost, kTouchBegan, 0.0f, 0.0f)});
    UpdateInputDevices();
    // Lost is missing from the second list though no event ended it, so the step reports it as
    // cancelled while kept moves normally.
    Callback({Event(&kept, kTouchMoved, 1.0f, 0.0f)}, {&kept});
    UpdateInputDevices();
    ASSERT_EQ(2, GetTouchTable().GetTouchCount());
    EXPECT_EQ(kTouchMoved, TouchAt(0).phase);
    EXPECT_EQ(kTouchCanceled, TouchAt(1).phase);
}

TEST_F(TouchInputTest, LiftingTheOnlyFingerReleasesMouseZeroWhereTheFingerWas)
{
    int finger;
    Callback({Event(&finger, kTouchBegan, 40.0f, 100.0f)});
    UpdateInputDevices();
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysWentDown, InputManager::kMouseButtonKeyCode));
    EXPECT_EQ(40.0f, m_Input->GetMousePosition(0));
    EXPECT_EQ(100.0f, m_Input->GetMousePosition(1));
    // Clears the press and its events, so that what is checked below comes from lifting the finger
    // alone.
    m_Input->ClearFrameKeys();
    GetCurrentEventState().Clear();

    Callback({Event(&finger, kTouchEnded, 50.0f, 120.0f)});
    UpdateInputDevices();
    EXPECT_FALSE(m_Input->IsKeyDown(InputManager::kMouseButtonKeyCode));
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysWentUp, InputManager::kMouseButtonKeyCode));

    // A move to the end point, the button's up there, then an up far away.
    GUIEventQueue& queue = GetCurrentEventState();
    ASSERT_EQ(3, queue.Count());
    EXPECT_EQ(2, queue.At(0).m_Type);
    const struct
    {
        int32_t type;
        float x;
        float y;
    } ups[] = {{1, 50.0f, kScreenHeight - 120.0f}, {1, kFarAway, kFarAway}};
    // GUI events count y from the other edge than touches do, hence 600 - 120 = 480 for the first
    // up. The second up has no real position.
    for (int32_t i = 0; i < 2; ++i)
    {
        const GUIEvent& event = queue.At(i + 1);
        EXPECT_EQ(ups[i].type, event.m_Type) << i;
        EXPECT_EQ(0, event.m_Button) << i;
        EXPECT_EQ(ups[i].x, event.m_MousePosition[0]) << i;
        EXPECT_EQ(ups[i].y, event.m_MousePosition[1]) << i;
    }
}

TEST_F(TouchInputTest, TheMouseIsTheAverageOfTheTouchesAndFarAwayWhenOneIsCancelled)
{
    int a;
    int b;
    Callback({Event(&a, kTouchBegan, 10.0f, 10.0f), Event(&b, kTouchBegan, 30.0f, 50.0f)});
    UpdateInputDevices();
    // The averages are (10 + 30) / 2 = 20 and (10 + 50) / 2 = 30. Two fingers down also press the
    // second mouse button.
    EXPECT_EQ(20.0f, m_Input->GetMousePosition(0));
    EXPECT_EQ(30.0f, m_Input->GetMousePosition(1));
    EXPECT_TRUE(m_Input->IsKeyDown(InputManager::kMouseButtonKeyCode + 1));

    Callback({Event(&b, kTouchCanceled, 30.0f, 50.0f)}, {&a, &b});
    UpdateInputDevices();
    // The cancelled touch enters the average at the far position. The other finger's 10 is too
    // small to change a float of that size, so the sum halves to exactly kFarAway / 2.
    EXPECT_EQ(kFarAway / 2.0f, m_Input->GetMousePosition(0));
    EXPECT_FALSE(m_Input->GetKey(InputManager::kKeysHeld, InputManager::kMouseButtonKeyCode + 1));
    // One finger is still down, so just the second button is released.
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysHeld, InputManager::kMouseButtonKeyCode));
}

int s_Polls = 0;

TEST_F(TouchInputTest, TheDevicePollRunsAtTheEndOfEachStepOnlyWithTheLegacyInputManager)
{
    // A static counter, because the poll function is a plain function pointer and its lambda
    // cannot capture.
    s_Polls = 0;
    SetInputDevicePollFunction([] { ++s_Polls; });
    UpdateInputDevices();
    SetLegacyInputEnabled(false);
    UpdateInputDevices();
    SetLegacyInputEnabled(true);
    SetInputDevicePollFunction(nullptr);
    // Of the three steps the first alone polls: the second runs with the legacy manager off, and
    // this one has no poll function.
    UpdateInputDevices();
    EXPECT_EQ(1, s_Polls);
}
} // namespace
