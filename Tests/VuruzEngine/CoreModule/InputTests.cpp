/*
 * Drives the managed input calls from the native side and checks what a script would see. Touch
 * events are queued in the global touch table and become readable as a frame once Commit runs, so
 * the tests queue, commit and then read. Pointer and composition state is instead set on the input
 * manager that the fixture holds. The failure tests run each call through RaisedBy and compare the
 * class and message of the managed exception.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Input.h"

namespace
{
// The managed input API over a fresh input manager and an empty touch table.
class InputTest : public ::testing::Test
{
protected:
    // The runtime has to be up before the scope is built. A failed assertion here returns early
    // and keeps the test body from running with a null m_Input.
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        m_Scope.reset(new TestInputManagerScope());
        m_Input = m_Scope->Get();
    }
    void TearDown() override { m_Scope.reset(); }

    // Queues one event without making it visible; the caller must still call Commit. The device
    // pointer serves purely as an identity: events with the same address belong to the same
    // finger, which is why the tests pass addresses of local ints whose values don't matter.
    static void Touch(const void* device, int32_t phase, float x, float y)
    {
        // Zero-initialised so that the fields not set below have a known value.
        TouchEvent event = {};
        event.deviceTouch = device;
        event.phase = phase;
        event.positionX = x;
        event.positionY = y;
        event.tapCount = 1;
        event.pressure = 1.0f;
        event.maximumPossiblePressure = 1.0f;
        GetTouchTable().AddEvent(event);
    }

    // Borrowed from m_Scope, so it is usable only while that scope is alive.
    InputManager* m_Input = nullptr;
    std::unique_ptr<TestInputManagerScope> m_Scope;
};

// Points straight into the array's storage, with no copy made. The index must be below the array's
// length, and the element size passed has to match the managed touch layout.
const VuruzEngine_Touch* TouchAt(ScriptingArray* touches, uintptr_t index)
{
    return static_cast<const VuruzEngine_Touch*>(
        scripting_array_element_address(touches, sizeof(VuruzEngine_Touch), index));
}

TEST_F(InputTest, TapBetweenTwoFramesBeginsInOneAndEndsInTheNextUnderOneFinger)
{
    // The earlier touch takes index 0 and finger 0, so the tap must get finger 1. That keeps the
    // finger check below from passing on a default zero.
    int earlier = 0;
    int tap = 0;
    Touch(&earlier, kTouchBegan, 1.0f, 1.0f);
    Touch(&tap, kTouchBegan, 100.0f, 200.0f);
    // Began and ended are both queued before the first commit. Showing just the latest phase would
    // lose the beginning of the tap, so the end is expected to wait for the next frame.
    Touch(&tap, kTouchEnded, 100.0f, 200.0f);
    GetTouchTable().Commit();

    ASSERT_EQ(2, Input_get_touchCount());
    VuruzEngine_Touch began = Input_GetTouch(1);
    EXPECT_EQ(0, Touch_get_phase(&began));
    EXPECT_EQ(100.0f, Touch_get_position(&began).x);
    EXPECT_EQ(200.0f, Touch_get_position(&began).y);
    const int32_t finger = Touch_get_fingerId(&began);
    EXPECT_EQ(1, finger);

    // Nothing new is queued before this commit. The tap now delivers its held-back end, phase 3,
    // under the same finger, while the earlier touch, which had no further event, reports phase 2.
    GetTouchTable().Commit();
    ASSERT_EQ(2, Input_get_touchCount());
    VuruzEngine_Touch ended = Input_GetTouch(1);
    EXPECT_EQ(3, Touch_get_phase(&ended));
    EXPECT_EQ(finger, Touch_get_fingerId(&ended));
    VuruzEngine_Touch other = Input_GetTouch(0);
    EXPECT_EQ(2, Touch_get_phase(&other));
}

TEST_F(InputTest, TouchesHoldTheFrameSetInIndexOrder)
{
    // With no touches the result is an empty array and not null, so a script can loop over it
    // without a check.
    ScriptingArray* none = Input_get_touches();
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, scripting_array_length(none));

    int a = 0;
    int b = 0;
    Touch(&a, kTouchBegan, 5.0f, 6.0f);
    Touch(&b, kTouchBegan, 7.0f, 8.0f);
    GetTouchTable().Commit();
    // Only the first touch moves. The second has no event in this frame but must stay in the set,
    // so the length is still 2.
    Touch(&a, kTouchMoved, 9.0f, 6.0f);
    GetTouchTable().Commit();
    ScriptingArray* touches = Input_get_touches();
    ASSERT_EQ(2, scripting_array_length(touches));
    for (int32_t i = 0; i < 2; ++i)
    {
        const VuruzEngine_Touch single = Input_GetTouch(i);
        // Compares whole structs byte for byte, so the array and the single-touch call must agree
        // in all fields, not just those with getters used here.
        EXPECT_EQ(0, std::memcmp(&single, TouchAt(touches, static_cast<uintptr_t>(i)), sizeof(single))) << i;
    }
    VuruzEngine_Touch first = *TouchAt(touches, 0);
    EXPECT_EQ(1, Touch_get_phase(&first));
    // The delta is the move between the two commits: x went from 5 to 9, which gives 4.
    EXPECT_EQ(4.0f, Touch_get_positionDelta(&first).x);
}

// One call that is expected to raise. The class name is checked by the test that owns the table,
// and the label is printed on failure to tell which row broke.
struct RaiseCase
{
    const char* what;
    std::function<void()> call;
    const char* message;
};

TEST_F(InputTest, BadIndicesKeysAndButtonsRaiseArgumentExceptions)
{
    // One touch is committed so that index 0 is valid and the touch count, 1, is the first index
    // past the end. This tests the upper boundary itself and not an empty table.
    int finger = 0;
    Touch(&finger, kTouchBegan, 0.0f, 0.0f);
    GetTouchTable().Commit();
    const RaiseCase cases[] = {
        {"touch count", [] { Input_GetTouch(Input_get_touchCount()); }, "Index out of bounds."},
        {"touch -1", [] { Input_GetTouch(-1); }, "Index out of bounds."},
        {"key 670", [] { Input_GetKey(670); }, "Invalid KeyCode enum."},
        {"key down 670", [] { Input_GetKeyDown(670); }, "Invalid KeyCode enum."},
        {"mouse -1", [] { Input_GetMouseButton(-1); }, "Invalid mouse button index."},
        {"mouse up 7", [] { Input_GetMouseButtonUp(7); }, "Invalid mouse button index."},
    };
    for (const RaiseCase& c : cases)
    {
        const RaisedException raised = RaisedBy(c.call);
        EXPECT_EQ("System.ArgumentException", raised.klass) << c.what;
        EXPECT_EQ(c.message, raised.message) << c.what;
    }
    // Key 0 is accepted, unlike 670: the read must complete without raising and report the key as
    // not held.
    EXPECT_EQ("", RaisedBy([] { EXPECT_FALSE(Input_GetKey(0)); }).klass);
}

TEST_F(InputTest, PointerAndCompositionStateCrossByValue)
{
    m_Input->SetMousePosition(12.5f, -3.0f);
    m_Input->SetMouseScrollDelta(0.0f, 2.0f);
    const VuruzEngine_Vector3 mouse = Input_get_mousePosition();
    EXPECT_EQ(12.5f, mouse.x);
    EXPECT_EQ(-3.0f, mouse.y);
    // The manager is given two coordinates, so the third component of the managed vector must come
    // out as zero.
    EXPECT_EQ(0.0f, mouse.z);
    EXPECT_EQ(2.0f, Input_get_mouseScrollDelta().y);

    Input_set_compositionCursorPos(VuruzEngine_Vector2{4.0f, 5.0f});
    EXPECT_EQ(4.0f, Input_get_compositionCursorPos().x);
    EXPECT_EQ(5.0f, Input_get_compositionCursorPos().y);
    Input_set_imeCompositionMode(2);
    EXPECT_EQ(2, Input_get_imeCompositionMode());
    // Three UTF-8 bytes forming one non-ASCII character, which must survive the conversion to a
    // managed string and back.
    m_Input->SetCompositionString("\xE3\x81\x8B");
    EXPECT_EQ("\xE3\x81\x8B", scripting_string_to_utf8(Input_get_compositionString()));
    EXPECT_TRUE(Input_get_touchSupported());
    EXPECT_FALSE(Input_get_mousePresent());
}

// Before the managers are loaded a script's reads fail as null dereferences, which the script's
// caller logs; nothing is read through the empty slot.
TEST_F(InputTest, WithoutAnInputManagerTheManagerReadsRaiseNullReference)
{
    // Kept so the slot can be refilled at the end, since the fixture's scope is still alive. The
    // checks in between are non-fatal, so a failing row does not skip the restore.
    Object* previous = GetManagerFromContext(ManagerContext::kInputManager);
    SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
    const RaiseCase cases[] = {
        {"compositionString", [] { Input_get_compositionString(); }, ""},
        {"compositionCursorPos", [] { Input_get_compositionCursorPos(); }, ""},
        {"set compositionCursorPos", [] { Input_set_compositionCursorPos(VuruzEngine_Vector2{1.0f, 2.0f}); }, ""},
        {"imeCompositionMode", [] { Input_get_imeCompositionMode(); }, ""},
        {"mousePosition", [] { Input_get_mousePosition(); }, ""},
        {"key 32", [] { Input_GetKey(32); }, ""},
    };
    for (const RaiseCase& c : cases)
    {
        const RaisedException raised = RaisedBy(c.call);
        EXPECT_EQ("System.NullReferenceException", raised.klass) << c.what;
        EXPECT_EQ(c.message, raised.message) << c.what;
    }
    SetManagerPtrInContext(ManagerContext::kInputManager, previous);
}
} // namespace
