/*
 * Checks how an index count is cut into blocks for jobs and how blocks with fewer outputs than
 * planned are compacted. The job count comes from the workers and the minimum per job, the split
 * turns it into start, size and total, and compaction then takes elements from the last blocks to
 * fill gaps in earlier ones.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Jobs/BlockRange.h"
#include "Tests/Runtime/Jobs/JobTestUtilities.h"

namespace
{
struct Range
{
    uint64_t start, size, total;
};

void ExpectRanges(const std::vector<Range>& expected, const BlockRange* ranges, int32_t count)
{
    // A wrong count leaves this function at once, so the loop never reads past the expected
    // ranges.
    ASSERT_EQ(static_cast<int32_t>(expected.size()), count);
    for (int32_t i = 0; i < count; ++i)
    {
        EXPECT_EQ(expected[i].start, ranges[i].startIndex) << "range " << i;
        EXPECT_EQ(expected[i].size, ranges[i].rangeSize) << "range " << i;
        EXPECT_EQ(expected[i].total, ranges[i].rangesTotal) << "range " << i;
    }
}
} // namespace

TEST_F(JobQueueTest, JobCountsFollowWorkersAndLimits)
{
    struct Case
    {
        int32_t workers; // 0: no queue
        int32_t count;
        int32_t minPerJob;
        int32_t withMin;
        int32_t forWorkers;
    };
    // The division rounds up: 20 indices with at least 16 per job make 2 jobs. For 0 indices the
    // first function gives 0 and the second 1, but without a queue both give 1.
    const Case cases[] = {
        {3, 1000, 16, 8, 3}, {10, 100000, 1, 16, 10}, {3, 20, 16, 2, 2},  {3, 0, 16, 0, 1},
        {3, 1, 1, 1, 1},     {1, 100, 1, 4, 1},       {0, 1000, 1, 1, 1}, {0, 0, 16, 1, 1},
    };
    for (const Case& c : cases)
    {
        // Each case has its own queue, destroyed at the end of the round, so the cases with 0
        // workers really run without one.
        if (c.workers > 0)
            CreateQueue(c.workers);
        EXPECT_EQ(c.withMin, CalculateJobCountWithMinIndicesPerJob(c.count, c.minPerJob))
            << c.workers << " workers, " << c.count << " / " << c.minPerJob;
        EXPECT_EQ(c.forWorkers, CalculateJobCountForWorkers(c.count, c.minPerJob))
            << c.workers << " workers, " << c.count << " / " << c.minPerJob;
        if (c.workers > 0)
            DestroyJobQueue();
    }
}

TEST(BlockRanges, SplitForAJobCount)
{
    struct Case
    {
        int32_t count;
        int32_t jobs;
        std::vector<Range> expected;
    };
    // The block size is rounded up: 10 over 4 gives 3, so blocks start at 0, 3, 6 and 9 and the
    // last holds 1. With 3 over 8 the size is 1 and only 3 ranges are made.
    const Case cases[] = {
        {10, 4, {{0, 3, 4}, {3, 3, 4}, {6, 3, 4}, {9, 1, 4}}},
        {10, 3, {{0, 4, 3}, {4, 4, 3}, {8, 2, 3}}},
        {10, 1, {{0, 10, 1}}},
        {3, 8, {{0, 1, 3}, {1, 1, 3}, {2, 1, 3}}},
        // 5 jobs of 2 would leave the last one empty: 4 ranges of 2 or fewer.
        {7, 5, {{0, 2, 4}, {2, 2, 4}, {4, 2, 4}, {6, 1, 4}}},
        {0, 4, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
    {
        BlockRange ranges[16] = {};
        SCOPED_TRACE(testing::Message() << c.count << " over " << c.jobs);
        ExpectRanges(c.expected, ranges, ConfigureBlockRangesForJobCount(ranges, c.count, c.jobs));
    }
}

TEST_F(JobQueueTest, ConfigureBlockRangesUsesTheJobCount)
{
    // With 3 workers, 1000 indices and a minimum of 16 the job count is 8, so each range gets 125.
    CreateQueue(3);
    BlockRange ranges[16] = {};
    ExpectRanges({{0, 125, 8},
                  {125, 125, 8},
                  {250, 125, 8},
                  {375, 125, 8},
                  {500, 125, 8},
                  {625, 125, 8},
                  {750, 125, 8},
                  {875, 125, 8}},
                 ranges, ConfigureBlockRanges(ranges, 1000, 16));
    // Nothing to split: no range, no division by zero.
    EXPECT_EQ(0, ConfigureBlockRanges(ranges, 0, 16));
}

TEST(BlockRanges, CompactingVariableOutputs)
{
    // Blocks of 4; the jobs wrote 4, 1, 0 and 2 outputs.
    BlockRange ranges[4] = {{0, 4, 4}, {4, 1, 4}, {8, 0, 4}, {12, 2, 4}};
    // The last block with outputs starts at 12 and holds 2, so the end is 14, gaps before it
    // included.
    EXPECT_EQ(14, GetCompactedBlockRangeEnd(ranges, 4));
    // Fill block 1's free slots from the back.
    EXPECT_EQ(13, PopLastBlockRangeElement(ranges, 4, 1));
    EXPECT_EQ(12, PopLastBlockRangeElement(ranges, 4, 1));
    // Block 3 is used up and block 2 was empty, and elements of block 1 itself are not taken.
    EXPECT_EQ(-1, PopLastBlockRangeElement(ranges, 4, 1));
    // The pops shrank block 3 to nothing, so block 1 is now the last with outputs: 4 + 1 = 5.
    EXPECT_EQ(5, GetCompactedBlockRangeEnd(ranges, 4));
    EXPECT_EQ(-1, PopLastBlockRangeElement(ranges, 4, 3));

    BlockRange empty[2] = {{0, 0, 2}, {5, 0, 2}};
    EXPECT_EQ(0, GetCompactedBlockRangeEnd(empty, 2));
    // Passing -1 leaves no block out of the search, but both are empty.
    EXPECT_EQ(-1, PopLastBlockRangeElement(empty, 2, -1));
}
