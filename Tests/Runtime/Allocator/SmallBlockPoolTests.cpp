#include "Runtime/Allocator/SmallBlockPool.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
// A system heap that counts its blocks and can be told to refuse.
struct ChunkHeap
{
    static int live;
    static bool refuse;
    static void* last;
    static void* Malloc(size_t size)
    {
        if (refuse)
            return nullptr;
        ++live;
        last = std::malloc(size);
        return last;
    }
    static void Free(void* ptr, size_t)
    {
        --live;
        std::free(ptr);
    }
};
int ChunkHeap::live = 0;
bool ChunkHeap::refuse = false;
void* ChunkHeap::last = nullptr;
} // namespace

TEST(SmallBlockPool, SlotsAreAlignedDisjointAndReusedAfterFree)
{
    SmallBlockPool pool(&ChunkHeap::Malloc, &ChunkHeap::Free);
    // -1: a thread without an index, served from the shared lists.
    for (int thread : {0, -1})
        for (int sizeClass : {0, 4, SmallBlockPool::kClassCount - 1})
        {
            SCOPED_TRACE(testing::Message() << "thread " << thread << " class " << sizeClass);
            const size_t slotSize = SmallBlockPool::SlotSize(sizeClass);
            // More than one chunk holds, so that carving crosses into a new one.
            const size_t count = 2 * SmallBlockPool::kChunkSize / slotSize + 3;
            std::vector<char*> slots;
            for (size_t i = 0; i < count; ++i)
            {
                char* slot = static_cast<char*>(pool.Allocate(thread, sizeClass));
                ASSERT_NE(slot, nullptr);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(slot) % 16, 0u);
                std::memset(slot, static_cast<int>(i), slotSize);
                slots.push_back(slot);
            }
            std::set<char*> sorted(slots.begin(), slots.end());
            ASSERT_EQ(sorted.size(), count);
            for (auto it = sorted.begin(); std::next(it) != sorted.end(); ++it)
                ASSERT_GE(static_cast<size_t>(*std::next(it) - *it), slotSize);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(slots[i][slotSize - 1], static_cast<char>(i));
            pool.Free(thread, slots[5], sizeClass);
            EXPECT_EQ(pool.Allocate(thread, sizeClass), slots[5]);
            for (char* slot : slots)
                pool.Free(thread, slot, sizeClass);
        }
}

TEST(SmallBlockPool, ChunksGoBackOnlyWhenNoSlotIsHeld)
{
    ChunkHeap::live = 0;
    void* kept = nullptr;
    {
        SmallBlockPool pool(&ChunkHeap::Malloc, &ChunkHeap::Free);
        void* a = pool.Allocate(0, 3);
        void* b = pool.Allocate(-1, 9);
        EXPECT_EQ(ChunkHeap::live, 2);
        // Freed by threads other than the ones that took them.
        pool.Free(-1, a, 3);
        pool.Free(1, b, 9);
        ChunkHeap::refuse = true;
        EXPECT_EQ(pool.Allocate(2, 7), nullptr);
        EXPECT_EQ(pool.Allocate(1, 9), b);
        ChunkHeap::refuse = false;
        pool.Free(-1, b, 9);
    }
    EXPECT_EQ(ChunkHeap::live, 0);
    {
        SmallBlockPool pool(&ChunkHeap::Malloc, &ChunkHeap::Free);
        kept = pool.Allocate(0, 1);
        std::memset(kept, 1, SmallBlockPool::SlotSize(1));
    }
    // A slot still held keeps its chunk.
    EXPECT_EQ(ChunkHeap::live, 1);
    EXPECT_EQ(static_cast<char*>(kept)[0], 1);
    // The pool is gone: the holder gives the chunk back itself.
    ChunkHeap::Free(ChunkHeap::last, 0);
}

