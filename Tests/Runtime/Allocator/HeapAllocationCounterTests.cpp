/*
 * Checks that a zero from the heap counter means something: over a manager that has not started it
 * calls itself blind and counts -1, and over the installed manager it sees one allocation under
 * each label tried.
 */
#include <gtest/gtest.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

// A test that asserts "nothing was allocated" must not pass because the counter saw nothing.
TEST(HeapAllocationCounter, OverAManagerThatRoutesNoLabelItIsBlindAndItsCountCannotReadZero)
{
    LocalMemoryManager local;
    ASSERT_FALSE(local->IsInitialized());
    const HeapAllocationCounter counter(*local);
    EXPECT_TRUE(counter.IsBlind());
    EXPECT_EQ(-1, counter.GetCount());
}

TEST(HeapAllocationCounter, OnceTheManagerIsInstalledItCountsEveryHeapLabel)
{
    HeapAllocationCounter::InstallMemoryManager();
    for (MemLabelId label : {kMemDefault, kMemTexture, kMemNewDelete})
    {
        SCOPED_TRACE(label.identifier);
        int64_t count;
        {
            const HeapAllocationCounter counter;
            EXPECT_FALSE(counter.IsBlind());
            // A zero here shows that the 1 checked later comes from the MallocWithLabel call
            // alone.
            EXPECT_EQ(0, counter.GetCount());
            void* block = MallocWithLabel(48, label, 16, __FILE__, __LINE__);
            count = counter.GetCount();
            FreeWithLabel(block, label);
        }
        EXPECT_EQ(1, count);
    }
}
