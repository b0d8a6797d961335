/*
 * Hands block requests straight to the C heap and drops the size arguments, which malloc's blocks
 * do not need.
 */
#include "Runtime/Allocator/LowLevelAllocator.h"
#include <cstdlib>
#include "Runtime/Logging/LogAssert.h"

void* LowLevelAllocator::Malloc(size_t size)
{
    return std::malloc(size);
}

void* LowLevelAllocator::Realloc(void* ptr, size_t newSize, size_t)
{
    return std::realloc(ptr, newSize);
}

void LowLevelAllocator::Free(void* ptr, size_t)
{
    std::free(ptr);
}

void* LowLevelAllocator::CallocChecked(size_t count, size_t size)
{
    size_t total;
    if (__builtin_mul_overflow(count, size, &total))
    {
        ErrorString("Overflow in memory allocator.");
        return nullptr;
    }
    // The product is already checked, so one element of total bytes is enough.
    return std::calloc(1, total);
}
