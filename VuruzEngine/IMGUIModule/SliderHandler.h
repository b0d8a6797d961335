#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"

// VuruzEngine.SliderHandler: one slider (or scrollbar track) for one event, built anew by every call.
struct VuruzEngine_SliderHandler
{
    VuruzEngine_Rect position;
    float currentValue;
    float size;
    float start;
    float end;
    ScriptingObject* slider; // GUIStyle of the track
    ScriptingObject* thumb;  // GUIStyle of the thumb
    bool horizontal;
    int32_t id;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SliderHandler);
typedef VuruzEngine_SliderHandler SliderHandler;

void SliderHandler_ctor(SliderHandler* self, VuruzEngine_Rect position, float currentValue, float size, float start,
                        float end, ScriptingObject* slider, ScriptingObject* thumb, bool horizontal, int32_t id);
// The value after the current event.
float SliderHandler_Handle(SliderHandler* self);
