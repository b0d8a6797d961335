#pragma once
#include <cstdint>
#include <string>

// The shell's plain keyboard functions, the only way the engine reaches KeyboardDelegate. Each
// one that only reads or changes a keyboard that is already there does nothing (or answers the
// idle value) before the keyboard exists.

// Engine values: keyboard types 0..10, autocorrection and alert as flags; mapped to platform values.
void KeyboardOpen(int32_t keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const std::string& text, const std::string& placeholder, int32_t characterLimit);
void KeyboardShow();
void KeyboardLostFocus();
void KeyboardSetText(const std::string& text);
// Empty without a keyboard.
std::string KeyboardGetText();
bool KeyboardIsActive();
// Cancelled (2) without a keyboard.
int32_t KeyboardGetStatus();
void KeyboardSetInputHidden(bool hidden);
void KeyboardSetCharacterLimit(int32_t limit);
// (0, 0) without a keyboard.
void KeyboardGetSelection(int32_t& location, int32_t& length);
void KeyboardSetSelection(int32_t location, int32_t length);
