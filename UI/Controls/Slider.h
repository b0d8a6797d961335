#pragma once
#include <cstdint>
#include "UI/Controls/ControlDirection.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct VuruzEngine_UI_Image;

// VuruzEngine.UI.Slider/Direction and /Axis.
struct VuruzEngine_UI_Slider_Direction
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Slider_Direction);
struct VuruzEngine_UI_Slider_Axis
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Slider_Axis);

// VuruzEngine.UI.Slider/SliderEvent: called with the value.
struct VuruzEngine_UI_Slider_SliderEvent
{
    VuruzEngine_Events_VuruzEvent_1<float> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Slider_SliderEvent);

// VuruzEngine.UI.Slider: a number between a minimum and a maximum, optionally whole, shown by
// stretching a fill rectangle and placing a handle inside their parents. Main thread only.
struct VuruzEngine_UI_Slider
{
    VuruzEngine_UI_Selectable base;
    VuruzEngine_RectTransform* m_FillRect;
    VuruzEngine_RectTransform* m_HandleRect;
    int32_t m_Direction;
    float m_MinValue;
    float m_MaxValue;
    bool m_WholeNumbers;
    float m_Value;
    VuruzEngine_UI_Slider_SliderEvent* m_OnValueChanged;
    VuruzEngine_UI_Image* m_FillImage;
    VuruzEngine_Transform* m_FillTransform;
    VuruzEngine_RectTransform* m_FillContainerRect;
    VuruzEngine_Transform* m_HandleTransform;
    VuruzEngine_RectTransform* m_HandleContainerRect;
    VuruzEngine_Vector2 m_Offset;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Slider);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Slider*, "VuruzEngine.UI.Slider", VuruzEngine_UI_Slider);

void Slider_ctor(VuruzEngine_UI_Slider* self);
void Slider_set_fillRect(VuruzEngine_UI_Slider* self, VuruzEngine_RectTransform* value);
void Slider_set_handleRect(VuruzEngine_UI_Slider* self, VuruzEngine_RectTransform* value);
void Slider_set_direction(VuruzEngine_UI_Slider* self, int32_t value);
// The limits and whole-number flag re-apply the stored value, which may fire the event.
void Slider_set_minValue(VuruzEngine_UI_Slider* self, float value);
void Slider_set_maxValue(VuruzEngine_UI_Slider* self, float value);
void Slider_set_wholeNumbers(VuruzEngine_UI_Slider* self, bool value);
// Rounded halves to even when whole.
float Slider_get_value(VuruzEngine_UI_Slider* self);
void Slider_set_value(VuruzEngine_UI_Slider* self, float value);
float Slider_get_normalizedValue(VuruzEngine_UI_Slider* self);
void Slider_set_normalizedValue(VuruzEngine_UI_Slider* self, float value);
VuruzEngine_UI_Slider_SliderEvent* Slider_get_onValueChanged(VuruzEngine_UI_Slider* self);
float Slider_get_stepSize(VuruzEngine_UI_Slider* self);
// A NaN input is refused: nothing is stored and no event fires.
void Slider_Set(VuruzEngine_UI_Slider* self, float input, bool sendCallback);
void Slider_SetDirection(VuruzEngine_UI_Slider* self, int32_t direction, bool includeRectLayouts);
void Slider_UpdateVisuals(VuruzEngine_UI_Slider* self);

// Through the receiver's slots, so that a derived slider's overrides answer.
float Slider_CallGetValue(VuruzEngine_UI_Slider* self);
void Slider_CallSet(VuruzEngine_UI_Slider* self, float input, bool sendCallback);

void Slider_OnEnable(VuruzEngine_UI_Slider* self);
void Slider_OnDisable(VuruzEngine_UI_Slider* self);
void Slider_OnDidApplyAnimationProperties(VuruzEngine_UI_Slider* self);
void Slider_OnRectTransformDimensionsChange(VuruzEngine_UI_Slider* self);
void Slider_OnPointerDown(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Slider_OnDrag(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Slider_OnMove(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_AxisEventData* eventData);
void Slider_OnInitializePotentialDrag(VuruzEngine_UI_Slider* self, VuruzEngine_EventSystems_PointerEventData* eventData);
