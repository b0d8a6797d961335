/*
 * Edits the text of an input field and keeps its selection, settings and edit session consistent.
 * Key events run through ProcessKeys and ProcessKey to a move, a deletion or an insertion, and
 * typed or pasted characters pass validation before they reach InsertCharacter. The host supplies
 * platform, clipboard, composition and glyph data and is told of value changes and label
 * refreshes. Selection is held twice, as string indices and as caret indices into the last layout.
 * After the label is regenerated, the new layout must be set before OnTextRegenerated, which
 * derives the caret indices from the string indices.
 */
#include "Typeset/InputFieldEditor.h"
#include <algorithm>
#include "Typeset/InputFieldHost.h"
#include "Typeset/InputFieldValidation.h"

namespace
{
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyDelete = 127;
constexpr int32_t kKeyKeypadEnter = 271;
constexpr int32_t kKeyUp = 273;
constexpr int32_t kKeyDown = 274;
constexpr int32_t kKeyRight = 275;
constexpr int32_t kKeyLeft = 276;
constexpr int32_t kKeyHome = 278;
constexpr int32_t kKeyEnd = 279;
constexpr int32_t kKeyPageUp = 280;
constexpr int32_t kKeyPageDown = 281;
constexpr int32_t kShift = 1;
constexpr int32_t kControl = 2;
constexpr int32_t kAlt = 4;
constexpr int32_t kCommand = 8;
// Arrives as a character rather than a key code, and ProcessKey turns it into a newline.
constexpr char16_t kEndOfText = 3;
// A plain function, so the validation rules can reach the host through an untyped pointer. The
// context must be the InputFieldHost that BuiltInCheck stores.
bool MatchesPattern(void* context, char16_t ch)
{
    return static_cast<InputFieldHost*>(context)->MatchesPattern(ch);
}

// The settings one content type writes together. The Pin row, for example, sets password input,
// keyboard 4 and digit validation.
struct Preset
{
    int32_t inputType;
    int32_t keyboardType;
    int32_t validation;
};

// Rows by content type, Standard to Pin.
constexpr Preset kPresets[] = {
    {kTYPInputStandard, 0, kTYPValidationNone},      {kTYPInputAutoCorrect, 0, kTYPValidationNone},
    {kTYPInputStandard, 4, kTYPValidationInteger},   {kTYPInputStandard, 2, kTYPValidationDecimal},
    {kTYPInputStandard, 1, kTYPValidationAlphanumeric}, {kTYPInputStandard, 0, kTYPValidationName},
    {kTYPInputStandard, 7, kTYPValidationEmailAddress}, {kTYPInputPassword, 0, kTYPValidationNone},
    {kTYPInputPassword, 4, kTYPValidationDigit},
};
} // namespace

// The host is held by reference and must outlive the editor.
InputFieldEditor::InputFieldEditor(InputFieldHost& host) : m_Host(host) {}

void InputFieldEditor::SetContentType(int32_t value)
{
    if (value == m_ContentType)
        return;
    m_ContentType = value;
    // Custom and out-of-range values have no row in kPresets, so they are recorded and nothing
    // else changes. This also keeps the table index in bounds.
    if (value < kTYPContentStandard || value >= kTYPContentCustom)
        return;
    // Standard and Autocorrected keep the chosen line type; the types after them are forced to a
    // single line.
    if (value >= kTYPContentIntegerNumber)
        m_LineType = kTYPLineSingle;
    const Preset& preset = kPresets[value];
    // Written to the fields directly, because the setters would turn the content type into Custom.
    m_InputType = preset.inputType;
    m_KeyboardType = preset.keyboardType;
    m_CharacterValidation = preset.validation;
}

void InputFieldEditor::SetLineType(int32_t value)
{
    m_LineType = value;
    // Standard and Autocorrected go with any line type. For the other presets a line type set by
    // hand makes the content type Custom.
    if (m_ContentType != kTYPContentStandard && m_ContentType != kTYPContentAutocorrected)
        SetContentType(kTYPContentCustom);
}

void InputFieldEditor::SetInputType(int32_t value)
{
    if (value == m_InputType)
        return;
    m_InputType = value;
    // Custom has no preset row, so this call leaves the value just stored untouched. The next two
    // setters rely on the same thing.
    SetContentType(kTYPContentCustom);
}

