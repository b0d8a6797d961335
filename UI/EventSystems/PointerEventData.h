/*
 * Lays out the per-pointer event record, the button and frame state values that go with it, and
 * the functions working on it. The record starts with the base event data, so it can be passed
 * wherever a managed event object is expected. Modules fill it, raycasters read its position, and
 * handlers receive it through the event dispatch.
 */
#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/RaycastResult.h"

struct VuruzEngine_Camera;

// VuruzEngine.EventSystems.PointerEventData/InputButton and /FramePressState.
enum UIInputButton : int32_t
{
    // The numbers are written out because managed code sees them as the enum's values, so they
    // must not be reordered.
    kInputButtonLeft = 0,
    kInputButtonRight = 1,
    kInputButtonMiddle = 2,
};
enum UIFramePressState : int32_t
{
    kFramePressed = 0,
    kFrameReleased = 1,
    // Covers a press and a release within the same frame, which neither of the two values above
    // could express alone.
    kFramePressedAndReleased = 2,
    kFrameNotChanged = 3,
};
// Managed shape of the enum, a bare value. C++ code uses the constants above.
struct VuruzEngine_EventSystems_PointerEventData_InputButton
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerEventData_InputButton);
struct VuruzEngine_EventSystems_PointerEventData_FramePressState
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerEventData_FramePressState);

// VuruzEngine.EventSystems.PointerEventData: one pointer's state, kept by its module across frames.
struct VuruzEngine_EventSystems_PointerEventData
{
    // Must stay first, because the record is cast to ScriptingObject when it is sent.
    VuruzEngine_EventSystems_BaseEventData base;
    VuruzEngine_GameObject* pointerEnter;
    // Change it through PointerEventData_set_pointerPress, since a direct write would leave
    // lastPress out of date.
    VuruzEngine_GameObject* m_PointerPress;
    VuruzEngine_GameObject* lastPress;
    VuruzEngine_GameObject* rawPointerPress;
    VuruzEngine_GameObject* pointerDrag;
    // Holds the hit under the pointer now, while the next field holds the one from the press.
    // Their modules supply the enter and press cameras.
    VuruzEngine_EventSystems_RaycastResult pointerCurrentRaycast;
    VuruzEngine_EventSystems_RaycastResult pointerPressRaycast;
    // Created by the constructor, so it is not null in a constructed record.
    ManagedList<VuruzEngine_GameObject*>* hovered;
    bool eligibleForClick;
    int32_t pointerId;
    VuruzEngine_Vector2 position;
    VuruzEngine_Vector2 delta;
    VuruzEngine_Vector2 pressPosition;
    VuruzEngine_Vector3 worldPosition;
    VuruzEngine_Vector3 worldNormal;
    float clickTime;
    int32_t clickCount;
    VuruzEngine_Vector2 scrollDelta;
    bool useDragThreshold;
    bool dragging;
    // Takes the UIInputButton values and is kept as int32_t to fix its size.
    int32_t button;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerEventData);

// Allocates and constructs in one step. PointerEventData_ctor alone expects an object that is
// already allocated.
VuruzEngine_EventSystems_PointerEventData* PointerEventData_New(VuruzEngine_EventSystems_EventSystem* eventSystem);
void PointerEventData_ctor(VuruzEngine_EventSystems_PointerEventData* self,
                           VuruzEngine_EventSystems_EventSystem* eventSystem);
VuruzEngine_GameObject* PointerEventData_get_pointerPress(VuruzEngine_EventSystems_PointerEventData* self);
// A different object moves the old one to lastPress; the same object changes nothing.
void PointerEventData_set_pointerPress(VuruzEngine_EventSystems_PointerEventData* self, VuruzEngine_GameObject* value);
bool PointerEventData_IsPointerMoving(VuruzEngine_EventSystems_PointerEventData* self);
bool PointerEventData_IsScrolling(VuruzEngine_EventSystems_PointerEventData* self);
// Null when the current raycast has no module. The press variant below behaves the same for the
// press raycast.
VuruzEngine_Camera* PointerEventData_get_enterEventCamera(VuruzEngine_EventSystems_PointerEventData* self);
VuruzEngine_Camera* PointerEventData_get_pressEventCamera(VuruzEngine_EventSystems_PointerEventData* self);
ScriptingString* PointerEventData_ToString(VuruzEngine_EventSystems_PointerEventData* self);
