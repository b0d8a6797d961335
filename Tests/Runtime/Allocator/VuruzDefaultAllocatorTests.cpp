#include "Runtime/Allocator/VuruzDefaultAllocatorImpl.h"
#include <gtest/gtest.h>
#include <atomic>
#include <sys/mman.h>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace
{
typedef VuruzDefaultAllocator<LowLevelAllocator> DefaultAllocator;

// Node bytes of the first pointer in an empty map: root, level 2, level 3 and the bit node.
constexpr uint64_t kFirstPathNodeBytes = 1032 + 1032 + 264 + 68;

bool IsAligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

void Fill(void* p, size_t size, unsigned seed)
{
    for (size_t i = 0; i < size; ++i)
        static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* p, size_t size, unsigned seed)
{
    for (size_t i = 0; i < size; ++i)
        if (static_cast<const unsigned char*>(p)[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}
} // namespace

TEST(VuruzDefaultAllocator, OneByteBlockIsAlignedSizedAndContainedUntilFreed)
{
    DefaultAllocator allocator("ALLOC_TEST");
    const uint64_t overheadBefore = allocator.GetOverheadBytes();
    void* p = allocator.Allocate(1, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(IsAligned(p, 16));
    EXPECT_EQ(allocator.GetPtrSize(p), 1u);
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_EQ(allocator.GetAllocatedBytes(), 1u);
    EXPECT_EQ(allocator.GetReservedBytes(), 1u + DefaultAllocator::kBlockOverhead);
    EXPECT_EQ(allocator.GetOverheadBytes(), overheadBefore + DefaultAllocator::kBlockOverhead + kFirstPathNodeBytes);
    EXPECT_EQ(allocator.GetAllocationCount(), 1);

    allocator.Deallocate(p);
    EXPECT_FALSE(allocator.Contains(p));
    EXPECT_EQ(allocator.GetOverheadBytes(), overheadBefore); // the path's nodes went with the last pointer
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 1u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}

TEST(VuruzDefaultAllocator, BlocksHonourAlignmentAndOnlyTheirStartIsContained)
{
    DefaultAllocator allocator("ALLOC_TEST");
    for (size_t alignment : {16, 32, 64, 256, 4096})
    {
        for (size_t size : {1, 15, 16, 100, 5000, 300000})
        {
            SCOPED_TRACE(testing::Message() << "size " << size << " alignment " << alignment);
            char* p = static_cast<char*>(allocator.Allocate(size, alignment));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(IsAligned(p, alignment));
            EXPECT_EQ(allocator.GetPtrSize(p), size);
            std::memset(p, 0x5A, size); // the whole block is writable
            EXPECT_TRUE(allocator.Contains(p));
            EXPECT_FALSE(allocator.Contains(p + 16));
            EXPECT_FALSE(allocator.Contains(p - 16));
            EXPECT_TRUE(allocator.TryDeallocate(p));
            EXPECT_FALSE(allocator.Contains(p));
        }
    }
    EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
}

TEST(VuruzDefaultAllocator, ReallocationKeepsTheFirstBytes)
{
    DefaultAllocator allocator("ALLOC_TEST");
    struct Case
    {
        size_t from, to, fromAlignment, toAlignment;
    };
    // Growing far makes the heap move the block; changing alignment changes the padding.
    const Case cases[] = {{100, 200000, 64, 64}, {100, 200000, 16, 256}, {5000, 40, 32, 16},
                          {64, 64, 16, 4096},    {300000, 17, 16, 64},   {1, 3000000, 16, 16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        void* p = allocator.Allocate(c.from, c.fromAlignment);
        Fill(p, c.from, 3);
        void* q = allocator.Reallocate(p, c.to, c.toAlignment);
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(IsAligned(q, c.toAlignment));
        EXPECT_TRUE(Holds(q, c.from < c.to ? c.from : c.to, 3));
        EXPECT_EQ(allocator.GetPtrSize(q), c.to);
        EXPECT_TRUE(allocator.Contains(q));
        if (q != p)
        {
            EXPECT_FALSE(allocator.Contains(p));
        }
        EXPECT_EQ(allocator.GetAllocatedBytes(), c.to);
        EXPECT_EQ(allocator.GetAllocationCount(), 1);
        allocator.Deallocate(q);
    }
    void* fresh = allocator.Reallocate(nullptr, 40, 16);
    EXPECT_TRUE(allocator.Contains(fresh));
    allocator.Deallocate(fresh);
}

TEST(VuruzDefaultAllocator, FailedReallocationKeepsTheOldBlockOwnedAndIntact)
{
    DefaultAllocator allocator("ALLOC_TEST");
    void* p = allocator.Allocate(100, 16);
    Fill(p, 100, 9);
    EXPECT_EQ(allocator.Reallocate(p, size_t(1) << 60, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_TRUE(Holds(p, 100, 9));
    EXPECT_EQ(allocator.GetPtrSize(p), 100u);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 100u);
    EXPECT_TRUE(allocator.TryDeallocate(p));
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}

TEST(VuruzDefaultAllocator, ForeignPointersAreRefusedWithoutTouchingThem)
{
    DefaultAllocator allocator("ALLOC_TEST");
    void* mine = allocator.Allocate(32, 16);
    alignas(16) char local[64] = {};
    void* heap = std::malloc(64);
    for (void* foreign : {static_cast<void*>(local), heap, static_cast<void*>(static_cast<char*>(mine) + 16)})
    {
        EXPECT_FALSE(allocator.Contains(foreign));
        EXPECT_FALSE(allocator.TryDeallocate(foreign));
        EXPECT_EQ(allocator.Reallocate(foreign, 128, 16), nullptr);
        LogRecorder log;
        allocator.Deallocate(foreign);
        EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    }
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_FALSE(allocator.TryDeallocate(nullptr));
    EXPECT_TRUE(allocator.Contains(mine));
    EXPECT_EQ(allocator.GetAllocationCount(), 1);
    allocator.Deallocate(mine);
    std::free(heap);
}

TEST(VuruzDefaultAllocator, FreedBlockKeptForReuseIsNotContainedAndCannotBeFreedAgain)
{
    DefaultAllocator allocator("ALLOC_TEST");
    void* p = allocator.Allocate(48, 16);
    ASSERT_TRUE(allocator.TryDeallocate(p));
    // The block may wait in the thread's cache, but it is nobody's now.
    EXPECT_FALSE(allocator.Contains(p));
    EXPECT_FALSE(allocator.TryDeallocate(p));
    EXPECT_EQ(allocator.Reallocate(p, 96, 16), nullptr);
    LogRecorder log;
    allocator.Deallocate(p);
    EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    // Taken again, it is a live block of its new size.
    void* q = allocator.Allocate(40, 16);
    EXPECT_TRUE(allocator.Contains(q));
    EXPECT_EQ(allocator.GetPtrSize(q), 40u);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 40u);
    allocator.Deallocate(q);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
}

// Under the leak checker a freed block goes straight back to the heap, which holds it as freed: a
// use after free of it is reported, and a leak of a block made later is reported where that block
// was made, not where a block it reused was.
TEST(VuruzDefaultAllocator, UnderTheLeakCheckerAFreedBlockIsTheHeapsAtOnce)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only an AddressSanitizer build hands every freed block back";
#else
    DefaultAllocator allocator("ALLOC_TEST");
    for (size_t size : {1, 48, 80, 256, 1024, 70000})
    {
        void* p = allocator.Allocate(size, 16);
        ASSERT_NE(p, nullptr) << size;
        EXPECT_FALSE(__asan_address_is_poisoned(p)) << size;
        allocator.Deallocate(p);
        EXPECT_TRUE(__asan_address_is_poisoned(p)) << size;
    }
#endif
}

TEST(VuruzDefaultAllocator, StatisticsBalanceUnderConcurrentUse)
{
    DefaultAllocator allocator("ALLOC_TEST");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&allocator, t] {
            std::vector<void*> live;
            for (int i = 0; i < 2000; ++i)
            {
                live.push_back(allocator.Allocate(16 + (i * 37 + t) % 700, 16));
                if (i % 3 == 2)
                {
                    EXPECT_TRUE(allocator.TryDeallocate(live[live.size() / 2]));
                    live.erase(live.begin() + static_cast<long>(live.size() / 2));
                }
            }
            for (void* p : live)
                EXPECT_TRUE(allocator.TryDeallocate(p));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
}

TEST(VuruzDefaultAllocator, FirstSmallBlocksOfNewThreadsShareNoCacheLine)
{
    // A block written by two threads' hot paths at once costs each of them a cache miss per touch.
    DefaultAllocator allocator("ALLOC_TEST");
    constexpr int kThreads = 6;
    std::vector<uintptr_t> lines(kThreads);
    std::atomic<int> allocated{0};
    std::atomic<bool> fresh{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            if (AllocatorThreadIndex::Peek() >= 0)
                fresh = false;
            void* p = allocator.Allocate(16, 16);
            lines[t] = reinterpret_cast<uintptr_t>(p) / 64;
            // All hold their blocks, and so their thread indexes, at the same time.
            ++allocated;
            while (allocated.load() < kThreads)
                std::this_thread::yield();
            EXPECT_TRUE(allocator.TryDeallocate(p));
        });
    for (std::thread& thread : threads)
        thread.join();
    if (!fresh)
        GTEST_SKIP() << "the threads held an index before their first block";
    EXPECT_EQ(std::set<uintptr_t>(lines.begin(), lines.end()).size(), size_t(kThreads));
}

namespace
{
// A low-level heap whose blocks come from many 4 GB regions, as a long-running 64-bit process gets
// from glibc (main heap, thread arenas, mapped large blocks).
struct ScatteredHeap
{
    static constexpr int kRegions = 24;
    static constexpr size_t kAreaSize = 1 << 16;
    static char* areas[kRegions];
    static size_t used[kRegions];
    static int next;

    static bool Map()
    {
        std::set<uint32_t> highWords;
        for (int i = 0; i < kRegions; ++i)
        {
            void* hint = reinterpret_cast<void*>(uintptr_t(0x200000000000) + (uintptr_t(i) << 32));
            void* area = mmap(hint, kAreaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (area == MAP_FAILED)
                return false;
            areas[i] = static_cast<char*>(area);
            used[i] = 0;
            highWords.insert(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(area) >> 32));
        }
        next = 0;
        return highWords.size() == size_t(kRegions);
    }
    static void Unmap()
    {
        for (char* area : areas)
            if (area != nullptr)
                munmap(area, kAreaSize);
    }
    static void* Malloc(size_t size)
    {
        const int region = next++ % kRegions;
        if (used[region] + size > kAreaSize)
            return nullptr;
        void* p = areas[region] + used[region];
        used[region] += (size + 15) & ~size_t(15);
        return p;
    }
    static void* Realloc(void* ptr, size_t newSize, size_t oldSize)
    {
        void* p = Malloc(newSize);
        if (p != nullptr)
            std::memcpy(p, ptr, oldSize < newSize ? oldSize : newSize);
        return p;
    }
    // Blocks live in the areas and are never reused; the map's nodes come from the real heap.
    static void Free(void* p, size_t size)
    {
        for (char* area : areas)
            if (static_cast<char*>(p) >= area && static_cast<char*>(p) < area + kAreaSize)
                return;
        LowLevelAllocator::Free(p, size);
    }
    static void* CallocChecked(size_t count, size_t size) { return LowLevelAllocator::CallocChecked(count, size); }
};
char* ScatteredHeap::areas[kRegions] = {};
size_t ScatteredHeap::used[kRegions] = {};
int ScatteredHeap::next = 0;
} // namespace

TEST(VuruzDefaultAllocator, BlocksFromMoreRegionsThanSlotsAreStillFoundAndFreed)
{
    static_assert(ScatteredHeap::kRegions > VuruzDefaultAllocator<ScatteredHeap>::kRegionSlots,
                  "the heap must use more regions than the map has slots");
    if (!ScatteredHeap::Map())
    {
        ScatteredHeap::Unmap();
        GTEST_SKIP() << "could not map one area in each of the wanted address regions";
    }
    {
        VuruzDefaultAllocator<ScatteredHeap> allocator("ALLOC_SCATTERED");
        std::vector<void*> blocks;
        LogRecorder log;
        for (int i = 0; i < 3 * ScatteredHeap::kRegions; ++i)
        {
            // Above the small-block pool, so that each block is one of the scattered heap's.
            void* p = allocator.Allocate(600 + i, 16);
            ASSERT_NE(p, nullptr);
            blocks.push_back(p);
        }
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_TRUE(allocator.Contains(blocks[i])) << i;
            EXPECT_EQ(allocator.GetPtrSize(blocks[i]), 600 + i);
        }
        // Free the blocks of the regions that hold slots first: the slots open up for other regions
        // while blocks taken before that still wait to be found.
        for (size_t i = 0; i < blocks.size(); ++i)
            if (i % ScatteredHeap::kRegions < 10)
            {
                EXPECT_TRUE(allocator.TryDeallocate(blocks[i])) << i;
            }
        void* late = allocator.Allocate(64, 16);
        EXPECT_TRUE(allocator.Contains(late));
        for (size_t i = 0; i < blocks.size(); ++i)
            if (i % ScatteredHeap::kRegions >= 10)
            {
                EXPECT_TRUE(allocator.TryDeallocate(blocks[i])) << i;
            }
        EXPECT_TRUE(allocator.TryDeallocate(late));
        for (void* p : blocks)
            EXPECT_FALSE(allocator.Contains(p));
        EXPECT_EQ(allocator.GetAllocationCount(), 0);
        EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
        EXPECT_TRUE(log.entries.empty());
    }
    ScatteredHeap::Unmap();
}

namespace
{
// A low-level heap that puts each block where the test says, inside one 32 MB stretch of addresses
// (so one shard of the map); blocks are never reused, so a freed one still reads as it was.
struct PlacedHeap
{
    static constexpr size_t kStretch = size_t(32) << 20;
    static char* mapping;
    static char* stretch;
    static char* next;

    static bool Map()
    {
        void* p = mmap(nullptr, 2 * kStretch, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return false;
        mapping = static_cast<char*>(p);
        stretch = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + kStretch - 1) & ~(uintptr_t(kStretch) - 1));
        return true;
    }
    static void Unmap() { munmap(mapping, 2 * kStretch); }
    static void* Malloc(size_t) { return next; }
    static void* Realloc(void*, size_t, size_t) { return nullptr; }
    static void Free(void* p, size_t size)
    {
        if (static_cast<char*>(p) < mapping || static_cast<char*>(p) >= mapping + 2 * kStretch)
            LowLevelAllocator::Free(p, size);
    }
    static void* CallocChecked(size_t count, size_t size) { return LowLevelAllocator::CallocChecked(count, size); }
};
char* PlacedHeap::mapping = nullptr;
char* PlacedHeap::stretch = nullptr;
char* PlacedHeap::next = nullptr;
} // namespace

