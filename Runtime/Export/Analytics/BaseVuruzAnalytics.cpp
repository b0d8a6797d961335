/*
 * Runs an event through the pre-check and then the limit check that queues it, returning the first
 * refusal, and holds the process's analytics pointer without owning it.
 */
#include "Runtime/Export/Analytics/BaseVuruzAnalytics.h"
#include "Runtime/Export/Analytics/CustomEventData.h"

namespace
{
BaseVuruzAnalytics* s_Analytics = nullptr;
}

int32_t BaseVuruzAnalytics::SendCustomEvent(const core::string& name)
{
    // This event dies on return, so queuing must not keep its address.
    VuruzEngine::Analytics::CustomEventData event(name);
    return QueueEvent(event);
}

int32_t BaseVuruzAnalytics::QueueEvent(VuruzEngine::Analytics::CustomEventData& event)
{
    const int32_t refused = PreCheckEvent(event);
    if (refused != kAnalyticsResultOk)
        return refused;
    return CheckLimitsAndQueue(event);
}

int32_t BaseVuruzAnalytics::PreCheckEvent(const VuruzEngine::Analytics::CustomEventData&)
{
    return kAnalyticsResultOk;
}

BaseVuruzAnalytics* GetBaseVuruzAnalytics()
{
    return s_Analytics;
}

void SetBaseVuruzAnalytics(BaseVuruzAnalytics* analytics)
{
    s_Analytics = analytics;
}
