/*
 * Drives the keyboard delegate without looking at its views: the character limit, the order in
 * which statuses win, the hidden input and the shell functions in front of it. Open sets up the
 * one shared delegate and Type plays the platform's part in an edit. Because the delegate and the
 * on-screen state are shared, the fixture resets them before and after each test. Several tests
 * depend on what has not happened yet, such as a show that is still waiting or a delegate that was
 * never created.
 */
#include "Platform/Device/KeyboardDelegate.h"
#include <gtest/gtest.h>
#include "Platform/Device/KeyboardShellFunctions.h"
#include "Platform/Device/OnScreenKeyboard.h"

namespace
{
class KeyboardDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetOnScreenKeyboard(); }
    void TearDown() override { ResetOnScreenKeyboard(); }

    // Configures the shared delegate and returns it. A reference kept from an earlier call
    // therefore sees the new text, limit and status too.
    static KeyboardDelegate& Open(const std::string& text, int32_t limit, int64_t type = 0)
    {
        KeyboardParams params;
        params.text = text;
        params.characterLimit = limit;
        params.keyboardType = type;
        KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
        keyboard.SetKeyboardParams(params);
        return keyboard;
    }

    // Types at the caret as the platform does: its own edit only when the delegate lets it.
    static void Type(KeyboardDelegate& keyboard, const std::string& typed)
    {
        int32_t location = 0;
        int32_t length = 0;
        keyboard.QuerySelection(location, length);
        // A refusal does not mean that nothing changed. With "abcd", limit 5 and "xyz", the
        // delegate itself puts in the "x" that fits and answers false, so adding the typed text
        // here as well would break the limit.
        if (keyboard.ShouldChangeCharacters(location, length, typed))
        {
            std::string text = keyboard.GetText();
            text.replace(static_cast<size_t>(location), static_cast<size_t>(length), typed);
            keyboard.SetText(text);
            keyboard.AssignSelection(location + static_cast<int32_t>(typed.size()), 0);
        }
    }
};

TEST_F(KeyboardDelegateTest, TheLimitCutsWhatIsTypedAndDeletingIsAlwaysAllowed)
{
    // A limit of 0 means no limit. The last case shows that characters are counted and not bytes:
    // each \xc3\xa9 pair is one character, so "ab" takes three of the four and ends at 5
    // characters in 8 bytes.
    const struct
    {
        const char* text;
        int32_t limit;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"abcd", 5, "xyz", "abcdx"},
        {"abcde", 5, "x", "abcde"},
        {"abcd", 0, "xyz", "abcdxyz"},
        {"abcd", 5, "x", "abcdx"},
        {"ab", 5, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "ab\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    for (const auto& c : cases)
    {
        KeyboardDelegate& keyboard = Open(c.text, c.limit);
        Type(keyboard, c.typed);
        EXPECT_EQ(c.expected, keyboard.GetText()) << c.text << " + " << c.typed;
    }

    // Over the limit already (a limit lowered later): a deletion still goes through.
    KeyboardDelegate& keyboard = Open("abcdefg", 0);
    keyboard.SetCharacterLimit(3);
    // The range 6 + 1 = 7 just reaches the end of the seven characters, while 6 + 2 = 8 below
    // passes it.
    EXPECT_TRUE(keyboard.ShouldChangeCharacters(6, 1, ""));
    // A range past the text is refused.
    EXPECT_FALSE(keyboard.ShouldChangeCharacters(6, 2, ""));
}

TEST_F(KeyboardDelegateTest, CancelGivesBackTheOpeningTextAndWinsOverLaterStatuses)
{
    KeyboardDelegate& keyboard = Open("hello", 0);
    Type(keyboard, " world");
    EXPECT_EQ("hello world", keyboard.GetText());
    EXPECT_EQ(KeyboardDelegate::kVisible, keyboard.GetStatus());
    keyboard.TextInputCancel();
    EXPECT_EQ("hello", keyboard.GetText());
    // These are the calls that would otherwise report done and lost focus; after a cancel they
    // must leave the status alone.
    keyboard.TextInputDone();
    keyboard.TextInputLostFocus();
    EXPECT_EQ(KeyboardDelegate::kCancelled, keyboard.GetStatus());

    // Opening again clears the cancelled status, and keyboard still refers to the same delegate.
    // From here Done in its turn must outlast a lost focus.
    Open("x", 0).TextInputDone();
    EXPECT_EQ(KeyboardDelegate::kDone, keyboard.GetStatus());
    keyboard.TextInputLostFocus();
    EXPECT_EQ(KeyboardDelegate::kDone, keyboard.GetStatus());
}

TEST_F(KeyboardDelegateTest, WithoutAKeyboardTheStatusIsCancelledAndTheSelectionEmpty)
{
    EXPECT_EQ(kKeyboardCanceled, TouchScreenKeyboard_GetStatus());
    EXPECT_FALSE(TouchScreenKeyboard_IsActive());
    // Starting from -1 proves that the call writes both values itself.
    int32_t start = -1;
    int32_t length = -1;
    TouchScreenKeyboard_GetSelection(start, length);
    EXPECT_EQ(0, start);
    EXPECT_EQ(0, length);
    // Asking for status, activity and selection must not create the delegate as a side effect.
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());
}

