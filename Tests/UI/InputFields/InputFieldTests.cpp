/*
 * Checks the input field's text rules, keyboard, clipboard, selection, caret and drawing. A first
 * group uses the fixture's default platform, where an on-screen keyboard holds the text; a derived
 * fixture switches to a platform where the field edits in place. There, Focus clicks the field,
 * runs the LateUpdate that activates it and clears the recorded changes, so what is recorded
 * afterwards comes from the test's own edits. Focus also leaves the whole text selected, which is
 * why many tests move to the end before they type.
 */
#include <gtest/gtest.h>
#include <gc/gc.h>
#include <string>
#include <vector>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/Device/Pasteboard.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/UI/InputFields/InputFieldTestFixture.h"
#include "UI/Core/VertexHelper.h"
#include "UI/EventSystems/PointerEventData.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
// With this platform code the field edits its own text and needs no on-screen keyboard.
constexpr int32_t kInPlacePlatform = 2;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyEnd = 279;

// Appends straight to the field, past the key queue and without focus, one UTF-16 unit at a time.
void Type(InputField* field, const std::u16string& characters)
{
    for (char16_t c : characters)
        InputField_AppendChar(field, c);
}

// A point on the overlay canvas at x units right of the label's left edge, halfway up.
VuruzEngine_Vector2 LabelScreenPoint(InputField* field, float x)
{
    VuruzEngine_RectTransform* label = Graphic_get_rectTransform(&field->m_TextComponent->base.base);
    const VuruzEngine_Vector3 centre = Transform_get_position(reinterpret_cast<VuruzEngine_Transform*>(label));
    const VuruzEngine_Rect rect = RectTransform_get_rect(label);
    // The rectangle's x is its left edge measured from the pivot. For a centred label 200 wide it
    // is -100, so with the centre at 400 an x of 2 gives 302.
    return VuruzEngine_Vector2{centre.x + rect.x + x, centre.y};
}

std::string Pasteboard()
{
    core::string text;
    // The marker keeps a pasteboard without text apart from one that holds an empty string.
    return GeneralPasteboardGetString(text) ? std::string(text.c_str()) : std::string("<none>");
}

TEST_F(InputFieldTest, AnIntegerFieldWithLimitThreeChecksOnlyTheFirstThreeCharactersAndClampsTheCarets)
{
    InputField* field = NewField(kContentIntegerNumber);
    InputField_set_characterLimit(field, 3);
    // The limit cuts the input before validation: of "a1b" only the 1 is valid. Had the limit
    // counted accepted characters, the 2 would have been stored as well.
    InputField_set_text(field, scripting_string_new("a1b2c"));
    EXPECT_EQ("1", TextOf(field));
    EXPECT_EQ(1, field->m_CaretPosition);
    EXPECT_EQ(1, field->m_CaretSelectPosition);
    EXPECT_EQ(std::vector<std::string>{"1"}, m_ValueChanges);
    // Setting the text that is already there raises no second event.
    InputField_set_text(field, scripting_string_new("1"));
    EXPECT_EQ(1u, m_ValueChanges.size());
}

struct TypedCase
{
    int32_t contentType;
    const char16_t* typed;
    const char* stored;
};

TEST_F(InputFieldTest, TypedCharactersPassTheContentTypesValidation)
{
    SetPlatform(kInPlacePlatform);
    // Names get a capital at the start of each word and lower case after it, and lose the
    // apostrophes that follow the space. The address loses its second @ and the second of two
    // adjacent dots, the decimal its second point, and the integer a minus that isn't in front.
    const TypedCase cases[] = {
        {kContentName, u"o'n", "O'n"},
        {kContentName, u"aNN ''b", "Ann B"},
        {kContentEmailAddress, u"a@b@c..d", "a@bc.d"},
        {kContentDecimalNumber, u"1.2.3", "1.23"},
        {kContentIntegerNumber, u"-1-2x", "-12"},
        {kContentAlphanumeric, u"a-b_1", "ab1"},
        {kContentStandard, u"a-b_1", "a-b_1"},
    };
    for (const TypedCase& row : cases)
    {
        // A new field for each row, so no text is left over from the row before.
        InputField* field = NewField(row.contentType);
        Type(field, row.typed);
        EXPECT_EQ(row.stored, TextOf(field)) << row.contentType;
    }
}

