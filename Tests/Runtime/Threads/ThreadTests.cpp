/*
 * Runs real threads through the Thread wrapper and checks its life cycle: start, quit flag, join,
 * reuse, self-join and failed creation. The thread functions take one void pointer, so each test
 * passes a local struct or the Thread itself and reads the results after WaitForExit. The join is
 * what makes those plain fields ready to read and keeps the locals alive long enough. Names are
 * checked through /proc and error messages through captured stdout.
 */
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

namespace
{
// Reads the name that the kernel holds for one thread of this process. If the file cannot be
// opened the result is an empty string.
std::string ReadComm(long tid)
{
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// The /proc path needs the kernel's thread id, which is not the pthread_t handle.
long CurrentTid()
{
    return static_cast<long>(syscall(SYS_gettid));
}

// Ends only after the quit flag is raised, so a caller must use SignalQuit or a WaitForExit that
// signals.
void* RunUntilQuit(void* data)
{
    Thread* self = static_cast<Thread*>(data);
    while (!self->IsQuitSignaled())
        CpuYield();
    return nullptr;
}
} // namespace

TEST(Thread, NewThreadHasTheDefaults)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(kThreadPriorityNormal, thread.GetPriority());
    EXPECT_EQ(65536u, thread.GetTempAllocatorSize());
    EXPECT_STREQ("", thread.GetName().c_str());
    EXPECT_FALSE(thread.GetPlatformThread().IsValid());
}

TEST(Thread, RunsTheFunctionAndJoinsWithItsResult)
{
    struct Data
    {
        int input;
        int output;
    } data = {41, 0};
    Thread thread;
    thread.Run([](void* p) -> void* {
        Data* d = static_cast<Data*>(p);
        d->output = d->input + 1;
        return nullptr;
    }, &data);
    EXPECT_TRUE(thread.GetPlatformThread().IsValid());
    // Waiting for the function to end first shows that IsRunning drops without a join; the handle
    // stays until WaitForExit.
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    thread.WaitForExit();
    EXPECT_EQ(42, data.output);
    EXPECT_FALSE(thread.GetPlatformThread().IsValid());

    // A joined thread object may be run again.
    data.input = 6;
    thread.Run([](void* p) -> void* {
        static_cast<Data*>(p)->output = 7;
        return nullptr;
    }, &data);
    thread.WaitForExit();
    EXPECT_EQ(7, data.output);
}

TEST(Thread, WaitForExitRaisesTheQuitFlagThatTheFunctionPolls)
{
    Thread thread;
    thread.Run(RunUntilQuit, &thread);
    YieldABit();
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsQuitSignaled());

    // Run clears the flag again.
    thread.Run(RunUntilQuit, &thread);
    EXPECT_FALSE(thread.IsQuitSignaled());
    // WaitForExit(false) does not raise the flag, so it has to be raised first or the join would
    // wait for ever.
    thread.SignalQuit();
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, MainThreadIsTheOneThatLoadedTheProgram)
{
    EXPECT_TRUE(CurrentThreadIsMainThread());
    struct Seen
    {
        // The flags start at the opposite of the expected results, so a function that never ran
        // fails the test.
        bool isMain = true;
        bool isCurrent = false;
        CurrentThread::ThreadID id;
        Thread* thread = nullptr;
    } seen;
    Thread thread;
    seen.thread = &thread;
    thread.Run([](void* p) -> void* {
        Seen* s = static_cast<Seen*>(p);
        s->isMain = CurrentThreadIsMainThread();
        s->isCurrent = s->thread->IsCurrentThread();
        s->id = CurrentThread::GetID();
        return nullptr;
    }, &seen);
    // Copied before the join, because WaitForExit makes the platform thread invalid.
    const pthread_t handle = thread.GetPlatformThread().GetHandle();
    EXPECT_FALSE(thread.IsCurrentThread());
    thread.WaitForExit();
    EXPECT_FALSE(seen.isMain);
    EXPECT_TRUE(seen.isCurrent);
    EXPECT_TRUE(pthread_equal(handle, seen.id));
}