void InputFieldEditor::SetKeyboardType(int32_t value)
{
    if (value == m_KeyboardType)
        return;
    m_KeyboardType = value;
    SetContentType(kTYPContentCustom);
}

void InputFieldEditor::SetCharacterValidation(int32_t value)
{
    if (value == m_CharacterValidation)
        return;
    m_CharacterValidation = value;
    SetContentType(kTYPContentCustom);
}

void InputFieldEditor::SetCharacterLimit(int32_t value)
{
    // Negative limits become 0, which InsertCharacter reads as no limit. Text that is already
    // longer is not cut.
    value = std::max(0, value);
    if (value == m_CharacterLimit)
        return;
    m_CharacterLimit = value;
    m_Host.RefreshLabel();
}

void InputFieldEditor::SetText(const std::u16string& value)
{
    // Besides saving work, this stops a value-changed handler that sets the same text again from
    // recursing, since m_Text is stored before the host is called.
    if (value == m_Text)
        return;
    m_Text = value;
    if (m_Keyboard != nullptr)
        m_Keyboard->SetText(m_Text);
    // Shorter text pulls the selection back to its end: with the anchor at 7 and a new text of 4
    // characters, both ends become 4.
    if (m_StringAnchor > static_cast<int32_t>(m_Text.size()))
        m_StringAnchor = m_StringFocus = static_cast<int32_t>(m_Text.size());
    m_ForceViewportAdjustment = true;
    m_Host.TextReplaced();
    m_Host.ValueChanged(m_Text);
    m_Host.RefreshLabel();
}

bool InputFieldEditor::HideKeyboardTextBox() const
{
    const int32_t platform = m_Host.Platform();
    return platform == 8 || platform == 11 || platform == 31 ? m_HideKeyboardTextBox : true;
}

// The order matters: the composition goes in before masking, so it is masked too, and the
// terminator goes on last, so it is not. With text "abc", anchor 1 and composition "xy", the label
// is "axybc", or five mask characters for a password, plus the terminator.
std::u16string InputFieldEditor::LabelText() const
{
    const std::u16string composition = m_Host.CompositionString();
    std::u16string shown = m_Text;
    if (!composition.empty())
        shown.insert(static_cast<size_t>(std::min<int32_t>(m_StringAnchor, static_cast<int32_t>(m_Text.size()))),
                     composition);
    if (m_InputType == kTYPInputPassword)
        shown.assign(shown.size(), m_MaskCharacter);
    shown.push_back(kTerminator);
    return shown;
}

bool InputFieldEditor::PlaceholderShown() const
{
    return m_Text.empty() && m_Host.CompositionString().empty();
}

void InputFieldEditor::OnTextRegenerated()
{
    SetCaretAnchor(StringIndexToCaretIndex(m_StringAnchor));
    SetCaretFocus(StringIndexToCaretIndex(m_StringFocus));
}

int32_t InputFieldEditor::CompositionLength() const
{
    // A value of 0 or more is the length AppendText cached for the running paste; -1 means ask the
    // host.
    if (m_CompositionDuringPaste >= 0)
        return m_CompositionDuringPaste;
    return static_cast<int32_t>(m_Host.CompositionString().size());
}

// The size itself is allowed, since that index stands after the last character.
int32_t InputFieldEditor::ClampString(int32_t value) const
{
    return std::max(0, std::min(value, static_cast<int32_t>(m_Text.size())));
}

// The last valid caret index is the terminator's: "abc" has 4 layout characters, so the range is 0
// to 3. An empty layout gives -1 inside, which the outer max lifts to 0.
int32_t InputFieldEditor::ClampCaret(int32_t value) const
{
    return std::max(0, std::min(value, m_Layout.CharacterCount() - 1));
}

int32_t InputFieldEditor::StringAnchor() const
{
    return m_StringAnchor + CompositionLength();
}

int32_t InputFieldEditor::StringFocus() const
{
    return m_StringFocus + CompositionLength();
}

int32_t InputFieldEditor::CaretAnchor() const
{
    return m_CaretAnchor + CompositionLength();
}

int32_t InputFieldEditor::CaretFocus() const
{
    return m_CaretFocus + CompositionLength();
}

// Stores the raw index without taking off the composition length that the getter adds, so setter
// and getter agree only while no composition is open.
void InputFieldEditor::SetStringAnchor(int32_t value)
{
    m_StringAnchor = ClampString(value);
}

