#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Analytics.ContinuousEvent: named by the engine's class table; scripts reach nothing
// through it yet.
struct VuruzEngine_Analytics_ContinuousEvent
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_ContinuousEvent);
