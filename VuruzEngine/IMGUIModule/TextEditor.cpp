/*
 * Edits the text of one text field: cursor and selection, key commands, clipboard, mouse
 * selection, scrolling and drawing. A key goes through HandleKeyDown to an operation number and on
 * to RunOperation, which changes the content's text and the two indices. The text lives in the
 * GUIContent and is copied out for each step, so an edit must store the new text before it sets
 * the indices, because the setters clamp to the stored text. Indices count UTF-16 units and are
 * kept off the middle of surrogate pairs. Styles, measuring and drawing are reached through the
 * control links, and a missing optional link gives an empty or zero result.
 */
#include "VuruzEngine/IMGUIModule/TextEditor.h"
#include <algorithm>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "VuruzEngine/IMGUIModule/GUIControlLinks.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"
#include "VuruzEngine/IMGUIModule/TextEditorPasteLiterals.h"

struct VuruzEngine_TextEditor_StaticFields
{
    // Maps a key event to its operation number. It is null until the first key lookup builds it,
    // and again after TextEditor_ClearKeyActions.
    ManagedDictionary<ScriptingObject*, int32_t>* s_KeyActions;
};

namespace
{
// Indexed by operation number. The null entries, 8, 9, 24 and 25, have no name, and
// LogUnimplemented prints the number for them.
const char* const kOperationNames[kTextEditOperationCount] = {
    "MoveLeft", "MoveRight", "MoveUp", "MoveDown", "MoveLineStart", "MoveLineEnd", "MoveTextStart", "MoveTextEnd",
    nullptr, nullptr, "MoveGraphicalLineStart", "MoveGraphicalLineEnd", "MoveWordLeft", "MoveWordRight",
    "MoveParagraphForward", "MoveParagraphBackward", "MoveToNextWordStart", "MoveToPreviousWordEnd", "SelectLeft",
    "SelectRight", "SelectUp", "SelectDown", "SelectTextStart", "SelectTextEnd", nullptr, nullptr,
    "ExpandSelectionToGraphicalLineStart", "ExpandSelectionToGraphicalLineEnd", "SelectToGraphicalLineStart",
    "SelectToGraphicalLineEnd", "SelectWordLeft", "SelectWordRight", "SelectToPreviousWordEnd",
    "SelectToNextWordStart", "SelectParagraphBackward", "SelectParagraphForward", "Delete", "Backspace",
    "DeleteWordBack", "DeleteWordForward", "DeleteLineBack", "Cut", "Copy", "Paste", "SelectAll", "SelectNone"};

// One key with its operation for each platform group; a negative number means the key is not bound
// in that group.
struct KeyBinding
{
    const char* key;
    int32_t everyPlatform, family1, otherFamilies;
};
// The rows come from the include file, with the macro turning each one into an initializer.
const KeyBinding kKeyBindings[] = {
#define TEXT_EDITOR_KEY(key, every, family1, other) {key, every, family1, other},
#include "VuruzEngine/IMGUIModule/TextEditorKeyTable.inc"
#undef TEXT_EDITOR_KEY
};

// The family whose bindings follow the desktop system with the command key.
constexpr int32_t kCommandKeyFamily = 1;

// Word moves treat neighbouring characters of the same class as one run.
enum CharacterClass
{
    kLetterLike = 0,
    kSymbol = 1,
    kWhiteSpace = 3
};

GUIControlLinks& Links()
{
    return GetGUIControlLinks();
}

// Runs the class initializer first, so the static storage is ready for use.
VuruzEngine_TextEditor_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_TextEditor));
    return VO2ROD_STATICS(VuruzEngine_TextEditor);
}

// Returns a fresh copy, so changes to it reach the content only through StoreText.
std::u16string Text(TextEditor* self)
{
    return Links().contentText != nullptr && self->m_Content != nullptr ? StringToUTF16(Links().contentText(self->m_Content))
                                                                        : std::u16string();
}

int32_t Length(const std::u16string& text)
{
    return static_cast<int32_t>(text.size());
}

// The content's text written directly, without touching the indices.
void StoreText(TextEditor* self, const std::u16string& text)
{
    if (Links().setContentText != nullptr && self->m_Content != nullptr)
        Links().setContentText(self->m_Content, StringFromUTF16(text));
}