TEST_F(InputFieldTest, ANegativeLimitStoresNoLimitAndAnOwnKeyboardTypeMakesTheFieldCustom)
{
    InputField* field = NewField(kContentIntegerNumber);
    InputField_set_characterLimit(field, -5);
    EXPECT_EQ(0, field->m_CharacterLimit);
    // Choosing a keyboard turns the content type into custom but keeps the validation that the
    // integer type had set.
    InputField_set_keyboardType(field, 1);
    EXPECT_EQ(kContentCustom, field->m_ContentType);
    EXPECT_EQ(kValidationInteger, field->m_CharacterValidation);
}

TEST_F(InputFieldTest, SettingTheTextDropsLineFeedsAndTabsOfASingleLineFieldAndRaisesNothingForTheSameText)
{
    InputField* field = NewField(kContentStandard);
    // Null counts as the empty text that the field already has, so no event is raised.
    InputField_set_text(field, nullptr);
    EXPECT_TRUE(m_ValueChanges.empty());
    // Of the six characters the line feed and the tab go, while the carriage return stays. The
    // whole assignment raises one event.
    InputField_set_text(field, scripting_string_new("a\nb\tc\r"));
    EXPECT_EQ("abc\r", TextOf(field));
    EXPECT_EQ(1u, m_ValueChanges.size());
}

// The player's own platform: the keyboard holds the text while the field is focused.
TEST_F(InputFieldTest, TheKeyboardOpensAtTheNextLateUpdateDropsInvalidLettersAndACancelRestoresTheText)
{
    InputField* field = NewField(kContentIntegerNumber);
    InputField_set_characterLimit(field, 3);
    InputField_set_text(field, scripting_string_new("12"));
    m_ValueChanges.clear();
    Click(field);
    // The click only asks for activation; the keyboard opens in the LateUpdate that follows.
    EXPECT_FALSE(GetOnScreenKeyboardState().exists);
    LateUpdate(field);
    const OnScreenKeyboardState opened = GetOnScreenKeyboardState();
    ASSERT_TRUE(opened.exists);
    EXPECT_EQ(4, opened.request.keyboardType);
    EXPECT_EQ(3, opened.request.characterLimit);
    EXPECT_EQ("12", std::string(opened.request.text.c_str()));
    EXPECT_TRUE(InputField_get_isFocused(field));
    iPhonePlayerDeliverUIEvents();

    // The letter is refused, and the filtered "12" is also written back to the keyboard, so that
    // the two don't drift apart.
    KeyboardDelegate::Instance().SetText("1a2");
    LateUpdate(field);
    EXPECT_EQ("12", TextOf(field));
    EXPECT_EQ("12", std::string(TouchScreenKeyboard_GetText().c_str()));
    KeyboardDelegate::Instance().SetText("123");
    LateUpdate(field);
    EXPECT_EQ("123", TextOf(field));

    // "123" had already been accepted, yet the cancel goes back to "12", the text at activation,
    // and the end-edit event carries that text.
    KeyboardDelegate::Instance().TextInputCancel();
    LateUpdate(field);
    EXPECT_EQ("12", TextOf(field));
    EXPECT_FALSE(InputField_get_isFocused(field));
    EXPECT_TRUE(InputField_get_wasCanceled(field));
    EXPECT_EQ(std::vector<std::string>{"12"}, m_EndEdits);
}

class InPlaceInputFieldTest : public InputFieldTest
{
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        // Must follow the base SetUp, which sets the platform back to its default.
        SetPlatform(kInPlacePlatform);
    }
    // Focused, with the whole text selected, as the first press leaves it.
    void Focus(InputField* field)
    {
        Click(field);
        LateUpdate(field);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(InputField_get_isFocused(field));
        m_ValueChanges.clear();
    }
};

