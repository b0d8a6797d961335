#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include "Modules/VuruzAnalytics/CoreStats/AnalyticsCoreStats.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSectionConfig.h"

// The one analytics client: the core statistics plus the scripts' custom events, their switch, the
// remote "analytics" section with its limit records and the custom events' hour counters. The
// section is written on the "CloudJob" worker under the store's lock and read under it here, except
// its switch, which every event asks for and which is mirrored, under the lock, into an atomic; the
// counters are the main thread's.
class VuruzAnalytics : public AnalyticsCoreStats
{
public:
    VuruzAnalytics();
    ~VuruzAnalytics() override;

    void RegisterCallbacks() override;
    void UnregisterCallbacks() override;

    // 0, 1 without analytics in the connect settings, 2 when custom events are switched off.
    virtual int32_t CheckCustomEventsEnabled();
    int32_t CheckCustomEventLimits(const VuruzEngine::Analytics::CustomEventData& event);
    void UpdateCustomEventsStatistic();

    // The record that applies to a custom event name, and the counter it is counted in; ownName
    // tells a record of its own (counted under the name) from the shared one.
    struct SelectedLimit
    {
        LimitEventConfig record;
        EventHourCounter* counter;
        bool ownName;
    };
    SelectedLimit SelectCustomLimit(const core::string& eventName);

    AnalyticsSectionConfig CopyAnalyticsSection();

    // A continuous event's limit check must not make a record for a name nobody configured.
    uint32_t CheckContinuousEventLimit(const core::string& fullName) override;
    void SetContinuousEventLimit(const core::string& fullName, uint32_t perHour, uint32_t maxItems) override;

    static bool AnalyticsSettingsEnabled();
    static bool AnalyticsSettingsInitializeOnStartup();

protected:
    void Start() override;
    int32_t PreCheckEvent(const VuruzEngine::Analytics::CustomEventData& event) override;
    int32_t CheckLimitsAndQueue(VuruzEngine::Analytics::CustomEventData& event) override;

private:
    static void OnAnalyticsSection(void* client, const char* sectionName, JSONRead& reader, bool fromNetwork,
                                   bool present);

    bool m_ListenerAttached;
    bool m_CustomEventsOn;
    RemoteSettingsStore* m_SectionStore;
    AnalyticsSectionConfig m_Section;
    // m_Section.m_Enabled, stored whenever the section is written.
    std::atomic<bool> m_SectionEnabled;
    std::map<core::string, EventHourCounter> m_CustomCounters;
    EventHourCounter m_SharedCounter;
};

// The module's client: made once, published to the bindings and the module registry; null before
// and after.
void CreateVuruzAnalytics();
void DestroyVuruzAnalytics();
VuruzAnalytics* GetVuruzAnalytics();
