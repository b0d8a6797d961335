#include "Runtime/Allocator/MemoryMacros.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>

// Placeholder routing straight to the C heap until the memory manager lands; keeps the tree linkable.
void* MallocWithLabelAndOptions(size_t size, size_t alignment, MemLabelId, int, const char*, int)
{
    void* p = nullptr;
    alignment = ((alignment - 1) | 15) + 1;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0)
        return nullptr;
    return p;
}

void* MallocWithLabel(size_t size, MemLabelId label, size_t alignment, const char* file, int line)
{
    return MallocWithLabelAndOptions(size, alignment, label, 0, file, line);
}

void* ReallocWithLabel(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line)
{
    if (ptr == nullptr)
        return MallocWithLabelAndOptions(size, alignment, label, options, file, line);
    void* n = MallocWithLabelAndOptions(size, alignment, label, options, file, line);
    if (n == nullptr)
        return nullptr;
    size_t old = malloc_usable_size(ptr);
    std::memcpy(n, ptr, old < size ? old : size);
    std::free(ptr);
    return n;
}

void FreeWithLabel(void* ptr, MemLabelId) { std::free(ptr); }
void FreeWithLabelNoThrow(void* ptr, MemLabelId) { std::free(ptr); }