// A thread remembers where it looked up more than one stretch of 256 KB. When the map node of one of
// them goes and comes back for other addresses, what it remembered of the first must not vouch for a
// freed block there.
TEST(VuruzDefaultAllocator, LookUpsRememberedForAGoneMapNodeVouchForNothing)
{
    if (!PlacedHeap::Map())
        GTEST_SKIP() << "could not map the stretch";
    {
        VuruzDefaultAllocator<PlacedHeap> allocator("ALLOC_PLACED");
        // Above the cached sizes: a free unregisters the block at once.
        const size_t size = VuruzDefaultAllocator<PlacedHeap>::kMaxCachedSize + 1000;
        // Neighbouring stretches of 256 KB.
        char* const spans[3] = {PlacedHeap::stretch, PlacedHeap::stretch + (1 << 18), PlacedHeap::stretch + (2 << 18)};
        void* blocks[3] = {};
        for (int i = 0; i < 2; ++i)
        {
            PlacedHeap::next = spans[i];
            blocks[i] = allocator.Allocate(size, 16);
            ASSERT_NE(blocks[i], nullptr);
        }
        EXPECT_TRUE(allocator.Contains(blocks[0]));
        EXPECT_TRUE(allocator.Contains(blocks[1]));
        // The first stretch's node goes, and is taken again for the third at the same offset.
        EXPECT_TRUE(allocator.TryDeallocate(blocks[0]));
        PlacedHeap::next = spans[2];
        blocks[2] = allocator.Allocate(size, 16);
        ASSERT_NE(blocks[2], nullptr);
        EXPECT_FALSE(allocator.Contains(blocks[0]));
        EXPECT_FALSE(allocator.TryDeallocate(blocks[0]));
        EXPECT_TRUE(allocator.Contains(blocks[1]));
        EXPECT_TRUE(allocator.Contains(blocks[2]));
        EXPECT_TRUE(allocator.TryDeallocate(blocks[1]));
        EXPECT_TRUE(allocator.TryDeallocate(blocks[2]));
        EXPECT_EQ(allocator.GetAllocationCount(), 0);
        EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
    }
    PlacedHeap::Unmap();
}

