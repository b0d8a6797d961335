/*
 * Routes each allocation to the installed callback or to the C heap, depending on whether its type
 * shares a bit with the mask.
 */
#include "Platform/AudioKit/AudioKitMemory.h"

#include <cstdlib>

namespace
{
AudioKitAllocCallback gAlloc = nullptr;
AudioKitReallocCallback gRealloc = nullptr;
AudioKitFreeCallback gFree = nullptr;
unsigned gTypeMask = 0;
}

void AudioKit_SetMemoryCallbacks(AudioKitAllocCallback alloc, AudioKitReallocCallback realloc, AudioKitFreeCallback free, unsigned typeMask)
{
    gAlloc = alloc;
    gRealloc = realloc;
    gFree = free;
    gTypeMask = typeMask;
}

namespace AudioKitMemory
{
void* Allocate(size_t size, unsigned type)
{
    if (gAlloc != nullptr && (type & gTypeMask) != 0)
        return gAlloc(static_cast<unsigned>(size), type, "AudioKit");
    return std::malloc(size);
}

void Free(void* ptr, unsigned type)
{
    // Ownership is not recorded: the type, callbacks and mask must match those at allocation, or
    // memory returns to the wrong heap.
    if (ptr == nullptr)
        return;
    if (gFree != nullptr && (type & gTypeMask) != 0)
        gFree(ptr, type, "AudioKit");
    else
        std::free(ptr);
}
}
