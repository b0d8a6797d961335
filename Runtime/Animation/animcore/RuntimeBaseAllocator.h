#pragma once
#include <cstddef>
#include <new>

namespace animcore
{
namespace memory
{
// Every animcore block takes its memory through this interface, so that its owner decides where
// the memory comes from (the engine heap, a caller's buffer, a chain of large blocks).
class RuntimeBaseAllocator
{
public:
    RuntimeBaseAllocator() = default;
    RuntimeBaseAllocator(const RuntimeBaseAllocator&) = delete;
    RuntimeBaseAllocator& operator=(const RuntimeBaseAllocator&) = delete;
    virtual ~RuntimeBaseAllocator() = default;

    // Alignment is a power of two; null when the memory cannot be given.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

    void DeallocateIfNotNull(void* pointer)
    {
        if (pointer != nullptr)
            Deallocate(pointer);
    }

    // A default-constructed T, or null.
    template <class T> T* Construct()
    {
        void* memory = Allocate(sizeof(T), alignof(T));
        return memory != nullptr ? new (memory) T() : nullptr;
    }
    // Null-tolerant release of a record made by Construct.
    template <class T> void Destroy(T* record)
    {
        if (record == nullptr)
            return;
        record->~T();
        Deallocate(record);
    }
};
} // namespace memory
} // namespace animcore
