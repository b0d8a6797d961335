#pragma once
#include "Platform/GIKit/UpdateManager.h"

// The engine's update manager: every system the kit allocates is an AtlasedSystem, and the manager
// lives in the kit's memory.
class HLRTManager : public Enlighten::UpdateManager
{
public:
    // Made and freed through the kit's allocator.
    static HLRTManager* Create(const Enlighten::UpdateManagerProperties& properties);
    void Release() override;

protected:
    explicit HLRTManager(const Enlighten::UpdateManagerProperties& properties)
        : Enlighten::UpdateManager(properties)
    {
    }
    Enlighten::CpuSystem* CreateSystem(int32_t flags) override;
};

// The group thread count: p x clamp(usage / 100, 0, 1) in single precision, truncated, kept within
// 1..p.
int32_t CalculateGIWorkerCount(int32_t processorCount, int32_t realtimeGICPUUsage);