// The second unit of a surrogate pair; an index in front of it would cut a character in half.
bool IsLowSurrogate(uint16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Steps over a whole character: with a pair at 1 and 2, index 1 goes to 3. The end of the text
// stays where it is.
int32_t NextIndex(const std::u16string& t, int32_t i)
{
    if (i < Length(t))
        ++i;
    while (i < Length(t) && IsLowSurrogate(t[i]))
        ++i;
    return i;
}

// The reverse step: with a pair at 1 and 2, index 3 goes back to 1. Index 0 stays.
int32_t PreviousIndex(const std::u16string& t, int32_t i)
{
    if (i > 0)
        --i;
    while (i > 0 && IsLowSurrogate(t[i]))
        --i;
    return i;
}

// Brings an index into 0 to length and moves it forward out of a pair. For a text of 4 units, -1
// gives 0 and 9 gives 4.
int32_t ValidIndex(const std::u16string& t, int32_t i)
{
    i = std::max(0, std::min(i, Length(t)));
    if (i != 0 && i != Length(t) && IsLowSurrogate(t[i]))
        i = NextIndex(t, i);
    return i;
}

// Needs an index inside the text. The apostrophe counts as a letter, so "don't" is one word.
int32_t ClassOf(const std::u16string& t, int32_t i)
{
    const uint16_t c = t[i];
    if (IsWhiteSpaceUnit(c))
        return kWhiteSpace;
    if (Char_IsLetterOrDigit(c) || c == '\'')
        return kLetterLike;
    return kSymbol;
}

// The index after the last line feed at or before from, 0 without one (or for from below 0).
int32_t LineStartAtOrBefore(const std::u16string& t, int32_t from)
{
    if (from < 0 || t.empty())
        return 0;
    // For "ab\ncd", a start of 4 or of 2 finds the line feed at 2 and gives 3, while a start of 1
    // finds none and gives 0.
    const size_t found = t.rfind(u'\n', static_cast<size_t>(std::min(from, Length(t) - 1)));
    return found == std::u16string::npos ? 0 : static_cast<int32_t>(found) + 1;
}

// Gives the index of the line feed itself, or the text's length on the last line.
int32_t EndOfLine(const std::u16string& t, int32_t from)
{
    const size_t found = from < Length(t) ? t.find(u'\n', static_cast<size_t>(std::max(from, 0))) : std::u16string::npos;
    return found == std::u16string::npos ? Length(t) : static_cast<int32_t>(found);
}

// Despite the name, the result is where the previous run begins: in "foo bar " index 8 skips the
// space and goes back to 4. Only spaces are skipped; a tab or line feed is a stop of its own.
int32_t EndOfPreviousWord(const std::u16string& t, int32_t p)
{
    if (p == 0)
        return 0;
    p = PreviousIndex(t, p);
    while (t[p] == u' ' && p != 0)
        p = PreviousIndex(t, p);
    const int32_t c = ClassOf(t, p);
    if (c == kWhiteSpace)
        return p;
    while (p > 0 && ClassOf(t, PreviousIndex(t, p)) == c)
        p = PreviousIndex(t, p);
    return p;
}

// Passes the current run and the spaces behind it: in "foo bar" index 0 goes to 4. From a tab or
// line feed it moves a single character.
int32_t StartOfNextWord(const std::u16string& t, int32_t p)
{
    const int32_t n = Length(t);
    if (p == n)
        return p;
    const int32_t c = ClassOf(t, p);
    if (c == kWhiteSpace)
    {
        if (t[p] == u'\t' || t[p] == u'\n')
            return NextIndex(t, p);
    }
    else
    {
        while (p < n && ClassOf(t, p) == c)
            p = NextIndex(t, p);
    }
    if (p == n)
        return n;
    // Needs a space to begin skipping, so a word that ends at a line feed stops there: "foo\nbar"
    // goes from 0 to 3.
    if (t[p] == u' ')
        while (p < n && ClassOf(t, p) == kWhiteSpace)
            p = NextIndex(t, p);
    return p;
}

// Passes symbols and white space first and then the word: in "foo, bar" index 3 goes to 8.
int32_t NextWordEnd(const std::u16string& t, int32_t p)
{
    while (p < Length(t) && ClassOf(t, p) != kLetterLike)
        p = NextIndex(t, p);
    while (p < Length(t) && ClassOf(t, p) == kLetterLike)
        p = NextIndex(t, p);
    return p;
}

// Goes back over symbols and white space and then to the word's first letter: in "foo, bar" index
// 5 goes to 0.
int32_t PreviousWordStart(const std::u16string& t, int32_t p)
{
    if (p == 0)
        return 0;
    p = PreviousIndex(t, p);
    while (p > 0 && ClassOf(t, p) != kLetterLike)
        p = PreviousIndex(t, p);
    while (p > 0 && ClassOf(t, p) == kLetterLike && ClassOf(t, PreviousIndex(t, p)) == kLetterLike)
        p = PreviousIndex(t, p);
    // The search may end at index 0 on a character that is not part of a word; the result is then
    // the index just after it.
    return ClassOf(t, p) == kLetterLike ? p : NextIndex(t, p);
}

// Finds one edge of the run of like characters around p: in "foo bar" index 5 gives 7 forward and
// 4 backward.
int32_t EndOfClassification(const std::u16string& t, int32_t p, bool forward)
{
    const int32_t n = Length(t);
    if (n == 0)
        return 0;
    p = ValidIndex(t, p);
    // At the end of the text there is no character to classify, so the last one is used.
    if (p == n)
        p = PreviousIndex(t, p);
    const int32_t c = ClassOf(t, p);
    if (forward)
    {
        while (p < n && ClassOf(t, p) == c)
            p = NextIndex(t, p);
        return p;
    }
    while (true)
    {
        if (p == 0)
            return ClassOf(t, 0) == c ? 0 : NextIndex(t, 0);
        p = PreviousIndex(t, p);
        if (ClassOf(t, p) != c)
            return NextIndex(t, p);
    }
}

// -1 stands for no alternate cursor, and DrawWithCursor then draws none.
void ClearCursorPos(TextEditor* self)
{
    self->m_AltCursorPos = -1;
}

bool HasSelection(TextEditor* self)
{
    return self->m_CursorIndex != self->m_SelectIndex;
}

// Puts both ends at one index, which leaves nothing selected. It uses the setters, so the index is
// validated against the stored text.
void Collapse(TextEditor* self, int32_t index)
{
    TextEditor_set_cursorIndex(self, index);
    TextEditor_set_selectIndex(self, index);
}

int32_t Smaller(TextEditor* self)
{
    return std::min(self->m_CursorIndex, self->m_SelectIndex);
}

int32_t Larger(TextEditor* self)
{
    return std::max(self->m_CursorIndex, self->m_SelectIndex);
}

// Without the link the position is the origin.
VuruzEngine_Vector2 CursorPixelPosition(TextEditor* self, VuruzEngine_Rect rect, int32_t index)
{
    return Links().cursorPixelPosition != nullptr ? Links().cursorPixelPosition(self->style, rect, self->m_Content, index)
                                                  : VuruzEngine_Vector2{0.0f, 0.0f};
}

int32_t CursorStringIndex(TextEditor* self, VuruzEngine_Rect rect, VuruzEngine_Vector2 point)
{
    return Links().cursorStringIndex != nullptr ? Links().cursorStringIndex(self->style, rect, self->m_Content, point)
                                                : 0;
}

float LineHeight(TextEditor* self)
{
    return Links().lineHeight != nullptr ? Links().lineHeight(self->style) : 0.0f;
}

// Finds the start of the line as shown, wrapping included, by asking for the index at x 0 on the
// cursor's height. LineStartAtOrBefore looks for line feeds instead.
int32_t GraphicalLineStart(TextEditor* self, int32_t index)
{
    const VuruzEngine_Vector2 p = CursorPixelPosition(self, self->m_Position, index);
    return CursorStringIndex(self, self->m_Position, VuruzEngine_Vector2{0.0f, p.y});
}

// The same query from a point far to the right, which picks the last index on that shown line.
int32_t GraphicalLineEnd(TextEditor* self, int32_t index)
{
    const VuruzEngine_Vector2 p = CursorPixelPosition(self, self->m_Position, index);
    return CursorStringIndex(self, self->m_Position, VuruzEngine_Vector2{p.x + 5000.0f, p.y});
}

void Swap(TextEditor* self)
{
    const int32_t cursor = self->m_CursorIndex;
    TextEditor_set_cursorIndex(self, self->m_SelectIndex);
    TextEditor_set_selectIndex(self, cursor);
}

// Leaves both indices as they were, so the caller must move those that lay behind the removed
// part. Needs from <= to, both inside the text.
void RemoveRange(TextEditor* self, int32_t from, int32_t to)
{
    std::u16string t = Text(self);
    t.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    StoreText(self, t);
}

// With a selection the cursor goes to its left edge and takes no further step.
void MoveLeft(TextEditor* self)
{
    Collapse(self, HasSelection(self) ? Smaller(self) : PreviousIndex(Text(self), self->m_CursorIndex));
    ClearCursorPos(self);
}

void MoveRight(TextEditor* self)
{
    ClearCursorPos(self);
    if (HasSelection(self))
    {
        Collapse(self, Larger(self));
        return;
    }
    TextEditor_set_cursorIndex(self, NextIndex(Text(self), self->m_CursorIndex));
    TextEditor_DetectFocusChange(self);
    // DetectFocusChange may have moved both indices through OnFocus, so the selection is collapsed
    // last, onto the cursor it left.
    TextEditor_set_selectIndex(self, self->m_CursorIndex);
}

// Starts from the selection's left edge, or from the cursor when nothing is selected.
void MoveWordLeft(TextEditor* self)
{
    TextEditor_set_cursorIndex(self, Smaller(self));
    TextEditor_set_cursorIndex(self, PreviousWordStart(Text(self), self->m_CursorIndex));
    TextEditor_set_selectIndex(self, self->m_CursorIndex);
}

void MoveWordRight(TextEditor* self)
{
    TextEditor_set_cursorIndex(self, Larger(self));
    Collapse(self, NextWordEnd(Text(self), self->m_CursorIndex));
    ClearCursorPos(self);
}

// Prints the number when the operation is out of range or has no name.
void LogUnimplemented(int32_t operation)
{
    const char* name = operation >= 0 && operation < kTextEditOperationCount ? kOperationNames[operation] : nullptr;
    const std::string message = std::string("Unimplemented: ") + (name != nullptr ? name : std::to_string(operation));
    Debug_Log(reinterpret_cast<ScriptingObject*>(StringFromUTF16(ASCIIToUTF16(message))));
}

// Carries out one operation and returns true when it edited the text; moves, selections and
// copying return false. The locals t, n, cursor and select are taken before the operation, so
// cases that first move an index read the member again.
bool RunOperation(TextEditor* self, int32_t operation)
{
    const std::u16string t = Text(self);
    const int32_t n = Length(t);
    const int32_t cursor = self->m_CursorIndex;
    const int32_t select = self->m_SelectIndex;
    switch (operation)
    {
    case kMoveLeft: MoveLeft(self); return false;
    case kMoveRight: MoveRight(self); return false;
    case kMoveUp:
    {
        // The move starts from the selection's end, and the pixel position must be taken after the
        // collapse.
        Collapse(self, Larger(self));
        TextEditor_UpdateGraphicalCursorPositions(self);
        VuruzEngine_Vector2 p = self->graphicalCursorPos;
        // One pixel above the cursor's top lies on the line before it as shown.
        p.y -= 1.0f;
        Collapse(self, CursorStringIndex(self, self->m_Position, p));
        if (self->m_CursorIndex <= 0)
            ClearCursorPos(self);
        return false;
    }
    case kMoveDown:
    {
        Collapse(self, Smaller(self));
        TextEditor_UpdateGraphicalCursorPositions(self);
        VuruzEngine_Vector2 p = self->graphicalCursorPos;
        // One line height down reaches the next shown line, and the extra 5 pixels put the point
        // inside it.
        p.y += LineHeight(self) + 5.0f;
        Collapse(self, CursorStringIndex(self, self->m_Position, p));
        if (self->m_CursorIndex == Length(Text(self)))
            ClearCursorPos(self);
        return false;
    }
    // The 1 is taken off because a cursor at a line's end stands on the line feed. In "ab\ncd"
    // cursor 2 searches from 1 and gives 0; searching from 2 would give 3, the next line.
    case kMoveLineStart: Collapse(self, LineStartAtOrBefore(t, Smaller(self) - 1)); return false;
    case kMoveLineEnd: Collapse(self, EndOfLine(t, Larger(self))); return false;
    case kMoveTextStart: Collapse(self, 0); return false;
    case kMoveTextEnd: Collapse(self, n); return false;
    case kMoveGraphicalLineStart: Collapse(self, GraphicalLineStart(self, Smaller(self))); return false;
    case kMoveGraphicalLineEnd: Collapse(self, GraphicalLineEnd(self, Larger(self))); return false;
    case kMoveWordLeft: MoveWordLeft(self); return false;
    case kMoveWordRight: MoveWordRight(self); return false;
    case kMoveParagraphForward:
        TextEditor_set_cursorIndex(self, Larger(self));
        // Looking from one further on passes a line feed under the cursor, so repeated moves
        // advance: in "ab\ncd" cursor 2 goes to 5.
        if (self->m_CursorIndex < n)
            Collapse(self, EndOfLine(t, self->m_CursorIndex + 1));
        return false;
    case kMoveParagraphBackward:
        TextEditor_set_cursorIndex(self, Smaller(self));
        // Going back by 2 passes the line feed just before the cursor, so from a line's start the
        // move reaches the line above: in "ab\ncd" cursor 3 goes to 0.
        Collapse(self, self->m_CursorIndex < 2 ? 0 : LineStartAtOrBefore(t, self->m_CursorIndex - 2));
        return false;
    case kMoveToNextWordStart:
        ClearCursorPos(self);
        // A selection is just collapsed to its right edge; the word move happens only without one.
        if (HasSelection(self))
            MoveRight(self);
        else
            Collapse(self, StartOfNextWord(t, cursor));
        return false;
    case kMoveToPreviousWordEnd:
        ClearCursorPos(self);
        if (HasSelection(self))
            MoveLeft(self);
        else
            Collapse(self, EndOfPreviousWord(t, cursor));
        return false;
    case kSelectLeft:
        // After a word was selected at the cursor, the first arrow decides which end moves. With 4
        // to 7 selected and the cursor at 7, the ends are swapped and the cursor goes to 3, so the
        // selection grows to 3 to 7 instead of shrinking.
        if (self->m_JustSelected && cursor > select)
            Swap(self);
        // Cleared so that later steps keep the direction chosen by the first one.
        self->m_JustSelected = false;
        TextEditor_set_cursorIndex(self, PreviousIndex(t, self->m_CursorIndex));
        return false;
    case kSelectRight:
        if (self->m_JustSelected && cursor < select)
            Swap(self);
        self->m_JustSelected = false;
        TextEditor_set_cursorIndex(self, NextIndex(t, self->m_CursorIndex));
        return false;
    case kSelectUp:
    case kSelectDown:
    {
        // Refreshes the pixel position first, since the stored one may be measured from another
        // origin.
        TextEditor_UpdateGraphicalCursorPositions(self);
        VuruzEngine_Vector2 p = self->graphicalCursorPos;
        p.y += operation == kSelectUp ? -1.0f : LineHeight(self) + 5.0f;
        TextEditor_set_cursorIndex(self, CursorStringIndex(self, self->m_Position, p));
        return false;
    }
    case kSelectTextStart: TextEditor_set_cursorIndex(self, 0); return false;
    case kSelectTextEnd: TextEditor_set_cursorIndex(self, n); return false;
    case kExpandSelectionToGraphicalLineStart:
        ClearCursorPos(self);
        // The selection grows and does not shrink. When the cursor is not the left end, the left
        // end is taken to the line's start and the old cursor becomes the other end: select 2 and
        // cursor 5 become cursor 0 and select 5.
        if (cursor < select)
            TextEditor_set_cursorIndex(self, GraphicalLineStart(self, cursor));
        else
        {
            TextEditor_set_cursorIndex(self, GraphicalLineStart(self, select));
            TextEditor_set_selectIndex(self, cursor);
        }
        return false;
    case kExpandSelectionToGraphicalLineEnd:
        ClearCursorPos(self);
        // The mirror case: the right end is taken to the line's end, and the old cursor becomes
        // the anchor when it was not the right end.
        if (cursor > select)
            TextEditor_set_cursorIndex(self, GraphicalLineEnd(self, cursor));
        else
        {
            TextEditor_set_cursorIndex(self, GraphicalLineEnd(self, select));
            TextEditor_set_selectIndex(self, cursor);
        }
        return false;
    case kSelectToGraphicalLineStart:
        ClearCursorPos(self);
        // The anchor stays, so unlike the expanding version this may shrink the selection or turn
        // it round.
        TextEditor_set_cursorIndex(self, GraphicalLineStart(self, cursor));
        return false;
    case kSelectToGraphicalLineEnd:
        ClearCursorPos(self);
        TextEditor_set_cursorIndex(self, GraphicalLineEnd(self, cursor));
        return false;
    case kSelectWordLeft:
        ClearCursorPos(self);
        // Collapses the selection for a moment so that MoveWordLeft starts at the cursor rather
        // than at the selection's left edge; the anchor is put back afterwards.
        TextEditor_set_selectIndex(self, cursor);
        MoveWordLeft(self);
        TextEditor_set_selectIndex(self, select);
        // The cursor stops at the anchor instead of jumping over it. In "foo bar baz" with select
        // 5 and cursor 7, the word move gives 4 and the larger index, 5, is taken.
        if (select < cursor)
            TextEditor_set_cursorIndex(self, Larger(self));
        return false;
    case kSelectWordRight:
        ClearCursorPos(self);
        TextEditor_set_selectIndex(self, cursor);
        MoveWordRight(self);
        TextEditor_set_selectIndex(self, select);
        // The same stop when moving right: in "foo bar baz" with cursor 5 and select 6, the word
        // end 7 is cut back to 6.
        if (cursor < select)
            TextEditor_set_cursorIndex(self, Smaller(self));
        return false;
    case kSelectToPreviousWordEnd:
        ClearCursorPos(self);
        TextEditor_set_cursorIndex(self, EndOfPreviousWord(t, cursor));
        return false;
    case kSelectToNextWordStart:
        ClearCursorPos(self);
        TextEditor_set_cursorIndex(self, StartOfNextWord(t, cursor));
        return false;
    case kSelectParagraphBackward:
        ClearCursorPos(self);
        if (cursor < 2)
            Collapse(self, 0);
        else
        {
            TextEditor_set_cursorIndex(self, LineStartAtOrBefore(t, cursor - 2));
            // Stops at the anchor when the move would cross it: in "ab\ncd\nef" with select 4 and
            // cursor 6, the line start 3 becomes 4.
            if (select < cursor && self->m_CursorIndex < select)
                TextEditor_set_cursorIndex(self, select);
        }
        return false;
    case kSelectParagraphForward:
        ClearCursorPos(self);
        if (cursor < n)
        {
            TextEditor_set_cursorIndex(self, EndOfLine(t, cursor + 1));
            // Stops at the anchor in the other direction too, so one move does not both drop a
            // selection and begin a new one.
            if (cursor < select && select < self->m_CursorIndex)
                TextEditor_set_cursorIndex(self, select);
        }
        return false;
    case kDelete:
        if (HasSelection(self))
            return TextEditor_DeleteSelection(self);
        if (cursor >= n)
            return false;
        // The removed character lies behind the cursor, so neither index has to move.
        RemoveRange(self, cursor, NextIndex(t, cursor));
        return true;
    case kBackspace:
    {
        if (HasSelection(self))
            return TextEditor_DeleteSelection(self);
        if (cursor == 0)
            return false;
        // Taken before the removal, since it is both the start of the range and the cursor's new
        // place.
        const int32_t from = PreviousIndex(t, cursor);
        RemoveRange(self, from, cursor);
        Collapse(self, from);
        ClearCursorPos(self);
        return true;
    }
    case kDeleteWordBack:
    case kDeleteLineBack:
    {
        if (HasSelection(self))
            return TextEditor_DeleteSelection(self);
        // In "foo bar" with the cursor at 7, the word version removes 4 to 7 and leaves "foo ".
        // The line version searches from one before the cursor, so at a line's start it finds
        // nothing to remove.
        const int32_t from = operation == kDeleteWordBack ? EndOfPreviousWord(t, cursor) : LineStartAtOrBefore(t, cursor - 1);
        if (from == cursor)
            return false;
        RemoveRange(self, from, cursor);
        Collapse(self, from);
        return true;
    }
    case kDeleteWordForward:
        if (HasSelection(self))
            return TextEditor_DeleteSelection(self);
        if (cursor >= n)
            return false;
        // The spaces after the word go with it: "foo bar" with the cursor at 0 becomes "bar".
        RemoveRange(self, cursor, StartOfNextWord(t, cursor));
        return true;
    case kCut: return TextEditor_Cut(self);
    case kCopy: TextEditor_Copy(self); return false;
    case kPaste: return TextEditor_Paste(self);
    case kSelectAll: TextEditor_SelectAll(self); return false;
    case kSelectNone: TextEditor_SelectNone(self); return false;
    default: LogUnimplemented(operation); return false;
    }
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to)
{
    // An empty pattern is found at any position, so the loop below would not end.
    if (from.empty())
        return;
    // Resumes behind the inserted text, so a replacement that contains the pattern is not replaced
    // again.
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void TextEditor_ctor(TextEditor* self)
{
    self->style = Links().styleNone != nullptr ? Links().styleNone() : nullptr;
    self->m_Content = Links().newContent != nullptr ? Links().newContent() : nullptr;
    // Must be set here, because 0 is a valid index and would show an alternate cursor at the start
    // of the text.
    self->m_AltCursorPos = -1;
}

// The native way to make an editor: it allocates the managed object and then runs the constructor
// itself.
TextEditor* TextEditor_New()
{
    TextEditor* self = reinterpret_cast<TextEditor*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_TextEditor)));
    TextEditor_ctor(self);
    return self;
}

