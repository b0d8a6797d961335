/*
 * Checks the run loop that the other pieces are scheduled on: queued tasks, timers, input events,
 * modes and stopping. The first group runs on a virtual clock, so fire times can be compared
 * exactly and waiting costs nothing. The second group switches to real time and has other threads
 * post work, to show that the loop wakes for it and runs it on its own thread. Most checks rest on
 * the result of a single pass, which tells whether anything was handled.
 */
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

namespace
{
class RunLoopTest : public UIKitTest
{
protected:
    RunLoop& Loop() { return RunLoop::GetMain(); }
};

TEST_F(RunLoopTest, QueuedWorkNeverRunsInsideTheCallerButOnTheNextPass)
{
    bool early = false;
    // A zero delay still means a later pass, never a call from inside PerformAfterDelay.
    Loop().PerformAfterDelay(0.0, [&] { early = true; });
    EXPECT_FALSE(early);

    bool delayed = false;
    bool queued = false;
    // Work queued by a running task belongs to the next pass. This keeps a task that queues more
    // work from holding one pass open forever.
    Loop().EnqueueMainQueue(
        [&]
        {
            Loop().PerformAfterDelay(0.0, [&] { delayed = true; });
            Loop().EnqueueMainQueue([&] { queued = true; });
            EXPECT_FALSE(delayed);
            EXPECT_FALSE(queued);
        });
    // A date in the distant past makes the pass handle what is ready and return without waiting.
    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    EXPECT_TRUE(early);
    EXPECT_FALSE(delayed);
    EXPECT_FALSE(queued);

    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    EXPECT_TRUE(delayed);
    EXPECT_TRUE(queued);
    EXPECT_EQ(Loop().GetTimerCount(), 0u);
    // With the queue and timers empty, the pass reports that it did nothing.
    EXPECT_FALSE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
}

TEST_F(RunLoopTest, TimersFireInFireTimeOrderAtExactlyTheirTimes)
{
    std::vector<std::pair<std::string, double>> fired;
    // "b" and "d" share a fire time on purpose: ties go to the timer added first, so "b" comes
    // before "d".
    const std::pair<const char*, double> timers[] = {{"a", 3.0}, {"b", 1.0}, {"c", 2.0}, {"d", 1.0}};
    for (const auto& timer : timers)
    {
        // The callbacks run after this loop has ended, so the name must be captured by value.
        const std::string name = timer.first;
        const uint64_t id = Loop().AddTimer(timer.second, 0.0, false, RunLoop::kDefaultMode,
                                            [&, name] { fired.emplace_back(name, Loop().Now()); });
        EXPECT_NE(id, 0u);
    }
    while (Loop().RunOnce(RunLoop::kDefaultMode, kStart + 10.0))
    {
    }
    const std::vector<std::pair<std::string, double>> expected = {
        {"b", kStart + 1.0}, {"d", kStart + 1.0}, {"c", kStart + 2.0}, {"a", kStart + 3.0}};
    // The doubles are compared exactly, which works because the clock lands on each fire time
    // instead of stepping past it.
    EXPECT_EQ(fired, expected);
    // Nothing left to wait for: the virtual clock moves to the date instead of sleeping.
    EXPECT_EQ(Loop().Now(), kStart + 10.0);
}

TEST_F(RunLoopTest, ATimerMayInvalidateAndAddTimersDuringThePass)
{
    std::vector<std::string> fired;
    // Declared before the first timer because its callback captures it by reference; the real id
    // is filled in below, before a pass runs.
    uint64_t second = 0;
    Loop().AddTimer(1.0, 0.0, false, RunLoop::kDefaultMode,
                    [&]
                    {
                        fired.push_back("first");
                        // Both timers are due at the same moment, and this one was added first.
                        // Invalidating the other in mid-pass must still keep it from firing.
                        Loop().InvalidateTimer(second);
                        Loop().PerformAfterDelay(0.0, [&] { fired.push_back("added"); });
                    });
    second = Loop().AddTimer(1.0, 0.0, false, RunLoop::kDefaultMode, [&] { fired.push_back("second"); });

    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, kStart + 1.0));
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(Loop().GetTimerCount(), 0u);
}

