#include "Platform/Device/OnScreenKeyboard.h"

namespace
{
OnScreenKeyboardState& Keyboard()
{
    static OnScreenKeyboardState state = {
        false, false, false, false, kKeyboardCanceled, 0, 0, OnScreenKeyboardRequest()};
    return state;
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

    OnScreenKeyboardState& state = Keyboard();
    state.request = OnScreenKeyboardRequest{text,      placeholder, keyboardType, autocorrection,
                                            multiline, secure,      alert,        characterLimit};
    state.exists = true;
    state.status = kKeyboardVisible;
    state.selectionStart = static_cast<int32_t>(text.size());
    state.selectionLength = 0;
    // Opening a view from inside script code is not allowed: the frame's event delivery does it.
    state.showPending = true;
}

core::string TouchScreenKeyboard_GetText()
{
    return Keyboard().request.text;
}

void TouchScreenKeyboard_SetText(const core::string& text)
{
    Keyboard().request.text = text;
}

bool TouchScreenKeyboard_IsActive()
{
    const OnScreenKeyboardState& state = Keyboard();
    return state.exists && state.visible;
}

void TouchScreenKeyboard_SetActive(bool active)
{
    OnScreenKeyboardState& state = Keyboard();
    if (!state.exists)
        return;
    state.visible = active;
    state.showPending = false;
    if (active)
        state.status = kKeyboardVisible;
}

int32_t TouchScreenKeyboard_GetStatus()
{
    const OnScreenKeyboardState& state = Keyboard();
    return state.exists ? state.status : kKeyboardCanceled;
}

void TouchScreenKeyboard_SetCharacterLimit(NativeTouchScreenKeyboard* keyboard, int32_t limit)
{
    keyboard->characterLimit = limit;
    Keyboard().request.characterLimit = limit;
}

void TouchScreenKeyboard_GetSelection(int32_t& start, int32_t& length)
{
    start = Keyboard().selectionStart;
    length = Keyboard().selectionLength;
}

void TouchScreenKeyboard_SetSelection(int32_t start, int32_t length)
{
    Keyboard().selectionStart = start;
    Keyboard().selectionLength = length;
}

void TouchScreenKeyboard_SetInputHidden(bool hidden)
{
    Keyboard().inputHidden = hidden;
}

void iPhonePlayerDeliverUIEvents()
{
    OnScreenKeyboardState& state = Keyboard();
    if (!state.showPending)
        return;
    state.showPending = false;
    state.visible = true;
}

OnScreenKeyboardState GetOnScreenKeyboardState()
{
    return Keyboard();
}

void ResetOnScreenKeyboard()
{
    Keyboard() = OnScreenKeyboardState{false, false, false, false, kKeyboardCanceled, 0, 0, OnScreenKeyboardRequest()};
}
