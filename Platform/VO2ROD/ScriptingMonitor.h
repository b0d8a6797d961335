#pragma once
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

struct ScriptingObject;

// The lock behind an object's header: recursive, owned by one thread, with waiters released one
// by one by Pulse in the order they began waiting. Made on first use and installed in the header
// with a compare-exchange, so racing threads agree on one.
struct ScriptingMonitor
{
    std::mutex mutex;
    std::condition_variable released; // the owner let go
    std::condition_variable pulsed;
    std::thread::id owner;
    uint32_t recursion = 0;
    std::list<bool*> waiters; // each waiter's "pulsed" flag, oldest first

    // Raise ArgumentNullException for null, SynchronizationLockException when the caller does not
    // own the lock (all but Enter).
    static void Enter(ScriptingObject* object);
    static void Exit(ScriptingObject* object);
    // Releases the lock fully, waits for a pulse (a negative timeout waits forever), then takes it
    // back at the same depth. False when the time ran out first.
    static bool Wait(ScriptingObject* object, int32_t millisecondsTimeout);
    static void Pulse(ScriptingObject* object);
    static void PulseAll(ScriptingObject* object);
    static bool IsEnteredByCurrentThread(ScriptingObject* object);

private:
    static ScriptingMonitor& Of(ScriptingObject* object);
    void AcquireLocked(std::unique_lock<std::mutex>& lock);
};
