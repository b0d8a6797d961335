#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Typeset/InputFieldLayout.h"
#include "Typeset/InputFieldTypes.h"

class InputFieldHost;
class InputFieldKeyboard;
struct InputFieldCheck;

// The editing model of the Typeset input field: the edited string, its settings, the two pairs of
// selection indices (string indices into the text, caret indices into the label's last layout), the
// key loop, insertion with validation, deletion, moves, the clipboard, the on-screen keyboard sync,
// the blink phase and the caret and selection quads. Index reads add the IME composition's length;
// every index write is clamped. Main thread only.
class InputFieldEditor
{
public:
    // The zero-width, zero-advance character that ends every label, so the last caret index lies
    // after the last real character.
    static constexpr char16_t kTerminator = u'\u200B';

    struct Quad
    {
        float x[4];
        float y[4];
    };

    explicit InputFieldEditor(InputFieldHost& host);
    InputFieldHost& Host() const { return m_Host; }

    // Settings. The preset writes its fields directly; the single setters make the type Custom.
    void SetContentType(int32_t value);
    void SetLineType(int32_t value);
    void SetInputType(int32_t value);
    void SetKeyboardType(int32_t value);
    void SetCharacterValidation(int32_t value);
    void SetCharacterLimit(int32_t value);
    // Kept as found: no validation and no limit, so a script may store any text.
    void SetText(const std::u16string& value);
    const std::u16string& Text() const { return m_Text; }
    bool MultiLine() const { return m_LineType == kTYPLineMultiSubmit || m_LineType == kTYPLineMultiNewline; }
    // Where the field keeps its own text box hidden: everywhere but platforms 8, 11 and 31.
    bool HideKeyboardTextBox() const;

    // The label string shown now (composition inserted, masked) with the terminator; empty when
    // nothing should be written.
    std::u16string LabelText() const;
    bool PlaceholderShown() const;
    void SetLayout(InputFieldLayout layout) { m_Layout = std::move(layout); }
    const InputFieldLayout& Layout() const { return m_Layout; }
    // The layout changed: the caret indices follow the string indices.
    void OnTextRegenerated();

    // Effective indices (composition length added).
    int32_t StringAnchor() const;
    int32_t StringFocus() const;
    int32_t CaretAnchor() const;
    int32_t CaretFocus() const;
    void SetStringAnchor(int32_t value);
    void SetStringFocus(int32_t value);
    void SetCaretAnchor(int32_t value);
    void SetCaretFocus(int32_t value);
    bool HasSelection() const { return StringAnchor() != StringFocus(); }
    // The script's caret and selection positions: ignored while a composition is open; the string
    // indices follow at the next geometry build.
    void SetCaretPosition(int32_t value);
    void SetSelectionAnchorPosition(int32_t value);
    void SetSelectionFocusPosition(int32_t value);
    int32_t StringIndexToCaretIndex(int32_t stringIndex) const;
    int32_t CaretIndexToStringIndex(int32_t caretIndex) const;

    // Editing life cycle.
    void BeginEditing(InputFieldKeyboard* keyboard);
    void EndEditing();
    void Deselect();
    void Submit();
    bool IsEditing() const { return m_IsEditing; }
    // The wheel stops key input but leaves the edit open; kept so.
    void StopTakingInput() { m_IsEditing = false; }
    bool WasCanceled() const { return m_WasCanceled; }

    // Keys: one key-down event, 0 continue, 1 finish; the loop over a queue of them.
    int32_t ProcessKey(int32_t keyCode, char16_t character, int32_t modifiers);
    struct KeyEvent
    {
        int32_t keyCode;
        char16_t character;
        int32_t modifiers;
        bool selectAllCommand;
    };
    void ProcessKeys(const std::vector<KeyEvent>& events);
    static const char* SelectAllCommand() { return "SelectAll"; }

    void AppendText(const std::u16string& text);
    void AppendCharacter(char16_t ch);
    void InsertCharacter(char16_t ch);
    char16_t ValidateCharacter(std::u16string& text, int32_t pos, char16_t ch);
    bool IsInsertableCharacter(char16_t ch) const;
    void DeleteBackward();
    void DeleteForward();
    void DeleteSelection();
    std::u16string SelectedText() const;
    void SelectAll();

    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void MoveToLineStart(bool shift, bool ctrl);
    void MoveToLineEnd(bool shift, bool ctrl);
    void MoveToTextStart(bool shift);
    void MoveToTextEnd(bool shift);
    void MoveUp(bool shift, bool toFirst);
    void MoveDown(bool shift, bool toLast);
    // A page is the viewport's height (m_ViewportHeight); the component scrolls the text after.
    void MovePageUp(bool shift, bool toFirst);
    void MovePageDown(bool shift, bool toLast);
    int32_t NextWordStart() const;
    int32_t PreviousWordStart() const;
    int32_t CharacterAboveIndex(int32_t position, bool toFirst) const;
    int32_t CharacterBelowIndex(int32_t position, bool toLast) const;
    int32_t CharacterPageUpIndex(int32_t position, bool toFirst) const;
    int32_t CharacterPageDownIndex(int32_t position, bool toLast) const;
    // A double click: the word of the layout, or one character when the press hit no word.
    void SelectWordOrCharacter(int32_t word);

