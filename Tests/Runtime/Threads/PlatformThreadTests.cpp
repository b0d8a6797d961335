/*
 * Checks how an engine priority becomes a platform priority and back, without touching real
 * scheduling. The fixture installs a fake scheduler that answers the priority queries and records
 * what the thread code asks of it. The tests start real threads that poll their quit flag, change
 * priorities before or during the run, and compare the recorded calls with the expected ones. The
 * scheduler is shared through SetThreadScheduler, so it has to be installed before a thread is
 * run.
 */
#include "Runtime/Threads/PlatformThread.h"
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadScheduler.h"

namespace
{
// Stands in for a policy with a real priority range; SCHED_OTHER has only 0.
class FakeScheduler : public ThreadScheduler
{
public:
    int minimum = 15;
    int maximum = 47;
    int present = 31;
    int keep = -1; // >= 0: the platform keeps this value whatever is asked
    bool failGet = false;
    std::vector<int> setCalls;
    std::vector<int> qosClasses;

    int GetParameters(pthread_t, int* policy, int* priority) override
    {
        // Fails before writing the outputs, so the caller gets no policy or priority from this
        // call.
        if (failGet)
            return 1;
        *policy = 7;
        *priority = present;
        return 0;
    }
    int SetParameters(pthread_t, int policy, int priority) override
    {
        EXPECT_EQ(7, policy);
        setCalls.push_back(priority);
        // Later reads return what was kept, not what was asked. With keep = 23 a request for 47 is
        // recorded as 47 but reads back as 23.
        present = keep >= 0 ? keep : priority;
        return 0;
    }
    int GetPriorityMin(int) override { return minimum; }
    int GetPriorityMax(int) override { return maximum; }
    void SetQualityOfServiceClass(pthread_attr_t*, int qosClass, int relativePriority) override
    {
        EXPECT_EQ(0, relativePriority);
        qosClasses.push_back(qosClass);
    }
};

// Stays alive until the quit flag is raised, so the priority can be changed on a running thread.
// WaitForExit without an argument has to raise that flag, or the join would never end.
void* RunUntilQuit(void* data)
{
    Thread* self = static_cast<Thread*>(data);
    while (!self->IsQuitSignaled())
        CpuYield();
    return nullptr;
}

class PlatformThreadPriority : public testing::Test
{
protected:
    void SetUp() override { SetThreadScheduler(&m_Scheduler); }
    void TearDown() override { SetThreadScheduler(nullptr); }
    FakeScheduler m_Scheduler;
};
} // namespace

TEST_F(PlatformThreadPriority, CreationSetsTheClassAndAppliesTheScheduling)
{
    struct Case
    {
        int priority;
        int qosClass;
        int applied; // -1: no change applied
    };
    // The fake range is 15 to 47 and the thread starts at 31. Priority 1 gives (15 + 31) / 2 = 23,
    // priority 2 keeps 31 and so sets nothing, and the out-of-range 9 gets the same class and
    // value as 3.
    const Case cases[] = {
        {0, 0x09, 15}, {1, 0x11, 23}, {2, 0x15, -1}, {3, 0x15, 15}, {4, 0x19, 47}, {5, 0x21, 47}, {9, 0x15, 15},
    };
    for (const Case& c : cases)
    {
        // Assigning in place clears the records but keeps the address that SetUp installed.
        m_Scheduler = FakeScheduler();
        Thread thread;
        thread.SetPriority(c.priority);
        thread.Run(RunUntilQuit, &thread);
        thread.WaitForExit();
        EXPECT_EQ(std::vector<int>{c.qosClass}, m_Scheduler.qosClasses) << "priority " << c.priority;
        // Comparing whole vectors also checks the number of calls: one set, or none where applied
        // is -1.
        EXPECT_EQ(c.applied < 0 ? std::vector<int>() : std::vector<int>{c.applied}, m_Scheduler.setCalls)
            << "priority " << c.priority;
        EXPECT_EQ(31, thread.GetPlatformThread().GetCreationPriority());
        EXPECT_EQ(c.priority, thread.GetPriority());
    }
}

TEST_F(PlatformThreadPriority, ExplicitStackSizeSetsNoClassButLowersPriority)
{
    Thread thread;
    thread.SetPriority(kThreadPriorityLow);
    thread.Run(RunUntilQuit, &thread, 262144, 3);
    thread.WaitForExit();
    EXPECT_TRUE(m_Scheduler.qosClasses.empty());
    EXPECT_EQ(std::vector<int>{15}, m_Scheduler.setCalls);
    EXPECT_EQ(3, thread.GetPlatformThread().GetProcessorMask());
}

TEST_F(PlatformThreadPriority, FailedReadLeavesCreationPriorityAtZero)
{
    m_Scheduler.failGet = true;
    Thread thread;
    thread.Run(RunUntilQuit, &thread);
    EXPECT_EQ(0, thread.GetPlatformThread().GetCreationPriority());
    thread.WaitForExit();
}

TEST_F(PlatformThreadPriority, ValueKeptByThePlatformCorrectsTheEnginePriority)
{
    struct Case
    {
        int requested;
        int kept;
        int engine;
    };
    const Case cases[] = {
        {5, 15, 0}, // minimum
        {4, 23, 1}, // half-way between minimum and creation priority
        {0, 31, 2}, // creation priority
        {1, 47, 4}, // maximum
        {4, 40, 4}, // anything else leaves it as asked
    };
    for (const Case& c : cases)
    {
        m_Scheduler = FakeScheduler();
        Thread thread;
        thread.Run(RunUntilQuit, &thread);
        // Set after Run, so the creation priority is still read as 31 and only the following
        // SetPriority meets the stubborn platform.
        m_Scheduler.keep = c.kept;
        thread.SetPriority(c.requested);
        EXPECT_EQ(c.engine, thread.GetPriority()) << "requested " << c.requested << " kept " << c.kept;
        thread.WaitForExit();
    }
}

TEST_F(PlatformThreadPriority, SetPriorityAppliesOnlyChangesToARunningThread)
{
    Thread thread;
    thread.SetPriority(kThreadPriorityHigh); // not running: stored only
    EXPECT_TRUE(m_Scheduler.setCalls.empty());
    thread.SetPriority(kThreadPriorityNormal);

    thread.Run(RunUntilQuit, &thread);
    thread.SetPriority(kThreadPriorityNormal); // unchanged
    EXPECT_TRUE(m_Scheduler.setCalls.empty());
    thread.SetPriority(kThreadPriorityBelowNormal);
    EXPECT_EQ(std::vector<int>{23}, m_Scheduler.setCalls);
    // Moves the platform value behind the engine's back. The engine priority does change here, but
    // its target of 15 is already present, so no second call is recorded.
    m_Scheduler.present = 15;
    thread.SetPriority(kThreadPriorityLow); // already at the minimum: nothing to set
    EXPECT_EQ(std::vector<int>{23}, m_Scheduler.setCalls);
    thread.WaitForExit();
}
