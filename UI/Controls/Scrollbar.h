/*
 * Declares a 0..1 position control whose state is one struct and whose behaviour is free functions
 * taking that struct as `self`. `base` comes first, so a pointer to the control is also a pointer
 * to its Selectable part. Direction is the one stored orientation: axis and reversal have
 * accessors but no fields. The pointer and drag handlers share the last four fields of the control
 * as their state between events.
 */
#pragma once
#include <cstdint>
#include "UI/Controls/ControlDirection.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// VuruzEngine.UI.Scrollbar/Direction and /Axis: the numbering is the slider's.
struct VuruzEngine_UI_Scrollbar_Direction
{
    // The control keeps its direction as a bare int32_t rather than as this struct, so both must
    // keep the same width.
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Scrollbar_Direction);
struct VuruzEngine_UI_Scrollbar_Axis
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Scrollbar_Axis);

// VuruzEngine.UI.Scrollbar/ScrollEvent: called with the stepped position.
struct VuruzEngine_UI_Scrollbar_ScrollEvent
{
    // The float argument type is what fixes the listener signature, and it matches the type that
    // Scrollbar_get_value returns.
    VuruzEngine_Events_VuruzEvent_1<float> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Scrollbar_ScrollEvent);

// VuruzEngine.UI.Scrollbar: a position in 0..1, optionally in steps, shown as a handle of relative
// length `size` inside the handle's parent. Main thread only.
struct VuruzEngine_UI_Scrollbar
{
    VuruzEngine_UI_Selectable base;
    // A reference the user assigns, unlike m_ContainerRect, which is the parent found from it.
    VuruzEngine_RectTransform* m_HandleRect;
    int32_t m_Direction;
    // The number as stored, which may lie between two steps. Read it through Scrollbar_get_value
    // when the stepped position is wanted, since that is also what listeners receive.
    float m_Value;
    // A fraction of the container's length and not a distance in units, so 0.25 means a handle a
    // quarter as long as its parent.
    float m_Size;
    int32_t m_NumberOfSteps;
    VuruzEngine_UI_Scrollbar_ScrollEvent* m_OnValueChanged;
    VuruzEngine_RectTransform* m_ContainerRect;
    VuruzEngine_Vector2 m_Offset;
    // Holds the running coroutine between events, so a later handler has something to refer to
    // when it must end the repeat.
    VuruzEngine_Coroutine* m_PointerDownRepeat;
    bool isPointerDownAndNotDragging;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Scrollbar);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Scrollbar*, "VuruzEngine.UI.Scrollbar", VuruzEngine_UI_Scrollbar);

void Scrollbar_ctor(VuruzEngine_UI_Scrollbar* self);
VuruzEngine_RectTransform* Scrollbar_get_handleRect(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_set_handleRect(VuruzEngine_UI_Scrollbar* self, VuruzEngine_RectTransform* value);
int32_t Scrollbar_get_direction(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_set_direction(VuruzEngine_UI_Scrollbar* self, int32_t value);
// The stored number moved to the nearest step when there are steps.
float Scrollbar_get_value(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_set_value(VuruzEngine_UI_Scrollbar* self, float value);
float Scrollbar_get_size(VuruzEngine_UI_Scrollbar* self);
// Clamped to 0..1 before it is compared.
void Scrollbar_set_size(VuruzEngine_UI_Scrollbar* self, float value);
int32_t Scrollbar_get_numberOfSteps(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_set_numberOfSteps(VuruzEngine_UI_Scrollbar* self, int32_t value);
VuruzEngine_UI_Scrollbar_ScrollEvent* Scrollbar_get_onValueChanged(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_set_onValueChanged(VuruzEngine_UI_Scrollbar* self, VuruzEngine_UI_Scrollbar_ScrollEvent* value);
float Scrollbar_get_stepSize(VuruzEngine_UI_Scrollbar* self);
// A NaN input is refused: nothing is stored and no event fires.
void Scrollbar_Set(VuruzEngine_UI_Scrollbar* self, float input, bool sendCallback);
// Takes the extra layout flag that the plain direction setter lacks, so the two are not
// interchangeable for callers that also care about the rectangles.
void Scrollbar_SetDirection(VuruzEngine_UI_Scrollbar* self, int32_t direction, bool includeRectLayouts);
int32_t Scrollbar_get_axis(VuruzEngine_UI_Scrollbar* self);
bool Scrollbar_get_reverseValue(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_UpdateVisuals(VuruzEngine_UI_Scrollbar* self);

void Scrollbar_OnEnable(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_OnDisable(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_OnRectTransformDimensionsChange(VuruzEngine_UI_Scrollbar* self);
void Scrollbar_OnBeginDrag(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Scrollbar_OnDrag(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Scrollbar_OnPointerDown(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Scrollbar_OnPointerUp(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Scrollbar_OnMove(VuruzEngine_UI_Scrollbar* self, VuruzEngine_EventSystems_AxisEventData* eventData);
void Scrollbar_OnInitializePotentialDrag(VuruzEngine_UI_Scrollbar* self,
                                         VuruzEngine_EventSystems_PointerEventData* eventData);