TEST_F(InPlaceInputFieldTest, ControlCOnAPasswordClearsThePasteboardAndWithShiftItIsTyped)
{
    InputField* field = NewField(kContentPassword);
    InputField_set_text(field, scripting_string_new("secret"));
    Focus(field);
    // The old content shows that the copy really replaces it with an empty string and doesn't just
    // leave the pasteboard alone.
    GeneralPasteboardSetString("stale");
    QueueKey('c', 'c', kModifierControl);
    DeliverKeys(field);
    EXPECT_EQ("", Pasteboard());
    EXPECT_EQ("secret", TextOf(field));
    // With Shift held the key is no longer the copy command but an ordinary character, and it
    // replaces the selected "secret".
    QueueKey('c', 'C', kModifierControl | kModifierShift);
    DeliverKeys(field);
    EXPECT_EQ("C", TextOf(field));
}

TEST_F(InPlaceInputFieldTest, ControlCOfAStandardFieldCopiesTheSelectionAndControlVPastesIt)
{
    InputField* field = NewField(kContentStandard);
    InputField_set_text(field, scripting_string_new("word"));
    Focus(field);
    QueueKey('c', 'c', kModifierControl);
    // End drops the selection. Without it the paste would replace "word" with itself, and the text
    // would look unchanged.
    QueueKey(kKeyEnd, 0);
    QueueKey('v', 'v', kModifierControl);
    DeliverKeys(field);
    EXPECT_EQ("word", Pasteboard());
    EXPECT_EQ("wordword", TextOf(field));
}

TEST_F(InPlaceInputFieldTest, EscapeCancelsTheEditingAndRestoresTheTextFromActivation)
{
    InputField* field = NewField(kContentStandard);
    InputField_set_text(field, scripting_string_new("abc"));
    Focus(field);
    // The x replaces the selected "abc", Escape brings it back, and the y queued behind it is
    // ignored because editing has ended. The recorded changes are therefore "x" and "abc".
    QueueKey('x', 'x');
    QueueKey(kKeyEscape, 0);
    QueueKey('y', 'y');
    DeliverKeys(field);
    EXPECT_EQ("abc", TextOf(field));
    EXPECT_FALSE(InputField_get_isFocused(field));
    EXPECT_TRUE(InputField_get_wasCanceled(field));
    EXPECT_EQ(std::vector<std::string>{"abc"}, m_EndEdits);
    EXPECT_EQ((std::vector<std::string>{"x", "abc"}), m_ValueChanges);
}

struct CeilingCase
{
    int32_t held;
    bool accepted;
};

// Kept as it is: typing past the ceiling drops the character without any event.
TEST_F(InPlaceInputFieldTest, TypedCharactersStopAtTheCeilingWithoutAnEvent)
{
    // The longest text is 16382 characters: with 16381 held one more fits, with 16382 none does.
    for (const CeilingCase row : {CeilingCase{16381, true}, CeilingCase{16382, false}})
    {
        InputField* field = NewField(kContentStandard);
        InputField_set_text(field, scripting_string_new(std::string(row.held, 'a').c_str()));
        Focus(field);
        // The whole text is selected after Focus, so typing without this key would replace it and
        // never reach the ceiling.
        QueueKey(kKeyEnd, 0);
        QueueKey('b', 'b');
        DeliverKeys(field);
        EXPECT_EQ(row.held + (row.accepted ? 1 : 0), scripting_string_length(InputField_get_text(field))) << row.held;
        EXPECT_EQ(row.accepted ? 1u : 0u, m_ValueChanges.size()) << row.held;
    }
}