void InputFieldEditor::SetStringFocus(int32_t value)
{
    m_StringFocus = ClampString(value);
}

void InputFieldEditor::SetCaretAnchor(int32_t value)
{
    m_CaretAnchor = ClampCaret(value);
}

void InputFieldEditor::SetCaretFocus(int32_t value)
{
    m_CaretFocus = ClampCaret(value);
}

// Finds the first layout character at or after the string index, so an index inside text the
// layout skips lands on the next laid-out character. With source indices 0, 4 and 5, string index
// 2 gives caret 1. Past the last one it returns the count, which the caret setters clamp.
int32_t InputFieldEditor::StringIndexToCaretIndex(int32_t stringIndex) const
{
    const int32_t count = m_Layout.CharacterCount();
    for (int32_t i = 0; i < count; ++i)
        if (m_Layout.characters[i].sourceIndex >= stringIndex)
            return i;
    return count;
}

int32_t InputFieldEditor::CaretIndexToStringIndex(int32_t caretIndex) const
{
    // ClampCaret returns 0 for an empty layout, and reading element 0 would then be out of bounds.
    if (m_Layout.characters.empty())
        return 0;
    return m_Layout.characters[ClampCaret(caretIndex)].sourceIndex;
}

// Starts a session. On a mobile platform the keyboard is kept and the caret goes to the end;
// elsewhere the argument is ignored and the text may be selected whole.
void InputFieldEditor::BeginEditing(InputFieldKeyboard* keyboard)
{
    if (m_Host.IsMobilePlatform())
    {
        m_Keyboard = keyboard;
        MoveToTextEnd(false);
    }
    else if (m_SelectAllOnFocus)
        SelectAll();
    m_IsEditing = true;
    // EndEditing puts this copy back after a cancel, if the field restores text on escape.
    m_TextAtActivation = m_Text;
    m_WasCanceled = false;
    m_CaretShown = true;
    m_Host.RefreshLabel();
}

void InputFieldEditor::EndEditing()
{
    if (!m_IsEditing)
        return;
    // Cleared before any host call, so a handler that ends the edit again returns at the top.
    m_IsEditing = false;
    // A field that is no longer interactable just reports the end: no restore and no end-edit or
    // selection events.
    if (!m_Interactable)
    {
        m_Host.EditingEnded(false, false);
        return;
    }
    // Runs while the keyboard is still attached, because SetText passes the restored text on to
    // it. The end-edit event below then carries the restored text.
    if (m_WasCanceled && m_RestoreTextOnEscape)
        SetText(m_TextAtActivation);
    if (m_Keyboard != nullptr)
    {
        m_Keyboard->SetActive(false);
        // The pointer is dropped, not deleted; the editor does not own the keyboard.
        m_Keyboard = nullptr;
    }
    if (m_ResetOnDeactivation)
        m_StringAnchor = m_StringFocus = m_CaretAnchor = m_CaretFocus = 0;
    m_Host.EndEdit(m_Text);
    m_Host.SelectionEnded(m_Text, StringAnchor(), StringFocus());
    m_SelectionEventSent = false;
    m_Host.EditingEnded(m_ResetOnDeactivation, true);
}

// The deselect event is sent even when no edit was open, as EndEditing then simply returns.
void InputFieldEditor::Deselect()
{
    EndEditing();
    m_Host.Deselected(m_Text);
}

void InputFieldEditor::Submit()
{
    m_Host.Submit(m_Text);
}

// Platforms 0 and 1 use the command key for shortcuts, the others use control.
bool InputFieldEditor::CommandHeld(int32_t modifiers) const
{
    const int32_t platform = m_Host.Platform();
    return (modifiers & (platform == 0 || platform == 1 ? kCommand : kControl)) != 0;
}

