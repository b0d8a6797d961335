#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// What the engine keeps of one scripting keyboard object. The shell has a single keyboard for the
// whole application, so this holds no handle to it: the text, active, status, hide-input and
// selection operations below all go to that one keyboard.
struct NativeTouchScreenKeyboard
{
    int32_t keyboardType;
    core::string placeholder;
    uint8_t autocorrection;
    uint8_t multiline;
    uint8_t secure;
    uint8_t alert;
    int32_t characterLimit;
};

enum TouchScreenKeyboardStatus : int32_t
{
    kKeyboardVisible = 0,
    kKeyboardDone = 1,
    kKeyboardCanceled = 2,
    kKeyboardLostFocus = 3,
};

// The last request handed to the shell's keyboard (what a real shell would configure its text view with).
struct OnScreenKeyboardRequest
{
    core::string text;
    core::string placeholder;
    int32_t keyboardType;
    bool autocorrection;
    bool multiline;
    bool secure;
    bool alert;
    int32_t characterLimit;
};

// Stores the type, placeholder and options in the native keyboard, hands everything to the shell's
// keyboard and asks for it to be shown at the next delivery of user-interface events.
void TouchScreenKeyboard_Create(NativeTouchScreenKeyboard* keyboard, const core::string& text, int32_t keyboardType,
                                bool autocorrection, bool multiline, bool secure, bool alert,
                                const core::string& placeholder, int32_t characterLimit);
core::string TouchScreenKeyboard_GetText();
void TouchScreenKeyboard_SetText(const core::string& text);
// False while the shell has no keyboard.
bool TouchScreenKeyboard_IsActive();
void TouchScreenKeyboard_SetActive(bool active);
// A single-mode scene load closes the keyboard as losing focus would.
void TouchScreenKeyboard_Hide();
// kKeyboardCanceled while the shell has no keyboard.
int32_t TouchScreenKeyboard_GetStatus();
void TouchScreenKeyboard_SetCharacterLimit(NativeTouchScreenKeyboard* keyboard, int32_t limit);
void TouchScreenKeyboard_GetSelection(int32_t& start, int32_t& length);
void TouchScreenKeyboard_SetSelection(int32_t start, int32_t length);
void TouchScreenKeyboard_SetInputHidden(bool hidden);

// Once per frame: shows the keyboard when a show is pending.
void iPhonePlayerDeliverUIEvents();

// The stand-in's state, for tests and for the shell's text view.
struct OnScreenKeyboardState
{
    bool exists;
    bool showPending;
    bool visible;
    bool inputHidden;
    int32_t status;
    int32_t selectionStart;
    int32_t selectionLength;
    OnScreenKeyboardRequest request;
};
OnScreenKeyboardState GetOnScreenKeyboardState();
// Back to a shell that has never had a keyboard.
void ResetOnScreenKeyboard();
