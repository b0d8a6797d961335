#pragma once
#include <condition_variable>
#include <cstddef>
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
    // The object, as a link the collector clears once the object is reclaimed (after its finalizer,
    // so a resurrected object keeps its monitor). The monitor is freed after that.
    void* object = nullptr;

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

    // Frees the monitors whose objects were reclaimed. Runs by itself when a monitor is made after a
    // collection; returns how many were freed.
    static size_t FreeReclaimed();
    // Whether the monitor is still allocated (for tests: its address is never dereferenced).
    static bool IsAllocated(const ScriptingMonitor* monitor);

private:
    static ScriptingMonitor& Of(ScriptingObject* object);
    void AcquireLocked(std::unique_lock<std::mutex>& lock);
};

// lock (object) { ... }: the monitor is exited also when the stretch raises.
class ScriptingMonitorScope
{
public:
    explicit ScriptingMonitorScope(ScriptingObject* object) : m_Object(object) { ScriptingMonitor::Enter(object); }
    ~ScriptingMonitorScope() { ScriptingMonitor::Exit(m_Object); }
    ScriptingMonitorScope(const ScriptingMonitorScope&) = delete;
    ScriptingMonitorScope& operator=(const ScriptingMonitorScope&) = delete;

private:
    ScriptingObject* m_Object;
};
