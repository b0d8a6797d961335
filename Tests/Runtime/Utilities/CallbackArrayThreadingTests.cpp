#include "Runtime/Utilities/CallbackArray.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdarg>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
const int kLoggers = 4;
const int kRecordsPerLogger = 10000;
const int kRecords = kLoggers * kRecordsPerLogger;
const int kCycles = 1000;

// Tells this test's records from any other the log carries.
const char kMarker[] = "";

bool Quiet(LogType, const char*, va_list)
{
    return false;
}

struct Registration
{
    std::atomic<bool> removed{false};
};

// Where each record went, indexed by its identifier.
struct Seen
{
    Seen() : permanent(kRecords), first(kRecords), second(kRecords), firstCycle(kRecords), secondCycle(kRecords) {}

    std::vector<std::atomic<int>> permanent;
    std::vector<std::atomic<int>> first;
    std::vector<std::atomic<int>> second;
    // The registration a record reached (index + 1), per toggled handler.
    std::vector<std::atomic<int>> firstCycle;
    std::vector<std::atomic<int>> secondCycle;
    // Calls of a registration after its removal had returned, seen on entry or on the way out.
    std::atomic<int> lateCalls{0};
    Registration firstRegistrations[kCycles];
    Registration secondRegistrations[kCycles];
};
Seen* s_Seen = nullptr;

void Permanent(void*, const LogRecord& record, LogType, bool)
{
    if (record.extraText == kMarker)
        s_Seen->permanent[record.identifier].fetch_add(1);
}

void Toggled(Registration* registrations, std::atomic<int>* seen, std::atomic<int>* cycles, void* userData,
             const LogRecord& record)
{
    if (record.extraText != kMarker)
        return;
    Registration* registration = static_cast<Registration*>(userData);
    if (registration->removed.load())
        s_Seen->lateCalls.fetch_add(1);
    seen[record.identifier].fetch_add(1);
    cycles[record.identifier].store(static_cast<int>(registration - registrations) + 1);
    // Gives a removal on the main thread the chance to return while this call still runs.
    std::this_thread::yield();
    if (registration->removed.load())
        s_Seen->lateCalls.fetch_add(1);
}

void First(void* userData, const LogRecord& record, LogType, bool)
{
    Toggled(s_Seen->firstRegistrations, s_Seen->first.data(), s_Seen->firstCycle.data(), userData, record);
}

void Second(void* userData, const LogRecord& record, LogType, bool)
{
    Toggled(s_Seen->secondRegistrations, s_Seen->second.data(), s_Seen->secondCycle.data(), userData, record);
}
} // namespace

