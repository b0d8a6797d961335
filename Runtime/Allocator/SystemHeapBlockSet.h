#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"

// The set of system-heap blocks one allocator handed out. glibc cannot tell whether a foreign pointer
// is a heap block, so ownership questions are answered from this record instead. Storage comes from
// anonymous mappings, never from the heap, because operator delete consults it.
// Sharded by the 64 MB address region of a block: glibc gives each thread its own heap region, so a
// thread mostly takes a lock and touches slots that no other core holds.
// Within a shard, 16-aligned blocks (all that malloc returns) are recorded as one bit per 16 bytes
// in a record per 4 KB page: blocks handed out one after another share a record that stays in the
// cache, and the table has one entry per page instead of one per block. Other addresses are kept
// exactly in a small table of their own.
class SystemHeapBlockSet
{
public:
    SystemHeapBlockSet();
    ~SystemHeapBlockSet();
    SystemHeapBlockSet(const SystemHeapBlockSet&) = delete;
    SystemHeapBlockSet& operator=(const SystemHeapBlockSet&) = delete;

    // False only when the record is full and cannot grow; the caller must not hand out the block then.
    bool Insert(const void* ptr);
    // True when the pointer was recorded (and is no longer).
    bool Erase(const void* ptr);
    bool Contains(const void* ptr) const;
    size_t GetCount() const;

private:
    static constexpr int kShardBits = 6;
    static constexpr int kRegionShift = 26;
    static constexpr int kShardCount = 1 << kShardBits;
    static constexpr int kPageShift = 12;
    static constexpr int kGranuleShift = 4;
    static constexpr int kPageWords = (1 << (kPageShift - kGranuleShift)) / 64;

    // One 4 KB page (PageKey): bit i stands for the block at page start + 16 i. Key 0 marks a free entry.
    struct PageRecord
    {
        uintptr_t page;
        uint64_t bits[kPageWords];
    };

    // Open addressing with linear probing and backward-shift deletion, at most half full.
    template <typename Entry> struct Table
    {
        Entry* entries = nullptr;
        size_t capacityBits = 0;
        size_t used = 0;
    };

    struct alignas(64) Shard
    {
        mutable AllocatorSpinLock lock;
        Table<PageRecord> pages;
        Table<uintptr_t> unaligned;
        size_t count = 0;
    };

    static uintptr_t PageKey(uintptr_t key);
    Shard& ShardOf(uintptr_t key) const;

    mutable Shard m_Shards[kShardCount];
};
