#pragma once
#include <cstddef>

// The document's allocator: stateless, every block from the engine heap under the temporary label, so
// a short-lived writer never touches the system allocator and its peak shows under that label.
class JsonWriteAllocator
{
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t size);
    void* Realloc(void* original, size_t originalSize, size_t newSize);
    static void Free(void* ptr);
    bool operator==(const JsonWriteAllocator&) const { return true; }
    bool operator!=(const JsonWriteAllocator&) const { return false; }
};
