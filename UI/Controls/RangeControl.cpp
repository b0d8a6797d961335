/*
 * Implements the parts of a slider and a scrollbar that need no knowledge of the widget's type:
 * pointer conversion and hit test, handle anchors, the value notification and the drag threshold.
 * The widget passes in its rectangles, axis and event, and nothing is kept here between calls.
 */
#include "UI/Controls/RangeControl.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

bool RangeControl_LocalPoint(VuruzEngine_RectTransform* rect, VuruzEngine_EventSystems_PointerEventData* eventData,
                             VuruzEngine_Camera* camera, VuruzEngine_Vector2& local)
{
    // The finite test runs only after a successful conversion, so callers may use local only when
    // the result is true.
    return RectTransformUtility_ScreenPointToLocalPointInRectangle(rect, eventData->position, camera, local) &&
           ControlDirection_IsFinite(local);
}

bool RangeControl_ContainsPointer(VuruzEngine_RectTransform* rect,
                                  VuruzEngine_EventSystems_PointerEventData* eventData)
{
    // Uses the enter camera, while RangeControl_LocalPoint takes whichever camera its caller
    // passes.
    return RectTransformUtility_RectangleContainsScreenPoint(rect, eventData->position,
                                                             PointerEventData_get_enterEventCamera(eventData));
}

void RangeControl_SetAnchorsAlong(VuruzEngine_RectTransform* rect, int32_t axis, float min, float max)
{
    // Starts from the full span and narrows one axis: horizontal with 0.4 and 0.6 gives anchors
    // (0.4, 0) and (0.6, 1).
    VuruzEngine_Vector2 anchorMin{0.0f, 0.0f};
    VuruzEngine_Vector2 anchorMax{1.0f, 1.0f};
    ControlDirection_SetComponent(anchorMin, axis, min);
    ControlDirection_SetComponent(anchorMax, axis, max);
    RectTransform_set_anchorMin(rect, anchorMin);
    RectTransform_set_anchorMax(rect, anchorMax);
}

void RangeControl_NotifyValue(void* self, const char* markerName, VuruzEngine_Events_VuruzEvent_1<float>* event,
                              float value)
{
    UISystemProfilerApi_AddMarker(scripting_string_new(markerName), reinterpret_cast<VuruzEngine_Object*>(self));
    VuruzEventOf_Invoke<float>(event, value);
}

void RangeControl_OnInitializePotentialDrag(void*, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    eventData->useDragThreshold = false;
}
