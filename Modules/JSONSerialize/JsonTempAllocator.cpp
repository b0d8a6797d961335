/*
 * Implements RapidJSON's allocator interface on the engine's temporary memory label; with no state
 * to keep, one shared instance is enough.
 */
#include "Modules/JSONSerialize/JsonTempAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

void* JsonTempAllocator::Malloc(size_t size)
{
    return size == 0 ? nullptr : VZ_MALLOC_ALIGNED(kMemTempAlloc, size, 8);
}

void* JsonTempAllocator::Realloc(void* original, size_t, size_t newSize)
{
    // Shrinking to zero releases the block and returns null, matching Malloc(0).
    if (newSize == 0)
    {
        Free(original);
        return nullptr;
    }
    // Every member list and buffer starts here; a fresh block is a plain allocation.
    if (original == nullptr)
        return Malloc(newSize);
    // Keeps the alignment of 8 that Malloc gives.
    return ReallocWithLabel(original, newSize, 8, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
}

void JsonTempAllocator::Free(void* pointer)
{
    if (pointer != nullptr)
        VZ_FREE(kMemTempAlloc, pointer);
}

JsonTempAllocator& JsonTempAllocator::Shared()
{
    static JsonTempAllocator s_Shared;
    return s_Shared;
}
