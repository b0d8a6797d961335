#pragma once
#include "Modules/VuruzAnalytics/Public/LimitEventConfig.h"

class JSONRead;

// The limit records of custom events: one for every name without its own, the per-name ones, and a
// map that is kept but that no check consults.
struct CustomEventsConfig
{
    LimitEventConfig m_CustomEvent;
    LimitEventConfigMap m_CustomLimits;
    LimitEventConfigMap m_Limits;
};

// The remote "analytics" section. Reads merge: a key missing from a later response keeps the value
// of an earlier one.
struct AnalyticsSectionConfig
{
    bool m_Enabled = true;
    CustomEventsConfig m_Events;

    void Reset();
    // The member of that name of the reader's current object, when it is an object.
    void Read(const char* sectionName, JSONRead& reader);
};
