#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/IMGUIModule/Event.h"

// VuruzEngine.TextEditor: the editing state of one text field, kept per control id by the state-object
// store. Indices count UTF-16 units and never rest inside a surrogate pair. Main thread only.
struct VuruzEngine_TextEditor
{
    ScriptingObject header;
    ScriptingObject* keyboard; // TouchScreenKeyboard
    int32_t controlID;
    ScriptingObject* style; // GUIStyle
    bool multiline;
    bool isPasswordField;
    bool hasFocus;
    VuruzEngine_Vector2 scrollOffset;
    ScriptingObject* m_Content; // GUIContent holding the edited text
    VuruzEngine_Rect m_Position;
    int32_t m_CursorIndex;
    int32_t m_SelectIndex;
    bool m_RevealCursor;
    VuruzEngine_Vector2 graphicalCursorPos;
    VuruzEngine_Vector2 graphicalSelectCursorPos;
    bool m_MouseDragSelectsWholeWords;
    int32_t m_DragAnchor;
    uint8_t m_DragSnap; // TextEditorDragSnap
    bool m_JustSelected;
    int32_t m_AltCursorPos; // -1: none
    ScriptingString* oldText;
    int32_t oldCursorIndex;
    int32_t oldSelectIndex;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TextEditor);
typedef VuruzEngine_TextEditor TextEditor;

enum TextEditorDragSnap : uint8_t
{
    kDragSnapWords,
    kDragSnapParagraphs
};

// VuruzEngine.TextEditor.TextEditOperation values.
enum TextEditOperation : int32_t
{
    kMoveLeft, kMoveRight, kMoveUp, kMoveDown, kMoveLineStart, kMoveLineEnd, kMoveTextStart, kMoveTextEnd,
    kMoveGraphicalLineStart = 10, kMoveGraphicalLineEnd, kMoveWordLeft, kMoveWordRight, kMoveParagraphForward,
    kMoveParagraphBackward, kMoveToNextWordStart, kMoveToPreviousWordEnd, kSelectLeft, kSelectRight, kSelectUp,
    kSelectDown, kSelectTextStart, kSelectTextEnd, kExpandSelectionToGraphicalLineStart = 26,
    kExpandSelectionToGraphicalLineEnd, kSelectToGraphicalLineStart, kSelectToGraphicalLineEnd, kSelectWordLeft,
    kSelectWordRight, kSelectToPreviousWordEnd, kSelectToNextWordStart, kSelectParagraphBackward,
    kSelectParagraphForward, kDelete, kBackspace, kDeleteWordBack, kDeleteWordForward, kDeleteLineBack, kCut, kCopy,
    kPaste, kSelectAll, kSelectNone, kTextEditOperationCount
};

void TextEditor_ctor(TextEditor* self);
TextEditor* TextEditor_New();

ScriptingString* TextEditor_get_text(TextEditor* self);
// Null stores the empty text; both indices are made valid for the new text.
void TextEditor_set_text(TextEditor* self, ScriptingString* value);
ScriptingObject* TextEditor_get_content(TextEditor* self);
VuruzEngine_Rect TextEditor_get_position(TextEditor* self);
void TextEditor_SetPosition(TextEditor* self, VuruzEngine_Rect value);
int32_t TextEditor_get_cursorIndex(TextEditor* self);
void TextEditor_set_cursorIndex(TextEditor* self, int32_t value);
int32_t TextEditor_get_selectIndex(TextEditor* self);
void TextEditor_set_selectIndex(TextEditor* self, int32_t value);
bool TextEditor_get_hasSelection(TextEditor* self);
ScriptingString* TextEditor_get_SelectedText(TextEditor* self);
void TextEditor_SaveBackup(TextEditor* self);

bool TextEditor_HandleKeyDown(TextEditor* self, VuruzEngine_Event* event);
// True only when an editing operation changed the text.
bool TextEditor_PerformOperation(TextEditor* self, int32_t operation);
bool TextEditor_DeleteSelection(TextEditor* self);
void TextEditor_ReplaceSelection(TextEditor* self, ScriptingString* replacement);
void TextEditor_InsertChar(TextEditor* self, uint16_t character);
void TextEditor_SelectAll(TextEditor* self);
void TextEditor_SelectNone(TextEditor* self);
bool TextEditor_Cut(TextEditor* self);
void TextEditor_Copy(TextEditor* self);
bool TextEditor_Paste(TextEditor* self);
// Builds the class-wide key table for the operating-system family (the running one at first use).
void TextEditor_InitKeyActions(int32_t family);
// Tests: drops the key table and finalizes its events' records; the next key press builds it again.
void TextEditor_ClearKeyActions();
// The operation the table binds to the key string, -1 when none; builds the table first if needed.
int32_t TextEditor_KeyActionForTests(const char* key);

// Pointer selection, focus, scrolling and drawing.
void TextEditor_OnFocus(TextEditor* self);
void TextEditor_OnLostFocus(TextEditor* self);
void TextEditor_DetectFocusChange(TextEditor* self);
void TextEditor_CheckFocusChange(TextEditor* self);
void TextEditor_UpdateScrollOffsetForEvent(TextEditor* self, VuruzEngine_Event* event);
void TextEditor_UpdateScrollOffset(TextEditor* self);
void TextEditor_UpdateGraphicalCursorPositions(TextEditor* self);
void TextEditor_MoveCursorToPoint(TextEditor* self, VuruzEngine_Vector2 cursorPosition);
void TextEditor_MoveCursorToPointInternal(TextEditor* self, VuruzEngine_Vector2 cursorPosition, bool shift);
void TextEditor_SelectToPoint(TextEditor* self, VuruzEngine_Vector2 cursorPosition);
void TextEditor_SelectWordAtCursor(TextEditor* self);
void TextEditor_SelectParagraphAtCursor(TextEditor* self);
void TextEditor_SetDragSnapping(TextEditor* self, uint8_t snapping);
void TextEditor_SetWholeWordDragging(TextEditor* self, bool on);
void TextEditor_DrawWithCursor(TextEditor* self, ScriptingString* newText);
