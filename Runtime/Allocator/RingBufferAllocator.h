#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// Variable-size blocks in one buffer used as a ring: blocks may be freed in any order, but their space
// comes back in allocation order. Used by one thread at a time.
class RingBufferAllocator
{
public:
    static constexpr uint16_t kMagic = 0xABCD;
    static constexpr uint32_t kHeaderSize = 8;

    RingBufferAllocator(uint32_t size, MemLabelId label);
    ~RingBufferAllocator();
    RingBufferAllocator(const RingBufferAllocator&) = delete;
    RingBufferAllocator& operator=(const RingBufferAllocator&) = delete;

    // Null when the ring has no room; free older blocks and try again.
    void* Allocate(size_t size);
    void Free(void* ptr);
    // Reclaims freed blocks from the oldest on; with force, live blocks too.
    void Collect(bool force);
    bool IsEmpty();

    uint32_t GetCapacity() const { return m_Capacity; }
    // Offsets of the oldest and newest block in the buffer; -1 in an empty ring.
    int64_t GetOldestOffset() const { return m_Oldest != nullptr ? m_Oldest - m_Buffer : -1; }
    int64_t GetNewestOffset() const { return m_Newest != nullptr ? m_Newest - m_Buffer : -1; }

private:
    struct BlockHeader
    {
        uint16_t magic;
        uint8_t freed;
        uint8_t wrap;  // the next block starts at the buffer's beginning
        uint32_t size; // header included, multiple of 4
    };
    static BlockHeader* Header(char* block) { return reinterpret_cast<BlockHeader*>(block); }

    char* m_Newest = nullptr;
    char* m_Oldest = nullptr;
    char* m_Buffer;
    uint32_t m_Capacity;
    MemLabelId m_Label;
};
