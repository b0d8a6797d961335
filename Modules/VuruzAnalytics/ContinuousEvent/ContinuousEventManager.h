#pragma once
#include <cstdint>
#include <map>
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventData.h"
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventFactory.h"
#include "Modules/VuruzAnalytics/Public/LimitEventConfig.h"

namespace VuruzEngine
{
namespace Analytics
{
class BaseAnalyticsEvent;

namespace ContinuousEvent
{
class ScriptingObjectTypeToFactory;

// What the manager needs of the analytics client that owns it.
class IManagerOwner
{
public:
    virtual ~IManagerOwner() = default;
    // 0 lets an event of that full name through; names the limits do not know are not registered.
    virtual uint32_t CheckContinuousEventLimit(const core::string& fullName) = 0;
    // The hourly limit of a configured event.
    virtual void SetContinuousEventLimit(const core::string& fullName, uint32_t perHour, uint32_t maxItems) = 0;
    // Queues without the limit check (done above); an empty prefix is the client's default.
    virtual void QueueContinuousEvent(BaseAnalyticsEvent& event, const char* prefix, uint32_t version) = 0;
    virtual const char* GetDefaultEventPrefix() const = 0;
    virtual uint32_t GetDefaultEventVersion() const = 0;
};

// A configuration that named a collector nobody had registered yet.
struct PendingEventConfig
{
    core::string eventName;
    bool enabled = false;
    EventDataConfig config;
};

// Turns sampled metrics into periodic analytics events. Main thread only.
class Manager : public IEventDataDispatcher
{
public:
    explicit Manager(IManagerOwner* owner);
    ~Manager() override;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void Start() { m_Started = true; }
    bool IsStarted() const { return m_Started; }
    // The first registration under a name wins.
    void RegisterFactory(const core::string& collectorName, Factory* factory);
    void RegisterCollector(const core::string& collectorName, uint64_t (*function)());
    EventData* ConfigureEvent(const core::string& eventName, bool enabled, const EventDataConfig& config);
    EventData* FindEventData(const core::string& eventName) const;
    void SetEventHistogramThresholds(const core::string& eventName, int32_t count, const uint64_t* values);
    void ApplyEventsConfig(const LimitEventConfigMap& events);
    void Update(float deltaSeconds);
    void ResetAll();
    void FlushAll();
    void Clear();
    void DispatchEvent(EventData& event) override;

    size_t GetPendingConfigCount() const { return m_Pending.size(); }
    // The variant for a managed collector's value type name ("System.Single" ...); null for others
    // and after Clear.
    ScriptingObjectTypeToFactory* FindManagedType(const core::string& typeName) const;

private:
    IManagerOwner* m_Owner;
    bool m_Started;
    std::map<core::string, Factory*> m_Factories;
    std::multimap<core::string, PendingEventConfig> m_Pending;
    std::map<core::string, EventData*> m_Events;
    // One reference per key; "System.Int64" shares the 32-bit integer variant.
    std::map<core::string, ScriptingObjectTypeToFactory*> m_ManagedTypes;
};

bool operator==(const EventDataConfig& a, const EventDataConfig& b);
bool operator==(const PendingEventConfig& a, const PendingEventConfig& b);
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
