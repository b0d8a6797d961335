#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Time: the engine clock as scripts read it.
struct VuruzEngine_Time
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Time);

float Time_get_timeSinceLevelLoad();
float Time_get_deltaTime();
float Time_get_unscaledTime();
float Time_get_unscaledDeltaTime();
float Time_get_maximumDeltaTime();
float Time_get_smoothDeltaTime();
float Time_get_timeScale();
// The engine refuses a negative scale with a logged error and keeps the old one.
void Time_set_timeScale(float scale);
int32_t Time_get_frameCount();
float Time_get_realtimeSinceStartup();
