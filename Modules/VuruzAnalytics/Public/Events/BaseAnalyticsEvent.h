#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class JSONWrite;

namespace VuruzEngine
{
namespace Analytics
{
class AnalyticsRecordPrinter;

// An analytics event: its name, the dispatcher's flags and the two stamps the client sets when it
// queues the event; each kind writes its own fields.
class BaseAnalyticsEvent
{
public:
    BaseAnalyticsEvent(const char* name, uint32_t flags);
    virtual ~BaseAnalyticsEvent();
    BaseAnalyticsEvent(const BaseAnalyticsEvent&) = delete;
    BaseAnalyticsEvent& operator=(const BaseAnalyticsEvent&) = delete;

    // Into the writer's current object: "ts", then "t_since_start" when stamped.
    virtual void WriteFields(JSONWrite& writer);
    // Kinds whose record is written often enough that building a document first shows print the same
    // members straight into the record's open object instead.
    virtual bool PrintsFields() const { return false; }
    virtual void PrintFields(AnalyticsRecordPrinter&) {}

    const core::string& GetName() const { return m_Name; }
    uint32_t GetFlags() const { return m_Flags; }
    uint64_t GetTimestamp() const { return m_Timestamp; }
    uint64_t GetTimeSinceStart() const { return m_TimeSinceStart; }
    void SetTimestamp(uint64_t milliseconds) { m_Timestamp = milliseconds; }
    void SetTimeSinceStart(uint64_t milliseconds) { m_TimeSinceStart = milliseconds; }

protected:
    // For the parameter events built around a creator's writer, which have no name.
    BaseAnalyticsEvent();

    core::string m_Name;
    uint32_t m_Flags;
    uint64_t m_Timestamp;
    uint64_t m_TimeSinceStart;
};
} // namespace Analytics
} // namespace VuruzEngine
