#include "Runtime/Animation/animcore/InPlaceAllocator.h"

namespace animcore
{
namespace memory
{
InPlaceAllocator::InPlaceAllocator(void* buffer, size_t capacity)
    : m_Cursor(reinterpret_cast<uintptr_t>(buffer)), m_Base(reinterpret_cast<uintptr_t>(buffer)), m_Capacity(capacity)
{
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    const uintptr_t mask = static_cast<uintptr_t>(alignment == 0 ? 1 : alignment) - 1;
    const uintptr_t end = m_Base + m_Capacity;
    const uintptr_t start = m_Cursor + ((0 - m_Cursor) & mask);
    // Compared as a distance so that a huge size cannot wrap around the address space.
    if (start > end || size > end - start)
        return nullptr;
    m_Cursor = start + size;
    return reinterpret_cast<void*>(start);
}
} // namespace memory
} // namespace animcore