TEST_F(RunLoopTest, DefaultModeTimerWaitsOutTrackingModeWhileCommonModesTimerFires)
{
    std::vector<std::string> fired;
    Loop().AddTimer(1.0, 0.0, false, RunLoop::kDefaultMode, [&] { fired.push_back("default"); });
    Loop().AddTimer(1.0, 0.0, false, RunLoop::kCommonModes, [&] { fired.push_back("common"); });

    // The default-mode timer falls due at 1.0 here but is held back, and the clock still moves on
    // to 2.0.
    while (Loop().RunOnce(RunLoop::kTrackingMode, kStart + 2.0))
    {
    }
    EXPECT_EQ(fired, std::vector<std::string>{"common"});
    EXPECT_EQ(Loop().Now(), kStart + 2.0);

    // The held timer is not lost: being overdue, it fires on the first pass in its own mode
    // without any wait.
    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    EXPECT_EQ(fired, (std::vector<std::string>{"common", "default"}));
}

TEST_F(RunLoopTest, RepeatingTimerThatFellBehindFiresOnceAndRestartsFromNow)
{
    std::vector<double> fired;
    Loop().AddTimer(1.0, 1.0, true, RunLoop::kDefaultMode, [&] { fired.push_back(Loop().Now()); });
    // Jumps over the fire times 1.0 to 5.0 in one go. The five missed fires collapse into one at
    // 5.5, and the next is due a full interval later at 6.5, not at 6.0.
    m_Clock.Set(kStart + 5.5);

    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    EXPECT_FALSE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    EXPECT_EQ(fired, std::vector<double>{kStart + 5.5});

    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, kStart + 7.0));
    EXPECT_EQ(fired, (std::vector<double>{kStart + 5.5, kStart + 6.5}));
    // A repeating timer stays registered after firing, unlike the one-shot timers above.
    EXPECT_EQ(Loop().GetTimerCount(), 1u);
}

TEST_F(RunLoopTest, AcceptInputWithAPastDateHandlesOnlyReadyInputWithoutWaiting)
{
    std::vector<std::string> ran;
    Loop().EnqueueMainQueue([&] { ran.push_back("task"); });
    Loop().PerformAfterDelay(0.0, [&] { ran.push_back("timer"); });
    Loop().AddTimer(5.0, 0.0, false, RunLoop::kDefaultMode, [&] { ran.push_back("later"); });
    Loop().PostInputEvent([&] { ran.push_back("input"); });

    // AcceptInput takes the input event alone, leaving the ready task and timer for an ordinary
    // pass. The second call finds no input and returns false, and the clock has not moved.
    EXPECT_TRUE(Loop().AcceptInput(RunLoop::kDefaultMode, kStart - 1.0));
    EXPECT_EQ(ran, std::vector<std::string>{"input"});
    EXPECT_FALSE(Loop().AcceptInput(RunLoop::kDefaultMode, kStart - 1.0));
    EXPECT_EQ(ran, std::vector<std::string>{"input"});
    EXPECT_EQ(Loop().Now(), kStart);

    EXPECT_TRUE(Loop().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast));
    // In one pass the queued task runs before the due timer. "later" is missing because its five
    // seconds have not passed.
    EXPECT_EQ(ran, (std::vector<std::string>{"input", "task", "timer"}));
}