ScriptingString* TextEditor_get_text(TextEditor* self)
{
    return StringFromUTF16(Text(self));
}

// Null stores the empty text. The indices are then fitted to the new text: cursor 8 becomes 4 when
// the text shrinks to 4 units. They are written directly, so this does not ask for the cursor to
// be scrolled into view.
void TextEditor_set_text(TextEditor* self, ScriptingString* value)
{
    StoreText(self, value != nullptr ? StringToUTF16(value) : std::u16string());
    const std::u16string t = Text(self);
    self->m_CursorIndex = ValidIndex(t, self->m_CursorIndex);
    self->m_SelectIndex = ValidIndex(t, self->m_SelectIndex);
}

ScriptingObject* TextEditor_get_content(TextEditor* self)
{
    return self->m_Content;
}

VuruzEngine_Rect TextEditor_get_position(TextEditor* self)
{
    return self->m_Position;
}

// Setting an equal rect does nothing; a real change recomputes the scroll offset, which depends on
// the size.
void TextEditor_SetPosition(TextEditor* self, VuruzEngine_Rect value)
{
    const VuruzEngine_Rect& p = self->m_Position;
    if (p.x == value.x && p.y == value.y && p.width == value.width && p.height == value.height)
        return;
    self->m_Position = value;
    TextEditor_UpdateScrollOffset(self);
}

