/*
 * Turns the merged remote configuration into the dispatcher's settings and builds the text of a
 * batch. FillFrom selects the framing, limits and endpoints; the append methods then join header
 * and event text that is already serialised, and UrlFor picks the address for a framing.
 */
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"
#include "Modules/VuruzAnalytics/Public/ConfigValue.h"

namespace
{
// The key goes between the quotes as it is, so it must not contain characters that JSON would have
// to escape.
void AppendKey(const core::string& key, core::string& out)
{
    out += '"';
    out += key;
    out += "\":";
}
} // namespace

DispatchConfig::DispatchConfig()
    : m_Framing(1), m_MaxKBytesInGroup(1), m_MaxEventsInGroup(1), m_ArchivedSessionExpirySec(2592000),
      m_MaxContinuousRequests(20), m_ContinuousPauseSec(60), m_HeaderKey("header"), m_CommonKey("common"),
      m_EventsKey("events")
{
}

void DispatchConfig::FillFrom(const ConfigValue& remote, uint32_t formatMode, const core::string& eventUrl,
                              const core::string& newEventUrl)
{
    const GroupingConfig& grouping = remote.m_Session.m_Grouping;
    // Any non-zero mode gives 2. Framing 3 is not set here; UrlFor gets it as an argument.
    m_Framing = formatMode != 0 ? 2 : 1;
    m_MaxKBytesInGroup = grouping.m_MaxKBytesInGroup;
    m_MaxEventsInGroup = grouping.m_MaxNumInGroup;
    m_ArchivedSessionExpirySec = grouping.m_ArchivedSessionExpiryTimeInSec;
    m_MaxContinuousRequests = grouping.m_MaxContinuousRequest;
    m_ContinuousPauseSec = grouping.m_MaxContinuousRequestTimeoutInSec;
    m_EventUrl = remote.m_EventsEndPoint.empty() ? eventUrl : remote.m_EventsEndPoint;
    m_NewEventUrl = remote.m_EventsNewEndPoint.empty() ? newEventUrl : remote.m_EventsNewEndPoint;
    m_RetryDelaysSec = remote.m_Session.m_DispatchRetryInSec;
}

void DispatchConfig::AppendFraming1(const core::string& header, const core::string& events, core::string& out) const
{
    out += '{';
    if (!header.empty())
    {
        AppendKey(m_HeaderKey, out);
        out += header;
    }
    if (!events.empty())
    {
        // The comma belongs only between two parts; with both parts empty the result is {}.
        if (!header.empty())
            out += ',';
        AppendKey(m_EventsKey, out);
        out += events;
    }
    out += '}';
}

void DispatchConfig::AppendFraming2(const core::string& header, const core::string& events, core::string& out) const
{
    if (!header.empty())
    {
        out += '{';
        AppendKey(m_CommonKey, out);
        out += header;
        out += "}\n";
    }
    out += events;
}

// The returned reference is to a member or to containerUrl itself, so a caller must keep both
// alive while using it.
const core::string& DispatchConfig::UrlFor(uint32_t framing, const core::string& containerUrl) const
{
    if (framing == 1)
        return m_EventUrl;
    if (framing == 3 && !containerUrl.empty())
        return containerUrl;
    return m_NewEventUrl;
}
