#pragma once
#include <cstdint>
#include "UI/Controls/ControlDirection.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct VuruzEngine_Camera;

// What a slider and a scrollbar do alike around their value: who may drag, where the pointer is on a
// rectangle, the handle's anchors along the axis, and the value event. A widget here is a managed
// object with the selectable as `base` and an `m_Direction`.

// Only the left button of an active, interactable widget drags.
template <class Widget> bool RangeControl_MayDrag(Widget* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    return UIBehaviour_CallIsActive(self) && Selectable_CallIsInteractable(&self->base) &&
           eventData->button == kInputButtonLeft;
}

template <class Widget, int32_t MoveDir> VuruzEngine_UI_Selectable* RangeControl_FindOn(Widget* self)
{
    return ControlDirection_FindSelectable(&self->base, self->m_Direction, MoveDir);
}

// setDirection stores the new direction (and refreshes the visuals) before the layouts are mirrored.
template <class Widget>
void RangeControl_SetDirection(Widget* self, int32_t direction, bool includeRectLayouts,
                               void (*setDirection)(Widget*, int32_t))
{
    const int32_t old = self->m_Direction;
    setDirection(self, direction);
    if (includeRectLayouts)
        ControlDirection_FlipLayouts(self, old, self->m_Direction);
}

// A move along the axis with nothing to navigate to sets the value that many steps on; the value and
// the step are read only then.
template <class Widget>
void RangeControl_Step(Widget* self, VuruzEngine_EventSystems_AxisEventData* eventData, float (*getValue)(Widget*),
                       float (*stepSize)(Widget*), void (*set)(Widget*, float, bool))
{
    const int32_t steps = ControlDirection_MoveSteps(&self->base, eventData, self->m_Direction);
    if (steps != 0)
        set(self, getValue(self) + static_cast<float>(steps) * stepSize(self), true);
}

// The pointer in the rectangle's local space through the camera; false when it does not convert or
// converts to a point that is not finite.
bool RangeControl_LocalPoint(VuruzEngine_RectTransform* rect, VuruzEngine_EventSystems_PointerEventData* eventData,
                             VuruzEngine_Camera* camera, VuruzEngine_Vector2& local);
// Whether the pointer lies on the rectangle as the entered camera sees it.
bool RangeControl_ContainsPointer(VuruzEngine_RectTransform* rect,
                                  VuruzEngine_EventSystems_PointerEventData* eventData);
// Anchors spanning the whole other axis, from min to max along the axis.
void RangeControl_SetAnchorsAlong(VuruzEngine_RectTransform* rect, int32_t axis, float min, float max);
// The profiler marker first, then the listeners.
void RangeControl_NotifyValue(void* self, const char* markerName, VuruzEngine_Events_VuruzEvent_1<float>* event,
                              float value);
// A press never waits for the drag threshold.
void RangeControl_OnInitializePotentialDrag(void* self, VuruzEngine_EventSystems_PointerEventData* eventData);
