/*
 * Reads a named section of a JSON response into the switch and the event limits. Read descends one
 * object at a time and touches only what it finds, so Reset is the way back to defaults.
 */
#include "Modules/VuruzAnalytics/Public/AnalyticsSectionConfig.h"
#include "Modules/JSONSerialize/JsonRead.h"

void AnalyticsSectionConfig::Reset()
{
    m_Enabled = true;
    m_Events.m_CustomEvent.Reset();
    m_Events.m_CustomLimits.clear();
    m_Events.m_Limits.clear();
}

void AnalyticsSectionConfig::Read(const char* sectionName, JSONRead& reader)
{
    const JSONRead::OpenRead open = reader.BeginTransfer(sectionName, "ConfigValue", 0, false);
    // A member that is missing or is not an object changes nothing, but its EndTransfer still
    // runs. The pairs close innermost first, so the reader returns to the node it started from.
    if (open.found && reader.GetCurrentNode()->IsObject())
    {
        reader.Transfer(m_Enabled, "enabled");
        const JSONRead::OpenRead events = reader.BeginTransfer("events", "EventsConfig", 0, false);
        if (events.found && reader.GetCurrentNode()->IsObject())
        {
            const JSONRead::OpenRead custom = reader.BeginTransfer("custom_event", "LimitEventConfig", 0, false);
            if (custom.found && reader.GetCurrentNode()->IsObject())
                m_Events.m_CustomEvent.Read(reader);
            reader.EndTransfer(custom);
            ReadNamedLimitEventConfig(reader, "custom_limits", m_Events.m_CustomLimits);
            ReadNamedLimitEventConfig(reader, "limits", m_Events.m_Limits);
        }
        reader.EndTransfer(events);
    }
    reader.EndTransfer(open);
}