TEST_F(RunLoopTest, RunPassesUntilATaskStopsIt)
{
    int fired = 0;
    bool runningInside = false;
    // Fires every 0.25, so the fifth fire, which stops the loop, falls at 5 * 0.25 = 1.25.
    Loop().AddTimer(0.25, 0.25, true, RunLoop::kDefaultMode,
                    [&]
                    {
                        runningInside = Loop().IsRunning();
                        if (++fired == 5)
                            Loop().Stop();
                    });
    Loop().Run();
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(Loop().IsRunning());
    EXPECT_EQ(Loop().Now(), kStart + 1.25);

    // A stop made while not running ends the next run before it waits for the next frame.
    Loop().Stop();
    Loop().Run();
    // The repeating timer is still registered but next due at 1.5, so an unchanged count shows
    // that the second run ended without waiting for it.
    EXPECT_EQ(fired, 5);
}

// Real time from here: other threads post, and the loop must wake for them.
class RunLoopThreads : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // A null clock puts the loop on real time, so from here the waits in these tests really
        // block.
        RunLoop::GetMain().SetClock(nullptr);
    }
    RunLoop& Loop() { return RunLoop::GetMain(); }
};

TEST_F(RunLoopThreads, MainQueueRunsEveryThreadsTasksInTheirOrderOnTheLoopThread)
{
    const int kThreads = 4;
    const int kTasks = 2000;
    // Neither this nor the counter is locked: they are touched only by tasks and by the test body,
    // which must all be on the loop thread. A task run elsewhere would be a data race as well as a
    // failed check.
    std::vector<std::vector<int>> seen(kThreads);
    int ran = 0;
    bool allOnLoopThread = true;
    const std::thread::id loopThread = std::this_thread::get_id();
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
    {
        producers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kTasks; ++i)
                {
                    // The thread and task numbers are captured by value, since both loop variables
                    // change or vanish before the task runs.
                    Loop().EnqueueMainQueue(
                        [&, t, i]
                        {
                            seen[t].push_back(i);
                            allOnLoopThread = allOnLoopThread && std::this_thread::get_id() == loopThread;
                            ++ran;
                        });
                }
            });
    }
    // Ends when all 4 * 2000 = 8000 tasks have run, or when 60 seconds pass with nothing to
    // handle, so a lost wake-up shows as a failure rather than a hang.
    while (ran < kThreads * kTasks && Loop().RunOnce(RunLoop::kDefaultMode, Loop().Now() + 60.0))
    {
    }
    // Joined before the assertions: a failed one returns at once, and destroying a thread that is
    // still joinable terminates the program.
    for (std::thread& producer : producers)
        producer.join();

    EXPECT_TRUE(allOnLoopThread);
    ASSERT_EQ(ran, kThreads * kTasks);
    for (int t = 0; t < kThreads; ++t)
    {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kTasks));
        // Order is promised per producer only; how the threads' tasks interleave is left open.
        for (int i = 0; i < kTasks; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(RunLoopThreads, StopFromAnotherThreadEndsRunAfterTheWorkQueuedBeforeIt)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> workerHasOwnLoop{false};
    std::thread worker(
        [&]
        {
            // Asking for the current loop on another thread yields a different loop from the main
            // one.
            workerHasOwnLoop = &RunLoop::GetCurrent() != &RunLoop::GetMain() && !RunLoop::IsMainThread();
            Loop().EnqueueMainQueue([&] { ran = true; });
            // The worker may get here before Run has started. A stop made early still counts, and
            // the task queued just before it must run first.
            Loop().Stop();
        });
    Loop().Run();
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(workerHasOwnLoop);
    EXPECT_EQ(&RunLoop::GetCurrent(), &RunLoop::GetMain());
}

TEST_F(RunLoopThreads, AcceptInputWaitsForInputFromAnotherThread)
{
    bool handled = false;
    std::thread poster([&] { Loop().PostInputEvent([&] { handled = true; }); });
    // The event may arrive before or during the wait; both must return true. The 60 seconds are
    // only an upper limit.
    EXPECT_TRUE(Loop().AcceptInput(RunLoop::kDefaultMode, Loop().Now() + 60.0));
    poster.join();
    EXPECT_TRUE(handled);
}
} // namespace
