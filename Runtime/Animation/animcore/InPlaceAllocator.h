#pragma once
#include <cstdint>
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

namespace animcore
{
namespace memory
{
// Consecutive aligned pieces of one caller-owned buffer; nothing is ever given back.
class InPlaceAllocator : public RuntimeBaseAllocator
{
public:
    InPlaceAllocator(void* buffer, size_t capacity);

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    // Bytes from the buffer's start to the next free byte.
    size_t GetUsedSize() const { return static_cast<size_t>(m_Cursor - m_Base); }

private:
    uintptr_t m_Cursor;
    uintptr_t m_Base;
    size_t m_Capacity;
};
} // namespace memory
} // namespace animcore
