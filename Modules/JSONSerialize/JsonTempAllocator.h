#pragma once
#include <cstddef>

// The JSON documents' allocator: stateless, every block from the engine heap under the temporary
// label, so a short-lived reader or writer never touches the system allocator and its peak shows there.
class JsonTempAllocator
{
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t size);
    void* Realloc(void* original, size_t originalSize, size_t newSize);
    static void Free(void* pointer);
    // One instance serves every document and printer: without one handed in, the library makes its
    // own with global new for each document, its parse stack and each printer's level stack.
    static JsonTempAllocator& Shared();
    bool operator==(const JsonTempAllocator&) const { return true; }
    bool operator!=(const JsonTempAllocator&) const { return false; }
};
