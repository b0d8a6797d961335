#pragma once
// Counts the blocks of one label that are alive: while it lives the label is routed through a wrapper
// that forwards to the label's own allocator and keeps the blocks it handed out until they are freed,
// on whichever thread. Blocks from before it was installed are forwarded and not counted. Install it
// on the main thread while no job runs; the previous route comes back when it is destroyed.
#include <cstddef>
#include <mutex>
#include <unordered_set>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

class LiveBlockCounter : public BaseAllocator
{
public:
    explicit LiveBlockCounter(MemLabelId label)
        : BaseAllocator("LiveBlockCounter"), m_Label(label), m_Inner(*GetMemoryManager().GetAllocator(label)),
          m_ThreadLabel(GetMemoryManager().GetCorrespondingThreadLabel(label).identifier)
    {
        GetMemoryManager().SetLabelAllocator(m_Label, this, ThreadLabelArgument());
    }
    ~LiveBlockCounter() override { GetMemoryManager().SetLabelAllocator(m_Label, &m_Inner, ThreadLabelArgument()); }

    size_t GetLiveCount() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Live.size();
    }

    void* Allocate(size_t size, size_t alignment) override
    {
        void* block = m_Inner.Allocate(size, alignment);
        Keep(nullptr, block);
        return block;
    }
    void* Reallocate(void* ptr, size_t size, size_t alignment) override
    {
        void* block = m_Inner.Reallocate(ptr, size, alignment);
        if (block != nullptr)
            Keep(ptr, block);
        return block;
    }
    void Deallocate(void* ptr) override
    {
        Keep(ptr, nullptr);
        m_Inner.Deallocate(ptr);
    }
    bool TryDeallocate(void* ptr) override
    {
        const bool freed = m_Inner.TryDeallocate(ptr);
        if (freed)
            Keep(ptr, nullptr);
        return freed;
    }
    bool Contains(const void* ptr) const override { return m_Inner.Contains(ptr); }
    size_t GetPtrSize(const void* ptr) const override { return m_Inner.GetPtrSize(ptr); }

private:
    int32_t ThreadLabelArgument() const { return m_ThreadLabel == m_Label.identifier ? 0 : m_ThreadLabel; }
    // Forgets the old block and keeps the new one (either may be null).
    void Keep(void* old, void* block)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (old != nullptr)
            m_Live.erase(old);
        if (block != nullptr)
            m_Live.insert(block);
    }

    MemLabelId m_Label;
    BaseAllocator& m_Inner;
    int32_t m_ThreadLabel;
    mutable std::mutex m_Mutex;
    std::unordered_set<void*> m_Live;
};
