#pragma once
// Counts the blocks taken from the memory manager under every heap label while it lives, and the
// largest one asked for: each label
// past the temporary ones (the thread stacks and the job allocators, which own their labels) is
// routed through a wrapper that counts and forwards to the label's own allocator. Install it on the
// main thread while no job runs; the previous routes come back when it is destroyed.
// Until the memory manager is set up its labels are not routed and there is nothing to count: the
// counter is blind then, and says so rather than read 0. InstallMemoryManager sets it up as the
// player does.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

class HeapAllocationCounter
{
public:
    explicit HeapAllocationCounter(MemoryManager& manager = GetMemoryManager())
        : m_Manager(manager), m_Blind(!manager.IsActive() || manager.IsDebugMode())
    {
        for (int32_t id = TempBackgroundJobAllocId + 1; id < kMemLabelCount; ++id)
        {
            const MemLabelId label(id);
            BaseAllocator* original = manager.GetAllocator(label);
            if (original == nullptr)
                continue;
            std::unique_ptr<Wrapper>& wrapper = m_Wrappers[original];
            if (!wrapper)
                wrapper.reset(new Wrapper(*original, m_Count, m_Largest));
            m_Routes[id] = Route{original, manager.GetCorrespondingThreadLabel(label).identifier};
            manager.SetLabelAllocator(label, wrapper.get(), m_Routes[id].threadLabel == id ? 0 : m_Routes[id].threadLabel);
        }
        // The routes' own records came from the heap as they were installed: not the caller's.
        m_Count.store(0, std::memory_order_relaxed);
        m_Largest.store(0, std::memory_order_relaxed);
    }
    ~HeapAllocationCounter()
    {
        for (const auto& route : m_Routes)
            m_Manager.SetLabelAllocator(MemLabelId(route.first), route.second.allocator,
                                      route.second.threadLabel == route.first ? 0 : route.second.threadLabel);
    }
    HeapAllocationCounter(const HeapAllocationCounter&) = delete;
    HeapAllocationCounter& operator=(const HeapAllocationCounter&) = delete;

    // The main thread's allocators and every label routed, once per process; on the main thread.
    static void InstallMemoryManager()
    {
        MemoryManager& manager = GetMemoryManager();
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
    }

    // Installed while the manager sent every request to its boot or debug allocator, which no route
    // reaches: it counts nothing.
    bool IsBlind() const { return m_Blind; }
    // Allocations and reallocations since construction; -1 when blind, so that an expected 0 fails.
    int64_t GetCount() const { return IsBlind() ? -1 : m_Count.load(std::memory_order_relaxed); }
    // The size of the largest allocation or reallocation asked for since construction, granted or not.
    size_t GetLargestRequest() const { return m_Largest.load(std::memory_order_relaxed); }

private:
    class Wrapper : public BaseAllocator
    {
    public:
        Wrapper(BaseAllocator& inner, std::atomic<int64_t>& count, std::atomic<size_t>& largest)
            : BaseAllocator("HeapAllocationCounter"), m_Inner(inner), m_Count(count), m_Largest(largest)
        {
        }
        void* Allocate(size_t size, size_t alignment) override
        {
            Note(size);
            return m_Inner.Allocate(size, alignment);
        }
        void* Reallocate(void* ptr, size_t size, size_t alignment) override
        {
            Note(size);
            return m_Inner.Reallocate(ptr, size, alignment);
        }
        void Deallocate(void* ptr) override { m_Inner.Deallocate(ptr); }
        bool TryDeallocate(void* ptr) override { return m_Inner.TryDeallocate(ptr); }
        bool Contains(const void* ptr) const override { return m_Inner.Contains(ptr); }
        size_t GetPtrSize(const void* ptr) const override { return m_Inner.GetPtrSize(ptr); }

    private:
        void Note(size_t size)
        {
            m_Count.fetch_add(1, std::memory_order_relaxed);
            size_t seen = m_Largest.load(std::memory_order_relaxed);
            while (size > seen && !m_Largest.compare_exchange_weak(seen, size, std::memory_order_relaxed))
            {
            }
        }

        BaseAllocator& m_Inner;
        std::atomic<int64_t>& m_Count;
        std::atomic<size_t>& m_Largest;
    };
    struct Route
    {
        BaseAllocator* allocator;
        int32_t threadLabel;
    };

    MemoryManager& m_Manager;
    const bool m_Blind;
    std::atomic<int64_t> m_Count{0};
    std::atomic<size_t> m_Largest{0};
    std::map<BaseAllocator*, std::unique_ptr<Wrapper>> m_Wrappers;
    std::map<int32_t, Route> m_Routes;
};
