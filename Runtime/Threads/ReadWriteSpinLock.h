#pragma once
#include <atomic>
#include <cstdint>

// Reader/writer lock for short read-mostly sections, without a kernel object. No fairness: a writer
// waits until the reader count drops to 0.
class ReadWriteSpinLock
{
public:
    // The writer's mark: the 32-bit pattern of -15, widened without sign.
    static constexpr uint64_t kWriterMark = 0xFFFFFFF1u;

    ReadWriteSpinLock() : m_Counter(0) {}
    ReadWriteSpinLock(const ReadWriteSpinLock&) = delete;
    ReadWriteSpinLock& operator=(const ReadWriteSpinLock&) = delete;

    void ReadLock();
    void ReadUnlock() { m_Counter.fetch_sub(1, std::memory_order_release); }
    void WriteLock();
    void WriteUnlock() { m_Counter.store(0, std::memory_order_release); }

    // 0 free, n readers, or kWriterMark.
    uint64_t GetCounter() const { return m_Counter.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> m_Counter;
};
