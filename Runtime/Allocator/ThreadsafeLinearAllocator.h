#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class MemoryManager;

// Memory that jobs hand between threads within a few frames ("ALLOC_TEMP_JOB",
// "ALLOC_TEMP_BACKGROUND_JOB"): allocations bump through large blocks lock-free, and a block is
// recycled once every allocation in it is freed. Requests that do not fit go to TempOverflow.
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    static constexpr uint32_t kLiveMagic = 0xD06F00D;
    static constexpr uint32_t kFreedMagic = 0xDCDCDCD;
    static constexpr int kFrameCount = 4;

    // With the frame check on, allocations that outlive four frame maintenances are reported.
    // The manager serves TempOverflow; null means the engine's manager.
    ThreadsafeLinearAllocator(int blockSize, int maxBlocks, bool frameCheck, const char* name,
                              MemoryManager* manager = nullptr);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    uint64_t GetAllocatedBytes() const override;
    uint64_t GetReservedBytes() const override;
    void FrameMaintenance(bool cleanup) override;

    virtual void* OverflowAllocate(size_t size, size_t alignment);
    virtual void OverflowDeallocate(void* ptr);
    virtual bool OverflowContains(const void* ptr) const;

    int GetBlockCount() const { return m_NumBlocks.load(std::memory_order_acquire); }
    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(std::memory_order_acquire); }
    int GetOverflowCount() const { return m_OverflowCount.load(std::memory_order_relaxed); }

private:
    // Used bytes (low 32 bits) and live allocations (high 32 bits) share one word: a block may only
    // be reset while nobody allocates in it, and only one atomic operation can see both at once.
    struct alignas(64) Block
    {
        char* memory;
        std::atomic<uint64_t> state;
    };
    static constexpr uint64_t kOneLive = uint64_t(1) << 32;

    bool AcquireFreeBlock();
    static int CounterShard();
    MemoryManager& Manager() const;

    // Read on every allocation, written rarely: kept off the lines that every allocation writes.
    alignas(64) Block* m_Blocks;
    std::atomic<int32_t> m_CurrentBlock{-1};
    std::atomic<int32_t> m_NumBlocks{0};
    std::atomic<int32_t> m_FrameIndex{0};
    int32_t m_BlockSize;
    int32_t m_MaxBlocks;
    bool m_FrameCheck;
    MemoryManager* m_Manager;
    // Per-frame live counts, split over a few cache lines so that threads do not all write one word;
    // a frame's figure is the sum over its shards (a shard may go negative when another thread frees).
    static constexpr int kCounterShards = 8;
    struct alignas(64) FrameCounters
    {
        std::atomic<int32_t> live[kFrameCount];
    };
    FrameCounters m_FrameAllocations[kCounterShards] = {};
    alignas(64) std::atomic<int32_t> m_OverflowCount{0};
    Mutex m_Mutex;
};
