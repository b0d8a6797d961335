#include "Platform/Device/KeyboardShellFunctions.h"
#include "Platform/Device/KeyboardDelegate.h"

namespace
{
// Engine keyboard types 0..7 are the platform's; 8 (a type the platform lacks here) is the default.
int64_t PlatformKeyboardType(int32_t type)
{
    return type == 8 ? 0 : type;
}
} // namespace

void KeyboardOpen(int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const std::string& text, const std::string& placeholder, int32_t characterLimit)
{
    KeyboardParams params;
    params.text = text;
    params.placeholder = placeholder;
    params.keyboardType = PlatformKeyboardType(keyboardType);
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.appearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    params.characterLimit = characterLimit;
    KeyboardDelegate::Instance().SetKeyboardParams(params);
}

void KeyboardShow()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Show();
}

void KeyboardLostFocus()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->TextInputLostFocus();
}

void KeyboardSetText(const std::string& text)
{
    KeyboardDelegate::Instance().SetText(text);
}

std::string KeyboardGetText()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr ? keyboard->GetText() : std::string();
}

bool KeyboardIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive() && keyboard->IsEditViewShown();
}

int32_t KeyboardGetStatus()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr ? keyboard->GetStatus() : KeyboardDelegate::kCancelled;
}

void KeyboardSetInputHidden(bool hidden)
{
    KeyboardDelegate::Instance().SetInputHidden(hidden);
}

void KeyboardSetCharacterLimit(int32_t limit)
{
    KeyboardDelegate::Instance().SetCharacterLimit(limit);
}

void KeyboardGetSelection(int32_t& location, int32_t& length)
{
    location = 0;
    length = 0;
    if (const KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->QuerySelection(location, length);
}

void KeyboardSetSelection(int32_t location, int32_t length)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->AssignSelection(location, length);
}
