#pragma once
// Counts the blocks taken from the memory manager under every heap label while it lives, and the
// largest one asked for: each label
// past the temporary ones (the thread stacks and the job allocators, which own their labels) is
// routed through a wrapper that counts and forwards to the label's own allocator. Install it on the
// main thread while no job runs; the previous routes come back when it is destroyed.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

class HeapAllocationCounter
{
public:
    HeapAllocationCounter()
    {
        MemoryManager& manager = GetMemoryManager();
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
    }
    ~HeapAllocationCounter()
    {
        MemoryManager& manager = GetMemoryManager();
        for (const auto& route : m_Routes)
            manager.SetLabelAllocator(MemLabelId(route.first), route.second.allocator,
                                      route.second.threadLabel == route.first ? 0 : route.second.threadLabel);
    }
    HeapAllocationCounter(const HeapAllocationCounter&) = delete;
    HeapAllocationCounter& operator=(const HeapAllocationCounter&) = delete;

    // Allocations and reallocations since construction.
    int64_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }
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

    std::atomic<int64_t> m_Count{0};
    std::atomic<size_t> m_Largest{0};
    std::map<BaseAllocator*, std::unique_ptr<Wrapper>> m_Wrappers;
    std::map<int32_t, Route> m_Routes;
};
