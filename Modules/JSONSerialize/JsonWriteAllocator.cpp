#include "Modules/JSONSerialize/JsonWriteAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

void* JsonWriteAllocator::Malloc(size_t size)
{
    // The library asks for zero bytes for empty containers and expects null back.
    if (size == 0)
        return nullptr;
    return VZ_MALLOC(kMemTempAlloc, size);
}

void* JsonWriteAllocator::Realloc(void* original, size_t, size_t newSize)
{
    if (newSize == 0)
    {
        Free(original);
        return nullptr;
    }
    if (original == nullptr)
        return VZ_MALLOC(kMemTempAlloc, newSize);
    return VZ_REALLOC(kMemTempAlloc, original, newSize);
}

void JsonWriteAllocator::Free(void* ptr)
{
    if (ptr != nullptr)
        VZ_FREE(kMemTempAlloc, ptr);
}
