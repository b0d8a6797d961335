#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
class CustomEventData;
}
} // namespace VuruzEngine

// What a custom-event send answers; the scripting API hands the number on as its AnalyticsResult.
enum CustomEventResult : int32_t
{
    kCustomEventSent = 0,
    kAnalyticsNotEnabled = 1,
    kCustomEventsDisabled = 2,
    kTooManyParameters = 3,
    kEventTooLarge = 4,
    kHourlyLimitReached = 5,
    kMissingEventData = 6,
};

// The analytics client as the bindings see it: the client lives in the analytics module above the
// bindings, derives from this and registers its instance once it exists; until then there is none.
// Main thread.
class CustomEventSender
{
public:
    virtual ~CustomEventSender() = default;

    // An event of that name without parameters.
    int32_t SendUserCustomEventByName(const core::string& name);
    // The pre-check's code when it refuses the event, else the code of the limits and the queue.
    int32_t SendUserCustomEvent(VuruzEngine::Analytics::CustomEventData& event);

protected:
    // Non-zero stops the event before the limits are looked at.
    virtual int32_t PreCheckEvent(const VuruzEngine::Analytics::CustomEventData& event);
    // 0 queued, 2 not allowed, 3 or 4 over a limit, 5 when queuing failed.
    virtual int32_t CheckLimitsAndQueue(VuruzEngine::Analytics::CustomEventData& event) = 0;
};

// Null until the client registers.
CustomEventSender* GetCustomEventSender();
// Null unregisters; the caller keeps ownership.
void SetCustomEventSender(CustomEventSender* analytics);
