#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

// One decoded block in a reader's cache, or a sliding window over a streamed block. A non-streamed
// entry is filled by one thread while busy and then shared read-only; a streamed entry stays busy
// for as long as one thread reads it, because reading moves its window.
struct ArchiveBlockCacheEntry
{
    static constexpr uint32_t kNoBlock = 0xFFFFFFFFu;

    explicit ArchiveBlockCacheEntry(MemLabelId label)
        : blockIndex(kNoBlock), windowStart(0), windowSize(0), data(label), refCount(0), busy(0), stamp(0),
          streamState(nullptr), streamKind(0), input(label), inputPosition(0), storedRead(0)
    {
    }
    ArchiveBlockCacheEntry(const ArchiveBlockCacheEntry&) = delete;
    ArchiveBlockCacheEntry& operator=(const ArchiveBlockCacheEntry&) = delete;

    // Busy 0 -> 1; false when another thread holds it.
    bool TryMakeBusy()
    {
        int32_t expected = 0;
        return busy.compare_exchange_strong(expected, 1, std::memory_order_seq_cst);
    }
    void MakeIdle() { busy.store(0, std::memory_order_seq_cst); }

    uint32_t blockIndex;
    uint32_t windowStart;
    uint32_t windowSize;
    dynamic_array<uint8_t> data;
    std::atomic<int32_t> refCount;
    std::atomic<int32_t> busy;
    int32_t stamp;
    // The decompressor's state while the entry decodes a streamed compressed block, and the kind that
    // made it (the state must be ended by the same decompressor).
    void* streamState;
    int32_t streamKind;
    dynamic_array<uint8_t> input;
    uint32_t inputPosition;
    uint32_t storedRead;
};