int32_t TextEditor_get_cursorIndex(TextEditor* self)
{
    return self->m_CursorIndex;
}

// The index is checked against the text stored now, so new text must be stored first. A cursor
// that really moved is scrolled into view by the next UpdateScrollOffset.
void TextEditor_set_cursorIndex(TextEditor* self, int32_t value)
{
    const int32_t old = self->m_CursorIndex;
    self->m_CursorIndex = ValidIndex(Text(self), value);
    if (self->m_CursorIndex != old)
        self->m_RevealCursor = true;
}

int32_t TextEditor_get_selectIndex(TextEditor* self)
{
    return self->m_SelectIndex;
}

// Validated like the cursor, but it does not ask for scrolling.
void TextEditor_set_selectIndex(TextEditor* self, int32_t value)
{
    self->m_SelectIndex = ValidIndex(Text(self), value);
}

bool TextEditor_get_hasSelection(TextEditor* self)
{
    return HasSelection(self);
}

// Works for either direction of selection and gives an empty string without one.
ScriptingString* TextEditor_get_SelectedText(TextEditor* self)
{
    const std::u16string t = Text(self);
    return StringFromUTF16(t.substr(static_cast<size_t>(Smaller(self)), static_cast<size_t>(Larger(self) - Smaller(self))));
}

