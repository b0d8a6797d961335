/*
 * Sets up the per-thread records, flushes them into shared totals and sums them for reports. Bytes
 * gather in a thread's record until they pass the threshold, then Flush moves them to m_Flushed,
 * so the byte total is m_Flushed plus the records. Overhead and block counts are never flushed;
 * they stay where they were counted.
 */
#include "Runtime/Allocator/ThreadStatistics.h"
#include <sys/mman.h>

namespace
{
constexpr size_t kRecordBytes = 64 * AllocatorThreadIndex::kMaxThreads;
} // namespace

ThreadStatistics::ThreadStatistics(int64_t blockOverhead) : m_BlockOverhead(blockOverhead)
{
    // Mapped, not taken from the heap: the allocators that count here serve the heap themselves.
    void* memory = mmap(nullptr, kRecordBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // With no mapping, counting falls back to ChangeShared. Fresh anonymous pages are zero, which
    // is the start value the counters need.
    m_Records = memory == MAP_FAILED ? nullptr : static_cast<Record*>(memory);
    static_assert(sizeof(Record) == 64, "one record per cache line");
}

ThreadStatistics::~ThreadStatistics()
{
    if (m_Records != nullptr)
        munmap(m_Records, kRecordBytes);
}

// A failed exchange reloads peak, so the loop ends once another thread has stored a value at least
// as high.
void ThreadStatistics::RaisePeak(int64_t candidate)
{
    int64_t peak = m_Peak.load(std::memory_order_relaxed);
    while (candidate > peak && !m_Peak.compare_exchange_weak(peak, candidate, std::memory_order_relaxed))
    {
    }
}

void ThreadStatistics::ChangeShared(int64_t bytes, int64_t overhead, int64_t count)
{
    const int64_t total = m_Flushed.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    RaisePeak(total);
    m_SharedOverhead.fetch_add(overhead, std::memory_order_relaxed);
    m_SharedCount.fetch_add(count, std::memory_order_relaxed);
}

void ThreadStatistics::Flush(Record& record)
{
    const int64_t allocated = record.allocated.load(std::memory_order_relaxed);
    // The high is relative to the total before this flush, hence the old value that fetch_add
    // returns. With 4 MB flushed, a high of 0.5 MB and a balance of -1.5 MB, the peak candidate is
    // 4.5 MB and the new total 2.5 MB.
    const int64_t base = m_Flushed.fetch_add(allocated, std::memory_order_relaxed);
    RaisePeak(base + record.high.load(std::memory_order_relaxed));
    record.allocated.store(0, std::memory_order_relaxed);
    record.high.store(0, std::memory_order_relaxed);
}

uint64_t ThreadStatistics::GetAllocatedBytes() const
{
    int64_t total = m_Flushed.load(std::memory_order_relaxed);
    if (m_Records != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            total += m_Records[i].allocated.load(std::memory_order_relaxed);
    // A record goes negative when its thread frees blocks another thread allocated, so only the
    // sum has meaning. The loads are no snapshot, hence the clamp at 0.
    return static_cast<uint64_t>(total > 0 ? total : 0);
}

uint64_t ThreadStatistics::GetOverheadBytes() const
{
    // Three blocks at 16 bytes each plus 64 bytes from AddOverhead give 112.
    int64_t total = m_SharedOverhead.load(std::memory_order_relaxed) + m_BlockOverhead * GetAllocationCount();
    if (m_Records != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            total += m_Records[i].overhead.load(std::memory_order_relaxed);
    return static_cast<uint64_t>(total > 0 ? total : 0);
}

uint64_t ThreadStatistics::GetPeakAllocatedBytes() const
{
    int64_t peak = m_Flushed.load(std::memory_order_relaxed);
    if (m_Records != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            peak += m_Records[i].high.load(std::memory_order_relaxed);
    const int64_t stored = m_Peak.load(std::memory_order_relaxed);
    return static_cast<uint64_t>(stored > peak ? stored : (peak > 0 ? peak : 0));
}

int32_t ThreadStatistics::GetAllocationCount() const
{
    int64_t total = m_SharedCount.load(std::memory_order_relaxed);
    if (m_Records != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            total += m_Records[i].count.load(std::memory_order_relaxed);
    return static_cast<int32_t>(total);
}
