/*
 * Tests a dispatcher that collects jobs and passes them to the job queue in one go when kicked. A
 * kick comes from KickJobs, from the destructor, from reaching the limit given at construction, or
 * from combining different fences. Fences are valid before the kick, so jobs in the batch can
 * depend on each other, and waiting on one early runs its group on the waiting thread. A shared
 * atomic counter shows how much has run at each step.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobFence.h"
#include "Tests/Runtime/Jobs/JobTestUtilities.h"

namespace
{
void CountUp(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
}
void CountIndex(void* userData, unsigned)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
}
} // namespace

TEST_F(JobQueueTest, BatchedJobsWaitForTheKick)
{
    CreateQueue(2);
    std::atomic<int> runs{0};
    JobBatchDispatcher batch;
    JobFence single, forEach;
    batch.ScheduleJob(single, &CountUp, &runs, JobFence());
    // Depends on single, which is still in the same batch. The job count adds up the indices: 1 +
    // 5 = 6.
    batch.ScheduleJobForEach(forEach, &CountIndex, &runs, 5, nullptr, single);
    EXPECT_EQ(6, batch.GetJobCount());
    // Gives the workers time to run something too early, which the next check would notice.
    YieldABit();
    EXPECT_EQ(0, runs.load());
    EXPECT_FALSE(IsFenceDone(single));

    batch.KickJobs();
    EXPECT_EQ(0, batch.GetJobCount());
    // Waiting on forEach is enough, since it cannot start before single is done.
    SyncFence(forEach);
    EXPECT_TRUE(IsFenceDone(single));
    EXPECT_EQ(6, runs.load());
}

TEST_F(JobQueueTest, WaitingOnAnUnkickedBatchRunsTheGroupHere)
{
    CreateQueue(1);
    // Repeated many times because the kick leaves entries for groups that already ran here, and
    // the worker may meet them at different moments.
    for (int repetition = 0; repetition < 500; ++repetition)
    {
        std::atomic<int> runs{0};
        JobFence first, second;
        {
            JobBatchDispatcher batch;
            batch.ScheduleJob(first, &CountUp, &runs, JobFence());
            batch.ScheduleJob(second, &CountUp, &runs, JobFence());
            // Reusing the output fence waits for the job behind it, which is not kicked yet.
            batch.ScheduleJob(first, &CountUp, &runs, JobFence());
            // Exactly one: the reused fence forced its first job to run here, while second still
            // waits in the batch.
            ASSERT_EQ(1, runs.load());
        } // the destructor kicks
        SyncFence(first);
        SyncFence(second);
        ASSERT_EQ(3, runs.load());
    }
    ASSERT_TRUE(WaitUntil([] { return GetJobQueue()->GetActiveWorkerCount() == 0; }));
}

TEST_F(JobQueueTest, BatchKicksItselfAtItsLimit)
{
    CreateQueue(3);
    struct Case
    {
        int32_t limit;
        int32_t jobsLeftAfterTwoSingles;
    };
    // The second job reaches a limit of 2 and empties the batch. It stays below 3, and below the
    // limit taken from the worker count with the 3 workers here.
    const Case cases[] = {
        {JobBatchDispatcher::kNoKickLimit, 2}, {2, 0}, {3, 2}, {JobBatchDispatcher::kKickLimitWorkerCount, 2}};
    for (const Case& c : cases)
    {
        std::atomic<int> runs{0};
        JobBatchDispatcher batch(0, c.limit);
        JobFence a, b;
        batch.ScheduleJob(a, &CountUp, &runs, JobFence());
        batch.ScheduleJob(b, &CountUp, &runs, JobFence());
        EXPECT_EQ(c.jobsLeftAfterTwoSingles, batch.GetJobCount()) << "limit " << c.limit;
        // Does nothing for the case that kicked itself; the others need it before the waits.
        batch.KickJobs();
        SyncFence(a);
        SyncFence(b);
        EXPECT_EQ(2, runs.load());
    }
}

TEST_F(JobQueueTest, CombineFences)
{
    CreateQueue(2);
    std::atomic<int> runs{0};
    JobBatchDispatcher batch;
    JobFence a, b;
    batch.ScheduleJob(a, &CountUp, &runs, JobFence());
    batch.ScheduleJob(b, &CountUp, &runs, JobFence());

    JobFence combined;
    // No fences combine to the empty fence.
    batch.CombineFences(combined, nullptr, 0);
    EXPECT_TRUE(combined.IsEmpty());

    const JobFence same[3] = {a, a, a};
    // Copies of one fence need no new group, so the result is that fence itself.
    batch.CombineFences(combined, same, 3);
    EXPECT_EQ(a, combined);
    EXPECT_EQ(2, batch.GetJobCount()) << "equal fences make no group and kick nothing";

    const JobFence different[2] = {a, b};
    // Two different fences do need a group that depends on both, so the waiting jobs are kicked
    // first.
    batch.CombineFences(combined, different, 2);
    EXPECT_EQ(0, batch.GetJobCount());
    EXPECT_NE(a, combined);
    SyncFence(combined);
    EXPECT_TRUE(IsFenceDone(a) && IsFenceDone(b));
    EXPECT_EQ(2, runs.load());
}

TEST_F(JobQueueTest, BatchedForEachOfNothingGivesTheEmptyFence)
{
    CreateQueue(1);
    std::atomic<int> runs{0};
    JobBatchDispatcher batch;
    JobFence fence;
    // With no indices no group is made, and the completion callback does not run either.
    batch.ScheduleJobForEach(fence, &CountIndex, &runs, 0, &CountUp, JobFence());
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_EQ(0, batch.GetJobCount());
    batch.KickJobs();
    EXPECT_EQ(0, runs.load());
}