namespace
{
// A low-level heap that knows its live blocks.
struct CountingHeap
{
    static std::set<void*> live;
    static int liveChunks; // blocks of the pool's chunk size
    static int mallocs;
    static std::map<void*, size_t> largeBlocks; // those of 1 MB and more, with their sizes
    static void* Malloc(size_t size)
    {
        ++mallocs;
        void* p = std::malloc(size);
        if (p != nullptr)
            live.insert(p);
        liveChunks += p != nullptr && size == SmallBlockPool::kChunkSize;
        if (p != nullptr && size >= (size_t(1) << 20))
            largeBlocks[p] = size;
        return p;
    }
    static void* Realloc(void* ptr, size_t newSize, size_t)
    {
        void* p = std::realloc(ptr, newSize);
        if (p != nullptr)
        {
            live.erase(ptr);
            live.insert(p);
            largeBlocks.erase(ptr);
            if (newSize >= (size_t(1) << 20))
                largeBlocks[p] = newSize;
        }
        return p;
    }
    static void Free(void* ptr, size_t size)
    {
        liveChunks -= size == SmallBlockPool::kChunkSize;
        EXPECT_EQ(live.erase(ptr), 1u) << "not a block of the low-level heap";
        largeBlocks.erase(ptr);
        std::free(ptr);
    }
    static size_t LargeBytes()
    {
        size_t bytes = 0;
        for (const auto& block : largeBlocks)
            bytes += block.second;
        return bytes;
    }
    static void* CallocChecked(size_t count, size_t size)
    {
        void* p = std::calloc(count, size);
        if (p != nullptr)
            live.insert(p);
        return p;
    }
};
std::set<void*> CountingHeap::live;
int CountingHeap::liveChunks = 0;
int CountingHeap::mallocs = 0;
std::map<void*, size_t> CountingHeap::largeBlocks;
} // namespace

