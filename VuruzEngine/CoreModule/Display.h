#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Display: one of the device's displays, by the shell's native handle (0 for the
// placeholder that stands in before the engine publishes its list).
struct VuruzEngine_Display
{
    ScriptingObject header;
    intptr_t nativeDisplay;
};

// Display/DisplaysUpdatedDelegate: delegate void ()
struct VuruzEngine_Display_DisplaysUpdatedDelegate
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Display_DisplaysUpdatedDelegate);

struct VuruzEngine_Display_StaticFields
{
    ScriptingArray* displays;
    VuruzEngine_Display* _mainDisplay;
    VuruzEngine_Display_DisplaysUpdatedDelegate* onDisplaysUpdated;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Display);

void Display_ctor(VuruzEngine_Display* self);
void Display_ctor(VuruzEngine_Display* self, intptr_t nativeDisplay);
VuruzEngine_Display* Display_New(intptr_t nativeDisplay);

// Asked of the engine on every read; the placeholder's sizes are 0.
int32_t Display_get_renderingWidth(VuruzEngine_Display* self);
int32_t Display_get_renderingHeight(VuruzEngine_Display* self);
int32_t Display_get_systemWidth(VuruzEngine_Display* self);
int32_t Display_get_systemHeight(VuruzEngine_Display* self);

ScriptingArray* Display_get_displays();
VuruzEngine_Display* Display_get_main();
// x and y truncated toward zero; the result is (x, y, display index) of the engine's answer.
VuruzEngine_Vector3 Display_RelativeMouseAt(VuruzEngine_Vector3 inputMouseCoordinates);

// Entry points the engine calls by name. An empty list keeps the displays scripts have; any other
// replaces them wholesale, and the main display follows element 0.
void Display_RecreateDisplayList(ScriptingArray* nativeDisplays);
void Display_FireDisplaysUpdated();
