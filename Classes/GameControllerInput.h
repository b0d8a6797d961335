#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The platform's game controllers as the legacy input manager's joysticks: controller i is
// joystick i + 1, its buttons the keys "joystick <i + 1> button <n>" and, for any controller,
// "joystick button <n>"; its sticks, triggers and motion are columns of joystick row i + 1.
// The framework is opened at run time, so without it there are simply no controllers. Main thread.

// Opens the framework and looks up the aggregated button keys; later calls do nothing.
void InitControllerSupport();
// The per-frame step, at the end of the touch step. A key goes down in the poll that first sees its
// button pressed and up in the first poll that sees it released.
void PollControllers();
int32_t GetControllerCount();
// "[extended|basic,wired|wireless|unknown] joystick <index + 1> by <vendor>", or "unknown" without
// a controller at index.
void GetJoystickName(int32_t index, char* buffer, size_t size);
// Every controller's name, in controller order, for the engine's joystick names.
void GetControllerJoystickNames(std::vector<core::string>& names);
// Presses the key of that joystick's button for this poll and marks the aggregated button.
void ReportAggregatedJoystickButton(int32_t joystick, int32_t button, bool pressed);
// The device report's capability bit that controllers would set; never set on this platform.
int32_t ShellCapabilityFlagBit3();
// Tests: the framework opened again on the next poll, no keys remembered as pressed.
void ResetControllerSupport();
