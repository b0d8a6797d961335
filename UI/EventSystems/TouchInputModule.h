#pragma once
#include "UI/EventSystems/PointerInputModule.h"

// VuruzEngine.EventSystems.TouchInputModule: the older touch-only module; without touch support it
// fakes one touch from the left mouse button.
struct VuruzEngine_EventSystems_TouchInputModule
{
    VuruzEngine_EventSystems_PointerInputModule base;
    VuruzEngine_Vector2 m_LastMousePosition;
    VuruzEngine_Vector2 m_MousePosition;
    VuruzEngine_EventSystems_PointerEventData* m_InputPointerEvent;
    bool m_ForceModuleActive;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_TouchInputModule);

typedef VuruzEngine_EventSystems_TouchInputModule UITouchModule;

void TouchInputModule_UpdateModule(UITouchModule* self);
bool TouchInputModule_IsModuleSupported(UITouchModule* self);
bool TouchInputModule_ShouldActivateModule(UITouchModule* self);
void TouchInputModule_Process(UITouchModule* self);
