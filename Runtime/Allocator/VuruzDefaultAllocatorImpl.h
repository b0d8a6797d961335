#pragma once
// The definitions of VuruzDefaultAllocator, for the one .cpp that instantiates it for the engine and
// for tests that instantiate it over a controlled low-level heap. Include nowhere else.
#include "Runtime/Allocator/VuruzDefaultAllocator.h"
#include <cstring>
#include <new>
#include <sys/mman.h>
#include "Runtime/Allocator/LeakChecked.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/PoolChunkRegions.h"

// The pointer map: one bit per 16-byte granule of user pointers, four levels below each region root.
// A bit node counts its live pointers, every other node its children; a node goes when its count
// returns to zero, so a node is gone exactly when no live pointer is left below it. Counting children
// instead of pointers keeps the upper nodes, which every thread's path shares, from being written on
// every allocation.
namespace DefaultHeapMap
{
struct BitNode // address bits 9-12 pick the word, bits 4-8 the bit
{
    uint32_t words[16];
    int32_t count;
};
struct Level3Node // bits 13-17
{
    BitNode* children[32];
    int32_t count;
};
struct Level2Node // bits 18-24
{
    Level3Node* children[128];
    int32_t count;
};
static_assert(sizeof(BitNode) == 68 && sizeof(Level3Node) == 264 && sizeof(Level2Node) == 1032,
              "node sizes are part of the overhead accounting");

struct PointerPath
{
    unsigned level1, level2, level3, word;
    uint32_t bit;
};

inline PointerPath PathOf(uintptr_t a)
{
    return PointerPath{unsigned(a >> 25) & 127, unsigned(a >> 18) & 127, unsigned(a >> 13) & 31, unsigned(a >> 9) & 15,
                       uint32_t(1) << ((a >> 4) & 31)};
}

template <class LowLevel, class Node> Node* NewNode()
{
    return static_cast<Node*>(LowLevel::CallocChecked(1, sizeof(Node)));
}

template <class LowLevel, class Node> void FreeNode(Node* node)
{
    LowLevel::Free(node, sizeof(Node));
}

// Node fields that look-ups read without the lock are accessed atomically; counts only under it.
// Stores release and loads acquire (plain moves on x86): a look-up that reads a field written after a
// shard's sequence turned odd is then bound to see the odd sequence when it checks again.
template <class T> T* LoadField(T* const& field)
{
    return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
}
template <class T> void StoreField(T*& field, T* value)
{
    __atomic_store_n(&field, value, __ATOMIC_RELEASE);
}
inline uint32_t LoadWord(const uint32_t& word)
{
    return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}
inline void StoreWord(uint32_t& word, uint32_t value)
{
    __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}

// Spare lists link emptied (all-zero) nodes through their first word, which is cleared on reuse.
// Look-ups may still read that word, so it is written the way they read it.
inline void* LoadLink(void* node)
{
    return __atomic_load_n(static_cast<void**>(node), __ATOMIC_ACQUIRE);
}
inline void StoreLink(void* node, void* link)
{
    __atomic_store_n(static_cast<void**>(node), link, __ATOMIC_RELEASE);
}
inline void* LoadLink(BitNode* node)
{
    const uint64_t low = LoadWord(node->words[0]);
    const uint64_t high = LoadWord(node->words[1]);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(low | (high << 32)));
}
inline void StoreLink(BitNode* node, void* link)
{
    const uint64_t value = reinterpret_cast<uintptr_t>(link);
    StoreWord(node->words[0], static_cast<uint32_t>(value));
    StoreWord(node->words[1], static_cast<uint32_t>(value >> 32));
}

template <class Node> Node* PopSpare(void*& list)
{
    Node* node = static_cast<Node*>(list);
    if (node == nullptr)
        return nullptr;
    list = LoadLink(node);
    // Spares are cold by the time a load wants them, one every few blocks: ask for the next now.
    if (list != nullptr)
        __builtin_prefetch(list, 1);
    StoreLink(node, nullptr);
    return node;
}

template <class Node> void PushSpare(void*& list, Node* node)
{
    StoreLink(node, list);
    list = node;
}

template <class Node> void FreeSpares(void*& list, void (*free)(Node*))
{
    while (Node* node = PopSpare<Node>(list))
        free(node);
}
} // namespace DefaultHeapMap

