#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class ConfigValue;

// How the dispatcher frames and paces batches. The client fills it from the applied remote
// configuration at every session start; the dispatcher service keeps its own copy.
struct DispatchConfig
{
    DispatchConfig();

    // The remote grouping and retry settings; an empty endpoint falls back to the client's URLs.
    void FillFrom(const ConfigValue& remote, uint32_t formatMode, const core::string& eventUrl,
                  const core::string& newEventUrl);

    // {"header":H,"events":E} with either part left out when empty; the events text is the records
    // joined by ",".
    void AppendFraming1(const core::string& header, const core::string& events, core::string& out) const;
    // {"common":H} and a line feed when there is a header, then the events text, each record already
    // followed by a line feed.
    void AppendFraming2(const core::string& header, const core::string& events, core::string& out) const;
    // Framing 1 posts to the event URL, 2 and 3 to the new one; a container's own URL wins for 3.
    const core::string& UrlFor(uint32_t framing, const core::string& containerUrl) const;

    uint32_t m_Framing;
    uint32_t m_MaxKBytesInGroup;
    uint32_t m_MaxEventsInGroup;
    uint32_t m_ArchivedSessionExpirySec;
    uint32_t m_MaxContinuousRequests;
    uint32_t m_ContinuousPauseSec;
    core::string m_HeaderKey;
    core::string m_CommonKey;
    core::string m_EventsKey;
    core::string m_EventUrl;
    core::string m_NewEventUrl;
    dynamic_array<int32_t> m_RetryDelaysSec;
};
