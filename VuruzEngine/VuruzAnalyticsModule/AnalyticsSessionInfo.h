#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// AnalyticsSessionInfo/SessionStateChanged: delegate void (AnalyticsSessionState, long, long, bool)
struct VuruzEngine_Analytics_AnalyticsSessionInfo_SessionStateChanged
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_AnalyticsSessionInfo_SessionStateChanged);

// VuruzEngine.Analytics.AnalyticsSessionInfo: where the engine's session news reach scripts.
struct VuruzEngine_Analytics_AnalyticsSessionInfo
{
    ScriptingObject header;
};
struct VuruzEngine_Analytics_AnalyticsSessionInfo_StaticFields
{
    VuruzEngine_Analytics_AnalyticsSessionInfo_SessionStateChanged* sessionStateChanged;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_AnalyticsSessionInfo);

// Called by the engine; the arguments go to the subscribers as given.
void AnalyticsSessionInfo_CallSessionStateChanged(int32_t sessionState, int64_t sessionId, int64_t sessionElapsedTime,
                                                  bool sessionChanged);
