#include <cstring>
#include "Platform/Device/DeviceScreen.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// The managers are loaded before any script runs; a call that comes earlier (or after they are gone)
// fails as a managed null dereference, which its caller logs, instead of taking the process down.
InputManager& RequiredInputManager()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        RaiseNullReferenceException();
    return *input;
}

// Key code 0 is "no key": asking for it is no error.
bool KeyState(int32_t key, InputManager::KeySet set, bool orHeld)
{
    if (key == 0)
        return false;
    if (key < 0 || key >= InputManager::kKeyCount)
        scripting_raise_exception(CreateArgumentException("Invalid KeyCode enum."));
    const InputManager& input = RequiredInputManager();
    return input.GetKey(set, key) || (orHeld && input.GetKey(InputManager::kKeysHeld, key));
}

bool MouseButtonState(int32_t button, InputManager::KeySet set, bool orHeld)
{
    // Unsigned, so negative buttons fail the same test.
    if (static_cast<uint32_t>(button) >= static_cast<uint32_t>(InputManager::kMouseButtonCount))
        scripting_raise_exception(CreateArgumentException("Invalid mouse button index."));
    const int32_t key = InputManager::kMouseButtonKeyCode + button;
    const InputManager& input = RequiredInputManager();
    return input.GetKey(set, key) || (orHeld && input.GetKey(InputManager::kKeysHeld, key));
}

void WriteVector2(void* out, float x, float y)
{
    const float value[2] = {x, y};
    std::memcpy(out, value, sizeof(value));
}
} // namespace

ScriptingBool InternalCalls::Input_GetKeyInt(int32_t key)
{
    return KeyState(key, InputManager::kKeysWentDown, true);
}

ScriptingBool InternalCalls::Input_GetKeyDownInt(int32_t key)
{
    return KeyState(key, InputManager::kKeysWentDown, false);
}

ScriptingBool InternalCalls::Input_GetKeyUpInt(int32_t key)
{
    return KeyState(key, InputManager::kKeysWentUp, false);
}

float InternalCalls::Input_GetAxis(ScriptingStringPtr axisName)
{
    ScriptingStringArgument name(axisName);
    return RequiredInputManager().GetAxis(name.ToUTF8());
}

float InternalCalls::Input_GetAxisRaw(ScriptingStringPtr axisName)
{
    ScriptingStringArgument name(axisName);
    return RequiredInputManager().GetAxisRaw(name.ToUTF8());
}

ScriptingBool InternalCalls::Input_GetButtonDown(ScriptingStringPtr buttonName)
{
    ScriptingStringArgument name(buttonName);
    return RequiredInputManager().GetButtonDown(name.ToUTF8());
}

ScriptingBool InternalCalls::Input_GetMouseButton(int32_t button)
{
    return MouseButtonState(button, InputManager::kKeysWentDown, true);
}

ScriptingBool InternalCalls::Input_GetMouseButtonDown(int32_t button)
{
    return MouseButtonState(button, InputManager::kKeysWentDown, false);
}

ScriptingBool InternalCalls::Input_GetMouseButtonUp(int32_t button)
{
    return MouseButtonState(button, InputManager::kKeysWentUp, false);
}

void InternalCalls::Input_GetTouch_Injected(int32_t index, void* result)
{
    ScriptingExceptionPtr exception = nullptr;
    const TouchTable& table = GetTouchTable();
    TouchData touch;
    if (index < 0 || index >= table.GetTouchCount())
        exception = CreateArgumentException("Index out of bounds.");
    else if (!table.GetTouch(index, touch))
        exception = CreateArgumentException("Internal error.");
    else
        std::memcpy(result, &touch, sizeof(touch));
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

int32_t InternalCalls::Input_get_touchCount()
{
    return GetTouchTable().GetTouchCount();
}

ScriptingBool InternalCalls::Input_get_touchSupported()
{
    return 1;
}

ScriptingBool InternalCalls::Input_get_mousePresent()
{
    return IsMousePresent() ? 1 : 0;
}

void InternalCalls::Input_get_mousePosition_Injected(void* result)
{
    const InputManager& input = RequiredInputManager();
    const float value[3] = {input.GetMousePosition(0), input.GetMousePosition(1), 0.0f};
    std::memcpy(result, value, sizeof(value));
}

void InternalCalls::Input_get_mouseScrollDelta_Injected(void* result)
{
    const InputManager& input = RequiredInputManager();
    WriteVector2(result, input.GetMouseScrollDelta(0), input.GetMouseScrollDelta(1));
}

int32_t InternalCalls::Input_get_imeCompositionMode()
{
    return RequiredInputManager().GetIMECompositionMode();
}

void InternalCalls::Input_set_imeCompositionMode(int32_t mode)
{
    RequiredInputManager().SetIMECompositionMode(mode);
}

ScriptingStringPtr InternalCalls::Input_get_compositionString()
{
    const core::string& text = RequiredInputManager().GetCompositionString();
    return CreateScriptingString(text);
}

void InternalCalls::Input_get_compositionCursorPos_Injected(void* result)
{
    const InputManager& input = RequiredInputManager();
    WriteVector2(result, input.GetCompositionCursorPos(0), input.GetCompositionCursorPos(1));
}

void InternalCalls::Input_set_compositionCursorPos_Injected(void* position)
{
    float value[2];
    std::memcpy(value, position, sizeof(value));
    RequiredInputManager().SetCompositionCursorPos(value[0], value[1]);
}

int32_t InternalCalls::Input_get_deviceOrientation()
{
    return GetDeviceScreen().StartOrientationNotifications();
}
