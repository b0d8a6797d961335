/*
 * Exercises a semaphore whose count goes below zero by one for each blocked waiter and is held to
 * a maximum when signalled. The tests watch that count to learn that threads have begun to wait
 * before they signal, and then check how many were released.
 */
#include "Runtime/Threads/CappedSemaphore.h"
#include <atomic>
#include <climits>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

TEST(CappedSemaphore, CountNeverExceedsTheCap)
{
    struct Case
    {
        int32_t maximum;
        std::vector<int32_t> signals;
        int32_t expected;
    };
    // Signals apply in turn: with a maximum of 3, two signals of 2 give 2, then 3 instead of 4. A
    // maximum of 0 stores nothing.
    const Case cases[] = {
        {3, {1}, 1},
        {3, {5}, 3},
        {3, {2, 2}, 3},
        {3, {3, 1}, 3},
        {1, {1, 1, 1}, 1},
        {3, {2, INT32_MAX}, 3}, // must not wrap
        {0, {4}, 0},
    };
    for (const Case& c : cases)
    {
        CappedSemaphore semaphore(c.maximum);
        for (int32_t n : c.signals)
            semaphore.Signal(n);
        EXPECT_EQ(c.expected, semaphore.GetCount()) << "maximum " << c.maximum;
    }
}

TEST(CappedSemaphore, StoredSignalsLetWaitsPassWithoutBlocking)
{
    CappedSemaphore semaphore(2);
    // Stores 2 of the 5, exactly enough for the two waits below; a third would block the test.
    semaphore.Signal(5);
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
    EXPECT_EQ(0, semaphore.GetCount());
}

TEST(CappedSemaphore, ReleasesExactlyTheWaitersTheRaiseCovers)
{
    CappedSemaphore semaphore(2);
    std::atomic<int> done(0);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            semaphore.WaitForSignal();
            ++done;
        });
    // At -3 all three threads have registered. The raise of 2 then leaves -1, one thread still
    // waiting.
    ASSERT_TRUE(WaitUntil([&] { return semaphore.GetCount() == -3; }));

    semaphore.Signal(2);
    ASSERT_TRUE(WaitUntil([&] { return done.load() == 2; }));
    EXPECT_EQ(-1, semaphore.GetCount());
    // Gives a wrongly released third waiter time to show up in the count.
    YieldABit();
    EXPECT_EQ(2, done.load());

    // From -1 a raise of 10 is capped at 2 and covers the one remaining waiter only.
    semaphore.Signal(10);
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(3, done.load());
    EXPECT_EQ(2, semaphore.GetCount());

    // No surplus wake-up was left behind in the semaphore: once the count is used up, the next
    // waiter blocks until it is signalled.
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
    std::atomic<bool> lateDone(false);
    std::thread late([&] {
        semaphore.WaitForSignal();
        lateDone = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return semaphore.GetCount() == -1; }));
    YieldABit();
    EXPECT_FALSE(lateDone.load());
    semaphore.Signal(1);
    late.join();
    EXPECT_EQ(0, semaphore.GetCount());
}
