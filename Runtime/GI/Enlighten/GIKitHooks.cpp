/*
 * Hands the kit a pair of memory functions and an error function that forward to the engine.
 */
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
void* Allocate(size_t size, size_t alignment, const char*)
{
    return MallocWithLabelAndOptions(size, alignment, kMemGI, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                     __LINE__);
}

void Release(void* pointer, const char*)
{
    // Names the same label as Allocate, because a block has to go back under the label it came
    // from.
    VZ_FREE(kMemGI, pointer);
}

void ReportKitError(const char* message)
{
    ErrorString(message);
}
} // namespace

void InstallGIKitHooks()
{
    Geo::SetAllocatorHooks({&Allocate, &Release});
    Geo::SetErrorHandler(&ReportKitError);
}
