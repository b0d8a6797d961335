#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryMacros.h"

// Lets standard containers inside the engine allocate under a memory label.
template <typename T, MemLabelIdentifier kLabel = DefaultId, size_t kAlignment = kDefaultMemoryAlignment>
class stl_allocator
{
public:
    typedef T value_type;
    template <typename U> struct rebind
    {
        typedef stl_allocator<U, kLabel, kAlignment> other;
    };

    stl_allocator() = default;
    template <typename U> stl_allocator(const stl_allocator<U, kLabel, kAlignment>&) {}

    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabelAndOptions(count * sizeof(T), kAlignment, MemLabelId(kLabel),
                                                         kAllocateOptionNone, __FILE__, __LINE__));
    }
    void deallocate(T* p, size_t) { FreeWithLabel(p, MemLabelId(kLabel)); }
    // Beyond this the container reports a length error rather than asking for the memory.
    size_t max_size() const { return 0x7FFFFFFF; }

    template <typename U> bool operator==(const stl_allocator<U, kLabel, kAlignment>&) const { return true; }
    template <typename U> bool operator!=(const stl_allocator<U, kLabel, kAlignment>&) const { return false; }
};