// What a paste leaves, and what its listener heard, set against typing the same characters.
struct PasteCase
{
    int32_t contentType;
    int32_t limit;
    std::string held;
    // The anchor is stored as m_CaretPosition and the focus as m_CaretSelectPosition; equal values
    // mean no selection.
    int32_t anchor, focus;
    std::u16string pasted;
};

struct PasteOutcome
{
    std::string text;
    int32_t anchor, focus;
    std::vector<std::string> heard;
};

// Typing is the reference that both pastes are compared with. The unheard paste runs on a field
// without an event object, which is where the field can skip the intermediate texts.
enum class Road
{
    Typed,
    Pasted,
    PastedUnheard,
};

class PasteInputFieldTest : public InPlaceInputFieldTest
{
protected:
    PasteOutcome Run(const PasteCase& c, Road road)
    {
        InputField* field = NewField(c.contentType);
        InputField_set_characterLimit(field, c.limit);
        // The text goes in before the carets, since setting it can move them. The events of this
        // preparation are cleared further down, just before the input.
        InputField_set_text(field, scripting_string_new(c.held.c_str()));
        field->m_CaretPosition = c.anchor;
        field->m_CaretSelectPosition = c.focus;
        if (road == Road::PastedUnheard)
            field->m_OnValueChanged = nullptr;
        m_ValueChanges.clear();
        // A paste drops control characters other than tab, carriage return and line feed.
        // AppendChar is given the characters one by one, so the typing branch has to apply the
        // same filter itself.
        if (road != Road::Typed)
            InputField_AppendString(field, StringFromUTF16(c.pasted));
        else
            for (char16_t u : c.pasted)
                if (u >= ' ' || u == '\t' || u == '\r' || u == '\n')
                    InputField_AppendChar(field, u);
        return PasteOutcome{TextOf(field), field->m_CaretPosition, field->m_CaretSelectPosition, m_ValueChanges};
    }
    // The managed bytes a paste of digits into an empty field that nobody listens to allocates.
    size_t PasteBytes(InputField* field, int32_t length)
    {
        std::u16string digits;
        for (int32_t i = 0; i < length; ++i)
            digits.push_back(static_cast<char16_t>(u'0' + i % 10));
        // The string is built and the field emptied before the first reading, so neither counts
        // towards the paste. The counter is a running total of allocated bytes, so a collection in
        // between doesn't lower it.
        ScriptingString* paste = StringFromUTF16(digits);
        InputField_set_text(field, scripting_string_new(""));
        const size_t before = GC_get_total_bytes();
        InputField_AppendString(field, paste);
        const size_t bytes = GC_get_total_bytes() - before;
        EXPECT_EQ(length, scripting_string_length(InputField_get_text(field)));
        EXPECT_EQ(length, field->m_CaretPosition);
        return bytes;
    }
};

TEST_F(PasteInputFieldTest, APasteLeavesAndAnnouncesWhatTypingItsCharactersDoes)
{
    // The first literal is split because a hex escape would take the following e as another digit.
    // In the second row "ell" is selected, so the result is "hEYo" with the caret at 3. In the
    // third, x and y fill the limit of 4 and give "axyb". In the last, b and c bring the text to
    // 16382 and d is dropped.
    const PasteCase cases[] = {
        {kContentStandard, 0, "ab", 2, 2, u"c\td\x01" "e"},
        {kContentStandard, 0, "hello", 1, 4, u"EY"}, // the selection goes with the first character
        {kContentStandard, 4, "ab", 1, 1, u"xyz"},
        {kContentIntegerNumber, 0, "", 0, 0, u"-12x-3"},
        {kContentDecimalNumber, 0, "7", 1, 1, u"1.2.3"},
        {kContentStandard, 0, std::string(16380, 'a'), 16380, 16380, u"bcd"}, // the ceiling
    };
    for (const PasteCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.pasted.begin(), c.pasted.end()));
        const PasteOutcome typed = Run(c, Road::Typed);
        const PasteOutcome pasted = Run(c, Road::Pasted);
        const PasteOutcome unheard = Run(c, Road::PastedUnheard);
        // The lists must match entry by entry: a paste that is listened to announces the same
        // intermediate texts as typing does.
        EXPECT_EQ(typed.heard, pasted.heard);
        EXPECT_TRUE(unheard.heard.empty());
        for (const PasteOutcome* other : {&pasted, &unheard})
        {
            EXPECT_EQ(typed.text, other->text);
            EXPECT_EQ(typed.anchor, other->anchor);
            EXPECT_EQ(typed.focus, other->focus);
        }
    }
}