// Records the text and both indices together, so they describe the same state.
void TextEditor_SaveBackup(TextEditor* self)
{
    self->oldText = TextEditor_get_text(self);
    self->oldCursorIndex = self->m_CursorIndex;
    self->oldSelectIndex = self->m_SelectIndex;
}

// Builds the whole table for one operating system family and replaces the current one when it is
// finished.
void TextEditor_InitKeyActions(int32_t family)
{
    auto* table = Dictionary_New<ScriptingObject*, int32_t>();
    auto bind = [&](const char* key, int32_t operation) {
        // Negative numbers mark a key without a binding in that column.
        if (operation >= 0)
            Dictionary_set_Item(table, reinterpret_cast<ScriptingObject*>(
                                           Event_FromKeyString(StringFromUTF16(ASCIIToUTF16(key)))),
                                operation);
    };
    for (const KeyBinding& binding : kKeyBindings)
        bind(binding.key, binding.everyPlatform);
    // Runs second, so a binding for the family replaces a general one for the same key.
    for (const KeyBinding& binding : kKeyBindings)
        bind(binding.key, family == kCommandKeyFamily ? binding.family1 : binding.otherFamilies);
    Statics()->s_KeyActions = table;
}

void TextEditor_ClearKeyActions()
{
    auto* table = Statics()->s_KeyActions;
    if (table == nullptr)
        return;
    // The table is detached before its keys are finalized, so no later lookup can meet a finalized
    // event; the next key builds a new table.
    Statics()->s_KeyActions = nullptr;
    auto entries = Dictionary_GetEnumerator(table);
    while (DictionaryEnumerator_MoveNext(&entries))
        Event_Finalize(reinterpret_cast<VuruzEngine_Event*>(entries.currentKey));
}

// Gives the operation bound to a key text, or -1 without one, and builds the table if needed.
int32_t TextEditor_KeyActionForTests(const char* key)
{
    if (Statics()->s_KeyActions == nullptr)
        TextEditor_InitKeyActions(SystemInfo_get_operatingSystemFamily());
    int32_t operation = -1;
    VuruzEngine_Event* event = Event_FromKeyString(StringFromUTF16(ASCIIToUTF16(key)));
    const bool bound =
        Dictionary_TryGetValue(Statics()->s_KeyActions, reinterpret_cast<ScriptingObject*>(event), &operation);
    // The probe's record would otherwise wait for a finalizer the collector need not run.
    Event_Finalize(event);
    return bound ? operation : -1;
}

// Returns whether the key is bound, not whether the text changed; the result of the operation is
// dropped.
bool TextEditor_HandleKeyDown(TextEditor* self, VuruzEngine_Event* event)
{
    if (Statics()->s_KeyActions == nullptr)
        TextEditor_InitKeyActions(SystemInfo_get_operatingSystemFamily());
    const int32_t modifiers = Event_get_modifiers(event);
    // Caps lock is taken out for the lookup so that it does not keep a key from matching its
    // binding.
    Event_set_modifiers(event, modifiers & ~kModifierCapsLock);
    int32_t operation = 0;
    const bool bound =
        Dictionary_TryGetValue(Statics()->s_KeyActions, reinterpret_cast<ScriptingObject*>(event), &operation);
    if (bound)
        TextEditor_PerformOperation(self, operation);
    // Put back so that the caller sees the event's modifiers as they were.
    Event_set_modifiers(event, modifiers);
    return bound;
}

bool TextEditor_PerformOperation(TextEditor* self, int32_t operation)
{
    // Set even when the cursor stays in place, so a key command brings a cursor that was scrolled
    // away back into view.
    self->m_RevealCursor = true;
    return RunOperation(self, operation);
}

// Returns false and changes nothing without a selection.
bool TextEditor_DeleteSelection(TextEditor* self)
{
    if (!HasSelection(self))
        return false;
    const int32_t from = Smaller(self);
    RemoveRange(self, from, Larger(self));
    // Only the right end has to move, as the left one already stands at from: select 2 and cursor
    // 5 leave both at 2.
    if (self->m_CursorIndex > self->m_SelectIndex)
        TextEditor_set_cursorIndex(self, from);
    else
        TextEditor_set_selectIndex(self, from);
    ClearCursorPos(self);
    return true;
}

// Deletes the selection, inserts at the cursor and puts both indices behind the new text. With 1
// to 3 selected in "hello", "XY" gives "hXYlo" and index 3.
void TextEditor_ReplaceSelection(TextEditor* self, ScriptingString* replacement)
{
    TextEditor_DeleteSelection(self);
    const std::u16string inserted = StringToUTF16(replacement);
    std::u16string t = Text(self);
    const int32_t at = self->m_CursorIndex;
    t.insert(static_cast<size_t>(at), inserted);
    // Stored before the indices are set; otherwise the setters would clamp them to the shorter old
    // text.
    StoreText(self, t);
    const int32_t end = at + Length(inserted);
    TextEditor_set_cursorIndex(self, end);
    TextEditor_set_selectIndex(self, end);
    ClearCursorPos(self);
}

// Takes one UTF-16 unit and, like typing, replaces the selection.
void TextEditor_InsertChar(TextEditor* self, uint16_t character)
{
    TextEditor_ReplaceSelection(self, StringFromUTF16(std::u16string(1, static_cast<char16_t>(character))));
}

