/*
 * Sends a custom event through two virtual steps, the pre-check and then the limits and queue, and
 * stops at the first refusal. The registered sender is held in a plain global pointer that is
 * neither owned nor locked here.
 */
#include "Runtime/Export/Analytics/CustomEventSender.h"
#include "Runtime/Export/Analytics/CustomEventData.h"

namespace
{
CustomEventSender* s_Sender = nullptr;
}

int32_t CustomEventSender::SendUserCustomEventByName(const core::string& name)
{
    VuruzEngine::Analytics::CustomEventData event(name);
    return SendUserCustomEvent(event);
}

int32_t CustomEventSender::SendUserCustomEvent(VuruzEngine::Analytics::CustomEventData& event)
{
    const int32_t refused = PreCheckEvent(event);
    // Any code other than kCustomEventSent goes back unchanged, and CheckLimitsAndQueue is then
    // not called.
    if (refused != kCustomEventSent)
        return refused;
    return CheckLimitsAndQueue(event);
}

int32_t CustomEventSender::PreCheckEvent(const VuruzEngine::Analytics::CustomEventData&)
{
    return kCustomEventSent;
}

CustomEventSender* GetCustomEventSender()
{
    return s_Sender;
}

void SetCustomEventSender(CustomEventSender* analytics)
{
    s_Sender = analytics;
}
