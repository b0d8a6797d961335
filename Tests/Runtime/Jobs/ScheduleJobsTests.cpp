/*
 * Tests the free scheduling functions, fences and dependency calls of the job system against a
 * real global queue. A typical test creates the queue with a chosen number of workers, schedules
 * jobs that write to atomics on the test's stack, syncs the fence and then reads the results. That
 * sync must come before the data goes out of scope, because the jobs hold raw pointers to it.
 * Tests that need a job to stay unstarted first occupy the only worker with a Blocker. The last
 * test creates no queue and expects the jobs to run inside the scheduling call.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <cstdarg>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Runtime/Jobs/JobTestUtilities.h"

namespace
{
// userData must point to a std::atomic<int> that lives until the job's fence is synced.
void CountUp(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
}

// Counts the runs of each index separately, so a skipped index and a doubled one can't cancel out.
// The vector gets its size in the constructor and must keep it: atomics can't be copied or moved.
struct IndexHits
{
    std::vector<std::atomic<int>> hits;
    std::atomic<int> completions{0};
    explicit IndexHits(size_t count) : hits(count) {}

    static void Hit(void* userData, unsigned index) { static_cast<IndexHits*>(userData)->hits[index].fetch_add(1); }
    static void Complete(void* userData) { static_cast<IndexHits*>(userData)->completions.fetch_add(1); }
};
} // namespace

TEST_F(JobQueueTest, EmptyFenceIsDoneAndSyncsAtOnce)
{
    CreateQueue(1);
    JobFence fence;
    EXPECT_TRUE(IsFenceDone(fence));
    SyncFence(fence);
    SyncFenceNoClear(fence);
    SyncFences(nullptr, 0);
    EXPECT_TRUE(fence.IsEmpty());
}

TEST_F(JobQueueTest, ForEachRunsEveryIndexOnceThenTheCompletion)
{
    CreateQueue(3);
    struct Case
    {
        int32_t count;
        int32_t priority;
    };
    // From a single job, through a few more than the three workers, to far more jobs than threads.
    const Case cases[] = {{1, 0}, {1, 1}, {7, 0}, {7, 1}, {1000, 0}, {1000, 1}, {64, 2}, {64, 3}};
    for (const Case& c : cases)
    {
        IndexHits probe(c.count);
        JobFence fence;
        ScheduleJobForEach(fence, &IndexHits::Hit, &probe, c.count, &IndexHits::Complete, c.priority);
        // Holds even if the workers have already finished the group: a fence is emptied by the
        // sync, not by the work ending.
        ASSERT_FALSE(fence.IsEmpty());
        SyncFence(fence);
        EXPECT_TRUE(fence.IsEmpty());
        for (int32_t i = 0; i < c.count; ++i)
            ASSERT_EQ(1, probe.hits[i].load()) << "index " << i << " of " << c.count << ", priority " << c.priority;
        EXPECT_EQ(1, probe.completions.load());
    }
}

TEST_F(JobQueueTest, EmptyWorkIsNotScheduled)
{
    CreateQueue(1);
    IndexHits probe(1);
    JobFence fence;
    // With a count of zero no group is made, so the completion must not run either.
    ScheduleJobForEach(fence, &IndexHits::Hit, &probe, 0, &IndexHits::Complete, kJobPriorityReady);
    EXPECT_TRUE(fence.IsEmpty());

    // An empty list leaves the output fence as it was.
    std::atomic<int> runs{0};
    JobFence earlier;
    ScheduleJob(earlier, &CountUp, &runs, kJobPriorityReady);
    // The copy is needed for the comparison, as the call below gets the fence itself to write to.
    const JobFence kept = earlier;
    ScheduleJobListNoDependency(earlier, nullptr, 0, kJobPriorityReady);
    EXPECT_EQ(kept, earlier);
    SyncFence(earlier);

    // There is no fence to wait on for work that should not exist, so this gives a wrongly
    // scheduled completion some time to show up.
    YieldABit();
    EXPECT_EQ(0, probe.completions.load());
    EXPECT_EQ(1, runs.load());
}

TEST_F(JobQueueTest, JobListRunsEachEntryWithItsData)
{
    CreateQueue(2);
    // Set to zero by hand, since before C++20 a default-constructed atomic holds no defined value.
    std::atomic<int> counters[5];
    for (auto& counter : counters)
        counter.store(0);
    JobListEntry entries[5];
    for (int i = 0; i < 5; ++i)
        entries[i] = {&CountUp, &counters[i]};
    // The same entries are scheduled once per priority, which is why each counter ends at 2.
    for (int32_t priority : {0, 1})
    {
        JobFence fence;
        ScheduleJobListNoDependency(fence, entries, 5, priority);
        SyncFence(fence);
    }
    for (auto& counter : counters)
        EXPECT_EQ(2, counter.load());
}

TEST_F(JobQueueTest, SchedulingIntoAFenceWaitsForItsOldWorkFirst)
{
    CreateQueue(2);
    struct Step
    {
        std::atomic<int> done{0};
        // Tells three outcomes apart: -1 if Second did not run, 0 if it ran before First had
        // finished, 1 if it waited.
        std::atomic<int> seenByNext{-1};
        static void First(void* userData)
        {
            Step* self = static_cast<Step*>(userData);
            // Keeps First running for a while. The second worker is free meanwhile and would run
            // Second too early if the old work in the fence were not waited for.
            YieldABit();
            self->done.store(1);
        }
        static void Second(void* userData)
        {
            Step* self = static_cast<Step*>(userData);
            self->seenByNext.store(self->done.load());
        }
    } step;
    JobFence fence;
    ScheduleJob(fence, &Step::First, &step, kJobPriorityReady);
    // No sync in between: the call has to deal with the fence's earlier group by itself.
    ScheduleJob(fence, &Step::Second, &step, kJobPriorityReady);
    SyncFence(fence);
    EXPECT_EQ(1, step.seenByNext.load());
}

TEST_F(JobQueueTest, ChainOfDependenciesRunsInOrder)
{
    CreateQueue(4);
    struct Chain
    {
        std::atomic<int> next{0};
        std::atomic<int> wrong{0};
        int expected[64];
    } chain;
    struct Link
    {
        Chain* chain;
        int position;
        static void Run(void* userData)
        {
            Link* self = static_cast<Link*>(userData);
            // fetch_add returns how many links ran before this one, which must equal its position.
            // If link 5 overtook link 4, it would draw 4 and link 4 would draw 5, and both would
            // count as wrong.
            if (self->chain->next.fetch_add(1) != self->position)
                self->chain->wrong.fetch_add(1);
        }
    } links[64];
    JobFence fences[64];
    for (int i = 0; i < 64; ++i)
    {
        links[i] = {&chain, i};
        // Pending and ready groups mixed; some without the default dependency.
        const int32_t priority =
            (i % 3 == 0 ? kJobPriorityPending : kJobPriorityReady) | (i % 5 == 0 ? kJobPriorityNoDefaultDependency : 0);
        // Link 0 gets an empty fence and so can start at once; each later link depends on the one
        // just before it.
        ScheduleJobDepends(fences[i], &Link::Run, &links[i], i > 0 ? fences[i - 1] : JobFence(), priority);
    }
    // Only the last fence is waited for. That all 64 have run follows from the chain of
    // dependencies alone.
    SyncFence(fences[63]);
    EXPECT_EQ(64, chain.next.load());
    EXPECT_EQ(0, chain.wrong.load());
    // The first 63 fences were not synced or cleared, yet must report done.
    for (JobFence& fence : fences)
        EXPECT_TRUE(IsFenceDone(fence));
}

TEST_F(JobQueueTest, FenceOfARecycledGroupStaysDone)
{
    CreateQueue(1);
    // The one worker is held, so the jobs below run on this thread when synced and their groups go
    // back to this thread's free list, which is last in, first out.
    Blocker hold;
    JobFence holdFence;
    ScheduleJob(holdFence, &Blocker::Run, &hold, kJobPriorityReady);
    // Until the blocker has started, the worker is still free to take one of the counted jobs
    // instead.
    ASSERT_TRUE(WaitUntil([&hold] { return hold.started.load(); }));

    std::atomic<int> runs{0};
    JobFence old;
    ScheduleJob(old, &CountUp, &runs, kJobPriorityReady);
    // SyncFence clears the fence it is given, so the old group and version survive only in this
    // copy.
    const JobFence stale = old;
    SyncFence(old);
    JobFence reused;
    ScheduleJob(reused, &CountUp, &runs, kJobPriorityReady);

    // The rest of the test means something only if the group really was reused. With the same
    // group pointer in both fences, the version is what tells finished work from new work.
    ASSERT_EQ(stale.group, reused.group);
    EXPECT_NE(stale.version, reused.version);
    EXPECT_TRUE(IsFenceDone(stale));
    SyncFenceNoClear(stale);
    EXPECT_FALSE(IsFenceDone(reused)) << "nobody has run it yet";
    // Must come before the sync of holdFence, which would otherwise wait for a job that can't end.
    hold.released.store(true);
    SyncFence(reused);
    SyncFence(holdFence);
    EXPECT_EQ(2, runs.load());
}

TEST_F(JobQueueTest, SyncFencesWaitsForAllOfThem)
{
    CreateQueue(3);
    // Repeated because a wait that returns too early depends on timing and may not show in one go.
    for (int repetition = 0; repetition < 200; ++repetition)
    {
        IndexHits first(8), second(3);
        std::atomic<int> single{0};
        JobFence fences[4];
        ScheduleJobForEach(fences[0], &IndexHits::Hit, &first, 8, &IndexHits::Complete, kJobPriorityPending);
        ScheduleJobForEach(fences[1], &IndexHits::Hit, &second, 3, &IndexHits::Complete, kJobPriorityReady);
        ScheduleJob(fences[2], &CountUp, &single, kJobPriorityPending);
        // fences[3] stays empty: nothing to wait for.
        SyncFences(fences, 4);
        ASSERT_EQ(1, first.completions.load());
        ASSERT_EQ(1, second.completions.load());
        ASSERT_EQ(1, single.load());
        // Holds whether or not SyncFences clears its fences, since an empty fence counts as done
        // too.
        for (JobFence& fence : fences)
            ASSERT_TRUE(IsFenceDone(fence));
    }
}

TEST_F(JobQueueTest, CombinedDependencyRunsItsCompletionAfterEveryInput)
{
    CreateQueue(2);
    IndexHits a(4), b(4);
    JobFence inputs[2];
    ScheduleJobForEach(inputs[0], &IndexHits::Hit, &a, 4, nullptr, kJobPriorityPending);
    ScheduleJobForEach(inputs[1], &IndexHits::Hit, &b, 4, nullptr, kJobPriorityReady);
    struct Joined
    {
        IndexHits* a;
        IndexHits* b;
        // Starts at -1 so that a completion that did not run differs from one that ran too early
        // and summed to less than 8.
        std::atomic<int> total{-1};
        static void Complete(void* userData)
        {
            Joined* self = static_cast<Joined*>(userData);
            int total = 0;
            // Two groups of four indices with one hit each give 8; an input still running would
            // lower the sum.
            for (int i = 0; i < 4; ++i)
                total += self->a->hits[i].load() + self->b->hits[i].load();
            self->total.store(total);
        }
    } joined;
    joined.a = &a;
    joined.b = &b;
    JobFence combined = GetJobQueue()->CombineDependencies(&Joined::Complete, &joined, inputs, 2);
    // The inputs are not synced on their own. This one wait also covers them, and with that the
    // lifetime of a and b.
    SyncFence(combined);
    EXPECT_EQ(8, joined.total.load());
}

TEST_F(JobQueueTest, JobsMayScheduleAndWaitForOtherJobs)
{
    CreateQueue(2);
    struct Parent
    {
        // Braces call the explicit constructor with a count of 8. The atomics make Parent
        // immovable, so the vector below is built at its full size and can't grow.
        IndexHits children{8};
        static void Spawn(void* userData)
        {
            Parent* self = static_cast<Parent*>(userData);
            JobFence fence;
            ScheduleJobForEach(fence, &IndexHits::Hit, &self->children, 8, &IndexHits::Complete, kJobPriorityPending);
            // Waits inside a job. With 20 parents on two workers, both workers can be in this wait
            // at once, so the waiting threads have to run queued children themselves or the
            // children would have no worker left.
            SyncFence(fence);
        }
    };
    std::vector<Parent> parents(20);
    JobFence fences[20];
    for (int i = 0; i < 20; ++i)
        ScheduleJob(fences[i], &Parent::Spawn, &parents[i], i % 2);
    for (JobFence& fence : fences)
        SyncFence(fence);
    for (Parent& parent : parents)
    {
        EXPECT_EQ(1, parent.children.completions.load());
        for (auto& hit : parent.children.hits)
            EXPECT_EQ(1, hit.load());
    }
}

namespace
{
// Globals, because the log listener gets no user pointer through which a test could pass its own
// counters.
std::atomic<int> gResolveMinusTwo{0};
std::atomic<int> gResolveMinusOne{0};

void CountResolveMessages(LogType, const char* format, va_list args)
{
    // vsnprintf cuts longer messages to 255 characters, which still leaves ample room for the two
    // texts searched for.
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    const std::string message(text);
    if (message.find("JobQueue::ResolveDependency should no longer be used. (-2)") != std::string::npos)
        gResolveMinusTwo.fetch_add(1);
    if (message.find("JobQueue::ResolveDependency should no longer be used. (-1)") != std::string::npos)
        gResolveMinusOne.fetch_add(1);
}

// Listens to the log for the length of a scope. As a local of the test body it is gone before
// TearDown destroys the queue.
struct LogCounter
{
    LogCounter()
    {
        // Cleared before the listener is added, so counts left by an earlier test don't carry over
        // and no new message is lost.
        gResolveMinusTwo.store(0);
        gResolveMinusOne.store(0);
        AddPrintToLogListener(&CountResolveMessages);
    }
    ~LogCounter() { RemovePrintToLogListener(&CountResolveMessages); }
};
} // namespace

TEST_F(JobQueueTest, ResolvingARunningDependencyLogsOncePerWait)
{
    CreateQueue(1);
    LogCounter counter;
    Blocker blocker;
    JobFence running;
    ScheduleJob(running, &Blocker::Run, &blocker, kJobPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));

    // Released only after the wait has logged and gone round its loop many times.
    std::thread releaser(
        [&]
        {
            // Waits for the message first, so the dependency is sure to be still running when
            // ResolveDependency looks at it. The result is not checked here; a missing message
            // shows in the count asserted below.
            WaitUntil([] { return gResolveMinusOne.load() > 0; });
            YieldABit();
            blocker.released.store(true);
        });
    // Blocks this thread until the blocker ends, so the release has to come from another thread.
    GetJobQueue()->ResolveDependency(running);
    releaser.join();
    EXPECT_TRUE(IsFenceDone(running));
    // Exactly one, although the wait goes round its loop many times: -1 marks a dependency found
    // running, and it is logged per wait, not per round.
    EXPECT_EQ(1, gResolveMinusOne.load());
    EXPECT_EQ(0, gResolveMinusTwo.load());

    // Finished: the normal case, no message.
    GetJobQueue()->ResolveDependency(running);
    EXPECT_EQ(1, gResolveMinusOne.load());
    SyncFence(running);
}

TEST_F(JobQueueTest, ResolvingAnUnstartedDependencyRunsItHere)
{
    CreateQueue(1);
    LogCounter counter;
    Blocker blocker;
    JobFence blocked;
    ScheduleJob(blocked, &Blocker::Run, &blocker, kJobPriorityReady);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));

    // The only worker is held from here on, so nothing but this thread can run the next job.
    std::atomic<int> runs{0};
    JobFence pending;
    ScheduleJob(pending, &CountUp, &runs, kJobPriorityPending);
    GetJobQueue()->ResolveDependency(pending);
    // Read while the blocker still holds the worker, which shows that the job ran inside
    // ResolveDependency. Finding it unstarted logs -2 and leaves nothing to wait for, hence no -1.
    EXPECT_EQ(1, runs.load());
    EXPECT_TRUE(IsFenceDone(pending));
    EXPECT_EQ(1, gResolveMinusTwo.load());
    EXPECT_EQ(0, gResolveMinusOne.load());
    // Released before the sync of blocked, which would not return otherwise.
    blocker.released.store(true);
    SyncFence(blocked);
    SyncFence(pending);
}

TEST_F(JobQueueTest, NothingToCombineOrAwaitNeverBlocks)
{
    CreateQueue(1);
    JobQueue& queue = *GetJobQueue();
    // A combination of no fences has no job that could ever finish it.
    JobFence none = queue.CombineDependencies(nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(none.IsEmpty());
    SyncFence(none);

    // The default fence stands for "no dependency": waiting on it must not start its empty group.
    const JobFence defaultFence = queue.GetDefaultFence();
    SyncFenceNoClear(defaultFence);
    SyncFenceNoClear(defaultFence);
    std::atomic<int> runs{0};
    JobFence fence;
    // A job that depends on the default fence must still run, also after that fence has been
    // waited on twice.
    ScheduleJobDepends(fence, &CountUp, &runs, defaultFence, kJobPriorityPending);
    SyncFence(fence);
    EXPECT_EQ(1, runs.load());
}

TEST_F(JobQueueTest, WithoutAQueueJobsRunOnTheCallingThread)
{
    // CreateQueue is left out here; TearDown copes with that, as it destroys only a queue that
    // exists.
    ASSERT_FALSE(JobQueueIsCreated());
    struct Slot
    {
        // A plain int is enough, since the jobs are expected on the calling thread only.
        int runs = 0;
        std::thread::id ranOn;
        void Hit()
        {
            ++runs;
            ranOn = std::this_thread::get_id();
        }
        static void Run(void* userData) { static_cast<Slot*>(userData)->Hit(); }
    };
    struct Probe
    {
        Slot slots[3];
        int completions = 0;
        int runsAtCompletion = 0;
        static void RunIndex(void* userData, unsigned index) { static_cast<Probe*>(userData)->slots[index].Hit(); }
        static void Complete(void* userData)
        {
            Probe* self = static_cast<Probe*>(userData);
            ++self->completions;
            // Adds up the runs at the moment of completion: 3 after all jobs of the for-each, less
            // if the completion came early.
            for (const Slot& slot : self->slots)
                self->runsAtCompletion += slot.runs;
        }
    };
    // jobs is the number of leading slots that should be hit; the slots after them must stay at
    // zero.
    struct Case
    {
        const char* name;
        int jobs;
        int completions;
        void (*schedule)(JobFence& fence, Probe& probe);
    };
    const Case cases[] = {
        {"ScheduleJob", 1, 0, [](JobFence& fence, Probe& probe) { ScheduleJob(fence, &Slot::Run, &probe.slots[0]); }},
        {"ScheduleJobWithoutFence", 1, 0,
         [](JobFence& fence, Probe& probe)
         { fence = ScheduleJobWithoutFence(&Slot::Run, &probe.slots[0], kJobPriorityReady); }},
        {"ScheduleJobForEach", 3, 1,
         [](JobFence& fence, Probe& probe)
         { ScheduleJobForEach(fence, &Probe::RunIndex, &probe, 3, &Probe::Complete); }},
        {"ScheduleJobList", 3, 0,
         [](JobFence& fence, Probe& probe)
         {
             // The array lives only as long as this lambda, which is enough because the jobs run
             // before the scheduling call returns.
             const JobListEntry entries[] = {
                 {&Slot::Run, &probe.slots[0]}, {&Slot::Run, &probe.slots[1]}, {&Slot::Run, &probe.slots[2]}};
             ScheduleJobList(fence, entries, 3, JobFence());
         }},
    };
    for (const Case& c : cases)
    {
        Probe probe;
        JobFence fence;
        c.schedule(fence, probe);
        // Checked before any sync, so the jobs must have run within the scheduling call.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(i < c.jobs ? 1 : 0, probe.slots[i].runs) << c.name << ", job " << i;
            if (i < c.jobs)
            {
                EXPECT_EQ(std::this_thread::get_id(), probe.slots[i].ranOn) << c.name << ", job " << i;
            }
        }
        EXPECT_EQ(c.completions, probe.completions) << c.name;
        // Gives 1 * 3 = 3 for the for-each and 0 for the forms without a completion, where the sum
        // is never taken.
        EXPECT_EQ(c.completions * c.jobs, probe.runsAtCompletion) << c.name;
        EXPECT_TRUE(IsFenceDone(fence)) << c.name;
        SyncFence(fence);
        EXPECT_TRUE(fence.IsEmpty()) << c.name;
    }
}
