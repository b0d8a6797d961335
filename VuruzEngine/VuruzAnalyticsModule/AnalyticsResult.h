#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Analytics.AnalyticsResult: 0 accepted, 1 not initialised; the rest are the engine's.
struct VuruzEngine_Analytics_AnalyticsResult
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_AnalyticsResult);

enum : int32_t
{
    kAnalyticsResultOk = 0,
    kAnalyticsResultNotInitialized = 1,
};
