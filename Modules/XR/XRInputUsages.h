#pragma once
#include <cstdint>

// A usage by name and identifier. Devices are matched on the identifier only.
struct XRInputUsage
{
    const char* name;
    uint32_t id;
};

// The identifier of a usage name: what providers put in their features' hints.
uint32_t XRInputUsageId(const char* name);
XRInputUsage MakeXRInputUsage(const char* name);

// The vocabulary the engine's consumers look for, hashed once.
struct XRInputUsages
{
    enum
    {
        kButtonIdCount = 20, // "ButtonId0" to "ButtonId19"
        kAxisIdCount = 28    // "AxisId1" to "AxisId28"
    };

#define XR_INPUT_USAGE(member, name) XRInputUsage member;
#include "Modules/XR/XRInputUsageNames.inc"
#undef XR_INPUT_USAGE
    XRInputUsage buttonIds[kButtonIdCount];
    XRInputUsage axisIds[kAxisIdCount];
};

const XRInputUsages& GetXRInputUsages();
