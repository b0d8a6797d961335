#pragma once
#include "Runtime/Utilities/CoreString.h"

class JSONRead;

// How one continuous event is collected.
struct EventDataConfig
{
    core::string m_CollectorName;
    core::string m_HistogramThresholds;
    float m_Interval = 0.0f;
    float m_Period = 0.0f;
    bool m_Custom = false;

    void Reset();
    // Members of the reader's current object; absent ones keep their fields.
    void Read(JSONRead& reader);
};
