/*
 * Gives managed objects a re-entrant lock with wait and pulse, backed by a native monitor made on
 * first use. A thread owns the lock through the owner and recursion fields; the monitor's mutex
 * guards those fields and the waiter list, and is not held while managed code runs inside the
 * lock. Monitors are kept in one table, which is swept for those whose object the collector has
 * reclaimed. Operations therefore have to keep the object reachable until they have finished with
 * its monitor.
 */
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include <algorithm>
#include <chrono>
#include <vector>
#include <gc/gc.h>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
// Every monitor made, so that those of reclaimed objects can be freed.
struct MonitorTable
{
    std::mutex mutex;
    std::vector<ScriptingMonitor*> monitors;
    // Collection number at the last sweep; links are cleared by collections, so an unchanged
    // number means there is nothing new to free.
    GC_word sweptAtCollection = 0;
};

MonitorTable& Table()
{
    // Never destroyed: threads still running at exit may lock objects.
    static MonitorTable& table = *new MonitorTable();
    return table;
}

// The caller holds the table's mutex.
size_t FreeReclaimedLocked(MonitorTable& table)
{
    // Read before the scan, so a collection that happens during it still triggers another sweep
    // later.
    table.sweptAtCollection = GC_get_gc_no();
    size_t freed = 0;
    // Survivors are moved down in place: with A, a reclaimed one and C, C lands in the second
    // position and the erase drops the tail.
    auto keep = table.monitors.begin();
    for (ScriptingMonitor* monitor : table.monitors)
    {
        // Every operation keeps its object reachable until it is done with the monitor, so a
        // cleared link means no thread can reach this monitor any more.
        if (__atomic_load_n(&monitor->object, __ATOMIC_ACQUIRE) == nullptr)
        {
            delete monitor;
            ++freed;
        }
        else
            *keep++ = monitor;
    }
    table.monitors.erase(keep, table.monitors.end());
    return freed;
}

// Makes the object reachable up to this point for the conservative collector.
inline void KeepAlive(ScriptingObject* object)
{
    // Emits no instruction, but the operand forces the compiler to still hold the pointer here,
    // even when nothing else uses it.
    __asm__ __volatile__("" : : "g"(object) : "memory");
}

// Callers give up the monitor's mutex first, so raising does not rely on unwinding to unlock it.
[[noreturn]] void RaiseNotOwner()
{
    RaiseCorlibException("System.Threading", "SynchronizationLockException",
                         "Object synchronization method was called from an unsynchronized block of code.");
}
} // namespace

