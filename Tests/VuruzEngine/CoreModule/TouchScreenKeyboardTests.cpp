/*
 * Drives the managed TouchScreenKeyboard calls and checks what reaches the on-screen keyboard
 * through the shared state that GetOnScreenKeyboardState returns. Opening a keyboard records a
 * request, a later delivery of user-interface events makes it active, and destroying it releases
 * the engine side and clears the handle. The remaining tests cover bad arguments, null keyboards
 * and released ones by catching the managed exception and comparing its class name. The keyboard
 * state is global, so the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"

namespace
{
// Not touched by the fixture; the test that counts sets it to zero itself.
int s_Releases = 0;

// Stands in for the engine's destroy call and forwards to it, so the keyboard is still released
// while the calls are counted.
void CountingRelease(intptr_t keyboard)
{
    ++s_Releases;
    InternalCalls::TouchScreenKeyboard_Internal_Destroy(keyboard);
}

class TouchScreenKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        ResetOnScreenKeyboard();
    }
    void TearDown() override { ResetOnScreenKeyboard(); }
};

TEST_F(TouchScreenKeyboardTest, ShortOpenGivesTheFixedDefaults)
{
    VuruzEngine_TouchScreenKeyboard* keyboard = TouchScreenKeyboard_Open(scripting_string_new("hi"), 3, true, true);
    // A copy taken before the events are delivered, so the checks below describe the request as
    // Open left it.
    const OnScreenKeyboardState state = GetOnScreenKeyboardState();
    EXPECT_EQ(3, state.request.keyboardType);
    EXPECT_TRUE(state.request.autocorrection);
    EXPECT_TRUE(state.request.multiline);
    EXPECT_FALSE(state.request.secure);
    EXPECT_FALSE(state.request.alert);
    EXPECT_EQ(0, state.request.characterLimit);
    // The wrap in std::string makes this a comparison of characters and not of pointers.
    EXPECT_EQ("", std::string(state.request.placeholder.c_str()));
    EXPECT_EQ("hi", std::string(state.request.text.c_str()));
    EXPECT_FALSE(TouchScreenKeyboard_get_selectionReadable(keyboard));
    EXPECT_FALSE(TouchScreenKeyboard_get_selectionWritable(keyboard));
    // Shown by the frame's user-interface delivery, not by Open.
    EXPECT_FALSE(TouchScreenKeyboard_get_active(keyboard));
    iPhonePlayerDeliverUIEvents();
    EXPECT_TRUE(TouchScreenKeyboard_get_active(keyboard));
    TouchScreenKeyboard_Destroy(keyboard);

    // The fifth argument alone turns on secure; alert, which follows it, keeps its default of
    // false.
    VuruzEngine_TouchScreenKeyboard* secure = TouchScreenKeyboard_Open(scripting_string_new(""), 0, false, false, true);
    EXPECT_TRUE(GetOnScreenKeyboardState().request.secure);
    EXPECT_FALSE(GetOnScreenKeyboardState().request.alert);
    TouchScreenKeyboard_Destroy(secure);
}

TEST_F(TouchScreenKeyboardTest, DestroyReleasesTheEngineKeyboardOnce)
{
    // Puts CountingRelease in the internal call's slot for the length of this scope, so releases
    // made by Destroy and Finalize both pass through the counter.
    ScopedInternalCallSlot<Binding::TouchScreenKeyboard_Internal_Destroy> counting(&CountingRelease);
    s_Releases = 0;
    VuruzEngine_TouchScreenKeyboard* keyboard = TouchScreenKeyboard_Open(scripting_string_new("x"), 0, false, false,
                                                                         false, false, scripting_string_new("p"), 4);
    // Without a live handle at the start, a final count or a zero pointer would prove nothing
    // about the release.
    ASSERT_NE(0, keyboard->m_Ptr);
    TouchScreenKeyboard_Destroy(keyboard);
    // The first Destroy sets m_Ptr to zero. The second Destroy and the finalizer find that zero
    // and skip the release, so the count stays at 1.
    TouchScreenKeyboard_Destroy(keyboard);
    TouchScreenKeyboard_Finalize(keyboard);
    EXPECT_EQ(1, s_Releases);
    EXPECT_EQ(0, keyboard->m_Ptr);
    // The object itself is still there but its handle is zero, so reading the text raises an
    // exception instead of reaching a released keyboard.
    const RaisedException raised = RaisedBy([&] { TouchScreenKeyboard_get_text(keyboard); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
}

// A selection to try on the five-character text, and whether it should be taken.
struct SelectionCase
{
    int32_t start;
    int32_t length;
    bool accepted;
};

// The range must lie inside the current text; a rejected one never reaches the engine.
TEST_F(TouchScreenKeyboardTest, SelectionRangeIsCheckedAgainstTheText)
{
    VuruzEngine_TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard_Open(scripting_string_new("hello"), 0, false, false);
    // A range fits when start and length are not negative and their sum is at most 5. So {5, 0}, a
    // caret after the last character, passes, while {1, 5} ends at 6 and fails. In the last case
    // the sum doesn't fit in 32 bits; a check that let it wrap to a negative number would accept
    // it.
    const SelectionCase cases[] = {
        {0, 5, true},   {2, 3, true},   {5, 0, true},  {1, 5, false},
        {-1, 0, false}, {0, -1, false}, {6, 0, false}, {2147483647, 1, false},
    };
    for (const SelectionCase& c : cases)
    {
        // Every case starts from an empty selection at 0, so a rejected range must read back as 0
        // and 0 and not as the previous case's values.
        TouchScreenKeyboard_SetSelection(0, 0);
        const RaisedException raised = RaisedBy(
            [&] {
                TouchScreenKeyboard_set_selectionRange(keyboard, IntRange{c.start, c.length});
            });
        const IntRange now = TouchScreenKeyboard_get_selectionRange(keyboard);
        if (c.accepted)
        {
            EXPECT_EQ("", raised.klass) << c.start << "," << c.length;
            EXPECT_EQ(c.start, now.start);
            EXPECT_EQ(c.length, now.length);
        }
        else
        {
            EXPECT_EQ("System.ArgumentOutOfRangeException", raised.klass) << c.start << "," << c.length;
            EXPECT_EQ(0, now.start);
            EXPECT_EQ(0, now.length);
        }
    }
    TouchScreenKeyboard_Destroy(keyboard);
}

// The type is converted to an unsigned value before a keyboard is made, so -1 raises the overflow
// and leaves nothing to destroy. The exists check relies on the reset in SetUp.
TEST_F(TouchScreenKeyboardTest, KeyboardTypeThatIsNoUnsignedValueCreatesNothing)
{
    const RaisedException raised =
        RaisedBy([] { TouchScreenKeyboard_Open(scripting_string_new("x"), -1, false, false); });
    EXPECT_EQ("System.OverflowException", raised.klass);
    EXPECT_FALSE(GetOnScreenKeyboardState().exists);
}

// Every accessor of a null keyboard is a null dereference for its caller to log, whether it asks the
// engine or reads a field of its own.
TEST_F(TouchScreenKeyboardTest, AccessorsOfANullKeyboardRaiseNullReference)
{
    // The expected class is stored per accessor because they differ: text raises
    // ArgumentNullException, the same class that a destroyed keyboard gives, while the two
    // selection flags raise NullReferenceException.
    struct AccessorCase
    {
        const char* name;
        std::function<void()> call;
        const char* raised;
    };
    const AccessorCase cases[] = {
        {"selectionReadable", [] { TouchScreenKeyboard_get_selectionReadable(nullptr); }, "System.NullReferenceException"},
        {"selectionWritable", [] { TouchScreenKeyboard_get_selectionWritable(nullptr); }, "System.NullReferenceException"},
        {"text", [] { TouchScreenKeyboard_get_text(nullptr); }, "System.ArgumentNullException"},
    };
    for (const AccessorCase& c : cases)
        EXPECT_EQ(c.raised, RaisedBy(c.call).klass) << c.name;
}
} // namespace