void TextEditor_SelectAll(TextEditor* self)
{
    // The cursor goes to the start and the anchor to the end.
    TextEditor_set_cursorIndex(self, 0);
    TextEditor_set_selectIndex(self, Length(Text(self)));
    ClearCursorPos(self);
}

// Keeps the cursor where it is and brings the anchor to it.
void TextEditor_SelectNone(TextEditor* self)
{
    TextEditor_set_selectIndex(self, self->m_CursorIndex);
    ClearCursorPos(self);
}

bool TextEditor_Cut(TextEditor* self)
{
    // A password is neither copied nor removed by a cut.
    if (self->isPasswordField)
        return false;
    TextEditor_Copy(self);
    return TextEditor_DeleteSelection(self);
}

// Leaves the clipboard untouched when nothing is selected or the field holds a password.
void TextEditor_Copy(TextEditor* self)
{
    if (HasSelection(self) && !self->isPasswordField)
        GUIUtility_set_systemCopyBuffer(TextEditor_get_SelectedText(self));
}

// Returns false when the clipboard holds the text that counts as nothing to paste; otherwise it
// replaces the selection and returns true.
bool TextEditor_Paste(TextEditor* self)
{
    std::u16string pasted = StringToUTF16(GUIUtility_get_systemCopyBuffer());
    if (pasted == kTextEditorPasteNothing)
        return false;
    if (!self->multiline)
    {
        // The line break pattern is handled before the remaining line feeds and carriage returns
        // become spaces, so a single-line field receives neither of them.
        ReplaceAll(pasted, kTextEditorPasteLineBreak, kTextEditorPasteLineBreakAs);
        std::replace(pasted.begin(), pasted.end(), u'\n', u' ');
        std::replace(pasted.begin(), pasted.end(), u'\r', u' ');
    }
    TextEditor_ReplaceSelection(self, StringFromUTF16(pasted));
    return true;
}

// A multiline field starts with the cursor at the top, a single-line one with its whole text
// selected.
void TextEditor_OnFocus(TextEditor* self)
{
    if (self->multiline)
    {
        TextEditor_set_selectIndex(self, 0);
        TextEditor_set_cursorIndex(self, 0);
    }
    else
        TextEditor_SelectAll(self);
    self->hasFocus = true;
}

void TextEditor_OnLostFocus(TextEditor* self)
{
    self->hasFocus = false;
    // The field shows its beginning again once it is left.
    self->scrollOffset = VuruzEngine_Vector2{0.0f, 0.0f};
}

// Compares the control id with the keyboard control and runs OnLostFocus or OnFocus on a change.
// One call does at most one of them, and calling it again without a change does nothing.
void TextEditor_DetectFocusChange(TextEditor* self)
{
    const int32_t keyboard = Links().keyboardControl();
    if (self->hasFocus && self->controlID != keyboard)
        TextEditor_OnLostFocus(self);
    if (self->hasFocus)
        return;
    if (self->controlID == keyboard)
        TextEditor_OnFocus(self);
}

void TextEditor_CheckFocusChange(TextEditor* self)
{
    TextEditor_DetectFocusChange(self);
}

// Layout and repaint leave the offset alone, so both see the value that the last other event
// produced.
void TextEditor_UpdateScrollOffsetForEvent(TextEditor* self, VuruzEngine_Event* event)
{
    const int32_t type = Event_get_type(event);
    if (type != kEventRepaint && type != kEventLayout)
        TextEditor_UpdateScrollOffset(self);
}

// These positions include the origin of m_Position. UpdateScrollOffset and DrawWithCursor store
// graphicalCursorPos measured from a zero origin, so the up and down moves call this before they
// use it.
void TextEditor_UpdateGraphicalCursorPositions(TextEditor* self)
{
    self->graphicalCursorPos = CursorPixelPosition(self, self->m_Position, self->m_CursorIndex);
    self->graphicalSelectCursorPos = CursorPixelPosition(self, self->m_Position, self->m_SelectIndex);
}

// Keeps the offset within the content and, when m_RevealCursor is set, moves it just far enough to
// show the cursor. Each axis is handled on its own.
void TextEditor_UpdateScrollOffset(TextEditor* self)
{
    const VuruzEngine_Rect& position = self->m_Position;
    const VuruzEngine_Rect local{0.0f, 0.0f, position.width, position.height};
    int32_t padding[4] = {0, 0, 0, 0};
    if (Links().padding != nullptr)
        Links().padding(self->style, padding);
    const float left = static_cast<float>(padding[0]), top = static_cast<float>(padding[2]),
                bottom = static_cast<float>(padding[3]);
    const float viewWidth = position.width - left - static_cast<float>(padding[1]);
    const float viewHeight = position.height - top - bottom;
    self->graphicalCursorPos = CursorPixelPosition(self, local, self->m_CursorIndex);
    const float contentWidth = Links().calcSize != nullptr ? Links().calcSize(self->style, self->m_Content).x : 0.0f;
    const float contentHeight =
        Links().calcHeight != nullptr ? Links().calcHeight(self->style, self->m_Content, position.width) : 0.0f;
    VuruzEngine_Vector2& scroll = self->scrollOffset;
    const VuruzEngine_Vector2 cursor = self->graphicalCursorPos;
    // Content narrower than the field needs no horizontal scrolling.
    if (contentWidth < position.width)
        scroll.x = 0.0f;
    else if (self->m_RevealCursor)
    {
        // One pixel is added for the cursor itself. With a 100 pixel view and no padding, a cursor
        // at 150 moves the offset from 0 to 50.
        if (cursor.x + 1.0f > scroll.x + viewWidth)
            scroll.x = cursor.x - viewWidth;
        if (cursor.x < scroll.x + left)
            scroll.x = cursor.x - left;
    }
    if (contentHeight < viewHeight)
        scroll.y = 0.0f;
    else if (self->m_RevealCursor)
    {
        const float lineHeight = LineHeight(self);
        // The cursor's full line must fit: with line height 15, view height 60 and no padding, a
        // cursor at y 100 gives 100 - 60 + 15 = 55.
        if (cursor.y + lineHeight > scroll.y + viewHeight + top)
            scroll.y = cursor.y - viewHeight - top + lineHeight;
        if (cursor.y < scroll.y + top)
            scroll.y = cursor.y - top;
    }
    // Pulls the offset back when the text has become too short to fill the view. Content of 200 in
    // a view of 60 without padding turns an offset of 150 into 140.
    if (scroll.y > 0.0f && contentHeight - scroll.y < viewHeight + top + bottom)
        scroll.y = contentHeight - viewHeight - top - bottom;
    scroll.y = std::max(scroll.y, 0.0f);
    // The request is used up, so a later offset set by hand is not pulled back until the cursor
    // moves or an operation runs.
    self->m_RevealCursor = false;
}

