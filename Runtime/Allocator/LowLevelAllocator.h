#pragma once
#include <cstddef>

// The system-heap layer under the default allocators. Sizes passed to Realloc and Free are for
// accounting layers that want them; the C heap needs none.
class LowLevelAllocator
{
public:
    static void* Malloc(size_t size);
    static void* Realloc(void* ptr, size_t newSize, size_t oldSize);
    static void Free(void* ptr, size_t size);
    // Zero-filled memory; logs "Overflow in memory allocator." and gives null when count × size overflows.
    static void* CallocChecked(size_t count, size_t size);
};
