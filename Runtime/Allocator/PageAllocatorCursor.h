#pragma once
#include <cstddef>
#include <cstdint>

class PageAllocator;

// One thread's bump pointer over pages of a PageAllocator. Nothing is freed one by one: the owner's
// ReleasePages ends every cursor's memory at once.
class PageAllocatorCursor
{
public:
    static constexpr uint32_t kDefaultPageSize = 32768;

    PageAllocatorCursor() = default;
    explicit PageAllocatorCursor(PageAllocator& owner) { Begin(owner); }

    // Attaches to the owner and takes a first page of 32 KB.
    void Begin(PageAllocator& owner);
    void Reset();
    // False when the owner refused the page; the cursor then has no page.
    bool NewPage(uint32_t size);

    // Size rounded up to 8. Null when the owner has no page left to give; callers must check.
    void* Allocate(uint32_t size)
    {
        size = (size + 7) & ~uint32_t(7);
        if (m_Page == nullptr || size_t(m_Used) + size > m_PageSize)
            if (!NewPage(size > kDefaultPageSize ? size : kDefaultPageSize))
                return nullptr;
        char* result = m_Page + m_Used;
        m_Used += size;
        return result;
    }

    char* GetPage() const { return m_Page; }
    uint32_t GetUsed() const { return m_Used; }
    uint32_t GetPageSize() const { return m_PageSize; }
    PageAllocator* GetOwner() const { return m_Owner; }

private:
    char* m_Page = nullptr;
    uint32_t m_Used = 0;
    uint32_t m_PageSize = 0;
    PageAllocator* m_Owner = nullptr;
};