namespace DefaultHeapMap
{
inline size_t PaddingFor(const void* raw, size_t alignment)
{
    return (0 - (reinterpret_cast<uintptr_t>(raw) + 8)) & (alignment - 1);
}

// The header is read by any thread that asks Contains, while the block's holder may be freeing it.
inline uint64_t* HeaderAddress(const void* ptr)
{
    return reinterpret_cast<uint64_t*>(static_cast<char*>(const_cast<void*>(ptr)) - 8);
}

inline uint64_t HeaderWord(const void* ptr)
{
    return __atomic_load_n(HeaderAddress(ptr), __ATOMIC_RELAXED);
}

inline void StoreHeaderWord(void* ptr, uint64_t word)
{
    __atomic_store_n(HeaderAddress(ptr), word, __ATOMIC_RELAXED);
}

// A freed block that waits in a thread cache keeps its map bit; this size marks it as not live.
constexpr uint64_t kFreedSize = (uint64_t(1) << 63) - 1;

inline bool IsLiveHeader(uint64_t word)
{
    return (word >> 1) != kFreedSize;
}

inline size_t PaddingOf(const void* ptr)
{
    if ((HeaderWord(ptr) & 1) == 0)
        return 0;
    uint32_t marker;
    std::memcpy(&marker, static_cast<const char*>(ptr) - 12, sizeof(marker));
    return marker >> 1;
}

// Size classes of the thread caches: 16-byte steps to 256, then four steps per doubling.
constexpr int SizeClassOf(size_t size)
{
    if (size <= 256)
        return size == 0 ? 0 : static_cast<int>((size + 15) / 16) - 1;
    const int log = 63 - __builtin_clzll(static_cast<unsigned long long>(size - 1));
    return 16 + (log - 8) * 4 + static_cast<int>((size - 1) >> (log - 2)) - 4;
}

constexpr size_t SizeClassCapacity(int sizeClass)
{
    if (sizeClass < 16)
        return static_cast<size_t>(sizeClass + 1) * 16;
    const int k = sizeClass - 16;
    return static_cast<size_t>(5 + k % 4) << (8 + k / 4 - 2);
}

// Every class capacity is a multiple of 16, so up to the largest cached size a table by 16-byte
// granule gives the class in one load instead of the branches and shifts above.
constexpr size_t kTabledSizeLimit = 8192;
struct SizeClassTable
{
    uint8_t classes[kTabledSizeLimit / 16 + 1];
    constexpr SizeClassTable() : classes()
    {
        for (size_t granules = 0; granules <= kTabledSizeLimit / 16; ++granules)
            classes[granules] = static_cast<uint8_t>(SizeClassOf(granules * 16));
    }
};
constexpr SizeClassTable kSizeClasses;

inline int CachedSizeClassOf(size_t size) // size <= kTabledSizeLimit
{
    return kSizeClasses.classes[(size + 15) >> 4];
}

// A pool slot holds the tag, the marker of an 8-byte padding, the header and the block.
constexpr uint32_t kPoolTag = 0x504F4F00u; // the low byte is the size class
constexpr uint32_t kPooledMarker = (8u << 1) | 1u;
#ifdef VURUZ_LEAK_CHECKED
// The leak checker must see every block as a heap block of its own.
constexpr size_t kPooledSizeLimit = 0;
#else
constexpr size_t kPooledSizeLimit = 512;
#endif
static_assert(SmallBlockPool::Capacity(SmallBlockPool::kClassCount - 1) >= kPooledSizeLimit && SmallBlockPool::kSlotExtra == 16,
              "the pool has a class for every pooled size");
} // namespace DefaultHeapMap

template <class LowLevel> struct VuruzDefaultAllocator<LowLevel>::RootNode // bits 25-31
{
    DefaultHeapMap::Level2Node* children[128];
    // Children present; changed under different shard locks, hence atomic.
    std::atomic<int32_t> count;
};

namespace DefaultHeapMap
{
// Where the pool's chunks come from: the heap's own low-level heap, except that the engine's heap
// takes them from huge-page regions. Not under a leak checker: it looks for pointers only in blocks
// of its own heap, and would take what only pooled blocks point to for leaks.
template <class LowLevel> struct PoolChunks
{
    static constexpr SmallBlockPool::ChunkMalloc kMalloc = &LowLevel::Malloc;
    static constexpr SmallBlockPool::ChunkFree kFree = &LowLevel::Free;
};
#ifndef VURUZ_LEAK_CHECKED
template <> struct PoolChunks<LowLevelAllocator>
{
    static constexpr SmallBlockPool::ChunkMalloc kMalloc = &PoolChunkRegions::Malloc;
    static constexpr SmallBlockPool::ChunkFree kFree = &PoolChunkRegions::Free;
};
#endif
} // namespace DefaultHeapMap

template <class LowLevel>
VuruzDefaultAllocator<LowLevel>::VuruzDefaultAllocator(const char* name)
    : BaseAllocator(name), m_Statistics(static_cast<int64_t>(kBlockOverhead)), m_Pool(DefaultHeapMap::PoolChunks<LowLevel>::kMalloc, DefaultHeapMap::PoolChunks<LowLevel>::kFree)
{
    static_assert(sizeof(RootNode) == 1032, "node sizes are part of the overhead accounting");
    static_assert(sizeof(ThreadCache) == 448, "a thread's cache spans seven cache lines");
    static_assert(DefaultHeapMap::kTabledSizeLimit == kMaxCachedSize, "the class table covers the cached sizes");
    static_assert(DefaultHeapMap::SizeClassOf(kMaxCachedSize) == kSizeClassCount - 1 &&
                      DefaultHeapMap::SizeClassCapacity(kSizeClassCount - 1) == kMaxCachedSize,
                  "the last size class ends at the largest cached size");
    for (RegionSlot& region : m_Regions)
    {
        region.highWord.store(0, std::memory_order_relaxed);
        region.root.store(nullptr, std::memory_order_relaxed);
    }
    // Under the leak checker every freed block goes back to the heap: a cached block served again
    // keeps the allocation stack of its first use, so a leak of it would be reported at the wrong
    // site, and a write into it while it waits would be no use after free to the checker.
#ifndef VURUZ_LEAK_CHECKED
    // Mapped, not taken from the heap; pages are touched only by the threads that use them. Without
    // a thread-exit hook a cache could hold blocks forever, so then there are no caches.
    const size_t bytes = sizeof(ThreadCache) * AllocatorThreadIndex::kMaxThreads;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // The cached paths count into the thread's statistics record without checking for it.
    if (memory != MAP_FAILED)
    {
        if (m_Statistics.HasThreadRecords() && AllocatorThreadIndex::RegisterThreadExitCallback(&OnThreadExit, this))
            m_Caches = static_cast<ThreadCache*>(memory);
        else
            munmap(memory, bytes);
    }
#endif
}

