/*
 * Tests an allocator for short-lived job memory that fills blocks in order and takes a block back
 * once everything in it is freed. Requests that do not fit go to an overflow manager and are
 * counted. FrameMaintenance ages the blocks and reports leaks through the log, which the tests
 * read with a recorder. Small block sizes exercise the plain layout and kMinChunkedBlockSize the
 * one where threads fill chunks of their own, including use from several threads.
 */
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
const char kInvalidPointer[] = "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!";
const char kOldAllocations[] =
    "Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak";
const char kRemaining[] =
    "Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance";
const char kDebugHint[] = "To Debug, enable the define: TLA_DEBUG_STACK_LEAK in ThreadsafeLinearAllocator. This "
                          "will output the callstacks of the leaked allocations";

// Counts exact matches, so a test can tell a message logged once from one repeated for several
// blocks or allocations.
size_t Count(const LogRecorder& log, const char* message)
{
    size_t n = 0;
    for (const LogRecorder::Entry& e : log.entries)
        n += e.message == message;
    return n;
}

// Overflow requests reach a manager of the test's own, where the boot allocator serves them.
class ThreadsafeLinearAllocatorTest : public ::testing::Test
{
protected:
    // A second call replaces the allocator and destroys the previous one, so pointers from an
    // earlier Make or its blocks must not be used afterwards.
    ThreadsafeLinearAllocator* Make(int blockSize, int maxBlocks, bool frameCheck = true)
    {
        allocator = std::make_unique<ThreadsafeLinearAllocator>(blockSize, maxBlocks, frameCheck, "ALLOC_TEMP_JOB",
                                                                &*local);
        return allocator.get();
    }
    // Declared before the allocator, which holds a pointer to this manager and therefore has to be
    // destroyed first.
    LocalMemoryManager local;
    std::unique_ptr<ThreadsafeLinearAllocator> allocator;
};
} // namespace

