#include "Runtime/Threads/ConcurrentRingBuffer.h"
#include <cstring>
#include <thread>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// An earlier writer is normally a copy away from its commit: spin on the CPU's pause hint first,
// then give the core away (it may be that writer's), and sleep only once it has been held up long.
constexpr int kCommitSpins = 2048;
constexpr int kCommitYields = 64;

// Header word plus the payload rounded up to whole words; 64-bit so a huge length cannot wrap.
uint64_t RecordBytes(uint32_t length)
{
    return (static_cast<uint64_t>(length) + 7) & ~static_cast<uint64_t>(3);
}
} // namespace

void ConcurrentRingBuffer::Create(int32_t size)
{
    Destroy();
    m_Begin = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemThread, size, 16));
    m_Size = m_Begin != nullptr ? size : 0;
    m_End = m_Begin + m_Size;
    m_ReadOffset.store(0);
    m_CommitOffset.store(0);
    m_ReserveOffset.store(0);
}

void ConcurrentRingBuffer::Destroy()
{
    if (m_Begin != nullptr)
        VZ_FREE(kMemThread, m_Begin);
    m_Begin = m_End = nullptr;
    m_Size = 0;
}

void* ConcurrentRingBuffer::Reserve(uint32_t length)
{
    const uint64_t need = RecordBytes(length);
    // The masked end below only tells the truth for records shorter than the ring: a longer one
    // would wrap past the read offset and overwrite records nobody has read yet.
    if (need >= static_cast<uint64_t>(m_Size))
        return nullptr;
    const int32_t mask = m_Size - 1;
    for (;;)
    {
        int32_t reserve = m_ReserveOffset.load(std::memory_order_acquire);
        const int32_t read = m_ReadOffset.load(std::memory_order_acquire);
        if (read - reserve == 1 || (read == 0 && reserve == m_Size - 1))
            return nullptr;
        const int32_t newEnd = reserve + static_cast<int32_t>(need);
        if (reserve < read)
        {
            if (newEnd >= read)
                return nullptr;
        }
        else if (newEnd >= m_Size && (newEnd & mask) >= read)
        {
            return nullptr;
        }
        if (!m_ReserveOffset.compare_exchange_weak(reserve, newEnd & mask, std::memory_order_acq_rel))
            continue;
        uint8_t* record = m_Begin + reserve;
        std::memcpy(record, &length, sizeof(length));
        return record;
    }
}

void ConcurrentRingBuffer::Write(void* record, uint32_t offset, const void* data, uint32_t length)
{
    uint8_t* destination = static_cast<uint8_t*>(record) + 4 + offset;
    const uint8_t* source = static_cast<const uint8_t*>(data);
    if (destination < m_End)
    {
        const uint32_t first =
            static_cast<uint32_t>(m_End - destination) < length ? static_cast<uint32_t>(m_End - destination) : length;
        std::memcpy(destination, source, first);
        std::memcpy(m_Begin, source + first, length - first);
    }
    else
    {
        std::memcpy(m_Begin + (destination - m_End), source, length);
    }
}

void ConcurrentRingBuffer::Commit(void* record, const void* data, uint32_t offset, uint32_t length)
{
    if (data != nullptr && length > 0)
        Write(record, offset, data, length);
    uint32_t storedLength;
    std::memcpy(&storedLength, record, sizeof(storedLength));
    const int32_t need = static_cast<int32_t>(RecordBytes(storedLength));
    const int32_t mask = m_Size - 1;
    for (int waits = 0;; ++waits)
    {
        int32_t commit = m_CommitOffset.load(std::memory_order_acquire);
        if (m_Begin + commit != record)
        {
            // An earlier record is still being filled; it must become visible first.
            if (waits < kCommitSpins)
                CpuYield();
            else if (waits < kCommitSpins + kCommitYields)
                std::this_thread::yield();
            else
                Thread::Sleep(0.000001);
            continue;
        }
        if (m_CommitOffset.compare_exchange_weak(commit, (commit + need) & mask, std::memory_order_acq_rel))
            return;
    }
}
