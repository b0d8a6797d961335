#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/SmallBlockPool.h"
#include "Runtime/Allocator/SystemHeapBlockSet.h"
#include "Runtime/Allocator/ThreadStatistics.h"

// The normal heap ("ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX"): blocks from the low-level
// allocator with an 8-byte size header, and a bitmap of live user pointers so that Contains can
// answer for any address without touching the memory behind it.
//
// Built for many threads:
// - each thread keeps a small cache of freed small blocks per size class. A cached block keeps its
//   map bit and carries a freed mark in its header, so Contains answers false for it; taking it again
//   or caching it needs no lock and no atomic read-modify-write. Caches give blocks back to the heap
//   when they grow past their limit, when the thread ends, and (for the calling thread) before the
//   overhead figure is read.
// - the map is split into shards of 32 MB of address space, each with its own spin lock for changes
//   (glibc gives every thread its own heap region, so threads rarely meet on a shard); look-ups take
//   no lock and check a per-shard sequence number instead.
// - the statistics are kept per thread and summed on read.
// - blocks of up to 512 bytes live in slots of a small-block pool, not in a system-heap block each;
//   such a block looks like one padded by 8 bytes whose padding carries the pool's tag.
// - a few freed blocks of 16 MB and more are kept for a later request of about their size, until
//   ReleaseFreeMemory: the system heap maps such blocks anew each time, and a load that frees its
//   tables and makes them again would fault in and zero every page of them once more.
// Instantiated for LowLevelAllocator only; the definitions live in the .cpp.
template <class LowLevel> class VuruzDefaultAllocator : public BaseAllocator
{
public:
    // Bookkeeping counted per block: the worst-case padding plus the header.
    static constexpr uint64_t kBlockOverhead = 23;
    // One slot serves addresses below 4 GB; the others each cover one 4 GB region of the address space.
    static constexpr int kRegionSlots = 16;
    // Larger blocks, and blocks of other alignments, go straight to and from the low-level heap.
    static constexpr size_t kMaxCachedSize = 8192;
    // Freed blocks kept for reuse: each of at least kRetainedMinSize bytes, all together at most
    // kRetainedMaxBytes.
    static constexpr size_t kRetainedMinSize = size_t(16) << 20;
    static constexpr size_t kRetainedMaxBytes = size_t(128) << 20;
    static constexpr int kRetainedSlots = 4;

    explicit VuruzDefaultAllocator(const char* name);
    ~VuruzDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;

    uint64_t GetAllocatedBytes() const override;
    uint64_t GetReservedBytes() const override;
    uint64_t GetPeakAllocatedBytes() const override;
    uint64_t GetOverheadBytes() const override;
    int32_t GetAllocationCount() const override;
    // The caller's cached blocks go back, then every pool chunk whose slots are all free.
    void ReleaseFreeMemory() override;

private:
    struct RootNode;
    // A region keeps its slot once claimed: readers look slots up without a lock, so a root is never
    // taken away while the allocator lives. An empty root is no longer counted as overhead.
    struct RegionSlot
    {
        std::atomic<uint32_t> highWord;
        std::atomic<RootNode*> root;
    };
    static constexpr int kShardCount = 64;
    // Guards the nodes below one root child (32 MB of addresses). Emptied nodes wait here for reuse
    // and go back to the heap only with the allocator: lock-free readers may still be walking them.
    // `sequence` is odd while nodes are linked in or out.
    struct alignas(64) Shard
    {
        AllocatorSpinLock lock;
        std::atomic<uint32_t> sequence{0};
        void* spareBits = nullptr;
        void* spareLevel3 = nullptr;
        void* spareLevel2 = nullptr;
    };
    static constexpr int kSizeClassCount = 36;
    static constexpr int kHints = 4;
    struct alignas(64) ThreadCache
    {
        void* heads[kSizeClassCount];
        uint8_t counts[kSizeClassCount]; // at most the class's limit (64) plus one
        // The map nodes of 256 KB of addresses this thread looked up last, one per slot that the
        // span's low bits pick, each valid while its shard's sequence is unchanged: frees nearby
        // skip the upper levels of the map. More than one, because a thread's small blocks come
        // from pool chunks apart from its larger ones.
        uintptr_t hintSpan[kHints]; // address >> 18, plus 1; 0 for none
        void* hintNode[kHints];
        const Shard* hintShard[kHints];
        uint32_t hintSequence[kHints];
    };
    static int CacheLimit(int sizeClass);

    RegionSlot* FindRegion(uintptr_t address, bool claim);
    RegionSlot* FindRegionSlow(uintptr_t address, bool claim);
    Shard& ShardOf(uintptr_t address) const;
    bool RegisterPointer(const void* ptr);
    // A thread's own map change need not cost it its look-up hint: `before` is the shard's sequence
    // before the change, `unlinkedNode` the level-3 node it took out, if any.
    void KeepHint(const Shard& shard, uint32_t before, const void* unlinkedNode);
    bool UnregisterPointer(const void* ptr);
    bool IsRegistered(const void* ptr) const { return IsRegistered(ptr, CallerCache()); }
    bool IsRegistered(const void* ptr, ThreadCache* cache) const;
    // The look-up by the thread's hint alone; false says nothing.
    bool IsRegisteredByHint(const void* ptr, const ThreadCache* cache) const;
    // The paths beyond the thread cache, kept out of line so that the cached paths stay lean: those
    // call nothing except in tail position, and so save no registers.
    __attribute__((noinline)) void* AllocateFromHeap(size_t size, size_t alignment);
    __attribute__((noinline)) bool TryDeallocateSlow(void* ptr);
    __attribute__((noinline)) void* FlushStatistics(int index, void* result);
    __attribute__((noinline)) bool FinishCachedFree(int index, int sizeClass, bool flush);
    // Gives the older half of a size class's cache back to the heap.
    __attribute__((noinline)) void TrimCache(ThreadCache& cache, int sizeClass);
    void InitializeBlock(char* raw, size_t size, size_t alignment, size_t pad);
    // The memory of a new block, from the pool or the low-level heap, laid out and tagged; null when
    // neither has any. `rawSize` is what the low-level heap was asked for, 0 for a pool slot.
    char* NewBlock(size_t size, size_t alignment, size_t& rawSize);
    // Gives a block's memory back where it came from; its header must still be readable.
    void FreeBlockMemory(void* ptr, size_t size);
    // A kept block that holds a block of `size` bytes at `alignment` and would not leave much of
    // itself unused; null for none.
    char* TakeRetained(size_t size, size_t alignment);
    // Keeps a freed heap block of `capacity` usable bytes if there is room; false when it must go back.
    bool Retain(char* raw, size_t capacity);
    void ReleaseRetained();
    static bool IsPooled(const void* ptr);
    // Reallocation where the old or the new block is a pool slot; the old one is unregistered already.
    void* ReallocateSmall(void* ptr, size_t oldSize, size_t size, size_t alignment);
    static size_t RawSizeFor(size_t size, size_t alignment);
    bool IsLiveBlock(const void* ptr) const;
    bool IsRegisteredLocked(const void* ptr) const;
    ThreadCache* CallerCache() const;
    void ReleaseBlock(void* ptr);
    void FlushCache(ThreadCache& cache);
    void FlushCallerCache() const;
    static void OnThreadExit(void* context, int index);

    ThreadStatistics m_Statistics;
    ThreadCache* m_Caches = nullptr; // one per thread index, mapped at construction; null for none
    AllocatorSpinLock m_RegionLock;
    RegionSlot m_Regions[kRegionSlots];
    std::atomic<uint8_t> m_RegionHints[64] = {};
    mutable Shard m_Shards[kShardCount];
    // Pointers of regions beyond the slots. 64-bit Linux spreads heap and mappings over many 4 GB
    // regions, so a fixed slot count alone would lose track of blocks.
    mutable SystemHeapBlockSet m_OtherRegionPointers;
    std::atomic<size_t> m_OtherRegionCount{0};
    SmallBlockPool m_Pool;
    struct RetainedBlock
    {
        char* raw;
        size_t capacity;
    };
    AllocatorSpinLock m_RetainedLock;
    RetainedBlock m_Retained[kRetainedSlots] = {};
    size_t m_RetainedBytes = 0;
};

class LowLevelAllocator;
extern template class VuruzDefaultAllocator<LowLevelAllocator>;
