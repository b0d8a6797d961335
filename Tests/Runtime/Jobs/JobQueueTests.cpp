/*
 * Tests the job queue through both the global functions and local JobQueue objects: worker count
 * and names, dependency order, completion callbacks, waiting, shutdown and idling. A job becomes a
 * group with a fence; workers run it, or a thread that waits or asks for one job does. Many tests
 * first park the only worker in a Blocker, so that what happens next depends on the test thread
 * alone, and release it before waiting on its fence. Others repeat a short sequence many times to
 * meet different timings between workers and waiters.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Tests/Runtime/Jobs/JobTestUtilities.h"

namespace
{
std::set<std::string> WorkerNames(const char* prefix)
{
    std::set<std::string> names;
    for (const TaskInfo& task : ListTasks())
    {
        // Compares only the start of the name, so any worker number matches.
        if (task.name.compare(0, std::strlen(prefix), prefix) == 0)
            names.insert(task.name);
    }
    return names;
}

std::set<std::string> ExpectedWorkerNames(int count)
{
    std::set<std::string> names;
    for (int i = 0; i < count; ++i)
        names.insert("Job.Worker " + std::to_string(i));
    return names;
}
} // namespace

TEST_F(JobQueueTest, WorkerCountFollowsProcessorCountAndIsClamped)
{
    struct Case
    {
        int32_t processors;
        int32_t requested;
        int32_t expected;
    };
    // A request of -1 means one worker fewer than processors, but at least 1: 4 gives 3 and 1
    // gives 1. Requests of 0 or less than -1 give 1. Results stop at 128, so 200 processors, which
    // would give 199, end there too.
    const Case cases[] = {
        {1, -1, 1}, {2, -1, 1}, {4, -1, 3}, {4, 0, 1}, {4, -7, 1}, {4, 3, 3}, {4, 500, 128}, {200, -1, 128},
    };
    for (const Case& c : cases)
    {
        // Has to come before CreateQueue, because the worker count is settled at creation.
        SetProcessorCountOverride(c.processors);
        CreateQueue(c.requested);
        EXPECT_EQ(c.expected, GetJobQueueWorkerCount()) << c.processors << " processors, " << c.requested;
        // Each worker names itself as it starts.
        const std::set<std::string> expected = ExpectedWorkerNames(c.expected);
        EXPECT_TRUE(WaitUntil([&] { return WorkerNames("Job.Worker ") == expected; }))
            << c.processors << " processors, " << c.requested;
        DestroyJobQueue();
        // A joined thread can linger in /proc for a moment after the join returns.
        EXPECT_TRUE(WaitUntil([] { return WorkerNames("Job.Worker ").empty(); }));
    }
}

TEST_F(JobQueueTest, WorkerNameIsCutToWhatTheSystemKeeps)
{
    CreateJobQueue("Background Job", "Worker", 16);
    // The cut drops the worker numbers and leaves 16 equal names, so threads are counted here; a
    // set would hold just one.
    EXPECT_TRUE(WaitUntil([] { return CountTasksNamed("Background Job.") == 16; }));
}

namespace
{
// Puts the runs of several groups into one order. Each job takes the next value of the shared
// clock as its stamp, so comparing stamps across groups tells which job ran first.
struct OrderLog
{
    std::atomic<int> clock{0};
    std::atomic<int> stamps[3][4];

    void Reset()
    {
        clock.store(0);
        // -1 marks a job that has not run.
        for (auto& group : stamps)
            for (auto& stamp : group)
                stamp.store(-1);
    }
    // A job that has not run makes this -1, so a check that the group came after another one fails
    // instead of passing by accident.
    int First(int group) const
    {
        int value = INT32_MAX;
        for (const auto& stamp : stamps[group])
            value = std::min(value, stamp.load());
        return value;
    }
    // Returns -1 if no job of the group has run.
    int Last(int group) const
    {
        int value = -1;
        for (const auto& stamp : stamps[group])
            value = std::max(value, stamp.load());
        return value;
    }
};

// The group is a template argument because the callback gets only the user data and the index.
template <int Group> void Stamp(void* userData, unsigned index)
{
    OrderLog* log = static_cast<OrderLog*>(userData);
    // fetch_add hands out each value once, so no two jobs share a stamp.
    log->stamps[Group][index].store(log->clock.fetch_add(1));
}
} // namespace

class JobOrderTest : public JobQueueTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(JobOrderTest, PendingGroupThenTwoDependantsRunInOrder)
{
    CreateQueue(GetParam());
    OrderLog log;
    for (int repetition = 0; repetition < 1000; ++repetition)
    {
        log.Reset();
        JobFence a, b, c;
        // Nothing starts this pending group explicitly; either a worker or the wait on c has to
        // get it going.
        ScheduleJobForEach(a, &Stamp<0>, &log, 4, nullptr, kJobPriorityPending);
        ScheduleJobForEachDepends(b, &Stamp<1>, &log, 4, a, nullptr, kJobPriorityReady);
        ScheduleJobForEachDepends(c, &Stamp<2>, &log, 4, b, nullptr, kJobPriorityReady);
        // Only the last group is waited for. That a and b are done as well must follow from the
        // dependencies.
        SyncFence(c);
        ASSERT_TRUE(IsFenceDone(a) && IsFenceDone(b));
        // The whole first group has to end before any job of the second begins: stamps 0 to 3,
        // then 4 to 7, then 8 to 11 for c.
        ASSERT_LT(log.Last(0), log.First(1)) << "repetition " << repetition;
        ASSERT_LT(log.Last(1), log.First(2)) << "repetition " << repetition;
        ASSERT_EQ(12, log.clock.load());
        SyncFence(a);
        SyncFence(b);
    }
}

// One worker, a few, and more workers than a group has jobs.
INSTANTIATE_TEST_SUITE_P(Workers, JobOrderTest, ::testing::Values(1, 2, 8));

namespace
{
// Records what each stage could see of the one before it. The -1 start values differ from any real
// count, so a stage that never ran is noticed.
struct CompletionProbe
{
    std::atomic<int> jobs{0};
    std::atomic<int> completions{0};
    std::atomic<int> jobsSeenByCompletion{-1};
    std::atomic<int> completionsSeenByDependant{-1};

    static void Job(void* userData, unsigned) { static_cast<CompletionProbe*>(userData)->jobs.fetch_add(1); }
    static void Complete(void* userData)
    {
        CompletionProbe* self = static_cast<CompletionProbe*>(userData);
        // The job count is read when the callback starts; anything below the full number means
        // that it ran too early.
        self->jobsSeenByCompletion.store(self->jobs.load());
        self->completions.fetch_add(1);
    }
    static void Dependant(void* userData)
    {
        CompletionProbe* self = static_cast<CompletionProbe*>(userData);
        self->completionsSeenByDependant.store(self->completions.load());
    }
};
} // namespace

TEST_F(JobQueueTest, CompletionRunsOnceAfterAllJobsAndBeforeWaitersAndDependants)
{
    CreateQueue(3);
    // Small groups, and large ones whose jobs count down in slices (uneven last slice included).
    const struct
    {
        int32_t jobs;
        int repetitions;
    } cases[] = {{5, 1000}, {64, 300}, {200, 200}, {1000, 50}};
    for (const auto& c : cases)
    {
        for (int repetition = 0; repetition < c.repetitions; ++repetition)
        {
            CompletionProbe probe;
            // Alternates between 0 and 1 so that both priorities are used for every group size.
            const int32_t priority = repetition % 2;
            JobFence fence, dependant;
            ScheduleJobForEach(fence, &CompletionProbe::Job, &probe, c.jobs, &CompletionProbe::Complete, priority);
            ScheduleJobDepends(dependant, &CompletionProbe::Dependant, &probe, fence, kJobPriorityReady);
            SyncFence(fence);
            // Checked straight after the wait: the fence may count as done only once the
            // completion callback has run.
            ASSERT_EQ(1, probe.completions.load()) << c.jobs << " jobs, repetition " << repetition;
            ASSERT_EQ(c.jobs, probe.jobsSeenByCompletion.load());
            // The probe lives on this stack frame, so the dependant must finish before the
            // repetition ends.
            SyncFence(dependant);
            ASSERT_EQ(1, probe.completionsSeenByDependant.load());
            ASSERT_EQ(1, probe.completions.load());
        }
    }
    // A worker may still be letting go of a group after its fence is done, so the count is polled.
    ASSERT_TRUE(WaitUntil([] { return GetJobQueue()->GetOutstandingJobCount() == 0; }));
}

TEST_F(JobQueueTest, WaitingOnAnUnstartedPendingGroupRunsItOnTheWaitingThread)
{
    CreateQueue(1);
    Blocker blocker;
    JobFence blocked;
    ScheduleJob(blocked, &Blocker::Run, &blocker, kJobPriorityReady);
    // Until the worker is inside the blocker it could still take the pending job, and the thread
    // check below would fail at random.
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));

    struct Probe
    {
        std::thread::id ranOn;
        static void Run(void* userData) { static_cast<Probe*>(userData)->ranOn = std::this_thread::get_id(); }
    } probe;
    JobFence pending;
    ScheduleJob(pending, &Probe::Run, &probe, kJobPriorityPending);
    // SyncFence empties the fence it is given. The copy keeps group and version, so the finished
    // group can still be asked about.
    const JobFence copy = pending;
    SyncFence(pending);
    EXPECT_TRUE(pending.IsEmpty());
    EXPECT_TRUE(IsFenceDone(copy));
    // The only worker is held, so the job can have run nowhere but here.
    EXPECT_EQ(std::this_thread::get_id(), probe.ranOn);

    // The worker later finds the pending entry and only lets go of the group.
    blocker.released.store(true);
    SyncFence(blocked);
    ASSERT_TRUE(WaitUntil([] { return GetJobQueue()->GetActiveWorkerCount() == 0; }));
    EXPECT_TRUE(IsFenceDone(copy));

    // Recycled once: two groups alive at the same time never share a record.
    Blocker second;
    JobFence first, other;
    ScheduleJob(first, &Blocker::Run, &second, kJobPriorityReady);
    ScheduleJob(other, &Probe::Run, &probe, kJobPriorityReady);
    // The first group is still held open by its blocker, so its record cannot have been handed out
    // again.
    EXPECT_NE(first.group, other.group);
    // Must precede the wait, since the first job does not end until it is released.
    second.released.store(true);
    SyncFence(first);
    SyncFence(other);
}

TEST_F(JobQueueTest, PendingGroupsRacedByWorkersAndWaitersAllFinish)
{
    CreateQueue(2);
    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    // Short pending jobs make workers and this thread reach for the same groups. Each must run
    // exactly once: 2000 * 4 = 8000.
    for (int repetition = 0; repetition < 2000; ++repetition)
    {
        JobFence fences[4];
        for (JobFence& fence : fences)
            ScheduleJob(fence, count, &runs, kJobPriorityPending);
        for (JobFence& fence : fences)
            SyncFence(fence);
    }
    EXPECT_EQ(8000, runs.load());
    ASSERT_TRUE(WaitUntil([] { return GetJobQueue()->GetActiveWorkerCount() == 0; }));
    EXPECT_EQ(0, GetJobQueue()->GetOutstandingJobCount());
}

TEST_F(JobQueueTest, ShutdownWhenIdleRunsEverythingQueuedFirst)
{
    CreateQueue(1);
    JobQueue queue(3, 32768, "Test", "Worker");
    std::atomic<int> runs{0};
    const JobForEachFunc count = [](void* userData, unsigned)
    { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    // Nobody keeps or waits on these fences, so the shutdown alone has to finish all 50 * 3 = 150
    // runs, at both priorities.
    for (int i = 0; i < 50; ++i)
    {
        queue.ScheduleJobForEach(count, &runs, 3, nullptr, JobFence(), i % 2);
    }
    queue.Shutdown(JobQueue::kQuitModeWhenIdle);
    EXPECT_EQ(150, runs.load());
    EXPECT_EQ(JobQueue::kQuitModeWhenIdle, queue.GetQuitMode());
    // Effective once.
    queue.Shutdown(JobQueue::kQuitModeImmediately);
    EXPECT_EQ(JobQueue::kQuitModeWhenIdle, queue.GetQuitMode());
}

TEST_F(JobQueueTest, ShutdownAtOnceDropsReadyJobs)
{
    CreateQueue(1);
    JobQueue queue(1, 32768, "Test", "Worker");
    Blocker blocker;
    queue.ScheduleJob(&Blocker::Run, &blocker, JobFence(), JobQueue::kPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));
    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    JobFence fences[10];
    for (JobFence& fence : fences)
        fence = queue.ScheduleJob(count, &runs, JobFence(), JobQueue::kPriorityReady);

    // Stopped from another thread than the one that scheduled: the dropped jobs are still found.
    std::thread stopper([&] { queue.Shutdown(JobQueue::kQuitModeImmediately); });
    // The quit mode has to be set before the blocker is released. Otherwise the worker could
    // return to the queue and run some of the ten jobs first. The shutdown itself cannot finish
    // while the worker is held, which is why it runs on another thread.
    ASSERT_TRUE(WaitUntil([&] { return queue.GetQuitMode() == JobQueue::kQuitModeImmediately; }));
    blocker.released.store(true);
    stopper.join();
    EXPECT_EQ(0, runs.load());
    // Dropped jobs still have to finish their groups, or anyone waiting on these fences would
    // hang.
    for (const JobFence& fence : fences)
        EXPECT_TRUE(JobQueue::IsGroupDone(fence.group, fence.version));
}

// Pending jobs nobody started are dropped too, and their groups finish.
TEST_F(JobQueueTest, ShutdownAtOnceDropsPendingJobs)
{
    CreateQueue(1);
    JobQueue queue(1, 32768, "Test", "Worker");
    Blocker blocker;
    queue.ScheduleJob(&Blocker::Run, &blocker, JobFence(), JobQueue::kPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));
    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    JobFence fences[10];
    // Pending groups have not been started by anyone, so the shutdown must find them in another
    // place than ready jobs.
    for (JobFence& fence : fences)
        fence = queue.ScheduleJob(count, &runs, JobFence(), JobQueue::kPriorityPending);

    std::thread stopper([&] { queue.Shutdown(JobQueue::kQuitModeImmediately); });
    // The worker stays held until the quit mode is visible, so it cannot pick up a pending group
    // in between.
    ASSERT_TRUE(WaitUntil([&] { return queue.GetQuitMode() == JobQueue::kQuitModeImmediately; }));
    blocker.released.store(true);
    stopper.join();
    EXPECT_EQ(0, runs.load());
    for (const JobFence& fence : fences)
        EXPECT_TRUE(JobQueue::IsGroupDone(fence.group, fence.version));
}

TEST_F(JobQueueTest, RunningOneJobFindsWorkAnotherThreadScheduled)
{
    CreateQueue(1);
    Blocker blocker;
    JobFence blocked;
    ScheduleJob(blocked, &Blocker::Run, &blocker, kJobPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));
    for (const int32_t priority : {kJobPriorityReady, kJobPriorityPending})
    {
        std::atomic<int> runs{0};
        JobFence fence;
        std::thread scheduler(
            [&]
            {
                ScheduleJob(
                    fence, [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }, &runs,
                    priority);
            });
        // After the join the job is certainly queued, so a failed first try cannot be blamed on
        // timing.
        scheduler.join();
        // The only worker is held: the job waits for this thread, which must find it at the first try.
        EXPECT_TRUE(ExecuteOneJobIfAny()) << priority;
        EXPECT_EQ(1, runs.load()) << priority;
        EXPECT_TRUE(IsFenceDone(fence)) << priority;
    }
    blocker.released.store(true);
    SyncFence(blocked);
}

TEST_F(JobQueueTest, IdleWorkersSleepOnceWorkEnds)
{
    CreateQueue(4);
    std::atomic<int> runs{0};
    const JobForEachFunc count = [](void* userData, unsigned)
    { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    for (int repetition = 0; repetition < 100; ++repetition)
    {
        JobFence fence;
        ScheduleJobForEach(fence, count, &runs, 16, nullptr, kJobPriorityReady);
        SyncFence(fence);
    }
    ASSERT_EQ(1600, runs.load());
    // Measuring starts only when no worker is active, so the tail of the last loop does not count.
    ASSERT_TRUE(WaitUntil([] { return GetJobQueue()->GetActiveWorkerCount() == 0; }));

    // Adds up the processor time of all workers; 11 is the length of the name prefix.
    auto workerTicks = []
    {
        unsigned long long ticks = 0;
        for (const TaskInfo& task : ListTasks())
            ticks += task.name.compare(0, 11, "Job.Worker ") == 0 ? task.cpuTicks : 0;
        return ticks;
    };
    // A measuring window, not a synchronisation: a spinning worker would burn about 25 ticks in it.
    const unsigned long long before = workerTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const unsigned long long after = workerTicks();
    // One tick is allowed for, so a single stray wake-up does not fail the test.
    EXPECT_LE(after - before, 1u);
    EXPECT_EQ(0, GetJobQueue()->GetActiveWorkerCount());
}

TEST_F(JobQueueTest, ExecuteOneJobIfAnyRunsReadyWorkOnTheCaller)
{
    // Before any queue exists the call reports that there was nothing to run, and the same goes
    // for an empty queue below.
    EXPECT_FALSE(ExecuteOneJobIfAny());
    CreateQueue(1);
    EXPECT_FALSE(ExecuteOneJobIfAny());

    Blocker blocker;
    JobFence blocked;
    ScheduleJob(blocked, &Blocker::Run, &blocker, kJobPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));
    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    JobFence ready, pending;
    ScheduleJob(ready, count, &runs, kJobPriorityReady);
    ScheduleJob(pending, count, &runs, kJobPriorityPending);
    // Each call runs one job, so two calls cover the ready and the pending one, in whichever order
    // they are taken.
    EXPECT_TRUE(ExecuteOneJobIfAny());
    EXPECT_TRUE(ExecuteOneJobIfAny());
    EXPECT_EQ(2, runs.load());
    EXPECT_TRUE(IsFenceDone(ready) && IsFenceDone(pending));
    blocker.released.store(true);
    SyncFence(blocked);
}

TEST_F(JobQueueTest, SchedulingADependantStartsTheUnstartedDependencyOnTheWay)
{
    CreateQueue(1);
    Blocker blocker;
    JobFence blocked;
    ScheduleJob(blocked, &Blocker::Run, &blocker, kJobPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));

    OrderLog log;
    log.Reset();
    JobFence a, b, c;
    ScheduleJobForEach(a, &Stamp<0>, &log, 1, nullptr, kJobPriorityPending);
    ScheduleJobForEachDepends(b, &Stamp<1>, &log, 1, a, nullptr, kJobPriorityReady);
    ScheduleJobForEachDepends(c, &Stamp<2>, &log, 1, b, nullptr, kJobPriorityReady);
    // Only A's job is runnable: B waits on A's head, C on B's.
    JobQueue& queue = *GetJobQueue();
    // Each run finishes one group and thereby makes the next one ready. After the call for group 1
    // the clock is 2 and that group's stamp is 1.
    for (int group = 0; group < 3; ++group)
    {
        ASSERT_TRUE(queue.ExecuteReadyJob()) << group;
        EXPECT_EQ(group + 1, log.clock.load());
        EXPECT_EQ(group, log.stamps[group][0].load());
    }
    // The chain is finished, and the pending entry left from A does not count as a ready job.
    EXPECT_FALSE(queue.ExecuteReadyJob());
    EXPECT_TRUE(IsFenceDone(a) && IsFenceDone(b) && IsFenceDone(c));
    // A's pending entry is still queued; taking it only lets go of the group.
    EXPECT_TRUE(queue.ExecutePendingGroup());
    EXPECT_FALSE(queue.ExecutePendingGroup());
    // Still 3: taking the leftover entry did not run A's job a second time.
    EXPECT_EQ(3, log.clock.load());
    blocker.released.store(true);
    SyncFence(blocked);
}

TEST_F(JobQueueTest, RunningOneJobTakesOneIndexAndLeftoverLoopNodesRunNothing)
{
    CreateQueue(1);
    Blocker blocker;
    JobFence blocked;
    ScheduleJob(blocked, &Blocker::Run, &blocker, kJobPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));

    // Counts hits per index, so an index that is run twice or skipped shows up even when the total
    // is right.
    struct Hits
    {
        std::atomic<int> index[8];
        static void Hit(void* userData, unsigned i) { static_cast<Hits*>(userData)->index[i].fetch_add(1); }
    } first{}, second{};
    // Waiting runs the whole first loop here and leaves some of its nodes queued; the second loop
    // then reuses the first one's group record, and those leftovers must not take its indices.
    JobFence a, b;
    ScheduleJobForEach(a, &Hits::Hit, &first, 4, nullptr, kJobPriorityReady);
    // Taken before the wait empties the fence, because the group is compared further down.
    const JobFence staleA = a;
    SyncFence(a);
    ScheduleJobForEach(b, &Hits::Hit, &second, 3, nullptr, kJobPriorityReady);
    // The rest of the test relies on this reuse: only with a shared record could leftovers of the
    // first loop be taken for work of the second.
    ASSERT_EQ(staleA.group, b.group);

    for (int call = 0; call < 3; ++call)
    {
        EXPECT_FALSE(IsFenceDone(b)) << call;
        // Must get past any leftover nodes within the same call and run one index of the second
        // loop, so the total goes 1, 2, 3.
        ASSERT_TRUE(ExecuteOneJobIfAny()) << call;
        int total = 0;
        for (const auto& hit : second.index)
            total += hit.load();
        EXPECT_EQ(call + 1, total);
    }
    EXPECT_TRUE(IsFenceDone(b));
    // Only leftover nodes can remain by now, and finding them does not count as running a job.
    EXPECT_FALSE(ExecuteOneJobIfAny());
    for (int i = 0; i < 8; ++i)
    {
        // Each index of a loop ran once, and indices beyond its length, 4 and 3, were never
        // touched.
        EXPECT_EQ(i < 4 ? 1 : 0, first.index[i].load()) << i;
        EXPECT_EQ(i < 3 ? 1 : 0, second.index[i].load()) << i;
    }
    blocker.released.store(true);
    SyncFence(blocked);
    SyncFence(b);
}
