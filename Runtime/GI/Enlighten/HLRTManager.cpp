/*
 * Places the manager and its systems in the kit's memory and works out how many threads GI may
 * use.
 */
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include <algorithm>
#include <new>
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"

HLRTManager* HLRTManager::Create(const Enlighten::UpdateManagerProperties& properties)
{
    void* memory = Geo::AlignedMalloc(sizeof(HLRTManager), alignof(HLRTManager), "HLRTManager (properties)");
    return memory != nullptr ? new (memory) HLRTManager(properties) : nullptr;
}

void HLRTManager::Release()
{
    // The destructor is run by hand because the memory came from AlignedMalloc; a plain delete
    // would give it to the wrong allocator.
    this->~HLRTManager();
    Geo::AlignedFree(this, "HLRTManager this");
}

Enlighten::CpuSystem* HLRTManager::CreateSystem(int32_t)
{
    void* memory = Geo::AlignedMalloc(sizeof(AtlasedSystem), alignof(AtlasedSystem), "AtlasedSystem");
    // The manager frees every system as the kit's CpuSystem, in the kit's memory.
    return memory != nullptr ? new (memory) AtlasedSystem(0) : nullptr;
}

// With 8 processors, 25 percent gives 2 and 5 percent gives 0.4, cut to 0 and raised to 1.
int32_t CalculateGIWorkerCount(int32_t processorCount, int32_t realtimeGICPUUsage)
{
    const float share = std::min(std::max(float(realtimeGICPUUsage) / 100.0f, 0.0f), 1.0f);
    const int32_t count = int32_t(float(processorCount) * share);
    return std::max(1, std::min(processorCount, count));
}