// Takes the shift state from the current event; without an event shift counts as not held.
void TextEditor_MoveCursorToPoint(TextEditor* self, VuruzEngine_Vector2 cursorPosition)
{
    VuruzEngine_Event* current = Event_get_current();
    const bool shift = current != nullptr && (Event_get_modifiers(current) & kModifierShift) != 0;
    TextEditor_MoveCursorToPointInternal(self, cursorPosition, shift);
}

void TextEditor_MoveCursorToPointInternal(TextEditor* self, VuruzEngine_Vector2 cursorPosition, bool shift)
{
    // The text is measured unscrolled, so the offset is added to the mouse position first.
    const VuruzEngine_Vector2 point{cursorPosition.x + self->scrollOffset.x, cursorPosition.y + self->scrollOffset.y};
    TextEditor_set_selectIndex(self, CursorStringIndex(self, self->m_Position, point));
    // With shift the cursor stays as the fixed end and only the select index follows the point.
    if (!shift)
        TextEditor_set_cursorIndex(self, self->m_SelectIndex);
    TextEditor_DetectFocusChange(self);
}

// Extends the selection to the mouse during a drag, by characters, by words or by lines.
void TextEditor_SelectToPoint(TextEditor* self, VuruzEngine_Vector2 cursorPosition)
{
    const VuruzEngine_Vector2 point{cursorPosition.x + self->scrollOffset.x, cursorPosition.y + self->scrollOffset.y};
    int32_t p = CursorStringIndex(self, self->m_Position, point);
    if (!self->m_MouseDragSelectsWholeWords)
    {
        TextEditor_set_cursorIndex(self, p);
        return;
    }
    const std::u16string t = Text(self);
    p = ValidIndex(t, p);
    // The text may have become shorter since the anchor was recorded.
    self->m_DragAnchor = ValidIndex(t, self->m_DragAnchor);
    const int32_t anchor = self->m_DragAnchor;
    const int32_t n = Length(t);
    if (self->m_DragSnap == kDragSnapWords)
    {
        // The run under the mouse and the one at the anchor are both taken whole. In "foo bar baz"
        // with anchor 5, a mouse at 9 selects 4 to 11, and a mouse at 1 selects 0 to 7.
        const bool down = p >= anchor;
        TextEditor_set_cursorIndex(self, EndOfClassification(t, p, down));
        TextEditor_set_selectIndex(self, EndOfClassification(t, anchor, !down));
        return;
    }
    if (p >= anchor)
    {
        TextEditor_set_cursorIndex(self, p < n ? EndOfLine(t, p) : n);
        // After SelectParagraphAtCursor the anchor stands just behind the paragraph's line feed,
        // and 2 back lies before that feed. In "ab\ncd\nef" anchor 6 searches from 4 and gives 3,
        // the start of "cd".
        TextEditor_set_selectIndex(self, LineStartAtOrBefore(t, std::max(0, anchor - 2)));
        return;
    }
    TextEditor_set_cursorIndex(self, p >= 1 ? LineStartAtOrBefore(t, std::max(0, p - 2)) : 0);
    // The line feed itself, not the line after it; none gives -1, which the setter makes 0.
    TextEditor_set_selectIndex(self, LineStartAtOrBefore(t, anchor) - 1);
}

void TextEditor_SelectWordAtCursor(TextEditor* self)
{
    const std::u16string t = Text(self);
    const int32_t cursor = self->m_CursorIndex;
    // Read before the cursor moves, so the selection keeps its direction. In "foo bar" with both
    // indices at 5, the cursor goes to 7 and the anchor to 4.
    const bool before = cursor < self->m_SelectIndex;
    TextEditor_set_cursorIndex(self, EndOfClassification(t, cursor, !before));
    TextEditor_set_selectIndex(self, EndOfClassification(t, cursor, before));
    ClearCursorPos(self);
    // Lets the first select-left or select-right choose which end moves.
    self->m_JustSelected = true;
}

void TextEditor_SelectParagraphAtCursor(TextEditor* self)
{
    ClearCursorPos(self);
    const std::u16string t = Text(self);
    // The line feed belongs to the paragraph, hence the 1; on the last line the setter cuts the
    // result back to the text's length. With both indices at 4 in "ab\ncd\nef", the selection
    // becomes 3 to 6.
    if (self->m_CursorIndex < Length(t))
        TextEditor_set_cursorIndex(self, EndOfLine(t, self->m_CursorIndex) + 1);
    if (self->m_SelectIndex != 0)
        TextEditor_set_selectIndex(self, LineStartAtOrBefore(t, self->m_SelectIndex - 1));
}

// SelectToPoint snaps to words for kDragSnapWords and to lines for other values.
void TextEditor_SetDragSnapping(TextEditor* self, uint8_t snapping)
{
    self->m_DragSnap = snapping;
}

void TextEditor_SetWholeWordDragging(TextEditor* self, bool on)
{
    self->m_MouseDragSelectsWholeWords = on;
    // The anchor is the cursor at this moment, so the word or paragraph must be selected before
    // this is called.
    self->m_DragAnchor = self->m_CursorIndex;
}

// Draws newText with the cursor or selection. The content's text and the style's offsets are
// changed for the drawing and set again at the end, so the edited text itself is not altered.
void TextEditor_DrawWithCursor(TextEditor* self, ScriptingString* newText)
{
    GUIControlLinks& links = Links();
    ScriptingString* kept = links.contentText != nullptr && self->m_Content != nullptr ? links.contentText(self->m_Content)
                                                                                       : nullptr;
    const std::u16string t = StringToUTF16(newText);
    const std::u16string composition = StringToUTF16(Input_get_compositionString());
    int32_t positionIndex = self->m_CursorIndex;
    if (!composition.empty())
    {
        // newText may be shorter than the edited text, and substr raises an error for a start
        // beyond the end.
        const size_t cursor = std::min(static_cast<size_t>(self->m_CursorIndex), t.size());
        const size_t select = std::min(static_cast<size_t>(self->m_SelectIndex), t.size());
        StoreText(self, t.substr(0, cursor) + composition + t.substr(select));
        // The cursor's pixel position is taken behind the text still being composed.
        positionIndex += Length(composition);
    }
    else
        StoreText(self, t);
    const VuruzEngine_Rect& position = self->m_Position;
    self->graphicalCursorPos =
        CursorPixelPosition(self, VuruzEngine_Rect{0.0f, 0.0f, position.width, position.height}, positionIndex);
    // Remembered because the style object outlives this call and its offset has to be put back.
    const VuruzEngine_Vector2 offset =
        links.contentOffset != nullptr ? links.contentOffset(self->style) : VuruzEngine_Vector2{0.0f, 0.0f};
    if (links.setContentOffset != nullptr)
        links.setContentOffset(self->style, VuruzEngine_Vector2{offset.x - self->scrollOffset.x,
                                                                offset.y - self->scrollOffset.y});
    if (links.setClipOffset != nullptr)
        links.setClipOffset(self->style, self->scrollOffset);
    // Tells the input method where the cursor is: the field's position plus the cursor, less the
    // scroll offset, and one line height lower.
    Input_set_compositionCursorPos(VuruzEngine_Vector2{
        self->graphicalCursorPos.x + position.x - self->scrollOffset.x,
        self->graphicalCursorPos.y + position.y + LineHeight(self) - self->scrollOffset.y});
    if (links.drawWithTextSelection != nullptr)
    {
        // While text is being composed, the marked range covers the composition instead of the
        // selection.
        if (!composition.empty())
            links.drawWithTextSelection(self->style, position, self->m_Content, self->controlID, self->m_CursorIndex,
                                        self->m_CursorIndex + Length(composition), true);
        else
            links.drawWithTextSelection(self->style, position, self->m_Content, self->controlID, self->m_CursorIndex,
                                        self->m_SelectIndex, false);
    }
    if (self->m_AltCursorPos != -1 && links.drawCursor != nullptr)
        links.drawCursor(self->style, position, self->m_Content, self->controlID, self->m_AltCursorPos);
    if (links.setContentOffset != nullptr)
        links.setContentOffset(self->style, offset);
    if (links.setClipOffset != nullptr)
        links.setClipOffset(self->style, VuruzEngine_Vector2{0.0f, 0.0f});
    // Puts back the same string that was there on entry, after the drawing calls have used the
    // temporary one.
    if (links.setContentText != nullptr && self->m_Content != nullptr)
        links.setContentText(self->m_Content, kept);
}

