#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include <cstdint>

namespace
{
// Capacities are stored shifted left by one, so they must fit in 63 bits.
const size_t kMaxCapacity = SIZE_MAX >> 1;
} // namespace

bool DynamicArrayBase::MoveToCapacity(size_t newCapacity, size_t elementSize, size_t alignment)
{
    if (newCapacity == 0)
        return true; // nothing to hold; a zero-byte reallocation would free the buffer
    // An overflowing byte count is passed on as the largest size: the memory manager then reports the
    // overflow and refuses, instead of handing out a buffer that is too small.
    size_t bytes = SIZE_MAX;
    if (newCapacity <= kMaxCapacity && (elementSize == 0 || newCapacity <= SIZE_MAX / elementSize))
        bytes = newCapacity * elementSize;

    void* buffer;
    if ((m_capacity & 1) != 0)
    {
        // External memory is copied from, never freed.
        buffer = MallocWithLabelAndOptions(bytes, alignment, m_label, kAllocateOptionNone, __FILE__, __LINE__);
        if (buffer == nullptr)
            return false;
        if (m_size != 0)
            std::memcpy(buffer, m_ptr, m_size * elementSize);
    }
    else
    {
        buffer = ReallocWithLabel(m_ptr, bytes, alignment, m_label, kAllocateOptionNone, __FILE__, __LINE__);
        if (buffer == nullptr)
            return false;
    }
    m_ptr = buffer;
    m_capacity = newCapacity << 1;
    return true;
}

bool DynamicArrayBase::ReserveWithGrowth(size_t requested, bool exact, size_t elementSize, size_t alignment)
{
    size_t newCapacity = requested;
    if (!exact && capacity() * 2 > requested)
        newCapacity = capacity() * 2;
    return MoveToCapacity(newCapacity, elementSize, alignment);
}

bool DynamicArrayBase::Reserve(size_t newCapacity, size_t elementSize, size_t alignment)
{
    return MoveToCapacity(newCapacity, elementSize, alignment);
}

bool DynamicArrayBase::Grow(size_t elementSize, size_t alignment)
{
    const size_t current = capacity();
    return MoveToCapacity(current == 0 ? 1 : current * 2, elementSize, alignment);
}

void DynamicArrayBase::FreeOwnedBuffer()
{
    if ((m_capacity & 1) == 0 && m_ptr != nullptr)
        FreeWithLabel(m_ptr, m_label);
    m_ptr = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void DynamicArrayBase::SwapBase(DynamicArrayBase& other) noexcept
{
    std::swap(m_ptr, other.m_ptr);
    std::swap(m_label, other.m_label);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}