template <class LowLevel> VuruzDefaultAllocator<LowLevel>::~VuruzDefaultAllocator()
{
    using namespace DefaultHeapMap;
    if (m_Caches != nullptr)
    {
        AllocatorThreadIndex::UnregisterThreadExitCallback(&OnThreadExit, this);
        // Cached blocks are free memory of the heap's; the map goes as a whole below.
        for (int t = 0; t < AllocatorThreadIndex::kMaxThreads; ++t)
            for (void* block : m_Caches[t].heads)
                while (block != nullptr)
                {
                    void* next;
                    std::memcpy(&next, block, sizeof(next));
                    FreeBlockMemory(block, 0);
                    block = next;
                }
        munmap(m_Caches, sizeof(ThreadCache) * AllocatorThreadIndex::kMaxThreads);
    }
    ReleaseRetained();
    // Blocks still live are left alone; only the map's own nodes go.
    for (RegionSlot& region : m_Regions)
    {
        RootNode* root = region.root.load();
        if (root == nullptr)
            continue;
        for (Level2Node* l2 : root->children)
        {
            if (l2 == nullptr)
                continue;
            for (Level3Node* l3 : l2->children)
            {
                if (l3 == nullptr)
                    continue;
                for (BitNode* bits : l3->children)
                    if (bits != nullptr)
                        FreeNode<LowLevel>(bits);
                FreeNode<LowLevel>(l3);
            }
            FreeNode<LowLevel>(l2);
        }
        root->~RootNode();
        LowLevel::Free(root, sizeof(RootNode));
        region.root.store(nullptr);
    }
    for (Shard& shard : m_Shards)
    {
        FreeSpares<BitNode>(shard.spareBits, &FreeNode<LowLevel, BitNode>);
        FreeSpares<Level3Node>(shard.spareLevel3, &FreeNode<LowLevel, Level3Node>);
        FreeSpares<Level2Node>(shard.spareLevel2, &FreeNode<LowLevel, Level2Node>);
    }
}

namespace DefaultHeapMap
{
// About 16 KB per class, at least 4 and at most 64 blocks.
struct CacheLimits
{
    uint8_t limits[64];
    constexpr CacheLimits() : limits()
    {
        for (int c = 0; c < 64; ++c)
        {
            const size_t capacity =
                c < 16 ? static_cast<size_t>(c + 1) * 16 : static_cast<size_t>(5 + (c - 16) % 4) << (8 + (c - 16) / 4 - 2);
            const size_t limit = 16384 / capacity;
            limits[c] = static_cast<uint8_t>(limit < 4 ? 4 : (limit > 64 ? 64 : limit));
        }
    }
};
constexpr CacheLimits kCacheLimits;
} // namespace DefaultHeapMap

template <class LowLevel> int VuruzDefaultAllocator<LowLevel>::CacheLimit(int sizeClass)
{
    return DefaultHeapMap::kCacheLimits.limits[sizeClass];
}

template <class LowLevel>
inline __attribute__((always_inline)) typename VuruzDefaultAllocator<LowLevel>::RegionSlot*
VuruzDefaultAllocator<LowLevel>::FindRegion(uintptr_t address, bool claim)
{
    const uint32_t highWord = static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
    if (highWord == 0)
    {
        RegionSlot* region = &m_Regions[0];
        if (__builtin_expect(region->root.load(std::memory_order_acquire) != nullptr || !claim, 1))
            return region;
    }
    else
    {
        // A hint of where the region was last seen; slots never change hands, so it only needs checking.
        const int hinted = m_RegionHints[(highWord * 0x9E3779B9u) >> 26].load(std::memory_order_relaxed);
        RegionSlot* region = &m_Regions[hinted];
        if (__builtin_expect(hinted != 0 && region->root.load(std::memory_order_acquire) != nullptr &&
                                 region->highWord.load(std::memory_order_relaxed) == highWord,
                             1))
            return region;
    }
    return FindRegionSlow(address, claim);
}

template <class LowLevel>
typename VuruzDefaultAllocator<LowLevel>::RegionSlot* VuruzDefaultAllocator<LowLevel>::FindRegionSlow(uintptr_t address,
                                                                                                      bool claim)
{
    const uint32_t highWord = static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
    RegionSlot* found = nullptr;
    if (highWord == 0)
    {
        found = &m_Regions[0];
        if (found->root.load(std::memory_order_acquire) != nullptr || !claim)
            return found;
    }
    else
    {
        std::atomic<uint8_t>& hint = m_RegionHints[(highWord * 0x9E3779B9u) >> 26];
        for (int i = 1; i < kRegionSlots; ++i)
        {
            RegionSlot& region = m_Regions[i];
            if (region.root.load(std::memory_order_acquire) == nullptr)
                break; // slots are claimed in order and never given back
            if (region.highWord.load(std::memory_order_relaxed) == highWord)
            {
                hint.store(static_cast<uint8_t>(i), std::memory_order_relaxed);
                return &region;
            }
        }
        if (!claim)
            return nullptr;
    }

    AllocatorSpinLock::AutoLock lock(m_RegionLock);
    if (found == nullptr)
    {
        for (int i = 1; i < kRegionSlots && found == nullptr; ++i)
        {
            RegionSlot& region = m_Regions[i];
            if (region.root.load(std::memory_order_relaxed) == nullptr)
                found = &region;
            else if (region.highWord.load(std::memory_order_relaxed) == highWord)
                return &region;
        }
        if (found == nullptr)
            return nullptr;
    }
    if (found->root.load(std::memory_order_relaxed) != nullptr)
        return found;
    void* memory = LowLevel::CallocChecked(1, sizeof(RootNode));
    if (memory == nullptr)
        return nullptr;
    RootNode* root = new (memory) RootNode();
    found->highWord.store(highWord, std::memory_order_relaxed);
    found->root.store(root, std::memory_order_release);
    return found;
}

