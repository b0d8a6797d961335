/*
 * Forwards input queries to the engine's internal calls and shapes the answers for callers.
 * Numbers, flags and strings come straight back, while vectors and touches are written by the
 * engine through a pointer to a local, which is then returned by value. Input_get_touches builds
 * on two of the other queries, reading the count and then fetching the touches one by one into a
 * new array. Nothing is cached here between calls.
 */
#include "VuruzEngine/CoreModule/Input.h"
#include <cstring>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// Comparing with 0 turns any nonzero answer of the binding into true; the other yes-or-no queries
// do the same.
bool Input_GetKey(int32_t key) { return Binding::Input_GetKeyInt::Call(key) != 0; }
bool Input_GetKeyDown(int32_t key) { return Binding::Input_GetKeyDownInt::Call(key) != 0; }
bool Input_GetKeyUp(int32_t key) { return Binding::Input_GetKeyUpInt::Call(key) != 0; }
float Input_GetAxis(ScriptingString* axisName) { return Binding::Input_GetAxis::Call(axisName); }
float Input_GetAxisRaw(ScriptingString* axisName) { return Binding::Input_GetAxisRaw::Call(axisName); }
bool Input_GetButtonDown(ScriptingString* buttonName) { return Binding::Input_GetButtonDown::Call(buttonName) != 0; }
bool Input_GetMouseButton(int32_t button) { return Binding::Input_GetMouseButton::Call(button) != 0; }
bool Input_GetMouseButtonDown(int32_t button) { return Binding::Input_GetMouseButtonDown::Call(button) != 0; }
bool Input_GetMouseButtonUp(int32_t button) { return Binding::Input_GetMouseButtonUp::Call(button) != 0; }

VuruzEngine_Touch Input_GetTouch(int32_t index)
{
    VuruzEngine_Touch touch;
    // Clears the whole struct, padding included, so the result has defined bytes even in places
    // the call leaves unwritten.
    std::memset(&touch, 0, sizeof(touch));
    Binding::Input_GetTouch_Injected::Call(index, &touch);
    return touch;
}

int32_t Input_get_touchCount() { return Binding::Input_get_touchCount::Call(); }

ScriptingArray* Input_get_touches()
{
    // The count is read once, so every index asked for was valid when it was read.
    const int32_t count = Input_get_touchCount();
    // Has to come before the cast to uintptr_t below, where a count of -1 would turn into the
    // largest unsigned value and be requested as the array length.
    if (count < 0)
        RaiseCorlibException("System", "OverflowException", "Arithmetic operation resulted in an overflow.");
    ScriptingArray* touches =
        scripting_array_new(VO2ROD_CLASS(VuruzEngine_Touch), sizeof(VuruzEngine_Touch), static_cast<uintptr_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const VuruzEngine_Touch touch = Input_GetTouch(i);
        // The element size must be the one the array was allocated with, since it determines where
        // element i lies: touch 2 starts two struct sizes after touch 0.
        std::memcpy(scripting_array_element_address(touches, sizeof(VuruzEngine_Touch), static_cast<uintptr_t>(i)),
                    &touch, sizeof(touch));
    }
    return touches;
}

bool Input_get_touchSupported() { return Binding::Input_get_touchSupported::Call() != 0; }
bool Input_get_mousePresent() { return Binding::Input_get_mousePresent::Call() != 0; }

VuruzEngine_Vector3 Input_get_mousePosition()
{
    VuruzEngine_Vector3 position = {0.0f, 0.0f, 0.0f};
    Binding::Input_get_mousePosition_Injected::Call(&position);
    return position;
}

VuruzEngine_Vector2 Input_get_mouseScrollDelta()
{
    VuruzEngine_Vector2 delta = {0.0f, 0.0f};
    Binding::Input_get_mouseScrollDelta_Injected::Call(&delta);
    return delta;
}

int32_t Input_get_imeCompositionMode() { return Binding::Input_get_imeCompositionMode::Call(); }
void Input_set_imeCompositionMode(int32_t mode) { Binding::Input_set_imeCompositionMode::Call(mode); }
ScriptingString* Input_get_compositionString() { return Binding::Input_get_compositionString::Call(); }

VuruzEngine_Vector2 Input_get_compositionCursorPos()
{
    VuruzEngine_Vector2 position = {0.0f, 0.0f};
    Binding::Input_get_compositionCursorPos_Injected::Call(&position);
    return position;
}

void Input_set_compositionCursorPos(VuruzEngine_Vector2 position)
{
    // The injected call takes an address, so the position is handed over through a local.
    VuruzEngine_Vector2 local = position;
    Binding::Input_set_compositionCursorPos_Injected::Call(&local);
}

int32_t Input_get_deviceOrientation() { return Binding::Input_get_deviceOrientation::Call(); }

// Abstract and sealed together are how metadata expresses a static class.
VO2ROD_CLASS_BEGIN(VuruzEngine_Input, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Input", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
VO2ROD_CLASS_END()
