/*
 * Lays out the objects that carry pointer state from frame to frame and declares the functions
 * that fill and read them. A module holds a map from pointer id to event data and one mouse state,
 * whose button records point at event data from that same map. A change made through either route
 * is therefore seen through the other. The touch and mouse functions fill the data, and the move
 * and drag functions consume it.
 */
#pragma once
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "UI/EventSystems/BaseInputModule.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_PointerEventData*, "VuruzEngine.EventSystems.PointerEventData",
                    VuruzEngine_EventSystems_PointerEventData);

// PointerInputModule/MouseButtonEventData: one mouse button's frame state and its pointer data.
struct VuruzEngine_EventSystems_PointerInputModule_MouseButtonEventData
{
    ScriptingObject header;
    // One of the kFrame values, rewritten on each mouse pass.
    int32_t buttonState;
    // Shared with the module's m_PointerData after a mouse pass, not a private copy.
    VuruzEngine_EventSystems_PointerEventData* buttonData;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerInputModule_MouseButtonEventData);

// PointerInputModule/ButtonState.
struct VuruzEngine_EventSystems_PointerInputModule_ButtonState
{
    ScriptingObject header;
    // The search key of MouseState_GetButtonState, set once when the record is made.
    int32_t m_Button;
    // Created together with the record; later passes change its contents, not this pointer.
    VuruzEngine_EventSystems_PointerInputModule_MouseButtonEventData* m_EventData;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerInputModule_ButtonState);
VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_PointerInputModule_ButtonState*,
                    "VuruzEngine.EventSystems.PointerInputModule/ButtonState",
                    VuruzEngine_EventSystems_PointerInputModule_ButtonState);

// PointerInputModule/MouseState: the tracked buttons, each made on its first look-up.
struct VuruzEngine_EventSystems_PointerInputModule_MouseState
{
    ScriptingObject header;
    // Ordered by first look-up, not by button number.
    ManagedList<VuruzEngine_EventSystems_PointerInputModule_ButtonState*>* m_TrackedButtons;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerInputModule_MouseState);

typedef VuruzEngine_EventSystems_PointerInputModule_MouseButtonEventData UIMouseButtonEventData;
typedef VuruzEngine_EventSystems_PointerInputModule_MouseState UIMouseState;

bool MouseButtonEventData_PressedThisFrame(UIMouseButtonEventData* self);
bool MouseButtonEventData_ReleasedThisFrame(UIMouseButtonEventData* self);
UIMouseButtonEventData* MouseState_GetButtonState(UIMouseState* self, int32_t button);

// VuruzEngine.EventSystems.PointerInputModule: one pointer data per pointer id, built from touches and
// from the mouse, with hover and drag processing.
struct VuruzEngine_EventSystems_PointerInputModule
{
    VuruzEngine_EventSystems_BaseInputModule base;
    // Touches are keyed by finger id and the mouse by the three negative ids below.
    ManagedDictionary<int32_t, VuruzEngine_EventSystems_PointerEventData*>* m_PointerData;
    // Made once in the constructor and updated in place by each mouse pass.
    UIMouseState* m_MouseState;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_PointerInputModule);

// Negative ids keep the mouse buttons apart from touch fingers, which count up from zero. The left
// entry is the one that is measured and raycast, and the other two copy from it.
constexpr int32_t kMouseLeftId = -1;
constexpr int32_t kMouseRightId = -2;
constexpr int32_t kMouseMiddleId = -3;

typedef VuruzEngine_EventSystems_PointerInputModule UIPointerModule;
typedef VuruzEngine_EventSystems_PointerEventData UIPointerData;

void PointerInputModule_ctor(UIPointerModule* self);
// True only when new data was created; data that already existed is returned through the pointer
// with a false result.
bool PointerInputModule_GetPointerData(UIPointerModule* self, int32_t id, UIPointerData** data, bool create);
void PointerInputModule_RemovePointerData(UIPointerModule* self, UIPointerData* data);
// Both flags are written without a null check, so the caller must pass valid pointers.
UIPointerData* PointerInputModule_GetTouchPointerEventData(UIPointerModule* self, VuruzEngine_Touch input, bool* pressed,
                                                          bool* released);
UIMouseState* PointerInputModule_GetMousePointerEventData(UIPointerModule* self, int32_t id);
UIPointerData* PointerInputModule_GetLastPointerEventData(UIPointerModule* self, int32_t id);
// False for positions that are not finite: such a pointer never drags.
bool PointerInputModule_ShouldStartDrag(VuruzEngine_Vector2 pressPos, VuruzEngine_Vector2 currentPos, float threshold,
                                        bool useDragThreshold);
// Reads the stored raycast, so the data must have been filled for this frame first.
void PointerInputModule_ProcessMove(UIPointerModule* self, UIPointerData* pointerEvent);
void PointerInputModule_ProcessDrag(UIPointerModule* self, UIPointerData* pointerEvent);
bool PointerInputModule_IsPointerOverGameObject(UIPointerModule* self, int32_t pointerId);
void PointerInputModule_ClearSelection(UIPointerModule* self);
void PointerInputModule_DeselectIfSelectionChanged(UIPointerModule* self, VuruzEngine_GameObject* currentOverGo,
                                                   VuruzEngine_EventSystems_BaseEventData* pointerEvent);

// The virtual members, as the receiver's class implements them.
struct UIPointerModuleCalls
{
    // Use these instead of the plain functions above when the module may be of a derived class,
    // since a direct call skips its overrides.
    static UIMouseState* GetMousePointerEventData(UIPointerModule* module, int32_t id);
    static void ProcessMove(UIPointerModule* module, UIPointerData* pointerEvent);
    static void ProcessDrag(UIPointerModule* module, UIPointerData* pointerEvent);
};