template <class LowLevel>
typename VuruzDefaultAllocator<LowLevel>::Shard& VuruzDefaultAllocator<LowLevel>::ShardOf(uintptr_t address) const
{
    const uint64_t span = static_cast<uint64_t>(address) >> 25;
    return m_Shards[(span * 0x9E3779B97F4A7C15ull) >> 58];
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::RegisterPointer(const void* ptr)
{
    using namespace DefaultHeapMap;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = FindRegion(address, true);
    if (region == nullptr)
    {
        if (!m_OtherRegionPointers.Insert(ptr))
            return false;
        m_OtherRegionCount.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    RootNode* root = region->root.load(std::memory_order_acquire);
    const PointerPath path = PathOf(address);
    Shard& shard = ShardOf(address);
    int64_t nodeBytes = 0;
    bool linking = false;
    uint32_t sequence = 0;
    {
        AllocatorSpinLock::AutoLock lock(shard.lock);
        // Create the missing nodes first, so a failed node leaves the map exactly as it was.
        Level2Node* l2 = root->children[path.level1];
        Level3Node* l3 = l2 != nullptr ? l2->children[path.level2] : nullptr;
        BitNode* bits = l3 != nullptr ? l3->children[path.level3] : nullptr;
        Level2Node* newL2 = nullptr;
        Level3Node* newL3 = nullptr;
        BitNode* newBits = nullptr;
        if (l2 == nullptr && (newL2 = PopSpare<Level2Node>(shard.spareLevel2)) == nullptr)
            newL2 = NewNode<LowLevel, Level2Node>();
        if (l3 == nullptr && (newL3 = PopSpare<Level3Node>(shard.spareLevel3)) == nullptr)
            newL3 = NewNode<LowLevel, Level3Node>();
        if (bits == nullptr && (newBits = PopSpare<BitNode>(shard.spareBits)) == nullptr)
            newBits = NewNode<LowLevel, BitNode>();
        if ((l2 == nullptr && newL2 == nullptr) || (l3 == nullptr && newL3 == nullptr) ||
            (bits == nullptr && newBits == nullptr))
        {
            if (newL2 != nullptr)
                PushSpare(shard.spareLevel2, newL2);
            if (newL3 != nullptr)
                PushSpare(shard.spareLevel3, newL3);
            if (newBits != nullptr)
                PushSpare(shard.spareBits, newBits);
            return false;
        }

        // New nodes are all zero; linking them in is what readers must not see half done.
        linking = newL2 != nullptr || newL3 != nullptr || newBits != nullptr;
        if (linking)
        {
            sequence = shard.sequence.load(std::memory_order_relaxed);
            shard.sequence.store(sequence + 1, std::memory_order_relaxed);
        }
        if (newL2 != nullptr)
        {
            l2 = newL2;
            StoreField(root->children[path.level1], l2);
            nodeBytes += sizeof(Level2Node);
            if (root->count.fetch_add(1, std::memory_order_relaxed) == 0)
                nodeBytes += sizeof(RootNode);
        }
        if (newL3 != nullptr)
        {
            l3 = newL3;
            StoreField(l2->children[path.level2], l3);
            ++l2->count;
            nodeBytes += sizeof(Level3Node);
        }
        if (newBits != nullptr)
        {
            bits = newBits;
            StoreField(l3->children[path.level3], bits);
            ++l3->count;
            nodeBytes += sizeof(BitNode);
        }
        const uint32_t word = LoadWord(bits->words[path.word]);
        if ((word & path.bit) == 0)
        {
            StoreWord(bits->words[path.word], word | path.bit);
            ++bits->count;
        }
        if (linking)
            shard.sequence.store(sequence + 2, std::memory_order_release);
    }
    if (linking)
        KeepHint(shard, sequence, nullptr);
    if (nodeBytes != 0)
        m_Statistics.AddOverhead(nodeBytes);
    return true;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::UnregisterPointer(const void* ptr)
{
    using namespace DefaultHeapMap;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = FindRegion(address, false);
    RootNode* root = region != nullptr ? region->root.load(std::memory_order_acquire) : nullptr;
    if (root != nullptr)
    {
        const PointerPath path = PathOf(address);
        Shard& shard = ShardOf(address);
        int64_t nodeBytes = 0;
        bool found = false;
        bool unlinking = false;
        uint32_t sequence = 0;
        const Level3Node* unlinkedL3 = nullptr;
        {
            AllocatorSpinLock::AutoLock lock(shard.lock);
            Level2Node* l2 = root->children[path.level1];
            Level3Node* l3 = l2 != nullptr ? l2->children[path.level2] : nullptr;
            BitNode* bits = l3 != nullptr ? l3->children[path.level3] : nullptr;
            const uint32_t word = bits != nullptr ? LoadWord(bits->words[path.word]) : 0;
            if ((word & path.bit) != 0)
            {
                found = true;
                StoreWord(bits->words[path.word], word & ~path.bit);
                if (--bits->count == 0)
                {
                    unlinking = true;
                    sequence = shard.sequence.load(std::memory_order_relaxed);
                    shard.sequence.store(sequence + 1, std::memory_order_relaxed);
                    StoreField(l3->children[path.level3], static_cast<BitNode*>(nullptr));
                    PushSpare(shard.spareBits, bits);
                    nodeBytes += sizeof(BitNode);
                    if (--l3->count == 0)
                    {
                        unlinkedL3 = l3;
                        StoreField(l2->children[path.level2], static_cast<Level3Node*>(nullptr));
                        PushSpare(shard.spareLevel3, l3);
                        nodeBytes += sizeof(Level3Node);
                        if (--l2->count == 0)
                        {
                            StoreField(root->children[path.level1], static_cast<Level2Node*>(nullptr));
                            PushSpare(shard.spareLevel2, l2);
                            nodeBytes += sizeof(Level2Node);
                            if (root->count.fetch_sub(1, std::memory_order_relaxed) == 1)
                                nodeBytes += sizeof(RootNode);
                        }
                    }
                    shard.sequence.store(sequence + 2, std::memory_order_release);
                }
            }
        }
        if (unlinking)
            KeepHint(shard, sequence, unlinkedL3);
        if (found)
        {
            if (nodeBytes != 0)
                m_Statistics.AddOverhead(-nodeBytes);
            return true;
        }
    }
    // The block may date from a time when its region had no slot.
    if (m_OtherRegionCount.load(std::memory_order_relaxed) == 0 || !m_OtherRegionPointers.Erase(ptr))
        return false;
    m_OtherRegionCount.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

template <class LowLevel>
void VuruzDefaultAllocator<LowLevel>::KeepHint(const Shard& shard, uint32_t before, const void* unlinkedNode)
{
    const int index = AllocatorThreadIndex::Peek();
    if (m_Caches == nullptr || index < 0)
        return;
    ThreadCache& cache = m_Caches[index];
    // Still right if nothing else changed the shard since the hint was taken and this change kept
    // the hint's node where it was.
    for (int h = 0; h < kHints; ++h)
        if (cache.hintSpan[h] != 0 && cache.hintShard[h] == &shard && cache.hintSequence[h] == before &&
            cache.hintNode[h] != unlinkedNode)
            cache.hintSequence[h] = before + 2;
}

template <class LowLevel>
inline bool VuruzDefaultAllocator<LowLevel>::IsRegisteredByHint(const void* ptr, const ThreadCache* cache) const
{
    using namespace DefaultHeapMap;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (cache == nullptr)
        return false;
    const uintptr_t span = (address >> 18) + 1;
    const int h = static_cast<int>(span & (kHints - 1));
    if (cache->hintSpan[h] == span)
    {
        const Shard& shard = *cache->hintShard[h];
        const uint32_t before = shard.sequence.load(std::memory_order_acquire);
        if (before == cache->hintSequence[h])
        {
            const PointerPath path = PathOf(address);
            BitNode* bits = LoadField(static_cast<Level3Node*>(cache->hintNode[h])->children[path.level3]);
            const uint32_t word = bits != nullptr ? LoadWord(bits->words[path.word]) : 0;
            if (__builtin_expect(shard.sequence.load(std::memory_order_relaxed) == before, 1) &&
                (word & path.bit) != 0)
                return true;
        }
    }
    return false;
}

template <class LowLevel>
bool VuruzDefaultAllocator<LowLevel>::IsRegistered(const void* ptr, ThreadCache* cache) const
{
    using namespace DefaultHeapMap;
    if (IsRegisteredByHint(ptr, cache))
        return true;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = const_cast<VuruzDefaultAllocator*>(this)->FindRegion(address, false);
    RootNode* root = region != nullptr ? region->root.load(std::memory_order_acquire) : nullptr;
    if (root != nullptr)
    {
        // Nodes are only ever reused as nodes of the same level, so a walk that races with a change
        // reads valid memory; the sequence tells whether it raced.
        const PointerPath path = PathOf(address);
        const Shard& shard = ShardOf(address);
        const uint32_t before = shard.sequence.load(std::memory_order_acquire);
        if ((before & 1) == 0)
        {
            Level2Node* l2 = LoadField(root->children[path.level1]);
            Level3Node* l3 = l2 != nullptr ? LoadField(l2->children[path.level2]) : nullptr;
            BitNode* bits = l3 != nullptr ? LoadField(l3->children[path.level3]) : nullptr;
            const uint32_t word = bits != nullptr ? LoadWord(bits->words[path.word]) : 0;
            if (__builtin_expect(shard.sequence.load(std::memory_order_relaxed) == before, 1))
            {
                if (cache != nullptr && l3 != nullptr)
                {
                    const uintptr_t span = (address >> 18) + 1;
                    const int h = static_cast<int>(span & (kHints - 1));
                    cache->hintSpan[h] = span;
                    cache->hintNode[h] = l3;
                    cache->hintShard[h] = &shard;
                    cache->hintSequence[h] = before;
                }
                if ((word & path.bit) != 0)
                    return true;
                return m_OtherRegionCount.load(std::memory_order_relaxed) != 0 && m_OtherRegionPointers.Contains(ptr);
            }
        }
        if (IsRegisteredLocked(ptr))
            return true;
    }
    return m_OtherRegionCount.load(std::memory_order_relaxed) != 0 && m_OtherRegionPointers.Contains(ptr);
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::IsRegisteredLocked(const void* ptr) const
{
    using namespace DefaultHeapMap;
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = const_cast<VuruzDefaultAllocator*>(this)->FindRegion(address, false);
    RootNode* root = region != nullptr ? region->root.load(std::memory_order_acquire) : nullptr;
    if (root == nullptr)
        return false;
    const PointerPath path = PathOf(address);
    AllocatorSpinLock::AutoLock lock(ShardOf(address).lock);
    Level2Node* l2 = root->children[path.level1];
    Level3Node* l3 = l2 != nullptr ? l2->children[path.level2] : nullptr;
    BitNode* bits = l3 != nullptr ? l3->children[path.level3] : nullptr;
    return bits != nullptr && (LoadWord(bits->words[path.word]) & path.bit) != 0;
}


template <class LowLevel>
void VuruzDefaultAllocator<LowLevel>::InitializeBlock(char* raw, size_t size, size_t alignment, size_t pad)
{
    (void)alignment;
    char* header = raw + pad;
    if (pad != 0)
    {
        // The low-level heap gives at least 8-aligned blocks, so a padding leaves room for its marker.
        const uint32_t marker = static_cast<uint32_t>(pad << 1) | 1u;
        std::memcpy(header - 4, &marker, sizeof(marker));
        if (pad >= 5)
            std::memset(raw, 0xAB, pad - 4);
    }
    DefaultHeapMap::StoreHeaderWord(header + 8, (static_cast<uint64_t>(size) << 1) | (pad != 0 ? 1u : 0u));
}

template <class LowLevel>
char* VuruzDefaultAllocator<LowLevel>::NewBlock(size_t size, size_t alignment, size_t& rawSize)
{
    using namespace DefaultHeapMap;
    if (size <= kPooledSizeLimit && alignment <= 16)
    {
        const int sizeClass = CachedSizeClassOf(size);
        // Claimed here, not peeked: a new thread's first blocks would otherwise be carved from the
        // shared lists, next to other threads' first blocks, and the threads would then share their
        // cache lines for as long as they keep them.
        if (char* slot = static_cast<char*>(m_Pool.Allocate(AllocatorThreadIndex::Get(), sizeClass)))
        {
            InitializeBlock(slot, size, alignment, 8);
            const uint32_t tag = kPoolTag | static_cast<uint32_t>(sizeClass);
            std::memcpy(slot, &tag, sizeof(tag));
            rawSize = 0;
            return slot + 16;
        }
    }
    rawSize = RawSizeFor(size, alignment);
    char* raw = rawSize >= kRetainedMinSize ? TakeRetained(size, alignment) : nullptr;
    if (raw == nullptr)
        raw = static_cast<char*>(LowLevel::Malloc(rawSize));
    if (raw == nullptr)
        return nullptr;
    const size_t pad = PaddingFor(raw, alignment);
    InitializeBlock(raw, size, alignment, pad);
    return raw + pad + 8;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::IsPooled(const void* ptr)
{
    using namespace DefaultHeapMap;
    if ((HeaderWord(ptr) & 1) == 0)
        return false;
    // A heap block padded by 8 has filler where a slot has its tag.
    uint32_t marker, tag;
    std::memcpy(&marker, static_cast<const char*>(ptr) - 12, sizeof(marker));
    std::memcpy(&tag, static_cast<const char*>(ptr) - 16, sizeof(tag));
    return marker == kPooledMarker && (tag & ~0xFFu) == kPoolTag;
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::FreeBlockMemory(void* ptr, size_t size)
{
    if (IsPooled(ptr))
    {
        char* slot = static_cast<char*>(ptr) - 16;
        uint32_t tag;
        std::memcpy(&tag, slot, sizeof(tag));
        m_Pool.Free(AllocatorThreadIndex::Peek(), slot, static_cast<int>(tag & 0xFFu));
        return;
    }
    const size_t pad = DefaultHeapMap::PaddingOf(ptr);
    char* raw = static_cast<char*>(ptr) - 8 - pad;
    // What the block was made with at least: its padding, its header and its size.
    const size_t capacity = pad + 8 + static_cast<size_t>(DefaultHeapMap::HeaderWord(ptr) >> 1);
    if (capacity >= kRetainedMinSize && Retain(raw, capacity))
        return;
    LowLevel::Free(raw, size);
}

template <class LowLevel> char* VuruzDefaultAllocator<LowLevel>::TakeRetained(size_t size, size_t alignment)
{
    AllocatorSpinLock::AutoLock lock(m_RetainedLock);
    int best = -1;
    for (int i = 0; i < kRetainedSlots; ++i)
    {
        const RetainedBlock& block = m_Retained[i];
        if (block.raw == nullptr)
            continue;
        const size_t needed = DefaultHeapMap::PaddingFor(block.raw, alignment) + 8 + size;
        // At most a quarter of a kept block may go unused.
        if (block.capacity >= needed && block.capacity - needed <= block.capacity / 4 &&
            (best < 0 || block.capacity < m_Retained[best].capacity))
            best = i;
    }
    if (best < 0)
        return nullptr;
    char* raw = m_Retained[best].raw;
    m_RetainedBytes -= m_Retained[best].capacity;
    m_Retained[best] = RetainedBlock{nullptr, 0};
    return raw;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::Retain(char* raw, size_t capacity)
{
#ifdef VURUZ_LEAK_CHECKED
    // The checker must see a freed block go, as it does for cached small blocks.
    (void)raw;
    (void)capacity;
    return false;
#else
    AllocatorSpinLock::AutoLock lock(m_RetainedLock);
    if (m_RetainedBytes + capacity > kRetainedMaxBytes)
        return false;
    for (RetainedBlock& block : m_Retained)
        if (block.raw == nullptr)
        {
            block = RetainedBlock{raw, capacity};
            m_RetainedBytes += capacity;
            return true;
        }
    return false;
#endif
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::ReleaseRetained()
{
    RetainedBlock released[kRetainedSlots];
    {
        AllocatorSpinLock::AutoLock lock(m_RetainedLock);
        for (int i = 0; i < kRetainedSlots; ++i)
        {
            released[i] = m_Retained[i];
            m_Retained[i] = RetainedBlock{nullptr, 0};
        }
        m_RetainedBytes = 0;
    }
    for (const RetainedBlock& block : released)
        if (block.raw != nullptr)
            LowLevel::Free(block.raw, block.capacity);
}

template <class LowLevel> size_t VuruzDefaultAllocator<LowLevel>::RawSizeFor(size_t size, size_t alignment)
{
    // Small blocks are made at their class's capacity, whatever their alignment, so any of them can
    // serve a later request of the class from a thread cache.
    if (size <= kMaxCachedSize)
        size = DefaultHeapMap::SizeClassCapacity(DefaultHeapMap::SizeClassOf(size));
    return size + alignment + 7;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::IsLiveBlock(const void* ptr) const
{
    return IsRegistered(ptr) && DefaultHeapMap::IsLiveHeader(DefaultHeapMap::HeaderWord(ptr));
}

template <class LowLevel> typename VuruzDefaultAllocator<LowLevel>::ThreadCache* VuruzDefaultAllocator<LowLevel>::CallerCache() const
{
    if (m_Caches == nullptr)
        return nullptr;
    const int index = AllocatorThreadIndex::Get();
    return index < 0 ? nullptr : &m_Caches[index];
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::ReleaseBlock(void* ptr)
{
    // Its map bit goes first: once the heap has the block back, another thread may be handed it.
    UnregisterPointer(ptr);
    FreeBlockMemory(ptr, 0);
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::FlushCache(ThreadCache& cache)
{
    for (int sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        void* block = cache.heads[sizeClass];
        cache.heads[sizeClass] = nullptr;
        cache.counts[sizeClass] = 0;
        while (block != nullptr)
        {
            void* next;
            std::memcpy(&next, block, sizeof(next));
            ReleaseBlock(block);
            block = next;
        }
    }
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::FlushCallerCache() const
{
    if (ThreadCache* cache = CallerCache())
        const_cast<VuruzDefaultAllocator*>(this)->FlushCache(*cache);
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::TrimCache(ThreadCache& cache, int sizeClass)
{
    // Keep half: a thread that frees in bursts should not go back to the heap each time.
    void* keep = cache.heads[sizeClass];
    for (int i = 1; i < CacheLimit(sizeClass) / 2; ++i)
        std::memcpy(&keep, keep, sizeof(void*));
    void* block;
    std::memcpy(&block, keep, sizeof(void*));
    std::memset(keep, 0, sizeof(void*));
    cache.counts[sizeClass] = static_cast<uint8_t>(CacheLimit(sizeClass) / 2);
    while (block != nullptr)
    {
        void* next;
        std::memcpy(&next, block, sizeof(next));
        ReleaseBlock(block);
        block = next;
    }
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::OnThreadExit(void* context, int index)
{
    VuruzDefaultAllocator* self = static_cast<VuruzDefaultAllocator*>(context);
    self->FlushCache(self->m_Caches[index]);
}

template <class LowLevel> void* VuruzDefaultAllocator<LowLevel>::Allocate(size_t size, size_t alignment)
{
    // A thread without an index yet has an empty cache; the heap path claims one for it.
    const int index = AllocatorThreadIndex::Peek();
    if (alignment == 16 && size <= kMaxCachedSize && index >= 0 && m_Caches != nullptr)
    {
        ThreadCache& cache = m_Caches[index];
        const int sizeClass = DefaultHeapMap::CachedSizeClassOf(size);
        if (void* block = cache.heads[sizeClass])
        {
            // Still registered and laid out as before: only the size changes.
            std::memcpy(&cache.heads[sizeClass], block, sizeof(void*));
            --cache.counts[sizeClass];
            const uint64_t padded = DefaultHeapMap::HeaderWord(block) & 1;
            DefaultHeapMap::StoreHeaderWord(block, (static_cast<uint64_t>(size) << 1) | padded);
            if (__builtin_expect(m_Statistics.AddBlockAt(index, static_cast<int64_t>(size)), 0))
                return FlushStatistics(index, block);
            return block;
        }
    }
    return AllocateFromHeap(size, alignment);
}

template <class LowLevel> void* VuruzDefaultAllocator<LowLevel>::FlushStatistics(int index, void* result)
{
    m_Statistics.FlushThread(index);
    return result;
}

template <class LowLevel> void* VuruzDefaultAllocator<LowLevel>::AllocateFromHeap(size_t size, size_t alignment)
{
    size_t rawSize;
    char* ptr = NewBlock(size, alignment, rawSize);
    if (ptr == nullptr)
        return nullptr;
    if (!RegisterPointer(ptr))
    {
        // An untracked block could never be found again at free time.
        FreeBlockMemory(ptr, rawSize);
        return nullptr;
    }
    m_Statistics.AddBlock(static_cast<int64_t>(size));
    return ptr;
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (!TryDeallocate(ptr))
        MemoryManager::ReportFreeOfUnownedPointer(ptr);
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::TryDeallocate(void* ptr)
{
    // The common case without the saves and calls of the general path: a live small block that the
    // thread's map hint vouches for goes into the thread's cache.
    const int index = AllocatorThreadIndex::Peek();
    if (ptr != nullptr && index >= 0 && m_Caches != nullptr && (reinterpret_cast<uintptr_t>(ptr) & 15) == 0)
    {
        ThreadCache& cache = m_Caches[index];
        if (IsRegisteredByHint(ptr, &cache))
        {
            const uint64_t word = DefaultHeapMap::HeaderWord(ptr);
            const size_t size = static_cast<size_t>(word >> 1);
            if (DefaultHeapMap::IsLiveHeader(word) && size <= kMaxCachedSize)
            {
                const int sizeClass = DefaultHeapMap::CachedSizeClassOf(size);
                DefaultHeapMap::StoreHeaderWord(ptr, (DefaultHeapMap::kFreedSize << 1) | (word & 1));
                std::memcpy(ptr, &cache.heads[sizeClass], sizeof(void*));
                cache.heads[sizeClass] = ptr;
                const bool trim = ++cache.counts[sizeClass] > CacheLimit(sizeClass);
                const bool flush = m_Statistics.RemoveBlockAt(index, static_cast<int64_t>(size));
                if (__builtin_expect(trim || flush, 0))
                    return FinishCachedFree(index, sizeClass, flush);
                return true;
            }
        }
    }
    return TryDeallocateSlow(ptr);
}

template <class LowLevel>
bool VuruzDefaultAllocator<LowLevel>::FinishCachedFree(int index, int sizeClass, bool flush)
{
    ThreadCache& cache = m_Caches[index];
    if (flush)
        m_Statistics.FlushThread(index);
    if (cache.counts[sizeClass] > CacheLimit(sizeClass))
        TrimCache(cache, sizeClass);
    return true;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::TryDeallocateSlow(void* ptr)
{
    // Claims the thread's index if it has none yet, so that its frees are cached from the first on.
    ThreadCache* const cache = CallerCache();
    if (ptr == nullptr || !IsRegistered(ptr, cache))
        return false;
    const uint64_t word = DefaultHeapMap::HeaderWord(ptr);
    if (!DefaultHeapMap::IsLiveHeader(word))
        return false; // freed already; it waits in a cache
    const size_t size = static_cast<size_t>(word >> 1);
    m_Statistics.RemoveBlock(static_cast<int64_t>(size));
    if (size <= kMaxCachedSize && (reinterpret_cast<uintptr_t>(ptr) & 15) == 0)
    {
        if (cache != nullptr)
        {
            const int sizeClass = DefaultHeapMap::SizeClassOf(size);
            DefaultHeapMap::StoreHeaderWord(ptr, (DefaultHeapMap::kFreedSize << 1) | (word & 1));
            std::memcpy(ptr, &cache->heads[sizeClass], sizeof(void*));
            cache->heads[sizeClass] = ptr;
            if (++cache->counts[sizeClass] > CacheLimit(sizeClass))
                TrimCache(*cache, sizeClass);
            return true;
        }
    }
    // One look-up that both answers ownership and releases it.
    if (!UnregisterPointer(ptr))
        return false;
    FreeBlockMemory(ptr, size);
    return true;
}

template <class LowLevel> void* VuruzDefaultAllocator<LowLevel>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (!IsLiveBlock(ptr) || !UnregisterPointer(ptr))
        return nullptr; // not ours: its size and layout are unknown
    const size_t oldSize = static_cast<size_t>(DefaultHeapMap::HeaderWord(ptr) >> 1);
    const size_t oldPad = DefaultHeapMap::PaddingOf(ptr);
    m_Statistics.RemoveBlock(static_cast<int64_t>(oldSize));

    char* oldRaw = static_cast<char*>(ptr) - 8 - oldPad;
    // The kept bytes sit behind the old padding until they are moved; a smaller alignment than the
    // block was made with must not cut them off.
    const size_t kept = oldSize < size ? oldSize : size;
    if (IsPooled(ptr) || (size <= DefaultHeapMap::kPooledSizeLimit && alignment <= 16))
        return ReallocateSmall(ptr, oldSize, size, alignment);
    size_t rawSize = RawSizeFor(size, alignment);
    if (rawSize < oldPad + 8 + kept)
        rawSize = oldPad + 8 + kept;
    char* raw = static_cast<char*>(LowLevel::Realloc(oldRaw, rawSize, oldSize + oldPad + 8));
    if (raw == nullptr)
    {
        // The old block is untouched and still the caller's: it must stay findable and freeable.
        if (RegisterPointer(ptr))
            m_Statistics.AddBlock(static_cast<int64_t>(oldSize));
        return nullptr;
    }

    const size_t pad = DefaultHeapMap::PaddingFor(raw, alignment);
    if (pad != oldPad)
        std::memmove(raw + pad + 8, raw + oldPad + 8, kept);
    InitializeBlock(raw, size, alignment, pad);
    char* newPtr = raw + pad + 8;
    if (!RegisterPointer(newPtr))
    {
        LowLevel::Free(raw, rawSize);
        return nullptr;
    }
    m_Statistics.AddBlock(static_cast<int64_t>(size));
    return newPtr;
}

template <class LowLevel>
void* VuruzDefaultAllocator<LowLevel>::ReallocateSmall(void* ptr, size_t oldSize, size_t size, size_t alignment)
{
    using namespace DefaultHeapMap;
    // A slot that fits the new size stays; otherwise the block moves between the pool and the heap.
    char* newPtr = static_cast<char*>(ptr);
    size_t rawSize = 0;
    uint32_t tag = 0;
    const bool pooled = IsPooled(ptr);
    if (pooled)
        std::memcpy(&tag, newPtr - 16, sizeof(tag));
    const bool stays = pooled && size <= kPooledSizeLimit && alignment <= 16 &&
                       static_cast<int>(tag & 0xFFu) == CachedSizeClassOf(size);
    if (stays)
        StoreHeaderWord(newPtr, (static_cast<uint64_t>(size) << 1) | 1u);
    else
    {
        newPtr = NewBlock(size, alignment, rawSize);
        if (newPtr == nullptr)
        {
            // The old block is untouched and still the caller's: it must stay findable and freeable.
            if (RegisterPointer(ptr))
                m_Statistics.AddBlock(static_cast<int64_t>(oldSize));
            return nullptr;
        }
        std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
        FreeBlockMemory(ptr, oldSize);
    }
    if (!RegisterPointer(newPtr))
    {
        FreeBlockMemory(newPtr, rawSize);
        return nullptr;
    }
    m_Statistics.AddBlock(static_cast<int64_t>(size));
    return newPtr;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::Contains(const void* ptr) const
{
    return ptr != nullptr && IsLiveBlock(ptr);
}

template <class LowLevel> size_t VuruzDefaultAllocator<LowLevel>::GetPtrSize(const void* ptr) const
{
    return static_cast<size_t>(DefaultHeapMap::HeaderWord(ptr) >> 1);
}

template <class LowLevel> uint64_t VuruzDefaultAllocator<LowLevel>::GetAllocatedBytes() const
{
    return m_Statistics.GetAllocatedBytes();
}

template <class LowLevel> uint64_t VuruzDefaultAllocator<LowLevel>::GetReservedBytes() const
{
    const int32_t count = m_Statistics.GetAllocationCount();
    return m_Statistics.GetAllocatedBytes() + (count > 0 ? static_cast<uint64_t>(count) * kBlockOverhead : 0);
}

template <class LowLevel> uint64_t VuruzDefaultAllocator<LowLevel>::GetPeakAllocatedBytes() const
{
    return m_Statistics.GetPeakAllocatedBytes();
}

template <class LowLevel> uint64_t VuruzDefaultAllocator<LowLevel>::GetOverheadBytes() const
{
    // The map nodes of blocks this thread freed go once those blocks leave its cache, so that a
    // thread reading the figure sees the effect of its own frees.
    FlushCallerCache();
    return m_Statistics.GetOverheadBytes();
}

template <class LowLevel> int32_t VuruzDefaultAllocator<LowLevel>::GetAllocationCount() const
{
    return m_Statistics.GetAllocationCount();
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::ReleaseFreeMemory()
{
    FlushCallerCache();
    m_Pool.ReleaseFreeChunks(AllocatorThreadIndex::Peek());
    ReleaseRetained();
}
