#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include "Platform/VO2ROD/GarbageCollector.h"

// bdwgc keeps the thread that starts it registered for good: a heap started on a thread that then
// exits would abort the next collection signalling it. Only the main thread starts the heap; a start
// from another thread is refused with an error and leaves the main thread's start to come. Run in a
// child of its own (the death test's), so that the heap is not started yet.
TEST(GarbageCollectorStart, OnlyTheMainThreadStartsTheHeap)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The runtime's errors go to standard output; the death test reads standard error.
            std::fflush(stdout);
            dup2(2, 1);
            std::thread other([] { GarbageCollector::Initialize(); });
            other.join();
            if (GarbageCollector::IsInitialized())
                std::_Exit(1);
            GarbageCollector::Initialize();
            // The collection after the other thread is gone: an abort here was the fault.
            GarbageCollector::Collect();
            std::_Exit(GarbageCollector::IsInitialized() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "The managed heap must be started on the main thread");
}

// A start in two steps: the heap alone, on which the main thread allocates and collects, then the
// marking threads, after which another thread registers. A second step that found the heap started
// and returned would leave registration disabled: bdwgc aborts the registering thread.
TEST(GarbageCollectorStart, AHeapStartedAloneTakesOtherThreadsOnceInitialized)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GarbageCollector::InitializeHeap();
            if (!GarbageCollector::IsInitialized() || GarbageCollector::AllocateRoot(64) == nullptr)
                std::_Exit(1);
            GarbageCollector::Collect();
            GarbageCollector::Initialize();
            bool registered = false;
            std::thread other(
                [&registered]
                {
                    registered =
                        GarbageCollector::RegisterCurrentThread() && GarbageCollector::AllocateRoot(64) != nullptr;
                    GarbageCollector::Collect();
                });
            other.join();
            GarbageCollector::Collect();
            std::_Exit(registered ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}
