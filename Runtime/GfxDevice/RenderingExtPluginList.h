#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// Native plug-ins that extend rendering: each record may have an event function and a query
// function. Nothing in this program loads such plug-ins, so the list stays empty unless a loader
// (or a test) adds records.
struct RenderingExtPlugin
{
    typedef void (*EventFunction)(int32_t eventID, void* data);
    typedef bool (*QueryFunction)(int32_t queryID, int32_t mode);

    void* plugin;
    EventFunction eventFunction;
    QueryFunction queryFunction;
};

dynamic_array<RenderingExtPlugin>& GetRenderingExtPluginList();

// Calls every record's event function, in list order.
void InvokeRenderingExtEvent(int32_t eventID, void* data);

// Mode 1: true when any plug-in answers true. Mode 0: true when none does. Mode 2: asks them all
// and answers false. An empty list, and any other mode, answers false.
bool QueryRenderingExtPlugins(int32_t queryID, int32_t mode);