TEST(Thread, NameIsVisibleToTheOperatingSystem)
{
    // A new Linux thread takes the name of the thread that creates it, so this is what an unnamed
    // one should show.
    const std::string inherited = ReadComm(CurrentTid());
    struct Case
    {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"Loader", "Loader"},
        {"VuruzGfxDeviceWorker", "VuruzGfxDeviceW"}, // Linux keeps 15 bytes
        {"", inherited},                             // ignored: the creator's name stays
    };
    for (const Case& c : cases)
    {
        struct Seen
        {
            std::string comm;
        } seen;
        Thread thread;
        thread.SetName(c.name);
        thread.Run([](void* p) -> void* {
            static_cast<Seen*>(p)->comm = ReadComm(CurrentTid());
            return nullptr;
        }, &seen);
        thread.WaitForExit();
        EXPECT_EQ(c.expected, seen.comm) << "name '" << c.name << "'";
        // The Thread object keeps the full name even where the kernel's copy is cut to 15 bytes.
        EXPECT_STREQ(c.name, thread.GetName().c_str());
    }
}

TEST(Thread, SetCurrentThreadNameIgnoresNull)
{
    std::string comm;
    // Runs on a thread of its own, so a failure could not rename the test's main thread.
    std::thread([&] {
        const std::string before = ReadComm(CurrentTid());
        SetCurrentThreadName(nullptr);
        SetCurrentThreadName("");
        comm = ReadComm(CurrentTid()) == before ? "unchanged" : "changed";
    }).join();
    EXPECT_EQ("unchanged", comm);
}

// Joining itself would deadlock; the join is refused and the handle kept, so that the owner can
// still join the live thread afterwards.
TEST(Thread, SelfJoinIsRefusedAndLeavesTheThreadJoinable)
{
    struct Seen
    {
        Thread* thread;
        bool runningAfter = false;
        bool validAfter = false;
        bool quitAfter = false;
    } seen;
    Thread thread;
    seen.thread = &thread;
    thread.SetName("SelfJoiner");

    testing::internal::CaptureStdout();
    thread.Run([](void* p) -> void* {
        Seen* s = static_cast<Seen*>(p);
        s->thread->WaitForExit(true);
        // Getting here at all shows that the self-join returned. The thread still counts as
        // running, while the quit flag was raised before the join was refused.
        s->runningAfter = s->thread->IsRunning();
        s->quitAfter = s->thread->IsQuitSignaled();
        return nullptr;
    }, &seen);
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    // Read after the function has ended but before the owner's join: the refused join must not
    // have dropped the handle.
    seen.validAfter = thread.GetPlatformThread().IsValid();
    thread.WaitForExit();
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_THAT(output, testing::HasSubstr("***Thread 'SelfJoiner' tried to join itself!***"));
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("Error joining threads")));
    EXPECT_TRUE(seen.runningAfter);
    EXPECT_TRUE(seen.quitAfter);
    EXPECT_TRUE(seen.validAfter);
    EXPECT_FALSE(thread.GetPlatformThread().IsValid());
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, FailedCreationLeavesNothingToJoin)
{
    Thread thread;
    testing::internal::CaptureStdout();
    // Far beyond the address space: the platform cannot map such a stack.
    thread.Run(RunUntilQuit, &thread, size_t(1) << 50);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, testing::HasSubstr("Error creating thread:"));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.GetPlatformThread().IsValid());
    // After a failed creation there is no handle, so this must return without joining anything.
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, WaitForExitOnANeverStartedThreadDoesNothing)
{
    Thread thread;
    testing::internal::CaptureStdout();
    thread.WaitForExit();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    // With no thread to stop, even the default WaitForExit leaves the quit flag down.
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(SleepSeconds, IntervalHasMicrosecondResolution)
{
    struct Case
    {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    };
    // Fractions of a microsecond are dropped: 0.0000015 s is 1.5 microseconds, which becomes 1, or
    // 1000 ns. For -0.5 the whole second is -1 and the rest is 0.5 s, which keeps tv_nsec from
    // going negative.
    const Case cases[] = {
        {0.0, 0, 0},
        {0.0000015, 0, 1000},
        {2.5, 2, 500000000},
        {1.0, 1, 0},
        {-0.5, -1, 500000000}, // negative times go down to the next whole second
    };
    for (const Case& c : cases)
    {
        const timespec interval = SecondsToSleepInterval(c.seconds);
        EXPECT_EQ(c.wholeSeconds, interval.tv_sec) << c.seconds;
        EXPECT_EQ(c.nanoseconds, interval.tv_nsec) << c.seconds;
    }
}

TEST(PlatformFlagQuery, IsAlwaysFalse)
{
    EXPECT_FALSE(PlatformFlagQuery());
}
