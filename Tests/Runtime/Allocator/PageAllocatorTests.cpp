/*
 * Exercises the page allocator and the cursor that carves small blocks out of its pages. The
 * fixture registers a counting heap with the memory manager, and the resulting label routes page
 * requests to that heap, so a test can compare pages taken with pages given back. Two tests first
 * fill the allocator to its limit to reach the refusal path. The threaded test uses the default
 * heap instead and checks for distinct addresses.
 */
#include "Runtime/Allocator/PageAllocator.h"
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Utilities/Format.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
// The pages go to a custom allocator of the engine's manager, which counts what it is given back.
class PageAllocatorTest : public ::testing::Test
{
protected:
    PageAllocatorTest()
    {
        MemoryManager& manager = GetMemoryManager();
        // The manager outlives a single test, so a later fixture may find it already initialized.
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
        label = manager.RegisterCustomAllocator(&heap);
    }
    // Pages declared in a test body are destroyed before this runs, so the label is still
    // registered when they release their memory.
    ~PageAllocatorTest() override { GetMemoryManager().UnregisterCustomAllocator(label); }

    // Takes pages until only the given number is left.
    static void Exhaust(PageAllocator& pages, int leave)
    {
        while (pages.GetPageCount() < PageAllocator::kMaxPages - leave)
            pages.AllocatePage(16);
    }

    TestAllocator heap{"Pages"};
    MemLabelId label;
};
} // namespace

TEST_F(PageAllocatorTest, PageBeyondTheLimitIsRefusedAndReleaseFreesEveryStoredPage)
{
    PageAllocator pages("RenderNodeQueue", label);
    Exhaust(pages, 0);
    EXPECT_EQ(heap.GetAllocationCount(), PageAllocator::kMaxPages);
    EXPECT_EQ(heap.lastAlignment, 64u);

    LogRecorder log;
    EXPECT_EQ(pages.AllocatePage(16), nullptr);
    const std::string expected = std::string("RenderNodeQueue Page Allocator out of memory. Maximum allowed memory: ") +
                                 FormatBytes(268435456).c_str();
    EXPECT_EQ(log.ModeOf(expected), kLogModeError);
    EXPECT_EQ(log.entries.size(), 1u);
    // A refused request still raises the count, so it ends one above the limit while the heap
    // holds only the limit.
    EXPECT_EQ(pages.GetPageCount(), PageAllocator::kMaxPages + 1);

    pages.ReleasePages();
    EXPECT_EQ(heap.deallocateCalls, PageAllocator::kMaxPages);
    EXPECT_EQ(heap.GetAllocationCount(), 0);
    EXPECT_EQ(heap.foreignPointerCalls, 0);
    EXPECT_EQ(pages.GetPageCount(), 0);
    EXPECT_NE(pages.AllocatePage(16), nullptr); // usable again after the release
}

TEST_F(PageAllocatorTest, CursorRoundsToEightAndTakesPagesAsNeeded)
{
    PageAllocator pages("Test", label);
    PageAllocatorCursor cursor(pages);
    EXPECT_EQ(cursor.GetPageSize(), PageAllocatorCursor::kDefaultPageSize);
    char* first = static_cast<char*>(cursor.Allocate(10));
    EXPECT_EQ(first, cursor.GetPage());
    EXPECT_EQ(cursor.GetUsed(), 16u);

    struct Case
    {
        uint32_t size;
        uint32_t expectedPageSize;
        bool newPage;
    };
    // After 10 bytes rounded to 16, 40000 exceeds the default page and gets one of its own size.
    // That page is full, so 8 opens a default page; 32000 fits behind it (32008 of 32768), but
    // 9000 more would reach 41008 and opens another.
    const Case cases[] = {{40000, 40000, true}, {8, 32768, true}, {32000, 32768, false}, {9000, 32768, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        char* page = cursor.GetPage();
        void* p = cursor.Allocate(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(cursor.GetPageSize(), c.expectedPageSize);
        EXPECT_EQ(cursor.GetPage() != page, c.newPage);
    }
    EXPECT_EQ(heap.lastSize, 32768u);
    // Reset only detaches the cursor; the pages stay with their allocator until Destroy.
    cursor.Reset();
    EXPECT_EQ(cursor.GetPage(), nullptr);
    EXPECT_EQ(cursor.GetOwner(), nullptr);
    pages.Destroy();
    EXPECT_EQ(heap.GetAllocationCount(), 0);
}

TEST_F(PageAllocatorTest, CursorPastThePageLimitGivesNullAndRecovers)
{
    PageAllocator pages("Test", label);
    Exhaust(pages, 1);
    PageAllocatorCursor cursor(pages); // takes the last page
    ASSERT_NE(cursor.GetPage(), nullptr);
    EXPECT_NE(cursor.Allocate(100), nullptr);

    LogRecorder log;
    EXPECT_EQ(cursor.Allocate(40000), nullptr);
    EXPECT_EQ(cursor.GetPage(), nullptr);
    EXPECT_EQ(cursor.Allocate(8), nullptr); // asks again instead of bumping from a null page
    // Both failed calls reach the page allocator, and each logs its own error.
    EXPECT_EQ(log.entries.size(), 2u);

    pages.ReleasePages();
    cursor.Begin(pages);
    EXPECT_NE(cursor.Allocate(8), nullptr);
}

TEST_F(PageAllocatorTest, PagesFromManyThreadsAreAllKeptAndReleased)
{
    // The test heap is single-threaded; the engine's default heap serves this one.
    PageAllocator pages("Test", kMemDefault);
    // Each thread appends to its own list, leaving the allocator as the only shared object under
    // test.
    std::vector<std::vector<void*>> perThread(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                perThread[t].push_back(pages.AllocatePage(64));
        });
    for (std::thread& thread : threads)
        thread.join();
    // The set collapses duplicates, so 4000 entries (8 threads of 500) prove no page was handed
    // out twice.
    std::set<void*> distinct;
    for (const auto& list : perThread)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), 4000u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    EXPECT_EQ(pages.GetPageCount(), 4000);
    BaseAllocator* heapOfPages = GetMemoryManager().GetAllocator(kMemDefault);
    LogRecorder log;
    pages.ReleasePages();
    EXPECT_TRUE(log.entries.empty());
    for (void* p : distinct)
        EXPECT_FALSE(heapOfPages->Contains(p));
}
