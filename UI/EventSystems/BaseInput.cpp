/*
 * Answers input queries in two layers. The functions in the unnamed namespace pass each call
 * straight to the engine's static Input functions, and the class definition at the end registers
 * them as the bodies of BaseInput's managed methods. The UIInput functions are the way in for C++
 * callers: each looks a method up by name and parameter count on the receiver, so a managed or
 * native subclass that overrides it is the one that answers. Nothing is cached here, so each call
 * reads or sets the engine's input state directly.
 */
#include "UI/EventSystems/BaseInput.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Input.h"

namespace
{
typedef VuruzEngine_EventSystems_BaseInput Self;

// The receiver is left unnamed here and in the other forwarders because the answer is the same for
// each instance. It stays in the signature since the methods are registered as instance methods
// and are called with the object as first argument.
ScriptingString* BaseInput_get_compositionString(Self*)
{
    return Input_get_compositionString();
}
int32_t BaseInput_get_imeCompositionMode(Self*)
{
    return Input_get_imeCompositionMode();
}
void BaseInput_set_imeCompositionMode(Self*, int32_t mode)
{
    Input_set_imeCompositionMode(mode);
}
VuruzEngine_Vector2 BaseInput_get_compositionCursorPos(Self*)
{
    return Input_get_compositionCursorPos();
}
void BaseInput_set_compositionCursorPos(Self*, VuruzEngine_Vector2 position)
{
    Input_set_compositionCursorPos(position);
}
bool BaseInput_get_mousePresent(Self*)
{
    return Input_get_mousePresent();
}
bool BaseInput_GetMouseButtonDown(Self*, int32_t button)
{
    return Input_GetMouseButtonDown(button);
}
bool BaseInput_GetMouseButtonUp(Self*, int32_t button)
{
    return Input_GetMouseButtonUp(button);
}
bool BaseInput_GetMouseButton(Self*, int32_t button)
{
    return Input_GetMouseButton(button);
}
VuruzEngine_Vector2 BaseInput_get_mousePosition(Self*)
{
    // The engine reports the mouse position as three floats, and the managed property is declared
    // as a Vector2, so z is dropped: (120, 45, 0) becomes (120, 45). Returning the wider struct
    // directly would not match the registered return type.
    const VuruzEngine_Vector3 position = Input_get_mousePosition();
    return VuruzEngine_Vector2{position.x, position.y};
}
VuruzEngine_Vector2 BaseInput_get_mouseScrollDelta(Self*)
{
    return Input_get_mouseScrollDelta();
}
bool BaseInput_get_touchSupported(Self*)
{
    return Input_get_touchSupported();
}
int32_t BaseInput_get_touchCount(Self*)
{
    return Input_get_touchCount();
}
VuruzEngine_Touch BaseInput_GetTouch(Self*, int32_t index)
{
    return Input_GetTouch(index);
}
float BaseInput_GetAxisRaw(Self*, ScriptingString* axisName)
{
    return Input_GetAxisRaw(axisName);
}
bool BaseInput_GetButtonDown(Self*, ScriptingString* buttonName)
{
    return Input_GetButtonDown(buttonName);
}
// Runs only the base constructor, as this type adds no fields that would need setting up.
void BaseInput_ctor(Self* self)
{
    UIBehaviour_ctor(&self->base);
}

// Names the class that introduces the virtual methods, which is what the lookups below start from.
// It is not the class of the receiver, which may be a subclass.
ScriptingClass* Declaring()
{
    return VO2ROD_CLASS(VuruzEngine_EventSystems_BaseInput);
}
} // namespace