// Finds the object's monitor or makes one, even for a mere query; a null object raises an argument
// exception.
ScriptingMonitor& ScriptingMonitor::Of(ScriptingObject* object)
{
    if (object == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("obj"));
    ScriptingMonitor* monitor = __atomic_load_n(&object->monitor, __ATOMIC_ACQUIRE);
    if (monitor != nullptr)
        return *monitor;
    // Native memory: the collector neither moves nor scans it, so the object's link in it is weak.
    ScriptingMonitor* made = new ScriptingMonitor();
    made->object = object;
    // Several threads may get here at once and only one publishes. On failure the exchange loads
    // the winner's pointer into monitor, which is what the loser returns.
    if (!__atomic_compare_exchange_n(&object->monitor, &monitor, made, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
    {
        delete made;
        return *monitor;
    }
    MonitorTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.sweptAtCollection != GC_get_gc_no())
        FreeReclaimedLocked(table);
    // Without the link the monitor is simply never freed.
    if (GC_register_long_link(&made->object, object) == GC_SUCCESS)
        table.monitors.push_back(made);
    return *made;
}

// The mutex is held on entry and on return, but released while waiting. Recursion is left to the
// caller: Enter adds one, Wait restores its saved depth.
void ScriptingMonitor::AcquireLocked(std::unique_lock<std::mutex>& lock)
{
    const std::thread::id self = std::this_thread::get_id();
    // A default thread id means unowned. The owner itself passes at once, which makes the lock
    // re-entrant.
    released.wait(lock, [&] { return owner == std::thread::id() || owner == self; });
    owner = self;
}

void ScriptingMonitor::Enter(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    {
        std::unique_lock<std::mutex> lock(monitor.mutex);
        monitor.AcquireLocked(lock);
        ++monitor.recursion;
    }
    KeepAlive(object);
}

void ScriptingMonitor::Exit(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    {
        std::unique_lock<std::mutex> lock(monitor.mutex);
        if (monitor.owner == std::this_thread::get_id())
        {
            // After two Enters the first Exit leaves recursion at 1 and the owner in place; the
            // second reaches 0 and frees the lock. One wake-up is enough, as only one thread can
            // take it.
            if (--monitor.recursion == 0)
            {
                monitor.owner = std::thread::id();
                monitor.released.notify_one();
            }
            // Unlocking touches the monitor, so it has to come before the object may become
            // unreachable.
            lock.unlock();
            KeepAlive(object);
            return;
        }
    }
    RaiseNotOwner();
}

// Returns true when pulsed and false on timeout; a negative timeout waits without limit. Either
// way the caller owns the lock again on return.
bool ScriptingMonitor::Wait(ScriptingObject* object, int32_t millisecondsTimeout)
{
    ScriptingMonitor& monitor = Of(object);
    std::unique_lock<std::mutex> lock(monitor.mutex);
    if (monitor.owner != std::this_thread::get_id())
    {
        lock.unlock();
        RaiseNotOwner();
    }
    // All levels are given up at once: a thread that entered three times saves 3 and gets 3 back,
    // so its later Exits still balance.
    const uint32_t depth = monitor.recursion;
    monitor.recursion = 0;
    monitor.owner = std::thread::id();
    monitor.released.notify_one();

    bool wasPulsed = false;
    // The list holds the address of a flag on this thread's stack, so the node must be gone before
    // this call returns.
    auto node = monitor.waiters.insert(monitor.waiters.end(), &wasPulsed);
    if (millisecondsTimeout < 0)
        monitor.pulsed.wait(lock, [&] { return wasPulsed; });
    else
        monitor.pulsed.wait_for(lock, std::chrono::milliseconds(millisecondsTimeout), [&] { return wasPulsed; });
    // A pulse has already removed the node. After a timeout it is erased before the lock is
    // retaken, so a later Pulse is not spent on this thread.
    if (!wasPulsed)
        monitor.waiters.erase(node);

    // Being pulsed does not grant ownership; the pulsing thread still has it until its last Exit.
    monitor.AcquireLocked(lock);
    monitor.recursion = depth;
    lock.unlock();
    KeepAlive(object);
    return wasPulsed;
}

// Picks the longest waiting thread; with no waiters the pulse is not remembered.
void ScriptingMonitor::Pulse(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    {
        std::unique_lock<std::mutex> lock(monitor.mutex);
        if (monitor.owner == std::this_thread::get_id())
        {
            if (!monitor.waiters.empty())
            {
                *monitor.waiters.front() = true;
                monitor.waiters.pop_front();
                // Waiters share one condition variable, so waking a single one could reach a
                // thread whose flag is still false and leave the chosen one asleep.
                monitor.pulsed.notify_all();
            }
            lock.unlock();
            KeepAlive(object);
            return;
        }
    }
    RaiseNotOwner();
}

void ScriptingMonitor::PulseAll(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    {
        std::unique_lock<std::mutex> lock(monitor.mutex);
        if (monitor.owner == std::this_thread::get_id())
        {
            // Flags are set under the mutex, so no waiter can return and end its flag's life
            // during the loop.
            for (bool* flag : monitor.waiters)
                *flag = true;
            monitor.waiters.clear();
            monitor.pulsed.notify_all();
            lock.unlock();
            KeepAlive(object);
            return;
        }
    }
    RaiseNotOwner();
}

bool ScriptingMonitor::IsEnteredByCurrentThread(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    bool owned;
    {
        std::lock_guard<std::mutex> lock(monitor.mutex);
        // The answer stays true for the caller, since only a thread itself takes or gives up its
        // ownership.
        owned = monitor.owner == std::this_thread::get_id();
    }
    KeepAlive(object);
    return owned;
}

// Sweeps whatever the collection number says and returns how many monitors were freed.
size_t ScriptingMonitor::FreeReclaimed()
{
    MonitorTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return FreeReclaimedLocked(table);
}

// Compares addresses without reading the monitor, so a pointer to a freed one may be passed.
bool ScriptingMonitor::IsAllocated(const ScriptingMonitor* monitor)
{
    MonitorTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return std::find(table.monitors.begin(), table.monitors.end(), monitor) != table.monitors.end();
}
