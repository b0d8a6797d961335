/*
 * Answers the editor's requests with engine calls: keyboard, clipboard and composition text, glyph
 * and pattern checks, and the field's events. Text is converted between UTF-16 and engine strings
 * at each crossing. The editor holds the live text; m_Field->m_Text is a copy that may lag behind,
 * which m_StoredTextStale records. Callbacks that hand control to listeners, a validator or the
 * label therefore bring the copy up to date first.
 */
#include "Typeset/InputFieldEngineHost.h"
#include <regex>
#include "Platform/VO2ROD/CorlibString.h"
#include "Typeset/FontAsset.h"
#include "Typeset/InputField.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputValidator.h"
#include "Typeset/Text.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"

namespace
{
constexpr int32_t kImeCompositionAuto = 0;
} // namespace

// Each call asks the engine and converts anew, so SyncFromKeyboard holds the result while it
// compares and copies.
std::u16string InputFieldEngineHost::Keyboard::Text() const
{
    return StringToUTF16(TouchScreenKeyboard_get_text(m_Keyboard));
}

void InputFieldEngineHost::Keyboard::SetText(const std::u16string& text)
{
    TouchScreenKeyboard_set_text(m_Keyboard, StringFromUTF16(text));
}

bool InputFieldEngineHost::Keyboard::Active() const
{
    return TouchScreenKeyboard_get_active(m_Keyboard);
}

void InputFieldEngineHost::Keyboard::SetActive(bool active)
{
    TouchScreenKeyboard_set_active(m_Keyboard, active);
}

int32_t InputFieldEngineHost::Keyboard::Status() const
{
    return TouchScreenKeyboard_get_status(m_Keyboard);
}

int32_t InputFieldEngineHost::Platform() const
{
    return Application_get_platform();
}

bool InputFieldEngineHost::IsMobilePlatform() const
{
    return Application_get_isMobilePlatform();
}

std::u16string InputFieldEngineHost::Clipboard() const
{
    return StringToUTF16(GUIUtility_get_systemCopyBuffer());
}

void InputFieldEngineHost::SetClipboard(const std::u16string& text)
{
    GUIUtility_set_systemCopyBuffer(StringFromUTF16(text));
}

std::u16string InputFieldEngineHost::CompositionString() const
{
    return StringToUTF16(Input_get_compositionString());
}

bool InputFieldEngineHost::HasGlyph(char16_t ch) const
{
    Typeset_TYP_Text* label = m_Field->m_TextComponent;
    Typeset_TYP_FontAsset* font = label != nullptr ? label->m_font : nullptr;
    // Without a font there is nothing to check against; the label shows what it can.
    return font == nullptr || TYP_FontAsset_ContainsCharacter(font, ch, true);
}

// The pattern is searched for in the one character alone (its UTF-8 bytes), as std::regex reads it.
bool InputFieldEngineHost::MatchesPattern(char16_t ch)
{
    // Having no pattern means no match, not that any character passes.
    if (m_Field->m_RegexValue == nullptr)
        return false;
    const std::string pattern = scripting_string_to_utf8(m_Field->m_RegexValue);
    const std::string subject = scripting_string_to_utf8(StringFromUTF16(std::u16string(1, ch)));
    try
    {
        // The search is not anchored: [0-9] matches 7 but not a. The pattern is compiled on each
        // call, and a malformed one throws and so counts as no match.
        return std::regex_search(subject, std::regex(pattern));
    }
    catch (const std::regex_error&)
    {
        return false;
    }
}

// A destroyed asset counts as none.
bool InputFieldEngineHost::HasCustomValidator() const
{
    return UIExists(m_Field->m_InputValidator);
}

char16_t InputFieldEngineHost::CustomValidate(std::u16string& text, int32_t& pos, char16_t ch)
{
    // The validator may read the field, so the stored copy must be current before it runs.
    StoreText();
    // Text and position go in by address, so the validator can replace the string and move the
    // position besides answering a character.
    ScriptingString* managed = StringFromUTF16(text);
    const System_Char result = TYP_InputValidator_Validate(m_Field->m_InputValidator, &managed, &pos, System_Char{ch});
    // A validator that hands back null leaves an empty text.
    text = StringToUTF16(managed);
    return static_cast<char16_t>(result.m_value);
}