TEST_F(ThreadsafeLinearAllocatorTest, BlocksAreAlignedSizedAndContained)
{
    ThreadsafeLinearAllocator* tla = Make(65536, 4);
    EXPECT_EQ(tla->GetBlockCount(), 1);
    EXPECT_EQ(tla->GetReservedBytes(), 65536u);
    for (size_t alignment : {16, 64, 256, 4096})
    {
        SCOPED_TRACE(alignment);
        void* p = tla->Allocate(100, alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        EXPECT_EQ(tla->GetPtrSize(p), 100u);
        EXPECT_TRUE(tla->Contains(p));
        // Strictly more than the 100 bytes requested: this total includes the cost of the
        // allocation, while GetPtrSize gives the requested size alone.
        EXPECT_GT(tla->GetAllocatedBytes(), 100u);
        tla->Deallocate(p);
    }
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
    // Testing outside + 16 rather than outside keeps the 16 bytes in front of the tested address
    // within the array too.
    alignas(16) char outside[32];
    EXPECT_FALSE(tla->Contains(outside + 16));
}

TEST_F(ThreadsafeLinearAllocatorTest, DoubleFreeIsDetectedAndIgnored)
{
    ThreadsafeLinearAllocator* tla = Make(65536, 4);
    void* p = tla->Allocate(64, 16);
    // Keeps the block in use after p is freed. Without it the count would be zero before the
    // second free, and a wrong extra decrement could not be seen.
    void* keep = tla->Allocate(64, 16);
    {
        LogRecorder log;
        tla->Deallocate(p);
        EXPECT_EQ(log.ModeOf(kInvalidPointer), -1);
    }
    LogRecorder log;
    // Still answers true: the address belongs to this allocator, even though the free itself is
    // reported and ignored.
    EXPECT_TRUE(tla->TryDeallocate(p));
    EXPECT_EQ(log.ModeOf(kInvalidPointer), kLogModeError);
    EXPECT_EQ(Count(log, kInvalidPointer), 1u);
    EXPECT_GT(tla->GetAllocatedBytes(), 0u); // the second free did not drop the block's live count
    tla->Deallocate(keep);
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
}

TEST_F(ThreadsafeLinearAllocatorTest, AllocationKeptThroughFourFramesIsReportedWhenTheFrameCheckIsOn)
{
    for (bool frameCheck : {true, false})
    {
        SCOPED_TRACE(frameCheck);
        ThreadsafeLinearAllocator* tla = Make(65536, 4, frameCheck);
        void* p = tla->Allocate(64, 16);
        void* shortLived = tla->Allocate(64, 16);
        LogRecorder log;
        // Three frames are still within the limit, so nothing may be logged yet; the fourth call
        // below crosses it.
        for (int frame = 1; frame <= 3; ++frame)
        {
            tla->FrameMaintenance(false);
            if (frame == 1)
                tla->Deallocate(shortLived);
        }
        EXPECT_EQ(Count(log, kOldAllocations), 0u);
        tla->FrameMaintenance(false);
        EXPECT_EQ(Count(log, kOldAllocations), frameCheck ? 1u : 0u);
        EXPECT_EQ(Count(log, kDebugHint), frameCheck ? 1u : 0u);
        if (frameCheck)
        {
            EXPECT_EQ(log.ModeOf(kOldAllocations), kLogModeScriptingWarning | kLogModeDontExtractStacktrace);
        }
        // Has to happen before the next pass, where Make destroys this allocator.
        tla->Deallocate(p);
    }
}

TEST_F(ThreadsafeLinearAllocatorTest, CleanupReportsRemainingAllocationsOnce)
{
    ThreadsafeLinearAllocator* tla = Make(4096, 4);
    std::vector<void*> blocks;
    // 100 * 100 = 10000 bytes cannot fit in a single 4096-byte block, so the leak spans blocks and
    // the check below shows that it is still reported once.
    for (int i = 0; i < 100; ++i) // spread over several blocks
        blocks.push_back(tla->Allocate(100, 16));
    ASSERT_GT(tla->GetBlockCount(), 1);
    {
        LogRecorder log;
        tla->FrameMaintenance(true);
        EXPECT_EQ(Count(log, kRemaining), 1u);
        EXPECT_EQ(Count(log, kDebugHint), 1u);
    }
    for (void* p : blocks)
        tla->Deallocate(p);
    LogRecorder log;
    tla->FrameMaintenance(true);
    EXPECT_EQ(Count(log, kRemaining), 0u);
}

TEST_F(ThreadsafeLinearAllocatorTest, FullBlocksOverflowAndEmptiedBlocksComeBack)
{
    ThreadsafeLinearAllocator* tla = Make(4096, 2);
    // A request of a block or more never enters a block.
    void* big = tla->Allocate(5000, 16);
    // 5000 exceeds the 4096-byte block, so the request overflows although the first block is
    // empty.
    EXPECT_EQ(tla->GetOverflowCount(), 1);
    std::memset(big, 1, 5000);

    std::vector<void*> inBlocks;
    // Ends when a 200-byte request is the first to raise the overflow count to 2. That last
    // pointer is not in a block, so it is taken off the list and freed separately.
    while (tla->GetOverflowCount() == 1)
        inBlocks.push_back(tla->Allocate(200, 16));
    void* overflowed = inBlocks.back();
    inBlocks.pop_back();
    EXPECT_EQ(tla->GetBlockCount(), 2);
    // No block is current while all permitted blocks are full.
    EXPECT_EQ(tla->GetCurrentBlockIndex(), -1);
    // Equal blocks filled with equal requests hold equally many, so the first half of the list
    // lies in block 0 and the second half in block 1.
    const size_t perBlock = inBlocks.size() / 2;

    // Emptying one full block makes it current again while every block was full.
    for (size_t i = 0; i < perBlock; ++i)
        tla->Deallocate(inBlocks[i]);
    EXPECT_EQ(tla->GetCurrentBlockIndex(), 0);
    void* again = tla->Allocate(200, 16);
    // An emptied block is filled from its start again, so the first request gets the address of
    // the block's first allocation.
    EXPECT_EQ(again, inBlocks[0]);

    tla->Deallocate(overflowed);
    tla->Deallocate(big);
    EXPECT_EQ(tla->GetOverflowCount(), 0);
    // Starts at perBlock because the first half is already freed. The address inBlocks[0] is live
    // again, but as again, and is freed once below.
    for (size_t i = perBlock; i < inBlocks.size(); ++i)
        tla->Deallocate(inBlocks[i]);
    tla->Deallocate(again);
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
    EXPECT_EQ(tla->GetBlockCount(), 2); // blocks are kept for reuse
}

TEST_F(ThreadsafeLinearAllocatorTest, ReallocationMovesOnlyToGrowOrRealign)
{
    ThreadsafeLinearAllocator* tla = Make(65536, 4);
    // Reallocating null acts as a plain allocation.
    char* p = static_cast<char*>(tla->Reallocate(nullptr, 40, 16));
    std::strcpy(p, "job data");
    EXPECT_EQ(tla->Reallocate(p, 20, 16), p);
    char* grown = static_cast<char*>(tla->Reallocate(p, 4000, 16));
    EXPECT_NE(grown, p);
    EXPECT_STREQ(grown, "job data");
    // The size shrinks from 4000 to 100, yet the stricter alignment may force a move. The old
    // address could happen to be aligned to 1024 already, so the test checks alignment and
    // contents but not that the pointer changed.
    char* realigned = static_cast<char*>(tla->Reallocate(grown, 100, 1024));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(realigned) % 1024, 0u);
    EXPECT_STREQ(realigned, "job data");
    tla->Deallocate(realigned);
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
}

