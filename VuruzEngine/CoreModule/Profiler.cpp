/*
 * Forwards three memory counters from the engine as 64-bit values. Nothing is cached, so each call
 * asks the engine again and two calls in a row may differ. The class record lists no methods.
 */
#include "VuruzEngine/CoreModule/Profiler.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int64_t Profiler_GetMonoUsedSizeLong() { return Binding::Profiling_Profiler_GetMonoUsedSizeLong::Call(); }

int64_t Profiler_GetTotalAllocatedMemoryLong()
{
    return Binding::Profiling_Profiler_GetTotalAllocatedMemoryLong::Call();
}

int64_t Profiler_GetTotalReservedMemoryLong()
{
    return Binding::Profiling_Profiler_GetTotalReservedMemoryLong::Call();
}


VO2ROD_CLASS_BEGIN(VuruzEngine_Profiling_Profiler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Profiling", "Profiler",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