    // The keyboard step of the late update on a mobile platform while editing.
    void SyncFromKeyboard();

    // Blink: the phase at the given unscaled time; true when the caret changed. A new loop's first
    // step only shows the caret; a restart keeps the running loop and moves the phase's start.
    void StartBlinkLoop() { m_BlinkStarted = false; }
    void RestartBlink(float now);
    bool BlinkStep(float now);
    static bool CaretShownAt(float blinkRate, float elapsed);
    bool CaretShown() const { return m_CaretShown; }
    // A steady caret (blink rate 0) or the blink loop's first step.
    void SetCaretShown(bool shown) { m_CaretShown = shown; }

    // The caret or the selection of a geometry build, with its selection events; nothing while idle
    // unless the field keeps its selection after editing.
    std::vector<Quad> BuildGeometry();
    // Keeps the caret's bottom-left point (text space) inside the viewport rectangle by moving the
    // text's anchored position; true when the vertical scroll changed (the scrollbar follows).
    struct Viewport
    {
        float xMin, xMax, yMin, yMax;
        float marginLeft, marginRight;
    };
    bool KeepCaretInViewport(float startX, float startY, float height, bool visible, const Viewport& viewport,
                             float& anchoredX, float& anchoredY);
    // The wheel: the new scroll position (0 top to 1), clamped. The caller also stops key input.
    static float ScrollPositionAfterWheel(float position, float sensitivity, float deltaY, int32_t lineCount);
    // Geometry in the text's local space; the caret is empty in the blink's off phase.
    std::vector<Quad> CaretQuads();
    std::vector<Quad> SelectionQuads();
    // The point the last geometry build wants kept inside the viewport: the caret's bottom-left when
    // it moved (or an adjustment was forced), the selection's moving end always. Taken once.
    struct ViewportTarget
    {
        float x = 0.0f;
        float y = 0.0f;
        float height = 0.0f;
        bool visible = true;
    };
    bool TakeViewportTarget(ViewportTarget& target);
    // A script's text asks the next geometry build to scroll the caret into view.
    bool ViewportAdjustmentForced() const { return m_ForceViewportAdjustment; }

    // Settings read as fields by the component and the data tool.
    int32_t m_ContentType = kTYPContentStandard;
    int32_t m_InputType = kTYPInputStandard;
    char16_t m_MaskCharacter = u'*';
    int32_t m_KeyboardType = 0;
    int32_t m_LineType = kTYPLineSingle;
    bool m_HideKeyboardTextBox = false;
    int32_t m_CharacterValidation = kTYPValidationNone;
    int32_t m_CharacterLimit = 0;
    float m_CaretBlinkRate = 0.85f;
    int32_t m_CaretWidth = 1;
    bool m_ReadOnly = false;
    bool m_SelectAllOnFocus = true;
    bool m_ResetOnDeactivation = true;
    bool m_RestoreTextOnEscape = true;
    bool m_EditsRawString = true;
    bool m_Interactable = true;
    float m_ViewportHeight = 0.0f;

private:
    int32_t CompositionLength() const;
    void AppendAllowed(char16_t ch);
    // The selection ends and the pattern hook the built-in rules read; composition is its length.
    InputFieldCheck BuiltInCheck(int32_t composition) const;
    void CollapseSelectionTo(bool lower);
    void MoveCaretTo(bool shift, int32_t target);
    int32_t ClampString(int32_t value) const;
    int32_t ClampCaret(int32_t value) const;
    int32_t ClosestOnLine(float goal, int32_t first, int32_t end) const;
    bool CommandHeld(int32_t modifiers) const;
    void Changed();

    InputFieldHost& m_Host;
    InputFieldLayout m_Layout;
    std::u16string m_Text;
    std::u16string m_TextAtActivation;
    InputFieldKeyboard* m_Keyboard = nullptr;
    int32_t m_StringAnchor = 0;
    int32_t m_StringFocus = 0;
    int32_t m_CaretAnchor = 0;
    int32_t m_CaretFocus = 0;
    bool m_IsEditing = false;
    bool m_WasCanceled = false;
    bool m_AllSelected = false;
    bool m_LastEditWasBackspace = false;
    bool m_ForceViewportAdjustment = false;
    bool m_HasViewportTarget = false;
    ViewportTarget m_ViewportTarget;
    float m_LastCaretX = 0.0f;
    float m_LastCaretY = 0.0f;
    bool m_SelectionEventSent = false;
    bool m_CaretPositionDirty = false;
    bool m_CaretShown = false;
    bool m_BlinkStarted = false;
    float m_BlinkStartTime = 0.0f;
    int32_t m_CompositionDuringPaste = -1;
};