TEST_F(ThreadsafeLinearAllocatorTest, ConcurrentJobsNeverShareBytes)
{
    // Small blocks and few of them: threads keep switching, recycling and overflowing blocks.
    ThreadsafeLinearAllocator* tla = Make(16384, 3);
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int i = 0; i < 20000; ++i)
            {
                // Sizes run from 16 to 915 and differ between threads: for i = 10 and t = 1, 1327
                // % 900 = 427 gives 443 bytes.
                const size_t size = 16 + static_cast<size_t>((i * 131 + t * 17) % 900);
                unsigned char* p = static_cast<unsigned char*>(tla->Allocate(size, 16));
                // Stamps are 1 to 8, one per thread, so a byte written by another thread shows up
                // when the block is checked before its free.
                std::memset(p, t + 1, size);
                live.emplace_back(p, size);
                // Every fifth pass frees one block, so the list grows by four in five passes. Once
                // it reaches 25 each pass frees one, which holds it at 24 and keeps old and new
                // blocks mixed.
                if (live.size() > 24 || i % 5 == 0)
                {
                    const auto& oldest = live.front();
                    for (size_t k = 0; k < oldest.second; ++k)
                        if (oldest.first[k] != t + 1)
                        {
                            corrupted.fetch_add(1);
                            break;
                        }
                    // Must come before the erase: oldest refers to the list's first element, which
                    // erase overwrites.
                    tla->Deallocate(oldest.first);
                    live.erase(live.begin());
                }
            }
            for (const auto& block : live)
                tla->Deallocate(block.first);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
    EXPECT_EQ(tla->GetOverflowCount(), 0);
}