void InputFieldEngineHost::ValueChanged(const std::u16string& text)
{
    Typeset_TYP_InputField_ValueChangedEvent* event = m_Field->m_OnValueChanged;
    if (event == nullptr || VuruzEventBase_PrepareInvoke(&event->base.base)->_size == 0)
    {
        // Nobody hears this value: the field stores its text before anything else can look, not once
        // per character of a paste.
        m_StoredTextStale = true;
        return;
    }
    // Listeners read the field's text back. Strings do not change, so the stored copy is also the
    // event's argument.
    ScriptingString* value = StringFromUTF16(text);
    // Stored and marked current before the invoke, so listeners read the new text and a StoreText
    // they set off does not build the string again.
    m_Field->m_Text = value;
    m_StoredTextStale = false;
    VuruzEventOf_Invoke<ScriptingObject*>(&event->base, reinterpret_cast<ScriptingObject*>(value));
}

// Takes the text from the editor, not from a callback's argument, and does nothing while the copy
// is current. A new callback that lets other code read the field has to call this first.
void InputFieldEngineHost::StoreText()
{
    if (!m_StoredTextStale)
        return;
    m_StoredTextStale = false;
    m_Field->m_Text = StringFromUTF16(m_Field->m_Editor->Text());
}

void InputFieldEngineHost::Submit(const std::u16string& text)
{
    StoreText();
    TYP_InputField_RaiseText(m_Field->m_OnSubmit, text);
}

void InputFieldEngineHost::EndEdit(const std::u16string& text)
{
    StoreText();
    TYP_InputField_RaiseText(m_Field->m_OnEndEdit, text);
}

// The keyboard's end of an edit deselects as the event system would, without event data.
void InputFieldEngineHost::Deselected(const std::u16string& text)
{
    StoreText();
    // The control's own deselect handling runs before the listeners are told.
    Selectable_OnDeselect(&m_Field->base, nullptr);
    TYP_InputField_RaiseText(m_Field->m_OnDeselect, text);
}

// BuildGeometry passes anchor and focus unsorted, so start is greater than end when the selection
// was made backwards.
void InputFieldEngineHost::TextSelected(const std::u16string& text, int32_t start, int32_t end)
{
    StoreText();
    TYP_InputField_RaiseRange(m_Field->m_OnTextSelection, text, start, end);
}

void InputFieldEngineHost::SelectionEnded(const std::u16string& text, int32_t start, int32_t end)
{
    StoreText();
    TYP_InputField_RaiseRange(m_Field->m_OnEndTextSelection, text, start, end);
}

void InputFieldEngineHost::RefreshLabel()
{
    StoreText();
    TYP_InputField_RefreshLabel(m_Field);
}

// A replaced text is shown from scroll position 0.
void InputFieldEngineHost::TextReplaced()
{
    StoreText();
    TYP_InputField_ScrollTextTo(m_Field, 0.0f);
}

void InputFieldEngineHost::PageScrolled(bool up)
{
    StoreText();
    TYP_InputField_ScrollPage(m_Field, up);
}

// Works in two tiers: highlight, placeholder, caret geometry and scrollbar are handled for any
// field, but the keyboard, the text position and the composition mode only for an interactable
// one.
void InputFieldEngineHost::EditingEnded(bool reset, bool interactable)
{
    StoreText();
    Typeset_TYP_InputField* field = m_Field;
    field->m_HoldHighlight = false;
    if (UIExists(field->m_Placeholder))
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(field->m_Placeholder), field->m_Editor->Text().empty());
    if (interactable)
    {
        field->m_SoftKeyboard = nullptr;
        // Label and caret rectangle go back together; resetting just one would shift them against
        // each other.
        if (reset && UIExists(field->m_TextComponent))
        {
            Transform_set_localPosition(
                reinterpret_cast<VuruzEngine_Transform*>(Graphic_get_rectTransform(&field->m_TextComponent->base.base)),
                VuruzEngine_Vector3{field->m_DefaultTextPosition.x, field->m_DefaultTextPosition.y, 0.0f});
            if (UIExists(field->m_CaretRectTransform))
                Transform_set_localPosition(reinterpret_cast<VuruzEngine_Transform*>(field->m_CaretRectTransform),
                                            VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        }
        Input_set_imeCompositionMode(kImeCompositionAuto);
    }
    // Needed on both paths, since a caret or selection drawn during the edit may have to go.
    TYP_InputField_MarkCaretGeometryDirty(field);
    field->m_ScrollbarRefreshPending = true;
}
