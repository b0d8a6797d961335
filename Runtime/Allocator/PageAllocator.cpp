/*
 * Hands out memory blocks under one label and records each in a fixed table, so that a single
 * release can free them all. Requests may run in parallel, but ReleasePages must not overlap them,
 * since it walks and resets the table without a lock.
 */
#include "Runtime/Allocator/PageAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// What the page table can hold at the default page size: 8,192 pages of 32 KB.
constexpr int64_t kMaximumAllowedMemory = 268435456;
} // namespace

PageAllocator::PageAllocator(const char* name, MemLabelId label) : m_Label(label), m_Name(name) {}

PageAllocator::~PageAllocator()
{
    ReleasePages();
}

void* PageAllocator::AllocatePage(size_t size)
{
    // The atomic increment gives each caller its own slot, so the table write below needs no lock.
    const int32_t index = m_PageCount.fetch_add(1);
    if (index < kMaxPages)
    {
        void* page = MallocWithLabel(size, m_Label, 64, __FILE__, __LINE__);
        m_Pages[index] = page;
        return page;
    }
    char message[256];
    FormatToBuffer(message, sizeof(message), "%s Page Allocator out of memory. Maximum allowed memory: %s", m_Name,
                   FormatBytes(kMaximumAllowedMemory).c_str());
    ErrorString(message);
    return nullptr;
}

void PageAllocator::ReleasePages()
{
    int32_t count = m_PageCount.load();
    if (count > kMaxPages)
        count = kMaxPages; // refused requests stored nothing
    for (int32_t i = 0; i < count; ++i)
    {
        FreeWithLabel(m_Pages[i], m_Label);
        m_Pages[i] = nullptr;
    }
    // Cursors still holding a page now point at freed memory and need Reset or Begin before
    // further use.
    m_PageCount.store(0);
}