// Small blocks come from the pool, others (and aligned ones) from the low-level heap; whichever way a
// block is taken, moved or freed, what it answers is the same, and every low-level block goes back.
TEST(VuruzDefaultAllocator, PooledAndHeapBlocksAnswerAlikeAndAllMemoryGoesBack)
{
    struct Case
    {
        size_t size, alignment, newSize, newAlignment;
    };
    const Case cases[] = {{1, 16, 16, 16},  {40, 16, 48, 16},   {48, 16, 200, 16},   {256, 16, 257, 16},
                          {257, 16, 40, 16}, {100, 8, 100, 32},  {200, 32, 24, 16},   {200, 64, 250, 8},
                          {24, 4096, 24, 16}, {5000, 16, 100, 16}, {100, 16, 5000, 16}, {0, 16, 256, 16},
                          {512, 16, 513, 16}, {513, 16, 300, 16}, {480, 32, 480, 16}};
    CountingHeap::live.clear();
    {
        VuruzDefaultAllocator<CountingHeap> allocator("ALLOC_COUNTED");
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.size << "/" << c.alignment << " -> " << c.newSize << "/" << c.newAlignment);
            // Enough blocks that the aligned ones meet every padding their alignment allows.
            std::vector<void*> blocks;
            for (unsigned i = 0; i < 40; ++i)
            {
                void* p = allocator.Allocate(c.size, c.alignment);
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(IsAligned(p, c.alignment));
                Fill(p, c.size, i);
                blocks.push_back(p);
            }
            EXPECT_EQ(allocator.GetAllocatedBytes(), 40 * c.size);
            EXPECT_EQ(allocator.GetReservedBytes(), 40 * (c.size + DefaultAllocator::kBlockOverhead));
            for (unsigned i = 0; i < 40; ++i)
            {
                EXPECT_TRUE(allocator.Contains(blocks[i]));
                EXPECT_EQ(allocator.GetPtrSize(blocks[i]), c.size);
                void* q = allocator.Reallocate(blocks[i], c.newSize, c.newAlignment);
                ASSERT_NE(q, nullptr);
                EXPECT_TRUE(IsAligned(q, c.newAlignment));
                EXPECT_TRUE(Holds(q, c.size < c.newSize ? c.size : c.newSize, i));
                EXPECT_EQ(allocator.GetPtrSize(q), c.newSize);
                blocks[i] = q;
            }
            EXPECT_EQ(allocator.GetAllocatedBytes(), 40 * c.newSize);
            EXPECT_EQ(allocator.GetAllocationCount(), 40);
            for (void* p : blocks)
            {
                EXPECT_TRUE(allocator.Contains(p));
                EXPECT_TRUE(allocator.TryDeallocate(p));
                EXPECT_FALSE(allocator.Contains(p));
            }
            EXPECT_EQ(allocator.GetAllocationCount(), 0);
            EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
        }
    }
    EXPECT_TRUE(CountingHeap::live.empty()) << CountingHeap::live.size() << " low-level blocks left";
}

