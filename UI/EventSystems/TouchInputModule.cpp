/*
 * Turns the touches of a frame into pointer events or, where touch is not supported, makes one
 * touch out of the left mouse button. UpdateModule keeps the mouse position of its last two runs,
 * and ShouldActivateModule reads movement from the difference. Process picks the real or the faked
 * path, and both hand m_InputPointerEvent to the shared press code, which leaves the last press or
 * release there. UpdateModule ends the drag of that event once the event system has lost focus.
 * The class record at the end binds the functions to their managed names.
 */
#include "UI/EventSystems/TouchInputModule.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "UI/EventSystems/UIText.h"

namespace
{
typedef UITouchModule Self;

UIPointerModule* Pointer(Self* self)
{
    return &self->base;
}

VuruzEngine_EventSystems_BaseInput* Input(Self* self)
{
    return BaseInputModule_get_input(&self->base.base);
}

void TouchInputModule_ctor(Self* self)
{
    PointerInputModule_ctor(&self->base);
}

void TouchInputModule_DeactivateModule(Self* self)
{
    PointerInputModule_ClearSelection(Pointer(self));
}

void ProcessTouchPressMember(Self* self, UIPointerData* data, bool pressed, bool released)
{
    UITouchPress(Pointer(self), data, pressed, released, &self->m_InputPointerEvent);
}

// Bound to both the allowActivationOnStandalone and the forceModuleActive getter. The two
// properties share one field, so setting either changes both.
bool GetForceModuleActive(Self* self)
{
    return self->m_ForceModuleActive;
}

void SetForceModuleActive(Self* self, bool value)
{
    self->m_ForceModuleActive = value;
}

void FakeTouches(Self* self)
{
    UIMouseState* state = UIPointerModuleCalls::GetMousePointerEventData(Pointer(self), 0);
    UIMouseButtonEventData* left = MouseState_GetButtonState(state, kInputButtonLeft);
    // A touch that has just begun has not moved yet. The delta is cleared before the data goes to
    // the press, move and drag steps, so that the way the mouse travelled to the spot is not
    // handed on with the press.
    if (MouseButtonEventData_PressedThisFrame(left))
        left->buttonData->delta = VuruzEngine_Vector2{0.0f, 0.0f};
    UITouchPress(Pointer(self), left->buttonData, MouseButtonEventData_PressedThisFrame(left),
                 MouseButtonEventData_ReleasedThisFrame(left), &self->m_InputPointerEvent);
    // Move and drag run while the button is held, after the press has been handled. With the
    // button up there is no touch, so plain mouse movement sends nothing from here, and a frame
    // that merely releases ends with UITouchPress.
    if (UIInput::GetMouseButton(Input(self), 0))
    {
        UIPointerModuleCalls::ProcessMove(Pointer(self), left->buttonData);
        UIPointerModuleCalls::ProcessDrag(Pointer(self), left->buttonData);
    }
}

ScriptingString* TouchInputModule_ToString(Self* self)
{
    const bool faked = !UIInput::TouchSupported(Input(self));
    std::string text = faked ? "Input: Faked" : "Input: Touch";
    if (faked)
    {
        // There may be no data for the left button, in which case the heading stands alone.
        UIPointerData* data = PointerInputModule_GetLastPointerEventData(Pointer(self), kMouseLeftId);
        if (data != nullptr)
            text += "\n" + UIText::Of(data);
    }
    else
    {
        DictionaryEnumerator<int32_t, UIPointerData*> entries = Dictionary_GetEnumerator(self->base.m_PointerData);
        while (DictionaryEnumerator_MoveNext(&entries))
            text += "\n" + UIText::Of(entries.currentValue);
    }
    return scripting_string_new(text.c_str());
}
} // namespace

void TouchInputModule_UpdateModule(Self* self)
{
    // The drag has to be ended here because its release may happen while the application is not
    // focused.
    if (!EventSystem_get_isFocused(self->base.base.m_EventSystem))
        UIEndDragOnFocusLoss(&self->m_InputPointerEvent);
    // The old position is saved before the new one is read. In the other order both would be
    // equal, and ShouldActivateModule would see no movement.
    self->m_LastMousePosition = self->m_MousePosition;
    self->m_MousePosition = UIInput::MousePosition(Input(self));
}

bool TouchInputModule_IsModuleSupported(Self* self)
{
    return self->m_ForceModuleActive || UIInput::TouchSupported(Input(self));
}

bool TouchInputModule_ShouldActivateModule(Self* self)
{
    // The base test comes first, so even a forced module stays inactive when the base refuses.
    if (!BaseInputModule_ShouldActivateModule(&self->base.base))
        return false;
    if (self->m_ForceModuleActive)
        return true;
    VuruzEngine_EventSystems_BaseInput* input = Input(self);
    if (!UIInput::TouchSupported(input))
    {
        // The squared distance is enough for a comparison with zero: a move by (3, 4) gives 25 and
        // activates, no move gives 0 and leaves the decision to the button.
        const float dx = self->m_MousePosition.x - self->m_LastMousePosition.x;
        const float dy = self->m_MousePosition.y - self->m_LastMousePosition.y;
        return UIInput::GetMouseButtonDown(input, 0) || dx * dx + dy * dy > 0.0f;
    }
    return UIInput::TouchCount(input) > 0;
}

void TouchInputModule_Process(Self* self)
{
    if (!UIInput::TouchSupported(Input(self)))
        FakeTouches(self);
    else
        UIProcessTouches(Pointer(self), &self->m_InputPointerEvent);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_TouchInputModule, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "TouchInputModule", VO2ROD_DEF(VuruzEngine_EventSystems_PointerInputModule), kTypeAttrPublic)
    VO2ROD_FIELD(m_LastMousePosition, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MousePosition, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_InputPointerEvent, "VuruzEngine.EventSystems.PointerEventData", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ForceModuleActive, "System.Boolean", kFieldAttrPrivate);
    // The attribute goes to the field declared just before it, so it must stay directly below
    // m_ForceModuleActive.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t method = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", TouchInputModule_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_allowActivationOnStandalone", GetForceModuleActive, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_allowActivationOnStandalone", SetForceModuleActive, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_forceModuleActive", GetForceModuleActive, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_forceModuleActive", SetForceModuleActive, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("UpdateModule", TouchInputModule_UpdateModule, "System.Void", "", method);
    VO2ROD_METHOD("IsModuleSupported", TouchInputModule_IsModuleSupported, "System.Boolean", "", method);
    VO2ROD_METHOD("ShouldActivateModule", TouchInputModule_ShouldActivateModule, "System.Boolean", "", method);
    VO2ROD_METHOD("DeactivateModule", TouchInputModule_DeactivateModule, "System.Void", "", method);
    VO2ROD_METHOD("Process", TouchInputModule_Process, "System.Void", "", method);
    VO2ROD_METHOD("ProcessTouchPress", ProcessTouchPressMember, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,System.Boolean,System.Boolean", kMethodAttrFamily);
    VO2ROD_METHOD("ToString", TouchInputModule_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
