#include "Platform/VO2ROD/ScriptingMonitor.h"
#include <chrono>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
[[noreturn]] void RaiseNotOwner()
{
    RaiseCorlibException("System.Threading", "SynchronizationLockException",
                         "Object synchronization method was called from an unsynchronized block of code.");
}
} // namespace

ScriptingMonitor& ScriptingMonitor::Of(ScriptingObject* object)
{
    if (object == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("obj"));
    ScriptingMonitor* monitor = __atomic_load_n(&object->monitor, __ATOMIC_ACQUIRE);
    if (monitor != nullptr)
        return *monitor;
    // Native memory: the collector neither moves nor scans it. It outlives its object (see report).
    ScriptingMonitor* made = new ScriptingMonitor();
    if (__atomic_compare_exchange_n(&object->monitor, &monitor, made, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return *made;
    delete made;
    return *monitor;
}

void ScriptingMonitor::AcquireLocked(std::unique_lock<std::mutex>& lock)
{
    const std::thread::id self = std::this_thread::get_id();
    released.wait(lock, [&] { return owner == std::thread::id() || owner == self; });
    owner = self;
}

void ScriptingMonitor::Enter(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    std::unique_lock<std::mutex> lock(monitor.mutex);
    monitor.AcquireLocked(lock);
    ++monitor.recursion;
}

void ScriptingMonitor::Exit(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    {
        std::unique_lock<std::mutex> lock(monitor.mutex);
        if (monitor.owner == std::this_thread::get_id())
        {
            if (--monitor.recursion == 0)
            {
                monitor.owner = std::thread::id();
                monitor.released.notify_one();
            }
            return;
        }
    }
    RaiseNotOwner();
}

bool ScriptingMonitor::Wait(ScriptingObject* object, int32_t millisecondsTimeout)
{
    ScriptingMonitor& monitor = Of(object);
    std::unique_lock<std::mutex> lock(monitor.mutex);
    if (monitor.owner != std::this_thread::get_id())
    {
        lock.unlock();
        RaiseNotOwner();
    }
    const uint32_t depth = monitor.recursion;
    monitor.recursion = 0;
    monitor.owner = std::thread::id();
    monitor.released.notify_one();

    bool wasPulsed = false;
    auto node = monitor.waiters.insert(monitor.waiters.end(), &wasPulsed);
    if (millisecondsTimeout < 0)
        monitor.pulsed.wait(lock, [&] { return wasPulsed; });
    else
        monitor.pulsed.wait_for(lock, std::chrono::milliseconds(millisecondsTimeout), [&] { return wasPulsed; });
    if (!wasPulsed)
        monitor.waiters.erase(node);

    monitor.AcquireLocked(lock);
    monitor.recursion = depth;
    return wasPulsed;
}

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
                monitor.pulsed.notify_all();
            }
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
            for (bool* flag : monitor.waiters)
                *flag = true;
            monitor.waiters.clear();
            monitor.pulsed.notify_all();
            return;
        }
    }
    RaiseNotOwner();
}

bool ScriptingMonitor::IsEnteredByCurrentThread(ScriptingObject* object)
{
    ScriptingMonitor& monitor = Of(object);
    std::lock_guard<std::mutex> lock(monitor.mutex);
    return monitor.owner == std::this_thread::get_id();
}
