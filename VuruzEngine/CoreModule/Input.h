#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Touch.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Input: keys, mouse, axes, touches and text composition, all read from the engine.
struct VuruzEngine_Input
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Input);

// Key codes 0 to 669; 0 is no key and reads false, others raise ArgumentException.
bool Input_GetKey(int32_t key);
bool Input_GetKeyDown(int32_t key);
bool Input_GetKeyUp(int32_t key);
float Input_GetAxis(ScriptingString* axisName);
float Input_GetAxisRaw(ScriptingString* axisName);
bool Input_GetButtonDown(ScriptingString* buttonName);
// Buttons 0 to 6; others raise ArgumentException.
bool Input_GetMouseButton(int32_t button);
bool Input_GetMouseButtonDown(int32_t button);
bool Input_GetMouseButtonUp(int32_t button);

// The engine checks the index: outside [0, touchCount) it raises ArgumentException.
VuruzEngine_Touch Input_GetTouch(int32_t index);
int32_t Input_get_touchCount();
// Every touch of the frame in index order; empty, not null, without touches.
ScriptingArray* Input_get_touches();
bool Input_get_touchSupported();
bool Input_get_mousePresent();
VuruzEngine_Vector3 Input_get_mousePosition();
VuruzEngine_Vector2 Input_get_mouseScrollDelta();
int32_t Input_get_imeCompositionMode();
void Input_set_imeCompositionMode(int32_t mode);
ScriptingString* Input_get_compositionString();
VuruzEngine_Vector2 Input_get_compositionCursorPos();
void Input_set_compositionCursorPos(VuruzEngine_Vector2 position);
int32_t Input_get_deviceOrientation();