// Unheard, a paste stores the field's text once: eight times the paste, about eight times the
// memory (storing it after each character made that over forty).
TEST_F(PasteInputFieldTest, AnUnheardPasteTakesMemoryInProportionToItsLength)
{
    InputField* field = NewField(kContentIntegerNumber);
    field->m_OnValueChanged = nullptr;
    const size_t once = PasteBytes(field, 500);
    const size_t eight = PasteBytes(field, 4000);
    ASSERT_GT(once, 0u);
    // The paste is 8 times as long, so the bound of 16 leaves a factor of two for overhead and
    // still fails if the cost grows with the square of the length.
    EXPECT_LT(eight, 16 * once) << once << " bytes for 500 characters";
}

TEST_F(InPlaceInputFieldTest, SurrogateHalvesAreDropped)
{
    InputField* field = NewField(kContentStandard);
    InputField_set_text(field, scripting_string_new("a"));
    Focus(field);
    QueueKey(kKeyEnd, 0);
    // The two units form one surrogate pair but arrive as separate key events. Each is dropped on
    // its own, without a change event.
    QueueKey(0, 0xD83D);
    QueueKey(0, 0xDE00);
    DeliverKeys(field);
    EXPECT_EQ("a", TextOf(field));
    EXPECT_TRUE(m_ValueChanges.empty());
}

TEST_F(InPlaceInputFieldTest, ASelectionOverThreeLinesIsDrawnAsThreeRectangles)
{
    InputField* field = NewField(kContentStandard, 200.0f, 120.0f);
    // The line type has to be set before the text, because a single-line field would drop the line
    // feeds.
    InputField_set_lineType(field, kLineMultiNewline);
    InputField_set_text(field, scripting_string_new("ab\ncd\nef"));
    Focus(field);
    Pass();
    VuruzEngine_UI_VertexHelper* helper = VertexHelper_New();
    InputField_GenerateHighlight(field, helper, VuruzEngine_Vector2{0.0f, 0.0f});
    // Each rectangle has 4 vertices and 6 indices, so three lines make 12 and 18.
    EXPECT_EQ(12, VertexHelper_get_currentVertexCount(helper));
    EXPECT_EQ(18, VertexHelper_get_currentIndexCount(helper));
    VertexHelper_Dispose(helper);
}
TEST_F(InPlaceInputFieldTest, AFocusedSingleLineFieldScrollsByWholeCharactersAndAnUnfocusedOneShowsItsStart)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    InputField* field = NewField(kContentStandard, 60.0f, 30.0f);
    InputField_set_text(field, scripting_string_new(alphabet.c_str()));
    Focus(field);
    // The label is too narrow for 26 letters, so it shows only a window of them. With the caret at
    // the end, the window ends at 26 and starts at a whole character further in.
    InputField_MoveTextEnd(field, false);
    EXPECT_EQ(26, field->m_DrawEnd);
    ASSERT_GT(field->m_DrawStart, 0);
    EXPECT_EQ(alphabet.substr(field->m_DrawStart), scripting_string_to_utf8(Text_get_text(field->m_TextComponent)));
    InputField_MoveTextStart(field, false);
    EXPECT_EQ(0, field->m_DrawStart);
    EXPECT_LT(field->m_DrawEnd, 26);
    // The window is moved to the end again first, so that its return to 0 comes from losing the
    // focus and not from the caret.
    InputField_MoveTextEnd(field, false);
    InputField_DeactivateInputField(field);
    InputField_UpdateLabel(field);
    EXPECT_EQ(0, field->m_DrawStart);
    EXPECT_EQ(alphabet.substr(0, field->m_DrawEnd), scripting_string_to_utf8(Text_get_text(field->m_TextComponent)));
}

