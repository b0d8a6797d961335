/*
 * Checks the editing rules of the input field without an engine: a fake host supplies platform,
 * clipboard, composition and layout and logs the events raised, and a fake keyboard stands in for
 * the software one. Tests bring the editor into an edit, send keys or change the keyboard's text,
 * then compare text, indices, quads and the event log. Keys act on the editor at once, but
 * keyboard text counts only when SyncFromKeyboard is called. The expected coordinates rest on the
 * fake layout, where characters are 10 wide, lines are 12 apart and the first line runs from -2 to
 * 8.
 */
#include <gtest/gtest.h>
#include "Tests/Typeset/InputFieldEditorFixture.h"
#include "Typeset/InputFieldValidation.h"

namespace
{
constexpr int32_t kBackspace = 8;
constexpr int32_t kReturn = 13;
constexpr int32_t kEscape = 27;
constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kShift = 1;
constexpr int32_t kControl = 2;
constexpr int32_t kCommand = 8;
constexpr int32_t kKeyboardPlatform = 8;

TEST_F(InputFieldEditorTest, ContentTypesPresetTheirFieldsAndOwnSettingsMakeTheFieldCustom)
{
    struct Row
    {
        int32_t contentType;
        int32_t inputType;
        int32_t keyboardType;
        int32_t validation;
    };
    const Row rows[] = {
        {kTYPContentIntegerNumber, kTYPInputStandard, 4, kTYPValidationInteger},
        {kTYPContentDecimalNumber, kTYPInputStandard, 2, kTYPValidationDecimal},
        {kTYPContentAlphanumeric, kTYPInputStandard, 1, kTYPValidationAlphanumeric},
        {kTYPContentEmailAddress, kTYPInputStandard, 7, kTYPValidationEmailAddress},
        {kTYPContentPassword, kTYPInputPassword, 0, kTYPValidationNone},
        {kTYPContentPin, kTYPInputPassword, 4, kTYPValidationDigit},
    };
    for (const Row& row : rows)
    {
        // A fresh editor per row keeps one preset from hiding a gap in the next, and the
        // multi-line start makes the single line type an effect of the preset.
        InputFieldEditor field(host);
        field.m_LineType = kTYPLineMultiNewline;
        field.SetContentType(row.contentType);
        EXPECT_EQ(kTYPLineSingle, field.m_LineType) << row.contentType;
        EXPECT_EQ(row.inputType, field.m_InputType) << row.contentType;
        EXPECT_EQ(row.keyboardType, field.m_KeyboardType) << row.contentType;
        EXPECT_EQ(row.validation, field.m_CharacterValidation) << row.contentType;
        EXPECT_EQ(row.contentType, field.m_ContentType);
    }
    // A pin field has the password input type, so asking for the standard one departs from the
    // preset and makes the field custom.
    editor.SetContentType(kTYPContentPin);
    editor.SetInputType(kTYPInputStandard);
    EXPECT_EQ(kTYPContentCustom, editor.m_ContentType);

    InputFieldEditor email(host);
    email.SetContentType(kTYPContentEmailAddress);
    // The preset has already made the line type single, so it is the call itself, not a changed
    // value, that makes the field custom.
    email.SetLineType(kTYPLineSingle);
    EXPECT_EQ(kTYPContentCustom, email.m_ContentType) << "even an unchanged line type";
    InputFieldEditor standard(host);
    standard.m_LineType = kTYPLineMultiNewline;
    // This type prescribes no line type: the multi-line setting survives it, and changing the line
    // type later does not make the field custom.
    standard.SetContentType(kTYPContentAutocorrected);
    EXPECT_EQ(kTYPLineMultiNewline, standard.m_LineType);
    standard.SetLineType(kTYPLineSingle);
    EXPECT_EQ(kTYPContentAutocorrected, standard.m_ContentType);
}

TEST_F(InputFieldEditorTest, TheLimitReadsZeroForNegativesAndAPasswordShowsOneMaskPerCharacter)
{
    // Zero means no limit, so a negative value ends up as unlimited and not as a limit nothing
    // fits in.
    editor.SetCharacterLimit(-5);
    EXPECT_EQ(0, editor.m_CharacterLimit);
    EXPECT_TRUE(editor.PlaceholderShown());
    editor.SetContentType(kTYPContentPassword);
    editor.SetText(u"abc");
    // The masks replace the characters in the label only and are followed by the zero-width
    // terminator.
    EXPECT_EQ(u"***\u200B", editor.LabelText());
    EXPECT_FALSE(editor.PlaceholderShown());
}

TEST_F(InputFieldEditorTest, SettingTheTextSkipsValidationAndTheLimitAndPullsTheCaretBack)
{
    editor.SetContentType(kTYPContentIntegerNumber);
    editor.SetCharacterLimit(2);
    // Neither the integer rule nor the limit of 2 touches text set by code; both apply to what is
    // typed or pasted.
    editor.SetText(u"abcd");
    EXPECT_EQ(u"abcd", editor.Text());
    editor.SetStringAnchor(4);
    editor.SetStringFocus(4);
    // The caret stood at 4, and the new text has only 2 characters, so both ends are pulled back
    // to 2.
    editor.SetText(u"ab");
    EXPECT_EQ(2, editor.StringAnchor());
    EXPECT_EQ(2, editor.StringFocus());
    host.events.clear();
    // Setting the text it already has is no change and must raise no event.
    editor.SetText(u"ab");
    EXPECT_TRUE(host.events.empty());
}

TEST_F(InputFieldEditorTest, ShiftRightSelectsOneCharacterAndRightCollapsesItToItsEnd)
{
    Editing(u"abc", 1);
    // The anchor stays at 1 and the focus moves to 2, which selects "b".
    Key(kRight, 0, kShift);
    EXPECT_EQ("b", Utf8(editor.SelectedText()));
    // With a selection open, a plain Right goes to the selection's upper end, 2, and not one
    // character further to 3.
    Key(kRight);
    EXPECT_FALSE(editor.HasSelection());
    EXPECT_EQ(2, editor.StringFocus());
}

TEST_F(InputFieldEditorTest, TheWordJumpTakesTheCommandKeyOfThePlatform)
{
    struct Row
    {
        int32_t platform;
        int32_t modifier;
    };
    // The same jump is asked for with Command on platform 0 and with Control on platform 2.
    for (const Row& row : {Row{0, kCommand}, Row{2, kControl}})
    {
        host.platform = row.platform;
        Editing(u"one two", 7);
        editor.SetStringFocus(6);
        editor.SetStringAnchor(6);
        // From 6, inside "two", the first jump stops at the word's start, 4, and the second goes
        // on to the start of "one", 0.
        Key(kLeft, 0, row.modifier);
        EXPECT_EQ(4, editor.StringFocus()) << row.platform;
        Key(kLeft, 0, row.modifier);
        EXPECT_EQ(0, editor.StringFocus()) << row.platform;
    }
    host.platform = 0;
    Editing(u"one two", 6);
    // On platform 0 this is an ordinary step to the left, from 6 to 5.
    Key(kLeft, 0, kControl);
    EXPECT_EQ(5, editor.StringFocus()) << "Control alone is no command key here";
}

TEST_F(InputFieldEditorTest, BackspaceAtTheStartOfARawEditRaisesNothing)
{
    Editing(u"abc", 0);
    Key(kBackspace);
    EXPECT_EQ(u"abc", editor.Text());
    EXPECT_TRUE(host.events.empty());
    // When the raw string is not edited, the caret indices decide what is deleted. Caret 2 removes
    // "b", and the string index follows to 1.
    editor.m_EditsRawString = false;
    editor.SetCaretAnchor(2);
    editor.SetCaretFocus(2);
    Key(kBackspace);
    EXPECT_EQ(u"ac", editor.Text());
    EXPECT_EQ(1, editor.StringFocus());
}

TEST_F(InputFieldEditorTest, TypingOverASelectAllReplacesTheTextAndTheLimitOnlyCountsWhatStays)
{
    Editing(u"abc", 3);
    // The first event has no key or character, only its last flag, and that selects everything;
    // the x in the same batch then replaces "abc".
    editor.ProcessKeys({InputFieldEditor::KeyEvent{0, 0, 0, true}, InputFieldEditor::KeyEvent{'x', u'x', 0, false}});
    EXPECT_EQ(u"x", editor.Text());
    EXPECT_EQ(1, editor.StringFocus());

    editor.SetCharacterLimit(3);
    Editing(u"abc", 3);
    // The selected text is removed before the limit of 3 is applied, so "d" fits. Without a
    // selection the three characters are all still there, and the key changes nothing.
    editor.SelectAll();
    Key('d', u'd');
    EXPECT_EQ(u"d", editor.Text());
    Editing(u"abc", 3);
    Key('d', u'd');
    EXPECT_EQ(u"abc", editor.Text());
    EXPECT_TRUE(host.events.empty());
}

TEST_F(InputFieldEditorTest, ClipboardKeysCopyNothingOutOfAPasswordAndPasteThroughValidation)
{
    editor.SetContentType(kTYPContentPassword);
    Editing(u"secret", 0);
    editor.SelectAll();
    Key('c', u'c', kCommand);
    // A password is not copied, so the clipboard stays as empty as it was.
    EXPECT_EQ(u"", host.clipboard);
    // The integer preset also sets the input type back to standard, which is why the cut further
    // down may fill the clipboard.
    editor.SetContentType(kTYPContentIntegerNumber);
    Editing(u"", 0);
    // The paste is validated character by character: "a", the tab and "b" are refused, and the
    // digits close up to "123".
    host.clipboard = u"1a2\tb3";
    Key('v', u'v', kCommand);
    EXPECT_EQ(u"123", editor.Text());
    editor.SelectAll();
    Key('x', u'x', kCommand);
    EXPECT_EQ(u"123", host.clipboard);
    EXPECT_EQ(u"", editor.Text());
}

// One paste: the state before it, what is pasted, and the text and caret expected after it. Anchor
// and focus may come in either order, and a limit of 0 is none. An empty event list means that
// only the number of events is checked.
struct PasteRow
{
    int32_t contentType;
    const char16_t* text;
    int32_t anchor;
    int32_t focus;
    int32_t limit;
    const char16_t* composition;
    const char16_t* paste;
    const char16_t* result;
    int32_t caret;
    std::vector<std::string> events;
};

// A paste goes character by character: each one that stays raises the value as it is then, a
// selection goes with the first, the limit stops the rest, an open composition shifts the caret.
TEST_F(InputFieldEditorTest, APasteRaisesTheValueOncePerCharacterThatStays)
{
    // In the third row the selection from 3 back to 1 removes "bc" before "x" goes in, giving
    // "axd". In the fourth, "ab" has room for one more under a limit of 3, so only "c" stays. The
    // name row drops the second space and raises both initials, so 11 pasted characters leave 10.
    const PasteRow rows[] = {
        {kTYPContentIntegerNumber, u"", 0, 0, 0, u"", u"1a2", u"12", 2, {"changed:1", "changed:12"}},
        {kTYPContentStandard, u"ad", 1, 1, 0, u"", u"bc", u"abcd", 3, {"changed:abd", "changed:abcd"}},
        {kTYPContentStandard, u"abcd", 3, 1, 0, u"", u"x", u"axd", 2, {"changed:axd"}},
        {kTYPContentStandard, u"ab", 2, 2, 3, u"", u"cde", u"abc", 3, {"changed:abc"}},
        {kTYPContentStandard, u"abcd", 0, 4, 2, u"", u"xyz", u"xy", 2, {"changed:x", "changed:xy"}},
        {kTYPContentName, u"", 0, 0, 0, u"", u"anne  marie", u"Anne Marie", 10, {}},
        {kTYPContentStandard, u"ab", 1, 1, 0, u"xy", u"cd", u"acbd", 6, {"changed:acb", "changed:acbd"}},
    };
    for (const PasteRow& row : rows)
    {
        editor.SetContentType(row.contentType);
        editor.SetCharacterLimit(row.limit);
        Editing(row.text, 0);
        editor.SetStringAnchor(row.anchor);
        editor.SetStringFocus(row.focus);
        host.composition = row.composition;
        editor.AppendText(row.paste);
        EXPECT_EQ(Utf8(row.result), Utf8(editor.Text())) << Utf8(row.paste);
        // The composition is still open when the caret is read, so its length is added: in the
        // last row the end of "acbd" is 4, and with the two characters of "xy" it reads 6.
        EXPECT_EQ(row.caret, editor.StringAnchor()) << Utf8(row.paste);
        EXPECT_EQ(row.caret, editor.StringFocus()) << Utf8(row.paste);
        // For the name row the intermediate values are not spelled out; ten characters stay, so
        // ten events are expected.
        if (!row.events.empty())
            EXPECT_EQ(row.events, host.events) << Utf8(row.paste);
        else
            EXPECT_EQ(std::u16string(row.result).size(), host.events.size()) << Utf8(row.paste);
        // Editing runs before the next row sets its composition, and a leftover one would shift or
        // block the caret it places.
        host.composition.clear();
    }
}

TEST_F(InputFieldEditorTest, ReturnAndEscapeFinishASingleLineEditAndEscapeRestoresTheText)
{
    Editing(u"ab", 2);
    // A tab is not accepted as text in this single-line field.
    Key('\t', u'\t');
    EXPECT_EQ(u"ab", editor.Text());
    Key(kReturn, u'\n');
    EXPECT_FALSE(editor.IsEditing());
    // The order matters to listeners: the submit comes while the final text is in place, then the
    // end of the edit, then the end of the selection.
    EXPECT_EQ((std::vector<std::string>{"submit:ab", "endEdit:ab", "selectionEnded:ab"}), host.events);

    Editing(u"ab", 2);
    Key('c', u'c');
    // The typed "c" is undone, because Escape goes back to the text the edit began with and marks
    // the edit as canceled.
    Key(kEscape);
    EXPECT_EQ(u"ab", editor.Text());
    EXPECT_TRUE(editor.WasCanceled());

    editor.m_LineType = kTYPLineMultiNewline;
    Editing(u"ab", 2);
    // In a line type that takes line breaks, Return inserts one and the edit goes on; the carriage
    // return is stored as a line feed.
    Key(kReturn, u'\r');
    EXPECT_EQ(u"ab\n", editor.Text());
    EXPECT_TRUE(editor.IsEditing());
}

// One character offered at an insertion index. The result is the character to insert, which may
// differ from the typed one, or 0 when it is refused.
struct ValidationRow
{
    int32_t validation;
    const char16_t* text;
    int32_t pos;
    char16_t typed;
    char16_t result;
};

TEST(InputFieldValidationTest, EachModeAcceptsRewritesOrRefusesTheCharacter)
{
    // The same character can pass or fail by its surroundings: "-" opens an empty integer but is
    // refused in front of "-5", and "." is allowed in "1" but not a second time in "1.5". Names
    // are rewritten as well as filtered: "j" after "john " becomes "J", and "S" inside "Jo"
    // becomes "s".
    const ValidationRow rows[] = {
        {kTYPValidationDigit, u"", 0, u'7', u'7'},
        {kTYPValidationDigit, u"", 0, u'a', 0},
        {kTYPValidationInteger, u"", 0, u'-', u'-'},
        {kTYPValidationInteger, u"-5", 0, u'-', 0},
        {kTYPValidationInteger, u"5", 1, u'.', 0},
        {kTYPValidationDecimal, u"1", 1, u'.', u'.'},
        {kTYPValidationDecimal, u"1.5", 3, u'.', 0},
        {kTYPValidationAlphanumeric, u"", 0, u'_', 0},
        {kTYPValidationAlphanumeric, u"", 0, u'Q', u'Q'},
        {kTYPValidationName, u"john ", 5, u'j', u'J'},
        {kTYPValidationName, u"Jo", 1, u'S', u's'},
        {kTYPValidationName, u"jo ", 3, u' ', 0},
        {kTYPValidationName, u"o'n", 2, u'\'', 0},
        {kTYPValidationRegex, u"", 0, u'c', u'c'},
        {kTYPValidationRegex, u"", 0, u'z', 0},
        {kTYPValidationEmailAddress, u"a@b", 3, u'@', 0},
        {kTYPValidationEmailAddress, u"a.", 2, u'.', 0},
        {kTYPValidationEmailAddress, u"a", 1, u'+', u'+'},
        {kTYPValidationEmailAddress, u"a", 1, u' ', 0},
    };
    FakeInputFieldHost host;
    InputFieldCheck check;
    // Anchor and focus are equal, so the check sees a bare caret and no selection.
    check.anchor = check.focus = 1;
    check.context = &host;
    // The lambda captures nothing; the host reaches it through the context pointer, which must
    // therefore be set along with it.
    check.matchesPattern = [](void* context, char16_t ch) {
        return static_cast<FakeInputFieldHost*>(context)->MatchesPattern(ch);
    };
    for (const ValidationRow& row : rows)
        EXPECT_EQ(row.result, ValidateInputCharacter(row.validation, row.text, row.pos, row.typed, check))
            << row.validation << " " << static_cast<int>(row.typed);
}

TEST_F(InputFieldEditorTest, ACustomValidatorModeWithoutAValidatorAndARefusingCallbackInsertNothing)
{
    editor.m_CharacterValidation = kTYPValidationCustomValidator;
    Editing(u"", 0);
    // A mode that needs a validator refuses the character when none is set, and a refusal raises
    // no event.
    Key('a', u'a');
    EXPECT_EQ(u"", editor.Text());
    EXPECT_TRUE(host.events.empty());
}

// Runs the editor on the platform whose software keyboard owns the text: the editor copies from it
// on each sync and writes back what it had to correct.
class KeyboardInputFieldTest : public InputFieldEditorTest
{
protected:
    void SetUp() override
    {
        host.platform = kKeyboardPlatform;
        keyboard.text = u"";
    }
    // Both sides start with the same text, so the next sync sees only what the test writes to the
    // keyboard. Events from opening are dropped.
    void Open(const std::u16string& text)
    {
        editor.SetText(text);
        keyboard.text = text;
        editor.BeginEditing(&keyboard);
        host.events.clear();
    }
    FakeKeyboard keyboard;
};

TEST_F(KeyboardInputFieldTest, RefusedLettersLeaveTheTextEmptyAndResetTheKeyboard)
{
    editor.m_CharacterValidation = kTYPValidationDigit;
    Open(u"");
    keyboard.text = u"abc";
    // All three letters fail the digit rule. The empty result is written back, or the keyboard
    // would go on showing "abc".
    editor.SyncFromKeyboard();
    EXPECT_EQ(u"", editor.Text());
    EXPECT_EQ(u"", keyboard.text);
    EXPECT_TRUE(editor.IsEditing());
}

TEST_F(KeyboardInputFieldTest, TextPastTheLimitIsCutAndWrittenBackWithTheCaretAtTheEnd)
{
    editor.SetCharacterLimit(3);
    Open(u"");
    keyboard.text = u"abcde";
    editor.SyncFromKeyboard();
    EXPECT_EQ(u"abc", editor.Text());
    EXPECT_EQ(u"abc", keyboard.text);
    EXPECT_EQ(3, editor.StringFocus());
    EXPECT_EQ(3, editor.StringAnchor());
    // A sync raises one event for the whole new text, unlike a paste, which raises one per
    // character.
    EXPECT_EQ(std::vector<std::string>{"changed:abc"}, host.events);
}

TEST_F(KeyboardInputFieldTest, AReturnInAMultiLineSubmitFieldSubmitsEndsAndDeselects)
{
    editor.m_LineType = kTYPLineMultiSubmit;
    Open(u"a");
    // The text counts up to the line break, so "ab" is submitted and "cd" is dropped from the
    // keyboard too.
    keyboard.text = u"ab\ncd";
    editor.SyncFromKeyboard();
    EXPECT_EQ(u"ab", keyboard.text);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(u"ab", editor.Text());
    // An edit ended from the keyboard also deselects the field, after the three events that the
    // Return key raises.
    EXPECT_EQ((std::vector<std::string>{"submit:ab", "endEdit:ab", "selectionEnded:ab", "deselect:ab"}), host.events);
}

TEST_F(KeyboardInputFieldTest, ACanceledKeyboardEndsTheEditWithTheTextOfItsStart)
{
    Open(u"start");
    keyboard.text = u"changed";
    editor.SyncFromKeyboard();
    EXPECT_EQ(u"changed", editor.Text());
    keyboard.status = kTYPKeyboardCanceled;
    editor.SyncFromKeyboard();
    EXPECT_TRUE(editor.IsEditing()) << "an active keyboard that cancels goes on until it turns inactive";
    // Both conditions are now met, the canceled status and the inactive keyboard, so this sync
    // ends the edit.
    keyboard.active = false;
    host.events.clear();
    editor.SyncFromKeyboard();
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_TRUE(editor.WasCanceled());
    EXPECT_EQ(u"start", editor.Text());
    // Going back to "start" is itself a change of value and is raised first, so the later events
    // already carry the restored text.
    EXPECT_EQ((std::vector<std::string>{"changed:start", "endEdit:start", "selectionEnded:start", "deselect:start"}),
              host.events);
    EXPECT_FALSE(keyboard.active);
}

TEST_F(KeyboardInputFieldTest, TypedCharactersAreNotInsertedWhereTheKeyboardEdits)
{
    Open(u"");
    editor.AppendText(u"abc");
    EXPECT_EQ(u"", editor.Text());
}

TEST(InputFieldBlinkTest, TheCaretShowsForTheFirstHalfOfEachPeriod)
{
    const float period = 1.0f / 0.85f;
    EXPECT_NEAR(1.176f, period, 0.001f);
    int32_t shown = 0;
    // The samples cover one whole period, beginning three periods in, so a phase that failed to
    // wrap would be noticed. Half of 1.176 s is 0.588 s.
    const int32_t steps = 11760;
    for (int32_t i = 0; i < steps; ++i)
        shown += InputFieldEditor::CaretShownAt(0.85f, period * 3.0f + period * static_cast<float>(i) / steps);
    EXPECT_NEAR(0.588f, period * static_cast<float>(shown) / steps, 0.002f);
    // A rate of 0 means no blinking. At 0.85 the same time, 0.7 s, would lie in the hidden half.
    EXPECT_TRUE(InputFieldEditor::CaretShownAt(0.0f, 0.7f));
}

TEST_F(InputFieldEditorTest, TheBlinkLoopShowsFirstThenFollowsThePhaseAndAsksForARedraw)
{
    Editing(u"a", 1);
    editor.RestartBlink(10.0f);
    // 0.7 s after the restart is past the visible 0.588 s, yet the first step still shows the
    // caret and asks for no redraw. The second step, at the same time, follows the phase, hides it
    // and returns true.
    EXPECT_FALSE(editor.BlinkStep(10.7f));
    EXPECT_TRUE(editor.CaretShown());
    EXPECT_TRUE(editor.BlinkStep(10.7f));
    EXPECT_FALSE(editor.CaretShown());
    EXPECT_TRUE(editor.CaretQuads().empty());
    // The caret is still hidden at 0.8 s, so nothing changed and no redraw is asked for.
    EXPECT_FALSE(editor.BlinkStep(10.8f));
}

TEST_F(InputFieldEditorTest, TheCaretAtTheEndSitsOnTheTerminatorAndIsCaretWidthWide)
{
    Editing(u"abc", 3);
    editor.m_CaretWidth = 2;
    ASSERT_EQ(4, editor.Layout().CharacterCount());
    const std::vector<InputFieldEditor::Quad> quads = editor.CaretQuads();
    ASSERT_EQ(1u, quads.size());
    // Three characters of width 10 put the terminator at 30; the caret width of 2 takes the right
    // edge to 32.
    EXPECT_FLOAT_EQ(30.0f, quads[0].x[0]);
    EXPECT_FLOAT_EQ(32.0f, quads[0].x[2]);
    EXPECT_FLOAT_EQ(-2.0f, quads[0].y[0]);
    EXPECT_FLOAT_EQ(8.0f, quads[0].y[1]);
}

TEST_F(InputFieldEditorTest, ASelectionOverTwoLinesGivesOneQuadPerLine)
{
    editor.m_LineType = kTYPLineMultiNewline;
    Editing(u"ab\ncd", 1);
    editor.SetStringFocus(4);
    const std::vector<InputFieldEditor::Quad> quads = editor.SelectionQuads();
    ASSERT_EQ(2u, quads.size());
    // The first quad begins at "b", 10, and ends at 30 because the line break takes up a
    // character's width as well. The second covers "c", from 0 to 10, and lies 12 lower, so its
    // bottom is at -2 - 12 = -14.
    EXPECT_FLOAT_EQ(10.0f, quads[0].x[0]);
    EXPECT_FLOAT_EQ(30.0f, quads[0].x[1]);
    EXPECT_FLOAT_EQ(8.0f, quads[0].y[2]);
    EXPECT_FLOAT_EQ(0.0f, quads[1].x[0]);
    EXPECT_FLOAT_EQ(10.0f, quads[1].x[1]);
    EXPECT_FLOAT_EQ(-14.0f, quads[1].y[0]);
}

TEST_F(InputFieldEditorTest, ADoubleClickSelectsTheWordOrOneCharacterOutsideWords)
{
    Editing(u"one two", 5);
    editor.SelectWordOrCharacter(1);
    EXPECT_EQ("two", Utf8(editor.SelectedText()));
    // Index 3 is the space, which belongs to no word, so it is selected by itself.
    Editing(u"one two", 3);
    editor.SelectWordOrCharacter(-1);
    EXPECT_EQ(" ", Utf8(editor.SelectedText()));
}

TEST_F(InputFieldEditorTest, GeometryBuildsRaiseSelectedEachTimeAndEndedOnceAfterwards)
{
    Editing(u"abc", 0);
    editor.SetCaretPosition(2);
    EXPECT_EQ(1u, editor.BuildGeometry().size());
    EXPECT_EQ(2, editor.StringFocus()) << "a caret set by index moves the string indices at the build";
    // The anchor stays at 2, so there is now a selection, and each of the two builds reports it.
    editor.SetStringFocus(3);
    editor.BuildGeometry();
    editor.BuildGeometry();
    // The selection closes at 3. The first build after that reports its end, and the second has
    // nothing left to report.
    editor.SetStringAnchor(3);
    editor.BuildGeometry();
    editor.BuildGeometry();
    EXPECT_EQ((std::vector<std::string>{"selected:abc", "selected:abc", "selectionEnded:abc"}), host.events);
    editor.EndEditing();
    EXPECT_TRUE(editor.BuildGeometry().empty());
}

TEST_F(InputFieldEditorTest, ACompositionShowsAtTheAnchorShiftsTheIndicesAndFreezesTheCaretSetters)
{
    Editing(u"ab", 1);
    host.composition = u"xy";
    EXPECT_EQ(u"axyb\u200B", editor.LabelText());
    // The stored index is still 1; the two composed characters are added when it is read, which
    // gives 3.
    EXPECT_EQ(3, editor.StringAnchor());
    // Ignored while the composition is open, so the caret is back at 1 and not at 0 once it is
    // cleared.
    editor.SetCaretPosition(0);
    host.composition.clear();
    EXPECT_EQ(1, editor.StringAnchor());
    EXPECT_EQ(1, editor.CaretFocus());
}

TEST_F(InputFieldEditorTest, VerticalMovesLandOnTheNearestCharacterOfTheNextLine)
{
    editor.m_LineType = kTYPLineMultiNewline;
    Editing(u"abc\nde", 2);
    // The caret at 2 has x 20. On the line "de" the characters start at 0 and 10, and the end of
    // the text, index 6, is at 20.
    editor.MoveDown(false, true);
    EXPECT_EQ(6, editor.StringFocus()) << "x 20 is the end of the shorter line";
    editor.MoveUp(false, true);
    EXPECT_EQ(2, editor.StringFocus());
    editor.MoveUp(false, true);
    EXPECT_EQ(0, editor.StringFocus()) << "no line above: the first character";
}
TEST_F(InputFieldEditorTest, APageMoveSkipsTheLinesOneViewportHoldsAndStopsAtTheLastLine)
{
    editor.m_LineType = kTYPLineMultiNewline;
    editor.m_ViewportHeight = 24.0f;
    Editing(u"a\nb\nc\nd\ne\nf", 0);
    // Every line is a letter and a break, so the lines start at 0, 2, 4, 6, 8 and 10. The third
    // line is exactly 24 down and does not count as beyond the viewport; the fourth, at 36, does.
    Key(281);
    EXPECT_EQ(6, editor.StringFocus()) << "lines 12 apart: the first more than 24 below is the fourth";
    // With Shift the anchor stays at 6 and only the focus goes up, leaving a selection from 0 to
    // 6.
    Key(280, 0, kShift);
    EXPECT_EQ(0, editor.StringFocus());
    EXPECT_EQ(6, editor.StringAnchor());
    // A full page from 6 would pass the end of the text, so the move stops on the last line, at
    // 10.
    Key(281);
    EXPECT_EQ(10, editor.StringFocus()) << "from the selection's lower end, down to the last line";
    Key(281);
    EXPECT_EQ(11, editor.StringFocus()) << "no line below: the end";
}
TEST_F(InputFieldEditorTest, TypingPastTheRightEdgeShiftsTheTextAndBackspaceBringsItBack)
{
    // A 100-wide viewport with margins 5: twelve characters end at 120.
    const InputFieldEditor::Viewport viewport{0.0f, 100.0f, -20.0f, 20.0f, 5.0f, 5.0f};
    editor.m_CaretWidth = 2;
    Editing(u"abcdefghijkl", 12);
    float x = 0.0f;
    float y = 0.0f;
    // The caret at 120, its width of 2 and the margin of 5 reach 127, which is 27 past the edge at
    // 100. The offsets x and y are updated in place and carry over to the next call.
    editor.KeepCaretInViewport(120.0f, -2.0f, 10.0f, true, viewport, x, y);
    EXPECT_FLOAT_EQ(-27.0f, x) << "caret, its width and the right margin end on the edge";
    EXPECT_FLOAT_EQ(0.0f, y) << "a single line never scrolls vertically";
    Key(kBackspace);
    Key(kBackspace);
    // Ten characters now end at 100, and with the margin of 5 that is 105, so the text moves from
    // -27 back to -5. Going all the way to 0 would push its end out again.
    editor.KeepCaretInViewport(100.0f, -2.0f, 10.0f, true, viewport, x, y);
    EXPECT_FLOAT_EQ(-5.0f, x) << "the hidden left part comes back as far as the end allows";
}

TEST(InputFieldWheelTest, ADownwardNotchScrollsOneLineShareAndStaysInRange)
{
    // With four lines a notch of -1 adds 1/4. From 0.9 the sum would pass 1 and is held there, and
    // 0.1 less 3/4 would be negative and is held at 0.
    EXPECT_FLOAT_EQ(0.25f, InputFieldEditor::ScrollPositionAfterWheel(0.0f, 1.0f, -1.0f, 4));
    EXPECT_FLOAT_EQ(1.0f, InputFieldEditor::ScrollPositionAfterWheel(0.9f, 2.0f, -1.0f, 4));
    EXPECT_FLOAT_EQ(0.0f, InputFieldEditor::ScrollPositionAfterWheel(0.1f, 1.0f, 3.0f, 4));
}
} // namespace
