/*
 * Holds factories by collector name and events by event name, and turns the events' samples into
 * queued analytics records. ConfigureEvent joins the two tables: it has the matching factory make
 * an event, stores it and sets its limits on the owner. Update then drives the events, which come
 * back through DispatchEvent when they have something to send; FlushAll takes the same way back at
 * once. The maps of factories, events and managed types hold one reference per entry, and Clear
 * gives these back after a last flush if the manager was started.
 */
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventManager.h"
#include <cmath>
#include <cstdlib>
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventScriptingCollector.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"
#include "Modules/VuruzAnalytics/Public/Events/UserCustomEvent.h"
#include "Runtime/Logging/LogAssert.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
namespace
{
const float kEpsilon = 1.1920929e-7f;
const uint32_t kContinuousEventsPerHour = 10000;
const uint32_t kContinuousEventItems = 1000;

// "prefix.name.vN" into its parts; fewer than two pieces is a bare name of version 1.
void SplitName(const core::string& full, core::string& prefix, core::string& name, uint32_t& version)
{
    std::vector<core::string> pieces;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = full.find('.', start);
        pieces.push_back(full.substr(start, dot == core::string::npos ? core::string::npos : dot - start));
        if (dot == core::string::npos)
            break;
        start = dot + 1;
    }
    version = 1;
    if (pieces.size() < 2)
    {
        // DispatchEvent takes an empty prefix as the sign to use the owner's default one.
        prefix.clear();
        name = full;
        return;
    }
    prefix = pieces[0];
    name = pieces[1];
    if (pieces.size() > 2)
    {
        // Dropping each 'v' leaves the digits: "perf.fps.v12" gives prefix "perf", name "fps" and
        // version 12. A third piece of just "v" leaves nothing and keeps version 1; pieces after
        // the third are ignored.
        core::string digits;
        for (char c : pieces[2])
            if (c != 'v')
                digits += c;
        if (!digits.empty())
            version = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
    }
}
} // namespace

bool operator==(const EventDataConfig& a, const EventDataConfig& b)
{
    return a.m_CollectorName == b.m_CollectorName && a.m_HistogramThresholds == b.m_HistogramThresholds &&
           a.m_Custom == b.m_Custom && std::fabs(a.m_Interval - b.m_Interval) < kEpsilon &&
           std::fabs(a.m_Period - b.m_Period) < kEpsilon;
}

bool operator==(const PendingEventConfig& a, const PendingEventConfig& b)
{
    return a.eventName == b.eventName && a.enabled == b.enabled && a.config == b.config;
}

Manager::Manager(IManagerOwner* owner) : m_Owner(owner), m_Started(false)
{
    m_ManagedTypes.emplace("System.Single", new ScriptingObjectTypeToFactoryT<float>());
    m_ManagedTypes.emplace("System.Double", new ScriptingObjectTypeToFactoryT<double>());
    // There is no 64-bit signed variant: such values are read as 32-bit integers.
    ScriptingObjectTypeToFactory* const integers = new ScriptingObjectTypeToFactoryT<int32_t>();
    m_ManagedTypes.emplace("System.Int32", integers);
    // Clear releases once per key, so the second key to the same object needs a reference of its
    // own.
    integers->Retain();
    m_ManagedTypes.emplace("System.Int64", integers);
}

ScriptingObjectTypeToFactory* Manager::FindManagedType(const core::string& typeName) const
{
    const auto it = m_ManagedTypes.find(typeName);
    return it != m_ManagedTypes.end() ? it->second : nullptr;
}

Manager::~Manager()
{
    // If the manager was started, this still sends events through m_Owner, so the owner has to
    // outlive the manager.
    Clear();
    m_Pending.clear();
}

void Manager::RegisterFactory(const core::string& collectorName, Factory* factory)
{
    if (m_Factories.count(collectorName) != 0)
        return;
    factory->Retain();
    m_Factories[collectorName] = factory;
}

void Manager::RegisterCollector(const core::string& collectorName, uint64_t (*function)())
{
    Factory* factory = new FactoryForFunctorT<uint64_t>(function);
    RegisterFactory(collectorName, factory);
    // The map holds its own reference by now. For a name already taken it holds none, and this
    // release ends the new factory.
    factory->Release();
}

