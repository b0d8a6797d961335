#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Analytics.AnalyticsSessionState: the engine's session phase, passed on unchanged.
struct VuruzEngine_Analytics_AnalyticsSessionState
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_AnalyticsSessionState);
