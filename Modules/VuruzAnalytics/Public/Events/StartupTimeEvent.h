#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"

namespace VuruzEngine
{
namespace Analytics
{
// When the start-up milestones were reached, in microseconds since the process started; sent once,
// at the first completed scene load. Flags 1: the queue is flushed at once for it.
class StartupTimeEvent : public BaseAnalyticsEvent
{
public:
    enum Milestone
    {
        kGfxBeforeInit,
        kGfxInitialized,
        kGfxDone,
        kAssembliesDone,
        kDomainDone,
        kFirstScene,
        kSceneInit,
        kSceneDone,
        kSplashBegin,
        kSplashFadingOut,
        kSplashDone,
        kMilestoneCount
    };
    static const char* const kFieldNames[kMilestoneCount];

    StartupTimeEvent();
    // The base's stamps, then every milestone that happened (not 0), in order.
    void WriteFields(JSONWrite& writer) override;

    uint64_t times[kMilestoneCount] = {};
};
} // namespace Analytics
} // namespace VuruzEngine
