/*
 * Sets the client's default configuration and merges a remote JSON section over it. The
 * constructor and Reset lay down the defaults; Read opens the named section and ReadFields
 * overwrites only what is present there. Successive reads therefore build on each other until
 * Reset is called.
 */
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"
#include "Modules/JSONSerialize/JsonRead.h"

namespace
{
const int32_t kDefaultRunningTimeouts[] = {60, 120, 120, 300, 600, 900};
const int32_t kDefaultDispatchRetries[] = {1, 2, 30, 60, 120, 300};
// Limits how many entries are looked at, zeros included, not how many are kept.
constexpr size_t kMaxListEntries = 20;

template <size_t N> void AssignList(dynamic_array<int32_t>& list, const int32_t (&values)[N])
{
    list.assign(values, values + N);
}

// A list that says nothing (absent, empty, zeros only) keeps the current one; zeros are dropped.
void ReadNonZeroList(JSONRead& reader, const char* name, dynamic_array<int32_t>& list)
{
    // Read into a temporary list first, because the current one may be replaced only after a
    // usable entry has been found.
    dynamic_array<int32_t> read(kMemTempAlloc);
    reader.TransferArray(read, name, "int");
    dynamic_array<int32_t> kept(kMemTempAlloc);
    // For example 0, 5, 0, 10 becomes 5, 10. With twenty zeros followed by a 7, the 7 is not
    // looked at and the current list stays.
    for (size_t i = 0; i < read.size() && i < kMaxListEntries; ++i)
    {
        if (read[i] != 0)
            kept.push_back(read[i]);
    }
    if (!kept.empty())
        list.assign(kept.begin(), kept.end());
}

void ReadGrouping(JSONRead& reader, GroupingConfig& grouping)
{
    const JSONRead::OpenRead open = reader.BeginTransfer("grouping", "GroupingConfig", 0, false);
    if (open.found)
    {
        reader.Transfer(grouping.m_MaxNumInQueue, "max_num_in_queue");
        reader.Transfer(grouping.m_MaxNumInGroup, "max_num_in_group");
        reader.Transfer(grouping.m_MaxKBytesInGroup, "max_kbytes_in_group");
        reader.Transfer(grouping.m_MaxTimeoutInSec, "max_timeout_in_sec");
        reader.Transfer(grouping.m_ArchivedSessionExpiryTimeInSec, "archived_session_expiry_time_in_sec");
        reader.Transfer(grouping.m_MaxContinuousRequest, "max_continuous_request");
        reader.Transfer(grouping.m_MaxContinuousRequestTimeoutInSec, "max_continuous_request_timeout_in_sec");
    }
    reader.EndTransfer(open);
}
} // namespace

ConfigValue::ConfigValue() : m_AppRunningTimeoutInSec(kMemDynamicArray)
{
    // The plain members have no initialisers of their own, so without this call they would hold
    // indeterminate values.
    Reset();
}

ConfigValue::~ConfigValue() = default;

void ConfigValue::Reset()
{
    m_Enabled = true;
    m_EventsEndPoint.clear();
    m_EventsNewEndPoint.clear();
    m_ConfigEndPoint.clear();
    m_LimitUserTracking = false;
    m_ProtocolVersion = -1;
    AssignList(m_AppRunningTimeoutInSec, kDefaultRunningTimeouts);
    AssignList(m_Session.m_DispatchRetryInSec, kDefaultDispatchRetries);
    // A new GroupingConfig brings back the initialisers in its declaration, so these defaults are
    // changed there and not here.
    m_Session.m_Grouping = GroupingConfig();
    m_Events.m_Limits.clear();
}

void ConfigValue::Read(const char* sectionName, JSONRead& reader)
{
    const JSONRead::OpenRead open = reader.BeginTransfer(sectionName, "ConfigValue", 0, false);
    if (open.found)
        ReadFields(reader);
    // Called whether or not the section was found, so that each BeginTransfer is matched by one
    // EndTransfer; the nested sections below follow the same pattern.
    reader.EndTransfer(open);
}

void ConfigValue::ReadFields(JSONRead& reader)
{
    reader.Transfer(m_Enabled, "enabled");
    reader.Transfer(m_LimitUserTracking, "limit_user_tracking");
    reader.Transfer(m_ConfigEndPoint, "config_end_point");
    reader.Transfer(m_EventsEndPoint, "events_end_point");
    reader.Transfer(m_EventsNewEndPoint, "events_new_end_point");
    reader.Transfer(m_ProtocolVersion, "protocol_version");
    ReadNonZeroList(reader, "app_running_timeout_in_sec", m_AppRunningTimeoutInSec);
    const JSONRead::OpenRead session = reader.BeginTransfer("session", "SessionConfig", 0, false);
    if (session.found)
    {
        ReadNonZeroList(reader, "dispatch_retry_in_sec", m_Session.m_DispatchRetryInSec);
        ReadGrouping(reader, m_Session.m_Grouping);
    }
    reader.EndTransfer(session);
    const JSONRead::OpenRead events = reader.BeginTransfer("events", "EventsConfig", 0, false);
    if (events.found)
        ReadNamedLimitEventConfig(reader, "limits", m_Events.m_Limits);
    reader.EndTransfer(events);
}