// Only keyboards with a return key may hide their input field.
TEST_F(KeyboardDelegateTest, HidingTheInputNeedsAKeyboardWithAReturnKey)
{
    const struct
    {
        int64_t type;
        bool hidden;
    } cases[] = {{0, true}, {3, true}, {4, false}, {5, false}, {8, false}, {10, true}};
    for (const auto& c : cases)
    {
        KeyboardDelegate& keyboard = Open("", 0, c.type);
        keyboard.SetInputHidden(true);
        // This reads back the state in effect, not the request: types 4, 5 and 8 ignore it.
        EXPECT_EQ(c.hidden, keyboard.IsInputHidden()) << c.type;
    }
}
} // namespace

// Type 8 becomes platform type 0, while 0, 7 and 10 pass through unchanged. Autocorrection is
// inverted on the way, true giving 0 and false giving 1, and alert selects appearance 1.
TEST_F(KeyboardDelegateTest, TheShellOpenMapsEngineValuesToPlatformOnes)
{
    // type, autocorrection, alert -> platform type, autocorrection type, appearance
    const struct
    {
        int32_t type;
        bool autocorrection;
        bool alert;
        int64_t platformType;
        int64_t autocorrectionType;
        int64_t appearance;
    } cases[] = {
        {0, true, false, 0, 0, 0}, {7, false, true, 7, 1, 1}, {8, true, false, 0, 0, 0}, {10, false, false, 10, 1, 0}};
    for (const auto& c : cases)
    {
        KeyboardOpen(c.type, c.autocorrection, true, false, c.alert, "ab", "hint", 5);
        const KeyboardParams& params = KeyboardDelegate::Instance().GetCachedParams();
        EXPECT_EQ(c.platformType, params.keyboardType) << c.type;
        EXPECT_EQ(c.autocorrectionType, params.autocorrectionType) << c.type;
        EXPECT_EQ(c.appearance, params.appearance) << c.type;
        EXPECT_TRUE(params.multiline);
        EXPECT_EQ("hint", params.placeholder);
        EXPECT_EQ(5, params.characterLimit);
        EXPECT_EQ("ab", KeyboardGetText());
    }
}

TEST_F(KeyboardDelegateTest, HidingDropsAWaitingShowAndLosesFocus)
{
    NativeTouchScreenKeyboard native = {};
    TouchScreenKeyboard_Create(&native, "x", 0, true, false, false, false, "", 0);
    // Without a show that is really waiting, the rest of the test would pass for nothing.
    ASSERT_TRUE(GetOnScreenKeyboardState().showPending);
    TouchScreenKeyboard_Hide();
    // A show that had survived the hide would take effect while the events are delivered.
    iPhonePlayerDeliverUIEvents();
    EXPECT_FALSE(GetOnScreenKeyboardState().visible);
    EXPECT_EQ(KeyboardDelegate::kLostFocus, KeyboardGetStatus());
    EXPECT_FALSE(KeyboardIsActive());
    // Without a keyboard the hide is a no-op.
    ResetOnScreenKeyboard();
    TouchScreenKeyboard_Hide();
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());
}
