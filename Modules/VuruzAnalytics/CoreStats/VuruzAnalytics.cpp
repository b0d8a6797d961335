#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/CoreStats/CustomEventRecord.h"
#include "Modules/VuruzAnalytics/RemoteSettings/RemoteSettingsStore.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Export/Analytics/CustomEventData.h"

using VuruzEngine::Analytics::CustomEventData;

namespace
{
const char* const kAnalyticsSection = "analytics";
VuruzAnalytics* s_Instance = nullptr;
} // namespace

VuruzAnalytics::VuruzAnalytics()
    : m_ListenerAttached(false), m_CustomEventsOn(false), m_SectionStore(nullptr), m_SectionEnabled(false)
{
    m_Section.Reset();
    m_SectionEnabled.store(m_Section.m_Enabled, std::memory_order_release);
    m_DefaultPrefix = "analytics";
    m_CustomEventsOn = true;
    UpdateCustomEventsStatistic();
    SetIAnalytics(this);
}

VuruzAnalytics::~VuruzAnalytics()
{
    UnregisterCallbacks();
    // The worker calls the client through its listener; it has to be gone before the destruction
    // of the parts below changes what the object is.
    Shutdown();
    // Whatever is still collected goes out while the limits are this client's.
    GetContinuousEvents().Clear();
    SetIAnalytics(nullptr);
}

uint32_t VuruzAnalytics::CheckContinuousEventLimit(const core::string& fullName)
{
    return CheckFullNameLimits(fullName, false);
}

void VuruzAnalytics::SetContinuousEventLimit(const core::string& fullName, uint32_t perHour, uint32_t maxItems)
{
    SetEventLimit(fullName, perHour, maxItems);
}

bool VuruzAnalytics::AnalyticsSettingsEnabled()
{
    const VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr();
    return settings != nullptr && settings->m_VuruzAnalyticsSettings.m_Enabled;
}

bool VuruzAnalytics::AnalyticsSettingsInitializeOnStartup()
{
    const VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr();
    return settings != nullptr && settings->m_VuruzAnalyticsSettings.m_InitializeOnStartup;
}

AnalyticsSectionConfig VuruzAnalytics::CopyAnalyticsSection()
{
    Mutex::AutoLock lock(GetRemoteSettings().GetLock());
    return m_Section;
}

void VuruzAnalytics::UpdateCustomEventsStatistic()
{
    const bool sectionEnabled = m_SectionEnabled.load(std::memory_order_acquire);
    SetStatistic(kAnalyticsSection, m_CustomEventsOn && sectionEnabled && AnalyticsSettingsEnabled());
}

void VuruzAnalytics::Start()
{
    SetInitializeOnStartup(AnalyticsSettingsInitializeOnStartup());
    UpdateCustomEventsStatistic();
    AnalyticsCoreStats::Start();
}

void VuruzAnalytics::RegisterCallbacks()
{
    AnalyticsCoreStats::RegisterCallbacks();
    if (m_ListenerAttached)
        return;
    m_ListenerAttached = true;
    if (m_SectionStore == nullptr)
    {
        m_SectionStore = &GetRemoteSettings();
        m_SectionStore->AddRef();
    }
    SetAppRunningTimerOn(true);
    m_SectionStore->GetSectionList(kAnalyticsSection).Register(&OnAnalyticsSection, this);
}

void VuruzAnalytics::UnregisterCallbacks()
{
    AnalyticsCoreStats::UnregisterCallbacks();
    if (!m_ListenerAttached)
        return;
    m_ListenerAttached = false;
    m_SectionStore->GetSectionList(kAnalyticsSection).Unregister(&OnAnalyticsSection, this);
    m_SectionStore->Release();
    m_SectionStore = nullptr;
}

void VuruzAnalytics::OnAnalyticsSection(void* client, const char* sectionName, JSONRead& reader, bool, bool present)
{
    // The worker, under the store's lock.
    if (!present)
        return;
    VuruzAnalytics* self = static_cast<VuruzAnalytics*>(client);
    self->m_Section.Read(sectionName, reader);
    self->m_SectionEnabled.store(self->m_Section.m_Enabled, std::memory_order_release);
}

VuruzAnalytics::SelectedLimit VuruzAnalytics::SelectCustomLimit(const core::string& eventName)
{
    SelectedLimit selected;
    {
        Mutex::AutoLock lock(GetRemoteSettings().GetLock());
        const LimitEventConfigMap& own = m_Section.m_Events.m_CustomLimits;
        const LimitEventConfigMap::const_iterator it = own.find(eventName);
        selected.ownName = it != own.end();
        selected.record = selected.ownName ? it->second : m_Section.m_Events.m_CustomEvent;
    }
    selected.counter = selected.ownName ? &m_CustomCounters[eventName] : &m_SharedCounter;
    return selected;
}

int32_t VuruzAnalytics::CheckCustomEventsEnabled()
{
    if (!AnalyticsSettingsEnabled())
        return kAnalyticsNotEnabled;
    if (!m_CustomEventsOn || !m_SectionEnabled.load(std::memory_order_acquire))
        return kCustomEventsDisabled;
    return AnalyticsSettingsEnabled() ? kCustomEventSent : kCustomEventsDisabled;
}

int32_t VuruzAnalytics::CheckCustomEventLimits(const CustomEventData& event)
{
    SelectedLimit selected = SelectCustomLimit(event.GetName());
    const LimitEventConfig& record = selected.record;
    if (!record.m_Enabled)
        return kCustomEventsDisabled;
    if (event.GetEventNameLength() > record.m_Limits)
        return kEventTooLarge;
    if (event.GetParameterCount() > record.m_MaxNumOfItems)
        return kTooManyParameters;
    if (event.GetByteTotal() > record.m_MaxTotalItemsSize)
        return kEventTooLarge;
    // The shared counter belongs to no single name, so its reports carry none.
    const core::string name = selected.ownName ? event.GetName() : core::string();
    if (!RunHourlyCheck(*selected.counter, record.m_MaxEventPerHour, name, true))
        return kHourlyLimitReached;
    return kCustomEventSent;
}

int32_t VuruzAnalytics::PreCheckEvent(const CustomEventData&)
{
    return CheckCustomEventsEnabled();
}

int32_t VuruzAnalytics::CheckLimitsAndQueue(CustomEventData& event)
{
    const int32_t refused = CheckCustomEventLimits(event);
    if (refused != kCustomEventSent)
        return refused;
    // The record prints the parameters straight from the bag, which outlives it.
    VuruzEngine::Analytics::CustomEventRecord record(event);
    // Custom events have their own limits; a record the client drops or the queue refuses is not
    // sent, which the script learns. One waiting for the session counts as sent.
    if (!QueueWithDefaults(record, false, true))
        return kCustomEventsDisabled;
    return kCustomEventSent;
}

void CreateVuruzAnalytics()
{
    if (s_Instance != nullptr)
        return;
    s_Instance = VZ_NEW(VuruzAnalytics, kMemDefault)();
    SetCustomEventSender(s_Instance);
    s_Instance->RegisterCallbacks();
}

void DestroyVuruzAnalytics()
{
    if (s_Instance == nullptr)
        return;
    s_Instance->UnregisterCallbacks();
    SetCustomEventSender(nullptr);
    VZ_DELETE(s_Instance, kMemDefault);
    s_Instance = nullptr;
}

VuruzAnalytics* GetVuruzAnalytics()
{
    return s_Instance;
}
