#pragma once
#include <atomic>
#include <cstdint>

// Several writers append variable-length records to a fixed byte ring that one consumer drains.
// A record is a uint32 length and the payload, taking (length + 7) & ~3 bytes, and may wrap around
// the end of the area. Records become visible (commit offset) strictly in reservation order.
// The consumer reads from the read offset up to the commit offset and then advances the read offset.
class ConcurrentRingBuffer
{
public:
    ConcurrentRingBuffer() = default;
    ~ConcurrentRingBuffer() { Destroy(); }
    ConcurrentRingBuffer(const ConcurrentRingBuffer&) = delete;
    ConcurrentRingBuffer& operator=(const ConcurrentRingBuffer&) = delete;

    // `size` must be a power of two; the area is allocated under label Thread, aligned 16.
    void Create(int32_t size);
    void Destroy();

    // The record's address (its length word), or null when the ring has no room for it.
    void* Reserve(uint32_t length);
    // Copies into the record's payload at `offset`, wrapping at the end of the area.
    void Write(void* record, uint32_t offset, const void* data, uint32_t length);
    // Writes the data when given, then publishes the record once every earlier record is published.
    void Commit(void* record, const void* data, uint32_t offset, uint32_t length);

    uint8_t* GetBegin() const { return m_Begin; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetReadOffset() const { return m_ReadOffset.load(std::memory_order_acquire); }
    int32_t GetCommitOffset() const { return m_CommitOffset.load(std::memory_order_acquire); }
    int32_t GetReserveOffset() const { return m_ReserveOffset.load(std::memory_order_acquire); }
    // Consumer only: releases everything before `offset` to the writers.
    void SetReadOffset(int32_t offset) { m_ReadOffset.store(offset, std::memory_order_release); }

private:
    uint8_t* m_Begin = nullptr;
    uint8_t* m_End = nullptr;
    int32_t m_Size = 0;
    std::atomic<int32_t> m_ReadOffset{0};
    std::atomic<int32_t> m_CommitOffset{0};
    std::atomic<int32_t> m_ReserveOffset{0};
};