// The log's array is invoked on every thread that logs while the main thread registers and removes.
// Two handlers come and go in overlapping turns, so each removal of the first leaves a cleared slot
// in front of the second, which compaction then moves.
TEST(CallbackArrayThreading, RecordsFromFourThreadsReachExactlyTheHandlersRegisteredThroughout)
{
    CallbackArray<const LogRecord&, LogType, bool>& callbacks = GetGlobalCallbacks().logCallbacks;
    const uint32_t countBefore = callbacks.GetCount();
    std::unique_ptr<Seen> seen(new Seen);
    s_Seen = seen.get();
    SetPrintHook(&Quiet);
    callbacks.Register(&Permanent, nullptr);

    // Odd while the handler is registered: raised after Register returned, before Unregister starts.
    std::atomic<int> firstTurn{0};
    std::atomic<int> secondTurn{0};
    // Per record: the turn it spent all of its post in, or -1 when a turn began or ended meanwhile.
    std::vector<int> firstTurnOf(kRecords, -1);
    std::vector<int> secondTurnOf(kRecords, -1);
    std::atomic<int> posted{0};
    std::atomic<int> loggersDone{0};
    std::atomic<bool> go{false};

    std::vector<std::thread> loggers;
    for (int t = 0; t < kLoggers; ++t)
    {
        loggers.emplace_back(
            [&, t]
            {
                while (!go.load())
                    std::this_thread::yield();
                for (int n = 0; n < kRecordsPerLogger; ++n)
                {
                    const int id = t * kRecordsPerLogger + n;
                    LogRecord record;
                    record.message = "threaded record";
                    record.extraText = kMarker;
                    record.mode = kLogModeLog | kLogModeDontExtractStacktrace;
                    record.identifier = id;
                    const int first = firstTurn.load();
                    const int second = secondTurn.load();
                    PostLogRecord(record);
                    if (firstTurn.load() == first)
                        firstTurnOf[id] = first;
                    if (secondTurn.load() == second)
                        secondTurnOf[id] = second;
                    posted.fetch_add(1);
                }
                loggersDone.fetch_add(1);
            });
    }

    // Lets a few records through, unless the loggers are finished.
    auto letRecordsThrough = [&]
    {
        const int target = posted.load() + 2;
        while (posted.load() < target && loggersDone.load() < kLoggers)
            std::this_thread::yield();
    };
    go = true;
    for (int k = 0; k < kCycles; ++k)
    {
        Registration* first = &seen->firstRegistrations[k];
        Registration* second = &seen->secondRegistrations[k];
        callbacks.Register(&First, first);
        firstTurn.fetch_add(1);
        callbacks.Register(&Second, second);
        secondTurn.fetch_add(1);
        letRecordsThrough();
        firstTurn.fetch_add(1);
        callbacks.Unregister(&First, first);
        first->removed = true;
        letRecordsThrough();
        secondTurn.fetch_add(1);
        callbacks.Unregister(&Second, second);
        second->removed = true;
    }
    for (std::thread& logger : loggers)
        logger.join();

    callbacks.Unregister(&Permanent, nullptr);
    SetPrintHook(nullptr);
    EXPECT_EQ(countBefore, callbacks.GetCount());
    EXPECT_EQ(0, seen->lateCalls.load());
    int wrong = 0;
    for (int id = 0; id < kRecords; ++id)
    {
        const bool firstThroughout = firstTurnOf[id] % 2 == 1;
        const bool secondThroughout = secondTurnOf[id] % 2 == 1;
        wrong += seen->permanent[id].load() != 1;
        wrong += seen->first[id].load() > 1 || seen->second[id].load() > 1;
        wrong += firstThroughout &&
                 (seen->first[id].load() != 1 || seen->firstCycle[id].load() != (firstTurnOf[id] + 1) / 2);
        wrong += secondThroughout &&
                 (seen->second[id].load() != 1 || seen->secondCycle[id].load() != (secondTurnOf[id] + 1) / 2);
    }
    EXPECT_EQ(0, wrong);
    s_Seen = nullptr;
}

namespace
{
struct HeldCall
{
    std::atomic<bool> entered{false};
    std::atomic<bool> removing{false};
    std::atomic<bool> finished{false};
};

void HoldWhileRemoved(void* userData, int)
{
    HeldCall* call = static_cast<HeldCall*>(userData);
    call->entered = true;
    while (!call->removing.load())
        std::this_thread::yield();
    // Long enough for a removal that did not wait to come back first.
    for (int i = 0; i < 20000; ++i)
        std::this_thread::yield();
    call->finished = true;
}
} // namespace

TEST(CallbackArrayThreading, RemovalReturnsOnlyAfterTheRunningCallFinished)
{
    CallbackArray<int> array;
    HeldCall call;
    array.Register(&HoldWhileRemoved, &call);
    std::thread invoker([&] { array.Invoke(1); });
    while (!call.entered.load())
        std::this_thread::yield();
    call.removing = true;
    array.Unregister(&HoldWhileRemoved, &call);
    EXPECT_TRUE(call.finished.load());
    invoker.join();
    EXPECT_EQ(0u, array.GetCount());
}

namespace
{
CallbackArray<int>* s_Shared = nullptr;
std::atomic<int> s_Arrived{0};

void Noop(void*, int) {}

// Both threads are inside a pass when each removes an entry: neither may wait for the other.
void MeetAndRemove(int which)
{
    s_Arrived.fetch_add(1);
    while (s_Arrived.load() < 2)
        std::this_thread::yield();
    s_Shared->Unregister(&Noop, reinterpret_cast<void*>(static_cast<intptr_t>(which)));
}
} // namespace

TEST(CallbackArrayThreading, RemovalsFromInsidePassesOnTwoThreadsBothReturn)
{
    CallbackArray<int> array;
    s_Shared = &array;
    s_Arrived = 0;
    array.Register(&MeetAndRemove);
    array.Register(&Noop, reinterpret_cast<void*>(intptr_t(0)));
    array.Register(&Noop, reinterpret_cast<void*>(intptr_t(1)));
    std::thread a([&] { array.Invoke(0); });
    std::thread b([&] { array.Invoke(1); });
    a.join();
    b.join();
    // The last pass to end compacted the two cleared slots.
    EXPECT_EQ(1u, array.GetCount());
    EXPECT_TRUE(array.IsRegistered(&MeetAndRemove));
    EXPECT_FALSE(array.IsInvoking());
    s_Shared = nullptr;
}
