#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// The legacy input manager's key names: 670 codes, a fixed text for each (empty for unused codes).
// The name-to-code map is built on first use. Main thread only.
// Empty for codes outside 0..669.
const char* KeyNameFromCode(int32_t code);
// 0 for an empty name or one outside the table.
int32_t KeyCodeFromName(const core::string& name);
// 330 + row * 20 + button for rows 0..16 and buttons 0..19, else 0.
int32_t JoystickButtonKeyCode(int32_t row, int32_t button);
