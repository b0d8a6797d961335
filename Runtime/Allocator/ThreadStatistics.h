#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/AllocatorThreadIndex.h"

// The statistics of one allocator, kept per thread and summed on read. A thread changes only its own
// record, with plain loads and stores, so counting costs no atomic read-modify-write and no shared
// cache line; a thread beyond AllocatorThreadIndex::kMaxThreads shares one record updated atomically.
//
// The peak is exact for one thread. Under concurrency each record holds its highest value since its
// last flush into the shared total; a read adds those highs, so the peak may overstate the true one
// by at most the flush threshold per other thread, never understate it.
class ThreadStatistics
{
public:
    // Every block costs `blockOverhead` bytes of bookkeeping.
    explicit ThreadStatistics(int64_t blockOverhead);
    ~ThreadStatistics();
    ThreadStatistics(const ThreadStatistics&) = delete;
    ThreadStatistics& operator=(const ThreadStatistics&) = delete;

    // One block of `bytes` as the caller asked.
    void AddBlock(int64_t bytes)
    {
        const int index = AllocatorThreadIndex::Get();
        if (__builtin_expect(index < 0 || m_Records == nullptr, 0))
            ChangeShared(bytes, 0, 1);
        else if (__builtin_expect(AddBlockAt(index, bytes), 0))
            FlushThread(index);
    }
    void RemoveBlock(int64_t bytes)
    {
        const int index = AllocatorThreadIndex::Get();
        if (__builtin_expect(index < 0 || m_Records == nullptr, 0))
            ChangeShared(-bytes, 0, -1);
        else if (__builtin_expect(RemoveBlockAt(index, bytes), 0))
            FlushThread(index);
    }

    // For an owner's fast path that holds the calling thread's index already and has seen
    // HasThreadRecords: no call, and true when FlushThread(index) must follow.
    bool HasThreadRecords() const { return m_Records != nullptr; }
    bool AddBlockAt(int index, int64_t bytes)
    {
        Record& record = m_Records[index];
        const int64_t allocated = record.allocated.load(std::memory_order_relaxed) + bytes;
        record.allocated.store(allocated, std::memory_order_relaxed);
        if (allocated > record.high.load(std::memory_order_relaxed))
            record.high.store(allocated, std::memory_order_relaxed);
        record.count.store(record.count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return allocated > kFlushThreshold;
    }
    // A removal only lowers the figure, so it can neither raise the high nor pass the upper bound.
    bool RemoveBlockAt(int index, int64_t bytes)
    {
        Record& record = m_Records[index];
        const int64_t allocated = record.allocated.load(std::memory_order_relaxed) - bytes;
        record.allocated.store(allocated, std::memory_order_relaxed);
        record.count.store(record.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        return allocated < -kFlushThreshold;
    }
    void FlushThread(int index) { Flush(m_Records[index]); }
    // Bookkeeping that belongs to no single block.
    void AddOverhead(int64_t overhead) { Change(0, overhead, 0); }

    uint64_t GetAllocatedBytes() const;
    uint64_t GetOverheadBytes() const;
    uint64_t GetPeakAllocatedBytes() const;
    int32_t GetAllocationCount() const;

private:
    static constexpr int64_t kFlushThreshold = int64_t(1) << 20;

    struct alignas(64) Record
    {
        std::atomic<int64_t> allocated; // since the last flush
        std::atomic<int64_t> high;      // highest `allocated` since the last flush
        std::atomic<int64_t> overhead; // beyond the blocks' own
        std::atomic<int64_t> count;
    };

    void Change(int64_t bytes, int64_t overhead, int64_t count)
    {
        const int index = AllocatorThreadIndex::Get();
        if (__builtin_expect(index < 0 || m_Records == nullptr, 0))
        {
            ChangeShared(bytes, overhead, count);
            return;
        }
        Record& record = m_Records[index];
        const int64_t allocated = record.allocated.load(std::memory_order_relaxed) + bytes;
        record.allocated.store(allocated, std::memory_order_relaxed);
        if (allocated > record.high.load(std::memory_order_relaxed))
            record.high.store(allocated, std::memory_order_relaxed);
        if (overhead != 0)
            record.overhead.store(record.overhead.load(std::memory_order_relaxed) + overhead,
                                  std::memory_order_relaxed);
        record.count.store(record.count.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
        if (__builtin_expect(allocated > kFlushThreshold || allocated < -kFlushThreshold, 0))
            Flush(record);
    }
    void ChangeShared(int64_t bytes, int64_t overhead, int64_t count);
    void Flush(Record& record);
    void RaisePeak(int64_t candidate);

    Record* m_Records; // one per thread index, mapped at construction
    int64_t m_BlockOverhead;
    std::atomic<int64_t> m_Flushed{0};
    std::atomic<int64_t> m_Peak{0};
    std::atomic<int64_t> m_SharedOverhead{0};
    std::atomic<int64_t> m_SharedCount{0};
};
