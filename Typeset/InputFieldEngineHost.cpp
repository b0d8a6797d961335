#include "Typeset/InputFieldEngineHost.h"
#include <regex>
#include "Platform/VO2ROD/CorlibString.h"
#include "Typeset/FontAsset.h"
#include "Typeset/InputField.h"
#include "Typeset/Text.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"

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

// The pattern is matched against the one character alone, as std::regex reads it.
bool InputFieldEngineHost::MatchesPattern(char16_t ch)
{
    if (m_Field->m_RegexValue == nullptr)
        return false;
    const std::string pattern = scripting_string_to_utf8(m_Field->m_RegexValue);
    const std::string subject = scripting_string_to_utf8(StringFromUTF16(std::u16string(1, ch)));
    try
    {
        return std::regex_match(subject, std::regex(pattern));
    }
    catch (const std::regex_error&)
    {
        return false;
    }
}

void InputFieldEngineHost::ValueChanged(const std::u16string& text)
{
    TYP_InputField_Raise(m_Field->m_OnValueChanged, text);
}

void InputFieldEngineHost::Submit(const std::u16string& text)
{
    TYP_InputField_Raise(m_Field->m_OnSubmit, text);
}

void InputFieldEngineHost::EndEdit(const std::u16string& text)
{
    TYP_InputField_Raise(m_Field->m_OnEndEdit, text);
}

void InputFieldEngineHost::Deselected(const std::u16string& text)
{
    TYP_InputField_Raise(m_Field->m_OnDeselect, text);
}

void InputFieldEngineHost::RefreshLabel()
{
    TYP_InputField_RefreshLabel(m_Field);
}
