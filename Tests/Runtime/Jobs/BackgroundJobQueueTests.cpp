/*
 * Checks both sides of a background queue: callbacks handed over from any thread, which run when
 * ExecuteMainThreadJobs is called, and jobs that run on the queue's own worker threads. The
 * fixture creates the ordinary job queue first and the background queue second, and takes them
 * down in reverse. Callbacks share a log or an atomic counter, so order and number of runs can be
 * read afterwards. The last test starts and stops all the job systems together and checks what
 * each step leaves behind.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobFence.h"
#include "Tests/Runtime/Jobs/JobTestUtilities.h"

namespace
{
struct CallLog
{
    std::vector<int> calls;
    BackgroundJobQueue* queue = nullptr;
};

struct Call
{
    CallLog* log;
    int id;
    Call* follower; // queued from inside this callback
    // Logs its id before queueing the follower, so the log shows the order of execution even when
    // a callback adds more work.
    static void Run(void* userData)
    {
        Call* self = static_cast<Call*>(userData);
        self->log->calls.push_back(self->id);
        if (self->follower != nullptr)
            self->log->queue->ScheduleMainThreadJob(&Call::Run, self->follower);
    }
};

class BackgroundJobQueueTest : public JobQueueTest
{
protected:
    void SetUp() override
    {
        CreateQueue(1);
        m_Queue.reset(new BackgroundJobQueue());
    }
    void TearDown() override
    {
        // Destroyed before the base class cleans up, the reverse of SetUp.
        m_Queue.reset();
        JobQueueTest::TearDown();
    }
    std::unique_ptr<BackgroundJobQueue> m_Queue;
};
} // namespace

TEST_F(BackgroundJobQueueTest, MainThreadCallbacksRunInQueueOrderIncludingThoseQueuedMeanwhile)
{
    CallLog log;
    log.queue = m_Queue.get();
    Call late{&log, 99, nullptr};
    // Call 2 queues late while it runs. Call 3 is already waiting by then, so late goes behind it
    // and one drain gives 1, 2, 3, 99.
    Call calls[3] = {{&log, 1, nullptr}, {&log, 2, &late}, {&log, 3, nullptr}};
    for (Call& call : calls)
        m_Queue->ScheduleMainThreadJob(&Call::Run, &call);
    m_Queue->ExecuteMainThreadJobs();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 99}), log.calls);
    // The first drain also ran late, so this one finds nothing and the log keeps its four entries.
    m_Queue->ExecuteMainThreadJobs();
    EXPECT_EQ(4u, log.calls.size());

    // Nodes are reused on the next round.
    for (Call& call : calls)
        m_Queue->ScheduleMainThreadJob(&Call::Run, &call);
    m_Queue->ExecuteMainThreadJobs();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 99, 1, 2, 3, 99}), log.calls);
}

TEST_F(BackgroundJobQueueTest, CallbacksFromManyThreadsAllArrive)
{
    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back(
            [&]
            {
                for (int i = 0; i < 500; ++i)
                    m_Queue->ScheduleMainThreadJob(count, &runs);
            });
    int executed = 0;
    // Draining races with the producers until all 4 * 500 = 2000 callbacks ran. The cap on rounds
    // turns a lost callback into a failed expectation instead of an endless loop.
    while (runs.load() < 2000 && executed++ < 1000000)
        m_Queue->ExecuteMainThreadJobs();
    for (std::thread& producer : producers)
        producer.join();
    // After the joins nothing more can be queued, so this drain catches whatever the loop left
    // when it hit its cap.
    m_Queue->ExecuteMainThreadJobs();
    EXPECT_EQ(2000, runs.load());
}

TEST_F(BackgroundJobQueueTest, CallbacksStillQueuedAtDestructionAreDropped)
{
    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    for (int i = 0; i < 5; ++i)
        m_Queue->ScheduleMainThreadJob(count, &runs);
    m_Queue.reset();
    EXPECT_EQ(0, runs.load());
}

TEST_F(BackgroundJobQueueTest, JobsRunOnTheBackgroundWorkers)
{
    // Linux keeps 15 characters of a thread name, which is exactly the length of this one, so all
    // 16 workers show the same name.
    EXPECT_TRUE(WaitUntil([] { return CountTasksNamed("Background Job.") == 16; }));
    struct Probe
    {
        std::string thread;
        static void Run(void* userData)
        {
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof(name));
            static_cast<Probe*>(userData)->thread = name;
        }
    } probe;
    JobFence fence = m_Queue->ScheduleJob(&Probe::Run, &probe, JobFence(), 1);
    // Polling cannot run the job on this thread, so the recorded name has to come from a worker.
    ASSERT_TRUE(WaitUntil([&] { return JobQueue::IsGroupDone(fence.group, fence.version); }));
    EXPECT_EQ("Background Job.", probe.thread);
}

TEST(JobSystems, StartAndStopInOrder)
{
    // Three processors give two workers. The override matters only during creation and is set back
    // at once.
    SetProcessorCountOverride(3);
    CreateJobSystems();
    SetProcessorCountOverride(0);
    ASSERT_TRUE(JobQueueIsCreated());
    EXPECT_EQ(2, GetJobQueueWorkerCount());
    ASSERT_NE(nullptr, GetBackgroundJobQueue());
    ASSERT_NE(nullptr, GetJobBatchDispatcher());

    std::atomic<int> runs{0};
    const JobFunc count = [](void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); };
    JobFence fence;
    GetJobBatchDispatcher()->ScheduleJob(fence, count, &runs, JobFence());
    GetJobBatchDispatcher()->KickJobs();
    SyncFence(fence);
    EXPECT_EQ(1, runs.load());

    // Nobody waits on this fence, so only StopJobWorkers can ensure that the second run has
    // happened by the checks below.
    JobFence background = GetBackgroundJobQueue()->ScheduleJob(count, &runs, JobFence(), 0);
    StopJobWorkers();
    // The background queue runs dry before its workers leave.
    EXPECT_TRUE(JobQueue::IsGroupDone(background.group, background.version));
    EXPECT_EQ(2, runs.load());
    DestroyJobSystems();
    EXPECT_FALSE(JobQueueIsCreated());
    EXPECT_EQ(nullptr, GetBackgroundJobQueue());
    EXPECT_EQ(nullptr, GetJobBatchDispatcher());
    EXPECT_EQ(0, GetJobQueueWorkerCount());
}
