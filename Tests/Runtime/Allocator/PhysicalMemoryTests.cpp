/*
 * Checks that the physical memory figure is positive and repeatable, and that overriding it
 * changes the block size for job temporary allocations at 2048 MB.
 */
#include "Runtime/Allocator/PhysicalMemory.h"
#include <gtest/gtest.h>
#include "Runtime/Allocator/MemoryManager.h"

TEST(PhysicalMemory, SystemFigureIsPositiveAndStable)
{
    const int32_t megabytes = GetPhysicalMemoryMB();
    EXPECT_GT(megabytes, 0);
    EXPECT_EQ(GetPhysicalMemoryMB(), megabytes);
}

TEST(PhysicalMemory, JobTemporaryBlocksGrowFromTwoGigabytesOn)
{
    const std::pair<int32_t, size_t> cases[] = {{512, 256 * 1024}, {2047, 256 * 1024}, {2048, 1024 * 1024}, {6144, 1024 * 1024}};
    const int32_t system = GetPhysicalMemoryMB();
    for (const auto& c : cases)
    {
        SetPhysicalMemoryMBOverride(c.first);
        EXPECT_EQ(GetPhysicalMemoryMB(), c.first);
        EXPECT_EQ(MemoryManager::GetJobTempAllocatorBlockSize(), c.second) << c.first;
    }
    // Passing -1 drops the override, which would otherwise stay at 6144 for later tests.
    SetPhysicalMemoryMBOverride(-1);
    EXPECT_EQ(GetPhysicalMemoryMB(), system);
}
