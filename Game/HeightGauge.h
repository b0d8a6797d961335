#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// HeightGauge: a sliding handle that measures its height against its range whenever it moves; the
// level reads the value. A range of zero (top = bottom) gives the float division's infinity or NaN.
struct Game_HeightGauge
{
    VuruzEngine_MonoBehaviour base;
    float top;
    float bottom;
    VuruzEngine_Events_VuruzEvent* moved;
    float value;
    float range;
    float lastY;
    float deltaY;
};
VO2ROD_DECLARE_CLASS(Game_HeightGauge);

void HeightGauge_ctor(Game_HeightGauge* self);
void HeightGauge_Start(Game_HeightGauge* self);
void HeightGauge_Update(Game_HeightGauge* self);
void HeightGauge_Measure(Game_HeightGauge* self);
float HeightGauge_get_Value(Game_HeightGauge* self);
void HeightGauge_set_Value(Game_HeightGauge* self, float value);
