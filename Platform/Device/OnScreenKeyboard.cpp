#include "Platform/Device/OnScreenKeyboard.h"
#include <string>
#include "Platform/Device/KeyboardDelegate.h"

namespace
{
// The engine side of the keyboard: what scripts asked for, and a show waiting for the next event
// delivery. The keyboard itself is the shell's KeyboardDelegate.
struct EngineKeyboardRequest
{
    bool showPending = false;
    OnScreenKeyboardRequest request;
};

EngineKeyboardRequest& Engine()
{
    static EngineKeyboardRequest state;
    return state;
}

// Engine keyboard types 0..7 are the platform's; 8 (a type the platform lacks here) is the default.
int64_t PlatformKeyboardType(int32_t type)
{
    return type == 8 ? 0 : type;
}

std::string ToStd(const core::string& text)
{
    return std::string(text.c_str(), text.size());
}
} // namespace

void TouchScreenKeyboard_Create(NativeTouchScreenKeyboard* keyboard, const core::string& text, int32_t keyboardType,
                                bool autocorrection, bool multiline, bool secure, bool alert,
                                const core::string& placeholder, int32_t characterLimit)
{
    keyboard->keyboardType = keyboardType;
    keyboard->placeholder = placeholder;
    keyboard->autocorrection = autocorrection ? 1 : 0;
    keyboard->multiline = multiline ? 1 : 0;
    keyboard->secure = secure ? 1 : 0;
    keyboard->alert = alert ? 1 : 0;

    EngineKeyboardRequest& engine = Engine();
    engine.request = OnScreenKeyboardRequest{text,      placeholder, keyboardType, autocorrection,
                                             multiline, secure,      alert,        characterLimit};
    KeyboardParams params;
    params.text = ToStd(text);
    params.placeholder = ToStd(placeholder);
    params.keyboardType = PlatformKeyboardType(keyboardType);
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.appearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    params.characterLimit = characterLimit;
    KeyboardDelegate::Instance().SetKeyboardParams(params);
    // Opening a view from inside script code is not allowed: the frame's event delivery does it.
    engine.showPending = true;
}

core::string TouchScreenKeyboard_GetText()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr)
        return core::string();
    const std::string text = keyboard->GetText();
    return core::string(text.c_str(), text.size());
}

void TouchScreenKeyboard_SetText(const core::string& text)
{
    Engine().request.text = text;
    KeyboardDelegate::Instance().SetText(ToStd(text));
}

bool TouchScreenKeyboard_IsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->IsActive() && keyboard->IsEditViewShown();
}

void TouchScreenKeyboard_SetActive(bool active)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr)
        return;
    Engine().showPending = false;
    if (active)
        keyboard->Show();
    else
        keyboard->TextInputLostFocus();
}

int32_t TouchScreenKeyboard_GetStatus()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr ? keyboard->GetStatus() : kKeyboardCanceled;
}

void TouchScreenKeyboard_SetCharacterLimit(NativeTouchScreenKeyboard* keyboard, int32_t limit)
{
    keyboard->characterLimit = limit;
    Engine().request.characterLimit = limit;
    KeyboardDelegate::Instance().SetCharacterLimit(limit);
}

void TouchScreenKeyboard_GetSelection(int32_t& start, int32_t& length)
{
    start = 0;
    length = 0;
    if (const KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->QuerySelection(start, length);
}

void TouchScreenKeyboard_SetSelection(int32_t start, int32_t length)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->AssignSelection(start, length);
}

void TouchScreenKeyboard_SetInputHidden(bool hidden)
{
    KeyboardDelegate::Instance().SetInputHidden(hidden);
}

void iPhonePlayerDeliverUIEvents()
{
    EngineKeyboardRequest& engine = Engine();
    if (!engine.showPending)
        return;
    engine.showPending = false;
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Show();
}

OnScreenKeyboardState GetOnScreenKeyboardState()
{
    const EngineKeyboardRequest& engine = Engine();
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    OnScreenKeyboardState state = {keyboard != nullptr, engine.showPending, false, false, kKeyboardCanceled, 0, 0,
                                   engine.request};
    if (keyboard != nullptr)
    {
        state.visible = keyboard->IsEditViewShown();
        state.inputHidden = keyboard->IsInputHidden();
        state.status = keyboard->GetStatus();
        keyboard->QuerySelection(state.selectionStart, state.selectionLength);
        const std::string text = keyboard->GetText();
        state.request.text = core::string(text.c_str(), text.size());
    }
    return state;
}

void ResetOnScreenKeyboard()
{
    Engine() = EngineKeyboardRequest();
    KeyboardDelegate::Destroy();
}