TEST(SmallBlockPool, SlotsFreedOnOneThreadServeAnotherWithoutSharingALiveSlot)
{
    SmallBlockPool pool([](size_t size) { return std::malloc(size); }, [](void* ptr, size_t) { std::free(ptr); });
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    const int sizeClass = 2;
    const size_t slotSize = SmallBlockPool::SlotSize(sizeClass);
    // Each round a thread takes slots, stamps them, hands them to its neighbour, and frees the ones
    // its other neighbour handed it: frees outgrow the thread's list and go back as batches.
    const size_t perRound = 3 * (size_t(64) << 10) / slotSize;
    std::mutex mutex;
    std::vector<std::vector<void*>> handed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
            {
                std::vector<void*> taken;
                for (size_t i = 0; i < perRound; ++i)
                {
                    void* slot = pool.Allocate(t, sizeClass);
                    ASSERT_NE(slot, nullptr);
                    std::memset(slot, t + 1, slotSize);
                    taken.push_back(slot);
                }
                for (void* slot : taken)
                    for (size_t b = 0; b < slotSize; b += 7)
                        ASSERT_EQ(static_cast<char*>(slot)[b], t + 1);
                std::vector<void*> mine;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    handed[(t + 1) % kThreads].insert(handed[(t + 1) % kThreads].end(), taken.begin(), taken.end());
                    mine.swap(handed[t]);
                }
                for (void* slot : mine)
                    pool.Free(t, slot, sizeClass);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (void* slot : handed[t])
            pool.Free(t, slot, sizeClass);
}

TEST(SmallBlockPool, FreeChunksGoBackAfterAnUnloadAndHeldOrUnreadableSlotsKeepTheirs)
{
    ChunkHeap::live = 0;
    SmallBlockPool pool(&ChunkHeap::Malloc, &ChunkHeap::Free);
    // Classes below and above 256 bytes; three chunks' worth each, freed by their own thread (so that
    // most go to the batches), by a thread without an index, and one slot by an unreadable thread.
    for (int sizeClass : {3, 16, SmallBlockPool::kClassCount - 1})
    {
        SCOPED_TRACE(testing::Message() << "class " << sizeClass);
        ChunkHeap::live = 0;
        const size_t slotSize = SmallBlockPool::SlotSize(sizeClass);
        const size_t count = 3 * SmallBlockPool::kChunkSize / slotSize;
        std::vector<char*> slots;
        for (size_t i = 0; i < count; ++i)
            slots.push_back(static_cast<char*>(pool.Allocate(i % 2 == 0 ? 0 : -1, sizeClass)));
        const int chunks = ChunkHeap::live;
        ASSERT_GE(chunks, 3);

        // The first slot is held: its chunk stays, every other chunk goes.
        for (size_t i = 1; i < count; ++i)
            pool.Free(i % 2 == 0 ? 0 : -1, slots[i], sizeClass);
        EXPECT_EQ(pool.ReleaseFreeChunks(0), static_cast<size_t>(chunks - 1));
        EXPECT_EQ(ChunkHeap::live, 1);

        // Freed by a thread whose lists only that thread may touch: the chunk still stays.
        pool.Free(5, slots[0], sizeClass);
        EXPECT_EQ(pool.ReleaseFreeChunks(0), 0u);
        EXPECT_EQ(ChunkHeap::live, 1);
        // Back on a list the caller can read, it goes.
        ASSERT_EQ(pool.Allocate(5, sizeClass), slots[0]);
        pool.Free(0, slots[0], sizeClass);
        EXPECT_EQ(pool.ReleaseFreeChunks(0), 1u);
        EXPECT_EQ(ChunkHeap::live, 0);

        // The pool serves on from new chunks and never hands out memory it gave back (the system heap's
        // checker would see it).
        std::vector<char*> again;
        for (size_t i = 0; i < count; ++i)
        {
            char* slot = static_cast<char*>(pool.Allocate(i % 3 == 0 ? -1 : 0, sizeClass));
            ASSERT_NE(slot, nullptr);
            std::memset(slot, 7, slotSize);
            again.push_back(slot);
        }
        std::set<char*> distinct(again.begin(), again.end());
        EXPECT_EQ(distinct.size(), count);
        for (size_t i = 0; i < count; ++i)
            pool.Free(i % 3 == 0 ? -1 : 0, again[i], sizeClass);
        pool.ReleaseFreeChunks(0);
        EXPECT_EQ(ChunkHeap::live, 0);
    }
}