EventData* Manager::ConfigureEvent(const core::string& eventName, bool enabled, const EventDataConfig& config)
{
    auto found = m_Events.find(eventName);
    EventData* event = found != m_Events.end() ? found->second : nullptr;
    // The factory is looked up only when the event is first made; a later config with another
    // collector name reconfigures the event but picks no new factory here.
    if (event == nullptr)
    {
        auto factory = m_Factories.find(config.m_CollectorName);
        if (factory == m_Factories.end())
        {
            PendingEventConfig pending;
            pending.eventName = eventName;
            pending.enabled = enabled;
            pending.config = config;
            // Several events may wait for one collector, hence the multimap; only a config equal
            // in all its fields is turned away as a duplicate.
            auto range = m_Pending.equal_range(config.m_CollectorName);
            for (auto it = range.first; it != range.second; ++it)
                if (it->second == pending)
                {
                    PrintfConsole("ContinuousEvent::Manager : already have a pending event config for collector named %s\n",
                                  config.m_CollectorName.c_str());
                    return nullptr;
                }
            m_Pending.emplace(config.m_CollectorName, pending);
            return nullptr;
        }
        event = factory->second->CreateEventData(config.m_CollectorName);
        // The factory's reference passes to the map. Callers get a borrowed pointer that holds
        // until Clear.
        m_Events[eventName] = event;
    }
    event->Configure(eventName, enabled, config);
    if (m_Owner != nullptr)
        m_Owner->SetContinuousEventLimit(eventName, kContinuousEventsPerHour, kContinuousEventItems);
    return event;
}

EventData* Manager::FindEventData(const core::string& eventName) const
{
    auto found = m_Events.find(eventName);
    return found != m_Events.end() ? found->second : nullptr;
}

void Manager::SetEventHistogramThresholds(const core::string& eventName, int32_t count, const uint64_t* values)
{
    // Only the native collectors' events take thresholds this way; they are the 64-bit kind.
    if (EventDataT<uint64_t>* event = dynamic_cast<EventDataT<uint64_t>*>(FindEventData(eventName)))
        event->SetHistogramThresholds(count, values);
}

void Manager::ApplyEventsConfig(const LimitEventConfigMap& events)
{
    for (const auto& entry : events)
    {
        const EventDataConfig& config = entry.second.m_ContinuousEventConfig;
        // Entries without a collector, or with a period of practically 0, carry no continuous
        // event. Disabled entries still go through, so that an event already running learns of its
        // new switch.
        if (!config.m_CollectorName.empty() && config.m_Period >= kEpsilon)
            ConfigureEvent(entry.first, entry.second.m_Enabled, config);
    }
}

void Manager::Update(float deltaSeconds)
{
    // The events call DispatchEvent from inside this loop, so nothing reached from there may erase
    // from m_Events.
    for (auto& entry : m_Events)
        entry.second->Update(*this, deltaSeconds);
}

void Manager::ResetAll()
{
    for (auto& entry : m_Events)
        entry.second->Reset(true);
}

void Manager::FlushAll()
{
    for (auto& entry : m_Events)
        entry.second->Dispatch(*this);
}

void Manager::Clear()
{
    if (m_Started)
    {
        // Dropped before the flush, so a second Clear, such as the destructor's, sends nothing
        // again. The flush has to come before the releases below because it walks the events.
        m_Started = false;
        FlushAll();
    }
    for (auto& entry : m_Events)
        entry.second->Release();
    m_Events.clear();
    for (auto& entry : m_Factories)
        entry.second->Release();
    m_Factories.clear();
    for (auto& entry : m_ManagedTypes)
        entry.second->Release();
    m_ManagedTypes.clear();
}

void Manager::DispatchEvent(EventData& event)
{
    // The limit is kept under the full name, the same key ConfigureEvent set it with, so the check
    // uses the name before it is split.
    if (m_Owner == nullptr || m_Owner->CheckContinuousEventLimit(event.GetName()) != 0)
        return;
    core::string prefix, name;
    uint32_t version = 1;
    SplitName(event.GetName(), prefix, name, version);
    // A custom event keeps only the middle piece of its name: prefix and version come from the
    // owner, whatever the full name says.
    if (event.IsCustom())
    {
        UserCustomEvent custom(name);
        event.WriteToEvent(custom.GetParamWriter());
        m_Owner->QueueContinuousEvent(custom, m_Owner->GetDefaultEventPrefix(), m_Owner->GetDefaultEventVersion());
        return;
    }
    BaseAnalyticsEventWithParam record(name.c_str(), 0);
    event.WriteToEvent(record.GetParamWriter());
    m_Owner->QueueContinuousEvent(record, prefix.empty() ? m_Owner->GetDefaultEventPrefix() : prefix.c_str(), version);
}
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
