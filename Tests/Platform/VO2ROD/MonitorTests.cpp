/*
 * Exercises the runtime's object locks and its reference compare-exchange, through both the native
 * ScriptingMonitor calls and the managed methods found by name. The lock tests work on one object
 * per test and check ownership before and after threads contend for it, so every Enter needs its
 * Exit for the final checks to hold. The exchange test steps one reference field from null to a
 * first object and then to a second.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
ScriptingObject* NewObject()
{
    // These tests have no fixture, so the runtime is started here, before the class lookup and
    // allocation that need it.
    EnsureRuntimeStarted();
    return scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
}

ScriptingObject* CallStatic(ScriptingClass* klass, const char* name, int count, void** args)
{
    // The invoked method's own result is dropped; callers see only what it threw, with null for a
    // normal return.
    ScriptingObject* exception = nullptr;
    scripting_method_invoke(scripting_class_get_method_from_name(klass, name, count), nullptr, args, &exception);
    return exception;
}

TEST(Monitor, IsRecursiveAndRefusesThreadsThatDoNotOwnIt)
{
    ScriptingObject* object = NewObject();
    void* args[] = {object};
    // No thread has entered yet, so this Exit has to throw rather than drive the depth below zero.
    ScriptingObject* thrown = CallStatic(VO2ROD_CLASS(System_Threading_Monitor), "Exit", 1, args);
    ASSERT_NE(nullptr, thrown);
    EXPECT_STREQ("SynchronizationLockException", scripting_class_get_name(scripting_object_get_class(thrown)));

    // One managed and one native Enter bring the depth to 2; the native Exit leaves 1, which shows
    // that both routes share one lock.
    ASSERT_EQ(nullptr, CallStatic(VO2ROD_CLASS(System_Threading_Monitor), "Enter", 1, args));
    ScriptingMonitor::Enter(object);
    ScriptingMonitor::Exit(object);
    EXPECT_TRUE(ScriptingMonitor::IsEnteredByCurrentThread(object)) << "one exit per enter";
    bool otherOwns = true;
    std::thread([&] { otherOwns = ScriptingMonitor::IsEnteredByCurrentThread(object); }).join();
    EXPECT_FALSE(otherOwns);
    // Nobody pulses: a zero timeout gives up at once and keeps the lock.
    EXPECT_FALSE(ScriptingMonitor::Wait(object, 0));
    EXPECT_TRUE(ScriptingMonitor::IsEnteredByCurrentThread(object));
    ScriptingMonitor::Exit(object);
    EXPECT_FALSE(ScriptingMonitor::IsEnteredByCurrentThread(object));
}

TEST(Monitor, ExcludesOtherThreadsAndWaitReleasesUntilPulsed)
{
    ScriptingObject* object = NewObject();
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                ScriptingMonitor::Enter(object);
                // This plain read and write is guarded by the lock alone: 4 threads times 20000
                // rounds reach 80000 only if no update is lost.
                counter = counter + 1;
                ScriptingMonitor::Exit(object);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(80000, counter);

    // The waiter holds the lock twice; the pulser can enter only because Wait let go of both.
    bool ready = false;
    ScriptingMonitor::Enter(object);
    ScriptingMonitor::Enter(object);
    std::thread pulser([&] {
        ScriptingMonitor::Enter(object);
        ready = true;
        ScriptingMonitor::Pulse(object);
        ScriptingMonitor::Exit(object);
    });
    // The flag is changed and tested under the lock, so a pulse sent before the first Wait is not
    // missed: ready is already true and the loop is skipped.
    while (!ready)
        ScriptingMonitor::Wait(object, -1);
    pulser.join();
    ScriptingMonitor::Exit(object);
    // Wait must restore the depth of 2, so one Exit still leaves the lock held.
    EXPECT_TRUE(ScriptingMonitor::IsEnteredByCurrentThread(object));
    ScriptingMonitor::Exit(object);
    EXPECT_FALSE(ScriptingMonitor::IsEnteredByCurrentThread(object));
}

TEST(Monitor, InterlockedCompareExchangeOnAReferenceField)
{
    VuruzTests_Listener* holder = reinterpret_cast<VuruzTests_Listener*>(NewObject());
    VuruzTests_Listener* first = reinterpret_cast<VuruzTests_Listener*>(NewObject());
    VuruzTests_Listener* second = reinterpret_cast<VuruzTests_Listener*>(NewObject());
    const ScriptingMethod* exchange =
        scripting_class_get_method_from_name(VO2ROD_CLASS(System_Threading_Interlocked), "CompareExchange", 3);
    ScriptingObject* exception = nullptr;

    // Null matches the empty field: the value goes in, the old null comes back.
    void* install[] = {&holder->next, first, nullptr};
    EXPECT_EQ(nullptr, scripting_method_invoke(exchange, nullptr, install, &exception));
    EXPECT_EQ(first, holder->next);
    // A comparand that does not match leaves the field and reports what is there.
    void* refused[] = {&holder->next, second, nullptr};
    EXPECT_EQ(&first->header, scripting_method_invoke(exchange, nullptr, refused, &exception));
    EXPECT_EQ(first, holder->next);
    void* replaced[] = {&holder->next, second, first};
    EXPECT_EQ(&first->header, scripting_method_invoke(exchange, nullptr, replaced, &exception));
    EXPECT_EQ(second, holder->next);
    EXPECT_EQ(nullptr, exception);
}
} // namespace