// What an unload frees is kept for reuse, in the thread's cache and the pool's chunks, until the
// allocator is asked to give free memory back.
TEST(VuruzDefaultAllocator, MemoryFreedByAnUnloadGoesBackWhenAskedFor)
{
    CountingHeap::live.clear();
    VuruzDefaultAllocator<CountingHeap> allocator("ALLOC_COUNTED");
    for (size_t size : {48, 300, 500})
    {
        SCOPED_TRACE(size);
        void* warm = allocator.Allocate(size, 16);
        allocator.Deallocate(warm);
        allocator.ReleaseFreeMemory();
        EXPECT_EQ(CountingHeap::liveChunks, 0);
        std::vector<void*> blocks;
        for (int i = 0; i < 3000; ++i)
            blocks.push_back(allocator.Allocate(size, 16));
        for (void* p : blocks)
            allocator.Deallocate(p);
        // (Without the pool, as under the leak checker, the blocks went straight back.)
        allocator.ReleaseFreeMemory();
        EXPECT_EQ(CountingHeap::liveChunks, 0);
        // And serves on.
        void* p = allocator.Allocate(size, 16);
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, size);
        allocator.Deallocate(p);
    }
}

// A large freed block serves a later request that it holds without leaving much of itself unused,
// and goes back to the low-level heap when free memory is asked for; what is kept stays bounded.
TEST(VuruzDefaultAllocator, LargeFreedBlockServesASimilarRequestUntilFreeMemoryGoesBack)
{
    constexpr size_t MB = size_t(1) << 20;
#ifdef VURUZ_LEAK_CHECKED
    constexpr bool kKeeps = false;
#else
    constexpr bool kKeeps = true;
#endif
    struct Case
    {
        size_t size, alignment, nextSize, nextAlignment;
        bool reused;
    };
    const Case cases[] = {{20 * MB, 16, 20 * MB, 16, true},    {20 * MB, 16, 20 * MB - 4096, 64, true},
                          {20 * MB, 16, 20 * MB + 1, 16, false}, {20 * MB, 8, 20 * MB + 8, 64, false},
                          {40 * MB, 16, 20 * MB, 16, false},     {8 * MB, 16, 8 * MB, 16, false}};
    CountingHeap::live.clear();
    {
        VuruzDefaultAllocator<CountingHeap> allocator("ALLOC_COUNTED");
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.size << "/" << c.alignment << " -> " << c.nextSize << "/" << c.nextAlignment);
            void* first = allocator.Allocate(c.size, c.alignment);
            ASSERT_NE(first, nullptr);
            allocator.Deallocate(first);
            EXPECT_FALSE(allocator.Contains(first));
            const int mallocsBefore = CountingHeap::mallocs;
            char* next = static_cast<char*>(allocator.Allocate(c.nextSize, c.nextAlignment));
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(CountingHeap::mallocs == mallocsBefore, kKeeps && c.reused);
            EXPECT_TRUE(IsAligned(next, c.nextAlignment));
            EXPECT_TRUE(allocator.Contains(next));
            EXPECT_EQ(allocator.GetPtrSize(next), c.nextSize);
            EXPECT_EQ(allocator.GetAllocatedBytes(), c.nextSize);
            // Both ends are the caller's.
            next[0] = 1;
            next[c.nextSize - 1] = 2;
            allocator.Deallocate(next);
            allocator.ReleaseFreeMemory();
            EXPECT_EQ(CountingHeap::LargeBytes(), 0u);
        }

        // Many large blocks freed at once: what is kept stays within the bound.
        std::vector<void*> blocks;
        for (int i = 0; i < 2 * DefaultAllocator::kRetainedSlots; ++i)
            blocks.push_back(allocator.Allocate(DefaultAllocator::kRetainedMaxBytes / 3, 16));
        for (void* p : blocks)
            allocator.Deallocate(p);
        EXPECT_LE(CountingHeap::LargeBytes(), DefaultAllocator::kRetainedMaxBytes);
        EXPECT_LE(CountingHeap::largeBlocks.size(), static_cast<size_t>(DefaultAllocator::kRetainedSlots));
        allocator.ReleaseFreeMemory();
        EXPECT_EQ(CountingHeap::LargeBytes(), 0u);

        // A kept block goes with the allocator too.
        allocator.Deallocate(allocator.Allocate(20 * MB, 16));
    }
    EXPECT_TRUE(CountingHeap::live.empty()) << CountingHeap::live.size() << " low-level blocks left";
}

TEST(LowLevelAllocator, CallocCheckedRefusesOverflowingProducts)
{
    LogRecorder log;
    EXPECT_EQ(LowLevelAllocator::CallocChecked(SIZE_MAX / 2, 3), nullptr);
    EXPECT_EQ(log.ModeOf("Overflow in memory allocator."), kLogModeError);
    unsigned char* p = static_cast<unsigned char*>(LowLevelAllocator::CallocChecked(16, 4));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(p[i], 0) << i;
    LowLevelAllocator::Free(p, 64);
}