// Handles one key. Shortcuts and navigation return from the switch; what breaks out of it is
// treated as typed text. 'a' without control, for instance, leaves the switch and its character is
// inserted.
int32_t InputFieldEditor::ProcessKey(int32_t keyCode, char16_t character, int32_t modifiers)
{
    const bool ctrl = CommandHeld(modifiers);
    const bool shift = (modifiers & kShift) != 0;
    // Shift or alt turns the shortcut off, so such a combination falls through to the character
    // handling.
    const bool ctrlOnly = ctrl && (modifiers & (kShift | kAlt)) == 0;
    switch (keyCode)
    {
        case kKeyBackspace:
            DeleteBackward();
            return 0;
        case kKeyReturn:
        case kKeyKeypadEnter:
            // Return finishes the edit except in the newline mode, where it goes on as a
            // character.
            if (m_LineType != kTYPLineMultiNewline)
                return 1;
            break;
        case kKeyEscape:
            m_WasCanceled = true;
            return 1;
        case 'a':
            if (!ctrlOnly)
                break;
            SelectAll();
            return 0;
        case 'c':
            if (!ctrlOnly)
                break;
            // Copying from a password field writes an empty string, so the hidden text never
            // reaches the clipboard from here.
            m_Host.SetClipboard(m_InputType == kTYPInputPassword ? std::u16string() : SelectedText());
            return 0;
        case 'v':
            if (!ctrlOnly)
                break;
            AppendText(m_Host.Clipboard());
            return 0;
        case 'x':
            if (!ctrlOnly)
                break;
            m_Host.SetClipboard(m_InputType == kTYPInputPassword ? std::u16string() : SelectedText());
            // The text must be copied first. DeleteSelection reports nothing to the host, so the
            // two calls below do.
            DeleteSelection();
            m_Host.ValueChanged(m_Text);
            m_Host.RefreshLabel();
            return 0;
        case kKeyDelete:
            DeleteForward();
            return 0;
        case kKeyUp:
            MoveUp(shift, true);
            return 0;
        case kKeyDown:
            MoveDown(shift, true);
            return 0;
        case kKeyRight:
            MoveRight(shift, ctrl);
            return 0;
        case kKeyLeft:
            MoveLeft(shift, ctrl);
            return 0;
        case kKeyHome:
            MoveToLineStart(shift, ctrl);
            return 0;
        case kKeyEnd:
            MoveToLineEnd(shift, ctrl);
            return 0;
        case kKeyPageUp:
            MovePageUp(shift, true);
            return 0;
        case kKeyPageDown:
            MovePageDown(shift, true);
            return 0;
        default:
            break;
    }
    char16_t c = character;
    if (!MultiLine())
    {
        if (c == '\t' || c == '\n' || c == '\r')
            return 0;
        if (c == kEndOfText)
            c = '\n';
    }
    else if (c == '\r' || c == kEndOfText)
        c = '\n';
    if (IsInsertableCharacter(c))
        AppendCharacter(c);
    // A key without a character while a composition is open can mean the composition changed, so
    // the label is rebuilt.
    if (c == 0 && CompositionLength() > 0)
        m_Host.RefreshLabel();
    return 0;
}

// Applies a queue of events in order. The event that finishes the edit also drops those after it;
// otherwise the label is refreshed once more after the whole batch.
void InputFieldEditor::ProcessKeys(const std::vector<KeyEvent>& events)
{
    if (!m_IsEditing)
        return;
    bool changed = false;
    for (const KeyEvent& event : events)
    {
        if (event.selectAllCommand)
        {
            SelectAll();
            changed = true;
            continue;
        }
        if (ProcessKey(event.keyCode, event.character, event.modifiers) == 1)
        {
            m_Host.Submit(m_Text);
            EndEditing();
            m_Host.RefreshLabel();
            return;
        }
        changed = true;
    }
    if (changed)
        m_Host.RefreshLabel();
}

bool InputFieldEditor::IsInsertableCharacter(char16_t ch) const
{
    // Tab and newline are accepted without asking for a glyph.
    if (ch == '\t' || ch == '\n')
        return true;
    return ch != kKeyDelete && m_Host.HasGlyph(ch);
}

void InputFieldEditor::AppendText(const std::u16string& text)
{
    if (m_ReadOnly || m_Host.IsMobilePlatform())
        return;
    // The composition cannot change inside one paste; reading it once keeps long pastes linear in
    // the calls they make to the host.
    m_CompositionDuringPaste = CompositionLength();
    // Control characters other than tab and line breaks are skipped. The rest are validated and
    // limited one by one, so with a limit of 5, pasting "defg" after "abc" gives "abcde".
    for (char16_t c : text)
        if (c >= ' ' || c == '\t' || c == '\n' || c == '\r')
            AppendAllowed(c);
    m_CompositionDuringPaste = -1;
}

