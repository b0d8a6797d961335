/*
 * Declares the input object that modules read from and the static wrappers that call its virtual
 * methods. The object carries no data of its own beyond its base, so what sets one input source
 * apart from another is its class. C++ code that holds a BaseInput pointer should go through
 * UIInput, since that is the route by which a subclass's overrides are reached.
 */
#pragma once
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Touch.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// VuruzEngine.EventSystems.BaseInput: the input the modules read, forwarded to the engine's input
// API. Modules call it through its virtual members, so a subclass can feed other input.
struct VuruzEngine_EventSystems_BaseInput
{
    // Must stay the first member: a pointer to this struct is also used as a pointer to its base,
    // and the object header is reached through this chain.
    VuruzEngine_EventSystems_UIBehaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_BaseInput);

// The virtual members, as the receiver's class implements them.
struct UIInput
{
    // The wrappers take the receiver as an explicit argument because they are static; UIInput
    // itself is never an object and holds no state.
    static ScriptingString* CompositionString(VuruzEngine_EventSystems_BaseInput* input);
    static void SetCompositionMode(VuruzEngine_EventSystems_BaseInput* input, int32_t mode);
    static void SetCompositionCursorPos(VuruzEngine_EventSystems_BaseInput* input, VuruzEngine_Vector2 position);
    static bool MousePresent(VuruzEngine_EventSystems_BaseInput* input);
    static bool GetMouseButtonDown(VuruzEngine_EventSystems_BaseInput* input, int32_t button);
    static bool GetMouseButtonUp(VuruzEngine_EventSystems_BaseInput* input, int32_t button);
    static bool GetMouseButton(VuruzEngine_EventSystems_BaseInput* input, int32_t button);
    static VuruzEngine_Vector2 MousePosition(VuruzEngine_EventSystems_BaseInput* input);
    static VuruzEngine_Vector2 MouseScrollDelta(VuruzEngine_EventSystems_BaseInput* input);
    static bool TouchSupported(VuruzEngine_EventSystems_BaseInput* input);
    static int32_t TouchCount(VuruzEngine_EventSystems_BaseInput* input);
    static VuruzEngine_Touch GetTouch(VuruzEngine_EventSystems_BaseInput* input, int32_t index);
    static float GetAxisRaw(VuruzEngine_EventSystems_BaseInput* input, ScriptingString* axisName);
    static bool GetButtonDown(VuruzEngine_EventSystems_BaseInput* input, ScriptingString* buttonName);
};
VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_BaseInput*, "VuruzEngine.EventSystems.BaseInput",
                    VuruzEngine_EventSystems_BaseInput);