// The pattern for all the wrappers below: decltype takes the function pointer type from the plain
// implementation above, the string and the number pick the managed method, and the result is
// called with the receiver first. The number counts managed parameters without the receiver, so it
// is 0 here although the C++ function takes one argument. Changing an implementation's signature
// therefore changes the call type too, and overrides have to agree with it.
ScriptingString* UIInput::CompositionString(Self* input)
{
    return UI_VIRTUAL(decltype(&BaseInput_get_compositionString), input, Declaring(), "get_compositionString", 0)(input);
}
void UIInput::SetCompositionMode(Self* input, int32_t mode)
{
    UI_VIRTUAL(decltype(&BaseInput_set_imeCompositionMode), input, Declaring(), "set_imeCompositionMode", 1)(input, mode);
}
// The Vector2 is passed by value and counts as a single parameter, hence 1 and not 2 for its x and
// y.
void UIInput::SetCompositionCursorPos(Self* input, VuruzEngine_Vector2 position)
{
    UI_VIRTUAL(decltype(&BaseInput_set_compositionCursorPos), input, Declaring(), "set_compositionCursorPos", 1)(
        input, position);
}
bool UIInput::MousePresent(Self* input)
{
    return UI_VIRTUAL(decltype(&BaseInput_get_mousePresent), input, Declaring(), "get_mousePresent", 0)(input);
}
bool UIInput::GetMouseButtonDown(Self* input, int32_t button)
{
    return UI_VIRTUAL(decltype(&BaseInput_GetMouseButtonDown), input, Declaring(), "GetMouseButtonDown", 1)(input, button);
}
bool UIInput::GetMouseButtonUp(Self* input, int32_t button)
{
    return UI_VIRTUAL(decltype(&BaseInput_GetMouseButtonUp), input, Declaring(), "GetMouseButtonUp", 1)(input, button);
}
bool UIInput::GetMouseButton(Self* input, int32_t button)
{
    return UI_VIRTUAL(decltype(&BaseInput_GetMouseButton), input, Declaring(), "GetMouseButton", 1)(input, button);
}
VuruzEngine_Vector2 UIInput::MousePosition(Self* input)
{
    return UI_VIRTUAL(decltype(&BaseInput_get_mousePosition), input, Declaring(), "get_mousePosition", 0)(input);
}
VuruzEngine_Vector2 UIInput::MouseScrollDelta(Self* input)
{
    return UI_VIRTUAL(decltype(&BaseInput_get_mouseScrollDelta), input, Declaring(), "get_mouseScrollDelta", 0)(input);
}
bool UIInput::TouchSupported(Self* input)
{
    return UI_VIRTUAL(decltype(&BaseInput_get_touchSupported), input, Declaring(), "get_touchSupported", 0)(input);
}
int32_t UIInput::TouchCount(Self* input)
{
    return UI_VIRTUAL(decltype(&BaseInput_get_touchCount), input, Declaring(), "get_touchCount", 0)(input);
}
// Returns the whole Touch struct by value, so an override must use the same struct layout and
// return convention.
VuruzEngine_Touch UIInput::GetTouch(Self* input, int32_t index)
{
    return UI_VIRTUAL(decltype(&BaseInput_GetTouch), input, Declaring(), "GetTouch", 1)(input, index);
}
float UIInput::GetAxisRaw(Self* input, ScriptingString* axisName)
{
    return UI_VIRTUAL(decltype(&BaseInput_GetAxisRaw), input, Declaring(), "GetAxisRaw", 1)(input, axisName);
}
bool UIInput::GetButtonDown(Self* input, ScriptingString* buttonName)
{
    return UI_VIRTUAL(decltype(&BaseInput_GetButtonDown), input, Declaring(), "GetButtonDown", 1)(input, buttonName);
}

// Each name and parameter list here has to stay in step with the string and count used by the
// matching wrapper above, because the compiler does not check one against the other. The pointer
// type is taken from the implementation, so only the text can drift.
VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_BaseInput, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems", "BaseInput",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    const uint32_t property = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName;
    // Lacks the special-name flag, which in .NET metadata marks property accessors and
    // constructors; these are ordinary methods such as GetTouch.
    const uint32_t method = kMethodAttrPublic | kMethodAttrVirtual;
    // The constructor is the one entry without the virtual flag.
    VO2ROD_METHOD(".ctor", BaseInput_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_compositionString", BaseInput_get_compositionString, "System.String", "", property);
    VO2ROD_METHOD("get_imeCompositionMode", BaseInput_get_imeCompositionMode, "System.Int32", "",
                  property);
    VO2ROD_METHOD("set_imeCompositionMode", BaseInput_set_imeCompositionMode, "System.Void",
                  "System.Int32", property);
    VO2ROD_METHOD("get_compositionCursorPos", BaseInput_get_compositionCursorPos, "VuruzEngine.Vector2", "", property);
    VO2ROD_METHOD("set_compositionCursorPos", BaseInput_set_compositionCursorPos, "System.Void", "VuruzEngine.Vector2",
                  property);
    VO2ROD_METHOD("get_mousePresent", BaseInput_get_mousePresent, "System.Boolean", "", property);
    VO2ROD_METHOD("GetMouseButtonDown", BaseInput_GetMouseButtonDown, "System.Boolean", "System.Int32", method);
    VO2ROD_METHOD("GetMouseButtonUp", BaseInput_GetMouseButtonUp, "System.Boolean", "System.Int32", method);
    VO2ROD_METHOD("GetMouseButton", BaseInput_GetMouseButton, "System.Boolean", "System.Int32", method);
    VO2ROD_METHOD("get_mousePosition", BaseInput_get_mousePosition, "VuruzEngine.Vector2", "", property);
    VO2ROD_METHOD("get_mouseScrollDelta", BaseInput_get_mouseScrollDelta, "VuruzEngine.Vector2", "", property);
    VO2ROD_METHOD("get_touchSupported", BaseInput_get_touchSupported, "System.Boolean", "", property);
    VO2ROD_METHOD("get_touchCount", BaseInput_get_touchCount, "System.Int32", "", property);
    VO2ROD_METHOD("GetTouch", BaseInput_GetTouch, "VuruzEngine.Touch", "System.Int32", method);
    VO2ROD_METHOD("GetAxisRaw", BaseInput_GetAxisRaw, "System.Single", "System.String", method);
    VO2ROD_METHOD("GetButtonDown", BaseInput_GetButtonDown, "System.Boolean", "System.String", method);
VO2ROD_CLASS_END()
