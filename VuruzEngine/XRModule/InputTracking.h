#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.XR.InputTracking: where the engine reports tracking nodes coming, going, gaining and
// losing tracking. The game listens to none of it, so the class keeps no subscribers.
struct VuruzEngine_XR_InputTracking
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_XR_InputTracking);

// InputTracking/TrackingStateEventType: what the engine reports.
struct VuruzEngine_XR_InputTracking_TrackingStateEventType
{
    int32_t value__;
};
struct VuruzEngine_XR_InputTracking_TrackingStateEventType_StaticFields
{
    int32_t NodeAdded;
    int32_t NodeRemoved;
    int32_t TrackingAcquired;
    int32_t TrackingLost;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_XR_InputTracking_TrackingStateEventType);

enum ManagedTrackingStateEventType : int32_t
{
    kManagedTrackingNodeAdded = 0,
    kManagedTrackingNodeRemoved = 1,
    kManagedTrackingAcquired = 2,
    kManagedTrackingLost = 3,
};

// Called by the engine, once per report. An unknown event type throws ArgumentException.
void InputTracking_InvokeTrackingEvent(int32_t eventType, int32_t nodeType, uint64_t uniqueID, bool tracked);
