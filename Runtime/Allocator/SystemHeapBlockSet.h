#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"

// The set of system-heap blocks one allocator handed out. glibc cannot tell whether a foreign pointer
// is a heap block, so ownership questions are answered from this record instead. Storage comes from
// anonymous mappings, never from the heap, because operator delete consults it.
// Sharded by the 64 MB address region of a block: glibc gives each thread its own heap region, so a
// thread mostly takes a lock and touches slots that no other core holds.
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

    struct alignas(64) Shard
    {
        mutable AllocatorSpinLock lock;
        uintptr_t* slots = nullptr;
        size_t capacityBits = 0;
        size_t count = 0;
    };

    static uint64_t Hash(uintptr_t key);
    Shard& ShardOf(uintptr_t key) const;
    static size_t FindSlot(const Shard& shard, uintptr_t key, uint64_t hash);
    static bool Grow(Shard& shard);

    mutable Shard m_Shards[kShardCount];
};
