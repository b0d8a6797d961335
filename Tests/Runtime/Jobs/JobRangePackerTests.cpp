/*
 * Checks how a packer cuts sources of given sizes into ranges and fills an array of jobs with
 * them, up to one shared capacity. Reset hands over the job array and the capacity, then one Add
 * per source appends to the ranges and owners lists, which run in parallel. A job is in the end a
 * slice of that range list, given by first index and count.
 */
#include <gtest/gtest.h>
#include "Runtime/Jobs/JobRangePacker.h"

TEST(JobRangePacker, SplitsSourcesOverJobsOfEqualCapacity)
{
    JobRangePacker::Job jobs[3] = {};
    JobRangePacker packer;
    packer.Reset(jobs, 5);
    dynamic_array<BlockRange> ranges;
    dynamic_array<int32_t> owners;

    const uint64_t sources[] = {3, 4, 6};
    const JobRangePacker::Added expectedAdded[] = {{0, 1}, {1, 2}, {3, 2}};
    for (int i = 0; i < 3; ++i)
    {
        const JobRangePacker::Added added = packer.Add(sources[i], ranges, owners);
        EXPECT_EQ(expectedAdded[i].firstRange, added.firstRange) << "source " << i;
        EXPECT_EQ(expectedAdded[i].rangeCount, added.rangeCount) << "source " << i;
    }

    // With capacity 5, source 1 (size 4) finds two places left in job 0 and splits into {0, 2} and
    // {2, 2}. Source 2 (size 6) fills the last three of job 1 and puts {3, 3} in job 2.
    const uint64_t expectedRanges[][2] = {{0, 3}, {0, 2}, {2, 2}, {0, 3}, {3, 3}};
    const int32_t expectedOwners[] = {0, 1, 1, 2, 2};
    ASSERT_EQ(5u, ranges.size());
    ASSERT_EQ(5u, owners.size());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expectedRanges[i][0], ranges[i].startIndex) << "range " << i;
        EXPECT_EQ(expectedRanges[i][1], ranges[i].rangeSize) << "range " << i;
        EXPECT_EQ(expectedOwners[i], owners[i]) << "range " << i;
    }
    const uint64_t expectedJobs[][2] = {{0, 2}, {2, 2}, {4, 1}};
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ(expectedJobs[j][0], jobs[j].firstRangeIndex) << "job " << j;
        EXPECT_EQ(expectedJobs[j][1], jobs[j].rangeCount) << "job " << j;
    }
    EXPECT_EQ(3u, packer.sourceIndex);
}

TEST(JobRangePacker, EmptySourceAddsNothingButCounts)
{
    JobRangePacker::Job jobs[1] = {};
    JobRangePacker packer;
    packer.Reset(jobs, 4);
    dynamic_array<BlockRange> ranges;
    dynamic_array<int32_t> owners;
    const JobRangePacker::Added added = packer.Add(0, ranges, owners);
    EXPECT_EQ(0u, added.rangeCount);
    packer.Add(2, ranges, owners);
    ASSERT_EQ(1u, owners.size());
    // Owner 1, not 0: the empty source used up an index.
    EXPECT_EQ(1, owners[0]);
    EXPECT_EQ(1u, jobs[0].rangeCount);
}