// Blocks of the engine's sizes: each thread fills chunks of its own.
TEST_F(ThreadsafeLinearAllocatorTest, ChunkedBlocksAnswerAndAgeLikePlainOnes)
{
    // The smallest size at which blocks are split into chunks, so these checks cover the chunked
    // layout.
    ThreadsafeLinearAllocator* tla = Make(ThreadsafeLinearAllocator::kMinChunkedBlockSize, 4);
    std::vector<void*> live;
    for (size_t alignment : {16, 64, 256, 4096})
        for (size_t size : {1, 100, 3000, 40000})
        {
            SCOPED_TRACE(testing::Message() << "size " << size << " alignment " << alignment);
            void* p = tla->Allocate(size, alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
            EXPECT_EQ(tla->GetPtrSize(p), size);
            EXPECT_TRUE(tla->Contains(p));
            std::memset(p, 7, size);
            live.push_back(p);
        }
    // Even 40000 bytes at an alignment of 4096 must be served from a block rather than from the
    // overflow manager.
    EXPECT_EQ(tla->GetOverflowCount(), 0);
    EXPECT_GT(tla->GetAllocatedBytes(), 0u);
    {
        LogRecorder log;
        for (int frame = 0; frame < 4; ++frame)
            tla->FrameMaintenance(false);
        // Sixteen allocations are too old by now, but they give one report, not one each.
        EXPECT_EQ(Count(log, kOldAllocations), 1u);
        tla->FrameMaintenance(true);
        EXPECT_EQ(Count(log, kRemaining), 1u);
    }
    // Freed on another thread than the one whose chunk holds them.
    std::thread([&] {
        for (void* p : live)
            tla->Deallocate(p);
    }).join();
    // The main thread's chunk is still open, but nothing lives in it.
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
    LogRecorder log;
    tla->FrameMaintenance(true);
    EXPECT_EQ(Count(log, kRemaining), 0u);
    // The whole allocator is empty here, and a second free must still be recognised as such in a
    // chunked block.
    EXPECT_TRUE(tla->TryDeallocate(live[0]));
    EXPECT_EQ(Count(log, kInvalidPointer), 1u);
}

TEST_F(ThreadsafeLinearAllocatorTest, ChunkOfAnEndedThreadNoLongerHoldsItsBlock)
{
    const int blockSize = ThreadsafeLinearAllocator::kMinChunkedBlockSize;
    ThreadsafeLinearAllocator* tla = Make(blockSize, 2);
    void* leftBehind = nullptr;
    // The thread ends with its chunk still open, and the main thread then frees the one allocation
    // in it.
    std::thread([&] { leftBehind = tla->Allocate(100, 16); }).join();
    tla->Deallocate(leftBehind);
    // Cycle through both blocks a few times; every block must come back each time, including the one
    // where the ended thread had its chunk.
    for (int round = 0; round < 6; ++round)
    {
        std::vector<void*> blocks;
        // Fifteen requests of a sixteenth of a block take 15/16 of a block per round. Six rounds
        // need more than five blocks' worth from just two, so a block that never came back would
        // show as overflow.
        for (int i = 0; i < 15; ++i)
            blocks.push_back(tla->Allocate(static_cast<size_t>(blockSize) / 16, 16));
        for (void* p : blocks)
            tla->Deallocate(p);
    }
    EXPECT_EQ(tla->GetOverflowCount(), 0);
    EXPECT_EQ(tla->GetBlockCount(), 2);
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
}

TEST_F(ThreadsafeLinearAllocatorTest, OverflowBlocksAreContainedWhileLive)
{
    ThreadsafeLinearAllocator* tla = Make(4096, 2);
    void* big = tla->Allocate(5000, 16);
    void* other = tla->Allocate(6000, 64);
    ASSERT_EQ(tla->GetOverflowCount(), 2);
    EXPECT_TRUE(tla->Contains(big));
    EXPECT_TRUE(tla->Contains(other));
    EXPECT_EQ(tla->GetPtrSize(other), 6000u);
    tla->Deallocate(big);
    // Overflow blocks are tracked one by one: freeing big removes it alone and leaves other
    // recognised.
    EXPECT_FALSE(tla->Contains(big));
    EXPECT_TRUE(tla->Contains(other));
    tla->Deallocate(other);
    EXPECT_EQ(tla->GetOverflowCount(), 0);
}

// Job-like work whose live set is always spread over two chunks: each chunk it fills has emptied by
// the time the next one is full, so the thread keeps cycling through the same few chunks instead of
// walking through the whole block and into a second one.
TEST_F(ThreadsafeLinearAllocatorTest, WorkSpanningChunksKeepsReusingTheChunksItEmptied)
{
    const int blockSize = ThreadsafeLinearAllocator::kMinChunkedBlockSize;
    ThreadsafeLinearAllocator* tla = Make(blockSize, 4);
    // 7776 bytes per round, all freed before the next round starts, so 400 rounds pass about 3.1
    // million bytes through the allocator.
    const size_t sizes[] = {100, 700, 1500, 3000, 60, 2000, 16, 400};
    const size_t window = static_cast<size_t>(blockSize) / 16;
    std::set<uintptr_t> windows;
    for (int round = 0; round < 400; ++round) // about twelve blocks' worth of bytes
    {
        void* live[8];
        for (int i = 0; i < 8; ++i)
        {
            live[i] = tla->Allocate(sizes[i], 16);
            ASSERT_NE(live[i], nullptr);
            // Dividing the address by the window size numbers the stretch of memory it lies in, so
            // the set's size shows how much of the block was ever visited.
            windows.insert(reinterpret_cast<uintptr_t>(live[i]) / window);
        }
        // Frees in the order 0, 3, 6, 1, 4, 7, 2, 5: out of sequence, but each slot exactly once
        // because 3 and 8 have no common factor.
        for (int i = 0; i < 8; ++i)
            tla->Deallocate(live[(i * 3) % 8]);
    }
    // Without reuse of emptied chunks the bytes of all rounds would have needed further blocks.
    EXPECT_EQ(tla->GetBlockCount(), 1);
    EXPECT_EQ(tla->GetOverflowCount(), 0);
    EXPECT_EQ(tla->GetAllocatedBytes(), 0u);
    EXPECT_LE(windows.size(), 8u); // a chunk meets at most two aligned windows of its size
}
