#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/VuruzAnalyticsModule/CustomEventData.h"

// VuruzEngine.Analytics.Analytics: custom events sent to the engine's analytics client.
struct VuruzEngine_Analytics_Analytics
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_Analytics);

// A null or empty name raises ArgumentException before anything else is asked.
int32_t Analytics_CustomEvent(ScriptingString* name);
// A null dictionary sends by name; otherwise the pairs go into one event that is sent and disposed.
int32_t Analytics_CustomEvent(ScriptingString* name, AnalyticsParameters* parameters);
