/*
 * Reports memory sizes to managed profiling code as signed 64-bit values, the garbage collector's
 * from the scripting runtime and the allocated and reserved totals from the engine's memory
 * manager.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

int64_t InternalCalls::Profiling_Profiler_GetMonoUsedSizeLong()
{
    return scripting_gc_get_used_size();
}

int64_t InternalCalls::Profiling_Profiler_GetTotalAllocatedMemoryLong()
{
    return static_cast<int64_t>(GetMemoryManager().GetTotalAllocatedMemory());
}

int64_t InternalCalls::Profiling_Profiler_GetTotalReservedMemoryLong()
{
    return static_cast<int64_t>(GetMemoryManager().GetTotalReservedMemory());
}