void InputFieldEditor::AppendCharacter(char16_t ch)
{
    if (m_ReadOnly || m_Host.IsMobilePlatform())
        return;
    AppendAllowed(ch);
}

// Picks one check in order of priority: the callback, then the custom validator, then the built-in
// rule. A result of 0 rejects the character.
void InputFieldEditor::AppendAllowed(char16_t ch)
{
    if (m_Host.HasValidateCallback())
        ch = m_Host.ValidateCallback(m_Text, StringAnchor(), ch);
    else if (m_CharacterValidation == kTYPValidationCustomValidator)
    {
        // With a custom validator, ValidateCharacter has already stored the text and the caret, so
        // the character is not inserted a second time here.
        if (ValidateCharacter(m_Text, StringAnchor(), ch) == 0)
            return;
        m_Host.ValueChanged(m_Text);
        m_Host.RefreshLabel();
        return;
    }
    else if (m_CharacterValidation != kTYPValidationNone)
    {
        // The composition's length is read once for the position and both selection ends.
        const int32_t composition = CompositionLength();
        const InputFieldCheck check = BuiltInCheck(composition);
        ch = ValidateInputCharacter(m_CharacterValidation, m_Text, check.anchor, ch, check);
    }
    if (ch != 0)
        InsertCharacter(ch);
}

void InputFieldEditor::InsertCharacter(char16_t ch)
{
    if (m_ReadOnly)
        return;
    // Both ends carry the same composition length, so the raw indices tell whether text is selected.
    if (m_StringAnchor != m_StringFocus)
        DeleteSelection();
    const size_t length = m_Text.size();
    // Checked after the selection is gone, so typing over a selection works in a full field: with
    // limit 3 and "b" selected in "abc", the length is 2 by now.
    if (m_CharacterLimit > 0 && static_cast<int32_t>(length) >= m_CharacterLimit)
        return;
    const size_t at = static_cast<size_t>(ClampString(m_StringAnchor));
    if (at == length)
        m_Text.push_back(ch);
    else
        m_Text.insert(at, 1, ch);
    const int32_t next = ClampString(m_StringAnchor + CompositionLength() + 1);
    m_StringAnchor = m_StringFocus = next;
    m_Host.ValueChanged(m_Text);
}

char16_t InputFieldEditor::ValidateCharacter(std::u16string& text, int32_t pos, char16_t ch)
{
    if (m_CharacterValidation == kTYPValidationCustomValidator)
    {
        if (!m_Host.HasCustomValidator())
            return 0;
        const char16_t result = m_Host.CustomValidate(text, pos, ch);
        // Text and position are stored whatever the result is. AppendAllowed passes m_Text itself;
        // a different string from another caller replaces the edited text.
        m_Text = text;
        SetStringAnchor(pos);
        SetStringFocus(pos);
        return result;
    }
    return ValidateInputCharacter(m_CharacterValidation, text, pos, ch, BuiltInCheck(CompositionLength()));
}

InputFieldCheck InputFieldEditor::BuiltInCheck(int32_t composition) const
{
    InputFieldCheck check;
    check.anchor = m_StringAnchor + composition;
    check.focus = m_StringFocus + composition;
    check.matchesPattern = &MatchesPattern;
    // MatchesPattern casts this pointer back to the host, so the two must be set as a pair.
    check.context = &m_Host;
    return check;
}

