#pragma once
#include "UI/EventSystems/PointerInputModule.h"

// VuruzEngine.EventSystems.StandaloneInputModule: navigation, submit and cancel for the selection,
// and every touch (or, without touches, the mouse) as pointer events.
struct VuruzEngine_EventSystems_StandaloneInputModule
{
    VuruzEngine_EventSystems_PointerInputModule base;
    float m_PrevActionTime;
    VuruzEngine_Vector2 m_LastMoveVector;
    int32_t m_ConsecutiveMoveCount;
    VuruzEngine_Vector2 m_LastMousePosition;
    VuruzEngine_Vector2 m_MousePosition;
    VuruzEngine_GameObject* m_CurrentFocusedGameObject;
    VuruzEngine_EventSystems_PointerEventData* m_InputPointerEvent;
    ScriptingString* m_HorizontalAxis;
    ScriptingString* m_VerticalAxis;
    ScriptingString* m_SubmitButton;
    ScriptingString* m_CancelButton;
    float m_InputActionsPerSecond;
    float m_RepeatDelay;
    bool m_ForceModuleActive;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_StandaloneInputModule);

typedef VuruzEngine_EventSystems_StandaloneInputModule UIStandaloneModule;

void StandaloneInputModule_ctor(UIStandaloneModule* self);
void StandaloneInputModule_UpdateModule(UIStandaloneModule* self);
bool StandaloneInputModule_IsModuleSupported(UIStandaloneModule* self);
bool StandaloneInputModule_ShouldActivateModule(UIStandaloneModule* self);
void StandaloneInputModule_ActivateModule(UIStandaloneModule* self);
void StandaloneInputModule_DeactivateModule(UIStandaloneModule* self);
void StandaloneInputModule_Process(UIStandaloneModule* self);
bool StandaloneInputModule_SendMoveEventToSelectedObject(UIStandaloneModule* self);
void StandaloneInputModule_ProcessMouseEvent(UIStandaloneModule* self, int32_t id);
VuruzEngine_GameObject* StandaloneInputModule_GetCurrentFocusedGameObject(UIStandaloneModule* self);

// Press and release of one pointer, shared by the touch paths of both modules; the last press or
// release handled is kept in *lastEvent so that a loss of focus can end its drag.
void UITouchPress(UIPointerModule* module, UIPointerData* pointerEvent, bool pressed, bool released,
                  UIPointerData** lastEvent);
// The same for a mouse button: no enter on press, and a release re-enters what is under the pointer.
void UIPressAndRelease(UIPointerModule* module, UIPointerData* pointerEvent, bool pressed, bool released,
                       UIPointerData** lastEvent, bool touch);
// Every touch of the frame but indirect pointers, pressed, released, moved and dragged; a released
// touch's data is dropped. True when there were touches.
bool UIProcessTouches(UIPointerModule* module, UIPointerData** lastEvent);
// Ends the drag of the last press or release and forgets it.
void UIEndDragOnFocusLoss(UIPointerData** lastEvent);
