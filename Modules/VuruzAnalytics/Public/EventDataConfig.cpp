/*
 * Restores a continuous event's collection settings to their declared defaults, or merges JSON
 * members over the current ones without resetting first.
 */
#include "Modules/VuruzAnalytics/Public/EventDataConfig.h"
#include "Modules/JSONSerialize/JsonRead.h"

void EventDataConfig::Reset()
{
    *this = EventDataConfig();
}

void EventDataConfig::Read(JSONRead& reader)
{
    reader.Transfer(m_CollectorName, "collector_name");
    reader.Transfer(m_Interval, "interval");
    reader.Transfer(m_Period, "period");
    reader.Transfer(m_Custom, "custom");
    reader.Transfer(m_HistogramThresholds, "histogram_thresholds");
}
