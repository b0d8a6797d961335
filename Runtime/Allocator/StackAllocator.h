#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryLabels.h"

class MemoryManager;

// One thread's TempAlloc memory: a fixed buffer used as a stack. A block freed out of order keeps its
// space until every block above it is gone. Requests that do not fit go to the fallback label.
// Used only by its owning thread, so it takes no lock.
class StackAllocator : public BaseAllocator
{
public:
    static constexpr uint64_t kBlockOverhead = 16;

    // The manager serves the fallback label; null means the engine's manager.
    StackAllocator(size_t size, MemLabelId fallbackLabel, const char* name, MemoryManager* manager = nullptr);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    // Always true: pointers outside the buffer go to the fallback label.
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    uint64_t GetAllocatedBytes() const override { return m_AllocatedBytes.load(std::memory_order_relaxed); }
    uint64_t GetReservedBytes() const override { return m_Capacity; }
    uint64_t GetPeakAllocatedBytes() const override { return m_PeakAllocatedBytes.load(std::memory_order_relaxed); }
    uint64_t GetOverheadBytes() const override { return m_LiveBlocks.load(std::memory_order_relaxed) * kBlockOverhead; }
    int32_t GetAllocationCount() const override
    {
        return static_cast<int32_t>(m_LiveBlocks.load(std::memory_order_relaxed));
    }
    void FrameMaintenance(bool cleanup) override;

    // Marks every live block freed and empties the stack.
    void FreeAllAllocations();

    bool IsEmpty() const { return m_Top == nullptr; }
    bool InBuffer(const void* ptr) const { return ptr >= m_Buffer && ptr < m_Buffer + m_Capacity; }
    MemLabelId GetFallbackLabel() const { return m_FallbackLabel; }

    // Reads the size from a block's header; the pointer must be a block of some stack allocator.
    static size_t GetBlockSize(const void* ptr);

private:
    static bool IsFreed(const void* ptr);
    static char* PreviousTop(const void* ptr);
    char* FreeStart(size_t alignment) const;
    MemoryManager& Manager() const;
    void AddBlockStatistics(uint64_t size);
    void RemoveBlockStatistics(uint64_t size);

    char* m_Buffer;
    size_t m_Capacity;
    size_t m_ConfiguredSize;
    MemLabelId m_FallbackLabel;
    char* m_Top = nullptr;
    MemoryManager* m_Manager;
    // Only the owning thread writes these, so plain loads and stores suffice: no read-modify-write and
    // no lock on the TempAlloc path. Other threads read them for reports.
    std::atomic<uint64_t> m_AllocatedBytes{0};
    std::atomic<uint64_t> m_PeakAllocatedBytes{0};
    std::atomic<uint64_t> m_LiveBlocks{0};
};