// Registers the class under the names scripts use. The table functions, TextEditor_New and
// TextEditor_get_content are not listed and stay native.
VO2ROD_CLASS_BEGIN(VuruzEngine_TextEditor, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "TextEditor", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(keyboard, "VuruzEngine.TouchScreenKeyboard", kFieldAttrPublic);
    VO2ROD_FIELD(controlID, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(style, "VuruzEngine.GUIStyle", kFieldAttrPublic);
    VO2ROD_FIELD(multiline, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(isPasswordField, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(hasFocus, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(scrollOffset, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(m_Content, "VuruzEngine.GUIContent", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Position, "VuruzEngine.Rect", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CursorIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SelectIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_RevealCursor, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(graphicalCursorPos, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(graphicalSelectCursorPos, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(m_MouseDragSelectsWholeWords, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_DragAnchor, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_DragSnap, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(m_JustSelected, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_AltCursorPos, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(oldText, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(oldCursorIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(oldSelectIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_TextEditor_StaticFields, s_KeyActions,
                        "System.Collections.Generic.Dictionary`2<System.Object,System.Int32>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t pub = kMethodAttrPublic;
    // Property accessors carry the special-name flag, ordinary methods do not.
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", TextEditor_ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_text", TextEditor_get_text, "System.String", "", prop);
    VO2ROD_METHOD("set_text", TextEditor_set_text, "System.Void", "System.String", prop);
    VO2ROD_METHOD("get_position", TextEditor_get_position, "VuruzEngine.Rect", "", prop);
    // Assigning the property goes through SetPosition and so updates the scroll offset as well.
    VO2ROD_METHOD("set_position", TextEditor_SetPosition, "System.Void", "VuruzEngine.Rect", prop);
    VO2ROD_METHOD("get_cursorIndex", TextEditor_get_cursorIndex, "System.Int32", "", prop);
    VO2ROD_METHOD("set_cursorIndex", TextEditor_set_cursorIndex, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_selectIndex", TextEditor_get_selectIndex, "System.Int32", "", prop);
    VO2ROD_METHOD("set_selectIndex", TextEditor_set_selectIndex, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_hasSelection", TextEditor_get_hasSelection, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_SelectedText", TextEditor_get_SelectedText, "System.String", "", prop);
    VO2ROD_METHOD("SaveBackup", TextEditor_SaveBackup, "System.Void", "", pub);
    VO2ROD_METHOD("HandleKeyDown", TextEditor_HandleKeyDown, "System.Boolean", "VuruzEngine.Event", pub);
    VO2ROD_METHOD("DeleteSelection", TextEditor_DeleteSelection, "System.Boolean", "", pub);
    VO2ROD_METHOD("ReplaceSelection", TextEditor_ReplaceSelection, "System.Void", "System.String", pub);
    VO2ROD_METHOD("InsertChar", TextEditor_InsertChar, "System.Void", "System.Char", pub);
    VO2ROD_METHOD("SelectAll", TextEditor_SelectAll, "System.Void", "", pub);
    VO2ROD_METHOD("SelectNone", TextEditor_SelectNone, "System.Void", "", pub);
    VO2ROD_METHOD("Cut", TextEditor_Cut, "System.Boolean", "", pub);
    VO2ROD_METHOD("Copy", TextEditor_Copy, "System.Void", "", pub);
    VO2ROD_METHOD("Paste", TextEditor_Paste, "System.Boolean", "", pub);
    VO2ROD_METHOD("OnFocus", TextEditor_OnFocus, "System.Void", "", pub);
    VO2ROD_METHOD("OnLostFocus", TextEditor_OnLostFocus, "System.Void", "", pub);
    VO2ROD_METHOD("DetectFocusChange", TextEditor_DetectFocusChange, "System.Void", "", pub);
    VO2ROD_METHOD("CheckFocusChange", TextEditor_CheckFocusChange, "System.Void", "", pub);
    VO2ROD_METHOD("SetDragSnapping", TextEditor_SetDragSnapping, "System.Void", "System.Byte", pub);
    VO2ROD_METHOD("UpdateScrollOffset", TextEditor_UpdateScrollOffset, "System.Void", "", pub);
    VO2ROD_METHOD("UpdateGraphicalCursorPositions", TextEditor_UpdateGraphicalCursorPositions, "System.Void", "", pub);
    VO2ROD_METHOD("MoveCursorToPointInternal", TextEditor_MoveCursorToPointInternal, "System.Void",
                  "VuruzEngine.Vector2,System.Boolean", pub);
    VO2ROD_METHOD("PerformOperation", TextEditor_PerformOperation, "System.Boolean", "System.Int32", pub);
    VO2ROD_METHOD("UpdateScrollOffsetForEvent", TextEditor_UpdateScrollOffsetForEvent, "System.Void", "VuruzEngine.Event", pub);
    VO2ROD_METHOD("MoveCursorToPoint", TextEditor_MoveCursorToPoint, "System.Void", "VuruzEngine.Vector2", pub);
    VO2ROD_METHOD("SelectToPoint", TextEditor_SelectToPoint, "System.Void", "VuruzEngine.Vector2", pub);
    VO2ROD_METHOD("SelectWordAtCursor", TextEditor_SelectWordAtCursor, "System.Void", "", pub);
    VO2ROD_METHOD("SelectParagraphAtCursor", TextEditor_SelectParagraphAtCursor, "System.Void", "", pub);
    VO2ROD_METHOD("SetWholeWordDragging", TextEditor_SetWholeWordDragging, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("DrawWithCursor", TextEditor_DrawWithCursor, "System.Void", "System.String", pub);
VO2ROD_CLASS_END()