// Removes the selected range and collapses both ends onto its lower end. Raw editing, or a
// selection made by SelectAll, cuts by string indices; otherwise the caret indices decide. Callers
// must notify the host.
void InputFieldEditor::DeleteSelection()
{
    if (m_ReadOnly || !HasSelection())
        return;
    if (m_EditsRawString || m_AllSelected)
    {
        const int32_t a = std::min(StringAnchor(), static_cast<int32_t>(m_Text.size()));
        const int32_t f = std::min(StringFocus(), static_cast<int32_t>(m_Text.size()));
        if (a < f)
        {
            m_Text.erase(a, f - a);
            SetStringFocus(StringAnchor());
        }
        else
        {
            // Covers an anchor behind the focus: in "hello" with anchor 5 and focus 2, three
            // characters go from index 2, leaving "he" and both ends at 2.
            m_Text.erase(f, a - f);
            SetStringAnchor(StringFocus());
        }
        m_AllSelected = false;
        return;
    }
    // The string indices are taken afresh from the caret indices, so the cut matches what the
    // layout shows as selected.
    SetStringAnchor(CaretIndexToStringIndex(CaretAnchor()));
    SetStringFocus(CaretIndexToStringIndex(CaretFocus()));
    const int32_t a = std::min(StringAnchor(), static_cast<int32_t>(m_Text.size()));
    const int32_t f = std::min(StringFocus(), static_cast<int32_t>(m_Text.size()));
    if (CaretAnchor() < CaretFocus())
    {
        // A negative count would turn into a huge unsigned one and erase the rest of the text,
        // hence the floor of 0.
        m_Text.erase(a, std::max(0, f - a));
        SetStringFocus(StringAnchor());
        SetCaretFocus(CaretAnchor());
    }
    else
    {
        m_Text.erase(f, std::max(0, a - f));
        SetStringAnchor(StringFocus());
        SetCaretAnchor(CaretFocus());
    }
}

void InputFieldEditor::DeleteBackward()
{
    if (m_ReadOnly)
        return;
    if (HasSelection())
        DeleteSelection();
    else if (m_EditsRawString)
    {
        const int32_t anchor = StringAnchor();
        if (anchor <= 0)
            return;
        // The index is cut to the text's size first, because an open composition can push it past
        // the end.
        m_Text.erase(static_cast<size_t>(std::min(anchor, static_cast<int32_t>(m_Text.size())) - 1), 1);
        SetStringAnchor(anchor - 1);
        SetStringFocus(anchor - 1);
        m_LastEditWasBackspace = true;
    }
    else
    {
        const int32_t caret = CaretAnchor();
        if (caret > 0)
        {
            // Removes the source character behind the previous laid-out one and leaves skipped
            // text alone: with source indices 0, 4 and 5, caret 2 removes string index 4.
            const int32_t at = CaretIndexToStringIndex(caret - 1);
            if (at < static_cast<int32_t>(m_Text.size()))
                m_Text.erase(static_cast<size_t>(at), 1);
            SetCaretAnchor(caret - 1);
            SetCaretFocus(caret - 1);
            // Still read from the layout made before the deletion. Entries up to the removed
            // character have not moved, so the index holds.
            SetStringAnchor(CaretIndexToStringIndex(CaretAnchor()));
            SetStringFocus(StringAnchor());
        }
        m_LastEditWasBackspace = true;
    }
    m_Host.ValueChanged(m_Text);
    m_Host.RefreshLabel();
}

void InputFieldEditor::DeleteForward()
{
    if (m_ReadOnly)
        return;
    if (HasSelection())
        DeleteSelection();
    else
    {
        if (m_EditsRawString)
        {
            if (StringAnchor() >= static_cast<int32_t>(m_Text.size()))
                return;
        }
        else
        {
            // The last caret index is the terminator's, with nothing after it to delete.
            if (CaretAnchor() >= m_Layout.CharacterCount() - 1)
                return;
            SetStringAnchor(CaretIndexToStringIndex(CaretAnchor()));
            SetStringFocus(StringAnchor());
        }
        // The caret stays where it is and the following text moves up: "abc" with the caret at 1
        // becomes "ac".
        const int32_t at = StringAnchor();
        if (at < static_cast<int32_t>(m_Text.size()))
            m_Text.erase(static_cast<size_t>(at), 1);
    }
    m_Host.ValueChanged(m_Text);
    m_Host.RefreshLabel();
}

// Works for either direction of selection. Both ends are cut to the text's size, because the added
// composition length can pass it.
std::u16string InputFieldEditor::SelectedText() const
{
    if (!HasSelection())
        return std::u16string();
    const int32_t length = static_cast<int32_t>(m_Text.size());
    const int32_t from = std::min(std::min(StringAnchor(), StringFocus()), length);
    const int32_t to = std::min(std::max(StringAnchor(), StringFocus()), length);
    return m_Text.substr(from, to - from);
}

// Leaves the caret indices as they are; m_AllSelected tells DeleteSelection to use the string
// indices instead. The moving end is placed at 0 and the anchor at the end.
void InputFieldEditor::SelectAll()
{
    m_AllSelected = true;
    SetStringAnchor(static_cast<int32_t>(m_Text.size()));
    SetStringFocus(0);
}
