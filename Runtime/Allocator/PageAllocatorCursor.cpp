#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Allocator/PageAllocator.h"

void PageAllocatorCursor::Begin(PageAllocator& owner)
{
    m_Owner = &owner;
    NewPage(kDefaultPageSize);
}

void PageAllocatorCursor::Reset()
{
    m_Page = nullptr;
    m_Used = 0;
    m_PageSize = 0;
    m_Owner = nullptr;
}

bool PageAllocatorCursor::NewPage(uint32_t size)
{
    m_Page = m_Owner != nullptr ? static_cast<char*>(m_Owner->AllocatePage(size)) : nullptr;
    m_Used = 0;
    // Without a page nothing fits, so the next request asks the owner again instead of writing to null.
    m_PageSize = m_Page != nullptr ? size : 0;
    return m_Page != nullptr;
}
