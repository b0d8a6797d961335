#include "Platform/Device/OnScreenKeyboard.h"
#include <string>
#include "Platform/Device/KeyboardDelegate.h"
#include "Platform/Device/KeyboardShellFunctions.h"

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
    KeyboardOpen(keyboardType, autocorrection, multiline, secure, alert, ToStd(text), ToStd(placeholder),
                 characterLimit);
    // Opening a view from inside script code is not allowed: the frame's event delivery does it.
    engine.showPending = true;
}

core::string TouchScreenKeyboard_GetText()
{
    const std::string text = KeyboardGetText();
    return core::string(text.c_str(), text.size());
}

void TouchScreenKeyboard_SetText(const core::string& text)
{
    Engine().request.text = text;
    KeyboardSetText(ToStd(text));
}

bool TouchScreenKeyboard_IsActive()
{
    return KeyboardIsActive();
}

void TouchScreenKeyboard_SetActive(bool active)
{
    if (KeyboardDelegate::Existing() == nullptr)
        return;
    Engine().showPending = false;
    if (active)
        KeyboardShow();
    else
        KeyboardLostFocus();
}

void TouchScreenKeyboard_Hide()
{
    // A hide also drops a show still waiting for the next event delivery.
    Engine().showPending = false;
    KeyboardLostFocus();
}

int32_t TouchScreenKeyboard_GetStatus()
{
    return KeyboardGetStatus();
}

void TouchScreenKeyboard_SetCharacterLimit(NativeTouchScreenKeyboard* keyboard, int32_t limit)
{
    keyboard->characterLimit = limit;
    Engine().request.characterLimit = limit;
    KeyboardSetCharacterLimit(limit);
}

void TouchScreenKeyboard_GetSelection(int32_t& start, int32_t& length)
{
    KeyboardGetSelection(start, length);
}

void TouchScreenKeyboard_SetSelection(int32_t start, int32_t length)
{
    KeyboardSetSelection(start, length);
}

void TouchScreenKeyboard_SetInputHidden(bool hidden)
{
    KeyboardSetInputHidden(hidden);
}

void iPhonePlayerDeliverUIEvents()
{
    EngineKeyboardRequest& engine = Engine();
    if (!engine.showPending)
        return;
    engine.showPending = false;
    KeyboardShow();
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
