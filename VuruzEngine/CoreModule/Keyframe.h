#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Keyframe: one key of an animation curve. The layout is the engine key's, so key arrays
// cross the curve's internal calls by one block copy.
struct VuruzEngine_Keyframe
{
    float time;
    float value;
    float inSlope;
    float outSlope;
    int32_t weightedMode;
    float inWeight;
    float outWeight;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Keyframe);

// Slopes, weighted mode and both weights zero (unlike the engine's own default key).
void Keyframe_ctor(VuruzEngine_Keyframe* self, float time, float value);
float Keyframe_get_time(VuruzEngine_Keyframe* self);