TEST_F(InPlaceInputFieldTest, TheFirstPressOnlyFocusesAndSelectsAllTheSecondPlacesTheCaret)
{
    InputField* field = NewField(kContentStandard);
    InputField_set_text(field, scripting_string_new("hello"));
    Focus(field);
    // Everything is selected backwards: the anchor is at the end and the focus at the start.
    EXPECT_EQ(5, field->m_CaretPosition);
    EXPECT_EQ(0, field->m_CaretSelectPosition);
    EXPECT_TRUE(field->m_HasDoneFocusTransition);
    Pass();
    VuruzEngine_EventSystems_PointerEventData* press = PointerEventData_New(m_System);
    // Two units from the left edge is nearest to the position before the h, so both carets land on
    // 0 and the selection is gone.
    press->position = LabelScreenPoint(field, 2.0f);
    InputField_OnPointerDown(field, press);
    EXPECT_EQ(0, field->m_CaretPosition);
    EXPECT_EQ(0, field->m_CaretSelectPosition);
}

TEST_F(InPlaceInputFieldTest, ASteadyCaretIsOneQuadAndAnUnfocusedFieldDrawsNothing)
{
    InputField* field = NewField(kContentStandard);
    // A blink rate of zero keeps the caret visible, so the result doesn't depend on the time that
    // has passed.
    InputField_set_caretBlinkRate(field, 0.0f);
    InputField_set_text(field, scripting_string_new("ab"));
    Focus(field);
    // A caret is drawn only without a selection, and Focus leaves one.
    InputField_MoveTextEnd(field, false);
    Pass();
    VuruzEngine_UI_VertexHelper* helper = VertexHelper_New();
    InputField_GenerateCaret(field, helper, VuruzEngine_Vector2{0.0f, 0.0f});
    EXPECT_EQ(4, VertexHelper_get_currentVertexCount(helper));
    VertexHelper_Dispose(helper);
    InputField_DeactivateInputField(field);
    // The mesh is rebuilt only in a canvas update, so the caret disappears from it here.
    Pass();
    ASSERT_NE(nullptr, field->m_Mesh);
    EXPECT_EQ(0, Mesh_get_vertexCount(field->m_Mesh));
}
TEST_F(InPlaceInputFieldTest, DraggingMovesOnlyTheSelectionFocusAndOutsideTheLabelStartsTheScrollRoutine)
{
    InputField* field = NewField(kContentStandard);
    InputField_set_text(field, scripting_string_new("hello"));
    Focus(field);
    // Puts both carets at 5, so that the drag to the start can show the anchor staying while the
    // focus goes to 0.
    InputField_MoveTextEnd(field, false);
    Pass();
    VuruzEngine_EventSystems_PointerEventData* drag = PointerEventData_New(m_System);
    drag->position = LabelScreenPoint(field, 2.0f);
    InputField_OnBeginDrag(field, drag);
    InputField_OnDrag(field, drag);
    EXPECT_EQ(5, field->m_CaretPosition);
    EXPECT_EQ(0, field->m_CaretSelectPosition);
    EXPECT_FALSE(field->m_DragPositionOutOfBounds);
    EXPECT_EQ(nullptr, field->m_DragCoroutine);
    // This is 50 units left of the label. The same event object is used again, as a drag in
    // progress would do.
    drag->position = LabelScreenPoint(field, -50.0f);
    InputField_OnDrag(field, drag);
    EXPECT_TRUE(field->m_DragPositionOutOfBounds);
    EXPECT_NE(nullptr, field->m_DragCoroutine);
    InputField_OnEndDrag(field, drag);
    EXPECT_FALSE(field->m_UpdateDrag);
}
} // namespace
