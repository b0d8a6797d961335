#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Profiling.Profiler: the memory counters.
struct VuruzEngine_Profiling_Profiler
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Profiling_Profiler);

// The managed heap in use.
int64_t Profiler_GetMonoUsedSizeLong();
int64_t Profiler_GetTotalAllocatedMemoryLong();
int64_t Profiler_GetTotalReservedMemoryLong();
