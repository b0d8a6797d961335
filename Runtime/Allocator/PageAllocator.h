#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// Large pages of one label, handed out to bump cursors (PageAllocatorCursor) and released all at once.
// Not behind a label of its own; the owner keeps it as a plain object.
class PageAllocator
{
public:
    static constexpr int kMaxPages = 8192;

    PageAllocator(const char* name, MemLabelId label);
    ~PageAllocator();
    PageAllocator(const PageAllocator&) = delete;
    PageAllocator& operator=(const PageAllocator&) = delete;

    // Safe from several threads. Null, after logging, once all 8,192 pages are in use.
    void* AllocatePage(size_t size);
    void ReleasePages();
    void Destroy() { ReleasePages(); }

    // Pages requested since the last release, refused ones included.
    int GetPageCount() const { return m_PageCount.load(std::memory_order_relaxed); }
    const char* GetName() const { return m_Name; }
    MemLabelId GetLabel() const { return m_Label; }

private:
    MemLabelId m_Label;
    const char* m_Name;
    void* m_Pages[kMaxPages] = {};
    std::atomic<int32_t> m_PageCount{0};
};
