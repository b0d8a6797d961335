/*
 * Runs a TextEditor through edits, moves, key events, focus changes, scrolling, dragging and
 * drawing, and checks its text and its two selection indices afterwards. The fixture makes a new
 * editor for each test, while the key table, the control links and the clipboard live outside it
 * and are shared. Most tests follow one path: Set puts text and indices in place, an operation
 * runs, and the getters are read back. Text crosses into the scripting runtime as UTF-16, so
 * indices here count UTF-16 units, not characters.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Input/InputManager.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/IMGUIModule/GUIControlTestLinks.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/TextEditor.h"
#include "VuruzEngine/IMGUIModule/TextEditorPasteLiterals.h"

namespace
{
class TextEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        GUIControlTestLinks::Install();
        m_Editor = TextEditor_New();
        // Keyboard control 0 is nobody's; an editor of id 0 would take it as focus.
        m_Editor->controlID = 1;
        // Wide enough that the short texts used here fit without scrolling; the scrolling test
        // sets its own narrower rectangle.
        TextEditor_SetPosition(m_Editor, VuruzEngine_Rect{0, 0, 400, 100});
    }
    void TearDown() override
    {
        // InitKeyActions takes no editor, so its table would outlast the test that built it.
        // Clearing here covers the tests that leave a table behind, and the control links go the
        // same way.
        TextEditor_ClearKeyActions();
        GUIControlTestLinks::Remove();
    }

    void Set(const std::u16string& text, int32_t cursor, int32_t select)
    {
        // Text goes in before the indices because an index is clamped to the length of the current
        // text. Set in the other order, an index meant for a longer new text would be cut to the
        // old one.
        TextEditor_set_text(m_Editor, StringFromUTF16(text));
        TextEditor_set_cursorIndex(m_Editor, cursor);
        TextEditor_set_selectIndex(m_Editor, select);
    }
    std::u16string Text() { return StringToUTF16(TextEditor_get_text(m_Editor)); }
    static void SetClipboard(const std::u16string& text) { GUIUtility_set_systemCopyBuffer(StringFromUTF16(text)); }
    static std::u16string Clipboard() { return StringToUTF16(GUIUtility_get_systemCopyBuffer()); }

    TextEditor* m_Editor = nullptr;
};

TEST_F(TextEditorTest, IndicesNeverRestInsideASurrogatePair)
{
    // The emoji takes units 2 and 3, so the text is five units long with c at 4. One step right
    // from 2 must therefore land on 4.
    Set(u"ab\U0001F600c", 2, 2);
    TextEditor_PerformOperation(m_Editor, kMoveRight);
    EXPECT_EQ(4, TextEditor_get_cursorIndex(m_Editor));
    // Index 3 lies between the two halves of the pair, and the setter pushes it forward to 4
    // instead of back to 2.
    TextEditor_set_cursorIndex(m_Editor, 3);
    EXPECT_EQ(4, TextEditor_get_cursorIndex(m_Editor));
    TextEditor_PerformOperation(m_Editor, kMoveLeft);
    EXPECT_EQ(2, TextEditor_get_cursorIndex(m_Editor));
    TextEditor_set_cursorIndex(m_Editor, 4);
    // From 4 the backspace has to remove both halves. Taking one unit would leave a lone surrogate
    // in front of the c.
    EXPECT_TRUE(TextEditor_PerformOperation(m_Editor, kBackspace));
    EXPECT_EQ(u"abc", Text());
    // An index past the end is cut to the text length, here 3.
    TextEditor_set_selectIndex(m_Editor, 99);
    EXPECT_EQ(3, TextEditor_get_selectIndex(m_Editor));
}

// One row of the operation table: the state before, the operation, and the state after. In these
// rows result is true where the text changed; moves, selections and deletions with nothing to
// remove give false.
struct OperationCase
{
    const char16_t* text;
    int32_t cursor, select, operation;
    const char16_t* after;
    int32_t cursorAfter, selectAfter;
    bool result;
};

TEST_F(TextEditorTest, OperationsEditAndMoveByWordsLinesAndParagraphs)
{
    // Rows that look alike differ in where they stop. In "ab cd" from 0, kMoveWordRight ends after
    // the word at 2 but kMoveToNextWordStart crosses the space to 3. Deleting a word back from the
    // end of "ab   " takes the spaces and the word before them. In "ab\ncd" index 4 is column 1 of
    // the second line, so kMoveUp gives 1. kSelectAll leaves the cursor at 0 and the other end at
    // the text's length.
    const OperationCase cases[] = {
        {u"ab", 0, 0, kBackspace, u"ab", 0, 0, false},
        {u"ab", 2, 2, kDelete, u"ab", 2, 2, false},
        {u"ab", 1, 1, kDelete, u"a", 1, 1, true},
        {u"ab cd", 5, 5, kDeleteWordBack, u"ab ", 3, 3, true},
        {u"ab   ", 5, 5, kDeleteWordBack, u"", 0, 0, true},
        {u"ab cd", 0, 0, kDeleteWordForward, u"cd", 0, 0, true},
        {u"ab\ncd", 5, 5, kDeleteLineBack, u"ab\n", 3, 3, true},
        {u"ab\ncd", 3, 3, kDeleteLineBack, u"ab\ncd", 3, 3, false},
        {u"abcd", 1, 3, kBackspace, u"ad", 1, 1, true},
        {u"ab cd", 0, 0, kMoveWordRight, u"ab cd", 2, 2, false},
        {u"ab cd", 5, 5, kMoveWordLeft, u"ab cd", 3, 3, false},
        {u"ab cd", 0, 0, kMoveToNextWordStart, u"ab cd", 3, 3, false},
        {u"ab cd", 5, 5, kMoveToPreviousWordEnd, u"ab cd", 3, 3, false},
        {u"ab\ncd\nef", 4, 4, kMoveLineStart, u"ab\ncd\nef", 3, 3, false},
        {u"ab\ncd\nef", 4, 4, kMoveLineEnd, u"ab\ncd\nef", 5, 5, false},
        {u"ab\ncd\nef", 1, 1, kMoveParagraphForward, u"ab\ncd\nef", 2, 2, false},
        {u"ab\ncd\nef", 7, 7, kMoveParagraphBackward, u"ab\ncd\nef", 6, 6, false},
        {u"ab\ncd", 4, 4, kMoveUp, u"ab\ncd", 1, 1, false},
        {u"ab\ncd", 1, 1, kMoveDown, u"ab\ncd", 4, 4, false},
        {u"ab\ncd", 4, 4, kMoveGraphicalLineStart, u"ab\ncd", 3, 3, false},
        {u"ab\ncd", 0, 0, kMoveGraphicalLineEnd, u"ab\ncd", 2, 2, false},
        {u"ab cd", 2, 2, kSelectWordRight, u"ab cd", 5, 2, false},
        {u"abc", 1, 1, kSelectAll, u"abc", 0, 3, false},
        {u"abc", 1, 3, kSelectNone, u"abc", 1, 1, false},
        {u"", 0, 0, kMoveRight, u"", 0, 0, false},
    };
    for (const OperationCase& c : cases)
    {
        // One editor serves the whole table, so text and both indices are set again for each row.
        // The operation number in the messages tells which row failed.
        Set(c.text, c.cursor, c.select);
        EXPECT_EQ(c.result, TextEditor_PerformOperation(m_Editor, c.operation)) << c.operation;
        EXPECT_EQ(std::u16string(c.after), Text()) << c.operation;
        EXPECT_EQ(c.cursorAfter, TextEditor_get_cursorIndex(m_Editor)) << c.operation;
        EXPECT_EQ(c.selectAfter, TextEditor_get_selectIndex(m_Editor)) << c.operation;
    }
}

TEST_F(TextEditorTest, SelectLeftAfterAWordSelectionGrowsItToTheLeft)
{
    // Index 4 is inside "cd", which covers 3 to 5. Selecting the word puts the cursor at its right
    // end.
    Set(u"ab cd ef", 4, 4);
    TextEditor_SelectWordAtCursor(m_Editor);
    EXPECT_EQ(5, TextEditor_get_cursorIndex(m_Editor));
    EXPECT_EQ(3, TextEditor_get_selectIndex(m_Editor));
    // Moving the cursor from 5 to 4 would shrink the selection. Instead the ends swap first, so
    // the anchor becomes 5 and the cursor steps from 3 to 2.
    TextEditor_PerformOperation(m_Editor, kSelectLeft);
    EXPECT_EQ(2, TextEditor_get_cursorIndex(m_Editor));
    EXPECT_EQ(5, TextEditor_get_selectIndex(m_Editor));
}

TEST_F(TextEditorTest, SingleLinePasteTurnsLineBreaksIntoSpaces)
{
    Set(u"[]", 1, 1);
    // Holds three kinds of line break. The \r\n pair becomes one space, so seven units are pasted
    // at index 1 and the cursor ends at 8.
    SetClipboard(u"a\nb\rc\r\nd");
    EXPECT_TRUE(TextEditor_PerformOperation(m_Editor, kPaste));
    EXPECT_EQ(u"[a b c d]", Text());
    EXPECT_EQ(8, TextEditor_get_cursorIndex(m_Editor));
    // The clipboard still holds the same text. With multiline set, the breaks go in exactly as
    // they were.
    m_Editor->multiline = true;
    Set(u"", 0, 0);
    EXPECT_TRUE(TextEditor_PerformOperation(m_Editor, kPaste));
    EXPECT_EQ(u"a\nb\rc\r\nd", Text());
    SetClipboard(kTextEditorPasteNothing);
    EXPECT_FALSE(TextEditor_PerformOperation(m_Editor, kPaste));
}

TEST_F(TextEditorTest, APasswordFieldNeitherCopiesNorCuts)
{
    // A marker value: a copy or cut that wrongly reached the clipboard would replace it.
    SetClipboard(u"kept");
    Set(u"secret", 0, 6);
    m_Editor->isPasswordField = true;
    EXPECT_FALSE(TextEditor_PerformOperation(m_Editor, kCopy));
    EXPECT_FALSE(TextEditor_PerformOperation(m_Editor, kCut));
    EXPECT_EQ(u"kept", Clipboard());
    EXPECT_EQ(u"secret", Text());
    // Text and selection are still as Set left them, so the cut that now succeeds shows that the
    // flag alone held it back.
    m_Editor->isPasswordField = false;
    EXPECT_TRUE(TextEditor_PerformOperation(m_Editor, kCut));
    EXPECT_EQ(u"secret", Clipboard());
    EXPECT_EQ(u"", Text());
}

TEST_F(TextEditorTest, UnboundOperationsOnlyLog)
{
    Set(u"ab", 1, 1);
    CapturedLogRecords log;
    // This number has no operation behind it: the call logs one message carrying the number,
    // returns false and leaves the text alone.
    EXPECT_FALSE(TextEditor_PerformOperation(m_Editor, 8));
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("Unimplemented: 8", log.Records()[0].message);
    EXPECT_EQ(u"ab", Text());
}

// The operation a key string is bound to, first for family 1 and then for the other family tested;
// -1 means the key is unbound.
struct KeyCase
{
    const char* key;
    int32_t family1, other;
};

TEST_F(TextEditorTest, TheKeyTableDiffersByOperatingSystemFamily)
{
    const KeyCase cases[] = {{"left", kMoveLeft, kMoveLeft},       {"#backspace", kBackspace, kBackspace},
                             {"%a", kSelectAll, -1},               {"^a", kMoveLineStart, kSelectAll},
                             {"%left", kMoveGraphicalLineStart, kMoveToPreviousWordEnd},
                             {"^v", -1, kPaste},                   {"%backspace", kDeleteLineBack, kDeleteLineBack},
                             {"#insert", -1, kPaste},              {"a", -1, -1}};
    for (int32_t family : {1, 2})
    {
        TextEditor_InitKeyActions(family);
        for (const KeyCase& c : cases)
            EXPECT_EQ(family == 1 ? c.family1 : c.other, TextEditor_KeyActionForTests(c.key)) << c.key << family;
        // Clearing lets the next family's table start from nothing. "%a" is bound for family 1 and
        // has to be unbound for family 2, so a leftover entry would show.
        TextEditor_ClearKeyActions();
    }
}

TEST_F(TextEditorTest, KeyEventsRunTheirOperationWhateverTheCapsLock)
{
    TextEditor_InitKeyActions(2);
    Set(u"abc", 3, 3);
    VuruzEngine_Event* key = Event_FromKeyString(scripting_string_new("backspace"));
    // The table is keyed on plain "backspace", so the lookup has to disregard caps lock or this
    // event would find no operation.
    Event_set_modifiers(key, Event_get_modifiers(key) | kModifierCapsLock);
    EXPECT_TRUE(TextEditor_HandleKeyDown(m_Editor, key));
    EXPECT_EQ(u"ab", Text());
    // Caps lock is disregarded for the lookup without being lost: the event still carries it once
    // handled.
    EXPECT_NE(0, Event_get_modifiers(key) & kModifierCapsLock);
    VuruzEngine_Event* unbound = Event_FromKeyString(scripting_string_new("f5"));
    EXPECT_FALSE(TextEditor_HandleKeyDown(m_Editor, unbound));
    Event_Finalize(key);
    Event_Finalize(unbound);
}

TEST_F(TextEditorTest, FocusSelectsAllOnOneLineAndLosingItResetsTheScroll)
{
    Set(u"abc", 1, 1);
    m_Editor->controlID = 7;
    // Focus is decided by comparing the keyboard control with controlID, and DetectFocusChange
    // acts on the difference from hasFocus.
    GUIControlTestLinks::Get().keyboard = 7;
    TextEditor_DetectFocusChange(m_Editor);
    EXPECT_TRUE(m_Editor->hasFocus);
    EXPECT_EQ(0, TextEditor_get_cursorIndex(m_Editor));
    EXPECT_EQ(3, TextEditor_get_selectIndex(m_Editor));
    // A nonzero scroll makes the reset on losing focus visible.
    m_Editor->scrollOffset = VuruzEngine_Vector2{30, 5};
    GUIControlTestLinks::Get().keyboard = 8;
    TextEditor_DetectFocusChange(m_Editor);
    EXPECT_FALSE(m_Editor->hasFocus);
    EXPECT_EQ(0.0f, m_Editor->scrollOffset.x);
    // With multiline set, gaining focus puts both indices at 0 instead of selecting the text.
    m_Editor->multiline = true;
    GUIControlTestLinks::Get().keyboard = 7;
    TextEditor_DetectFocusChange(m_Editor);
    EXPECT_EQ(0, TextEditor_get_cursorIndex(m_Editor));
    EXPECT_EQ(0, TextEditor_get_selectIndex(m_Editor));
}

TEST_F(TextEditorTest, TypingAtTheEndScrollsTheCursorToThePaddedRightEdge)
{
    // The two paddings take 5 off the width of 55, leaving 50 visible. Ten characters are 100
    // wide, so showing the cursor at their end needs a scroll of 50.
    GUIControlTestLinks::Get().padding[0] = 2;
    GUIControlTestLinks::Get().padding[1] = 3;
    TextEditor_SetPosition(m_Editor, VuruzEngine_Rect{0, 0, 55, 20});
    Set(u"0123456789", 0, 0);
    TextEditor_set_cursorIndex(m_Editor, 10);
    TextEditor_UpdateScrollOffset(m_Editor);
    EXPECT_FLOAT_EQ(100.0f - 50.0f, m_Editor->scrollOffset.x);
    // Two characters fit into the visible width, so the scroll left over from the longer text goes
    // back to 0.
    Set(u"01", 2, 2);
    TextEditor_UpdateScrollOffset(m_Editor);
    EXPECT_EQ(0.0f, m_Editor->scrollOffset.x);
}

TEST_F(TextEditorTest, DraggingByParagraphsUpwardsSelectsToTheLineFeedBeforeTheAnchor)
{
    // The paragraphs start at 0, 3 and 6, and the anchor at 7 lies in the third. The point falls
    // on the first line, so the cursor goes to 0 and the other end to the line feed at 5.
    Set(u"ab\ncd\nef", 7, 7);
    TextEditor_SetDragSnapping(m_Editor, 1);
    TextEditor_SetWholeWordDragging(m_Editor, true);
    TextEditor_SelectToPoint(m_Editor, VuruzEngine_Vector2{10, 5});
    EXPECT_EQ(0, TextEditor_get_cursorIndex(m_Editor));
    EXPECT_EQ(5, TextEditor_get_selectIndex(m_Editor));
}
// What the replaced draw link was handed. The -1 defaults remain if the link is not called.
struct DrawnSelection
{
    std::u16string text;
    int32_t first = -1, last = -1;
    bool composition = false;
};

TEST_F(TextEditorTest, ACompositionIsDrawnInPlaceOfTheSelectionAndTheTextStaysAsItWas)
{
    TestInputManagerScope input;
    input.Get()->SetCompositionString(core::string("XY"));
    // The lambda below captures nothing, so it can reach this record only because it is static.
    // Being static it also survives a repeated run, hence the reset on the next line.
    static DrawnSelection drawn;
    drawn = DrawnSelection();
    GetGUIControlLinks().drawWithTextSelection = [](ScriptingObject*, VuruzEngine_Rect, ScriptingObject* content, int32_t,
                                                    int32_t first, int32_t last, bool composition) {
        drawn = DrawnSelection{StringToUTF16(GetGUIControlLinks().contentText(content)), first, last, composition};
    };
    // The selection covers "bc". The two composed characters are drawn in its place, giving
    // "aXYd", and the drawn range runs from 1 to 1 + 2 = 3.
    Set(u"abcd", 1, 3);
    m_Editor->scrollOffset = VuruzEngine_Vector2{4, 0};
    TextEditor_DrawWithCursor(m_Editor, StringFromUTF16(u"abcd"));
    EXPECT_EQ(u"aXYd", drawn.text);
    EXPECT_EQ(1, drawn.first);
    EXPECT_EQ(3, drawn.last);
    EXPECT_TRUE(drawn.composition);
    EXPECT_EQ(u"abcd", Text());
    // The caret after the composition, moved by the scroll and down one line.
    const VuruzEngine_Vector2 caret = Input_get_compositionCursorPos();
    // The caret stands after three characters, and the horizontal scroll of 4 is taken off.
    EXPECT_FLOAT_EQ(3 * GUIControlTestLinks::kCharWidth - 4, caret.x);
    EXPECT_FLOAT_EQ(GUIControlTestLinks::kLineHeight, caret.y);
}
} // namespace
