/*
 * Runs queued tasks, timers and input on the loop's thread while other threads may add work under
 * m_Mutex. RunPass collects what is ready in one locked step, then runs main-queue tasks, due
 * timers and input, in that order, with the lock released so that callbacks may call back into the
 * loop. When nothing is ready it waits on m_Wake, or moves a clock that can jump, and looks again.
 * Run repeats passes until one reports a stop, while AcceptInput handles input alone.
 */
#include "Platform/UIKit/RunLoop.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include "Platform/UIKit/AutoreleasePool.h"
#include "Platform/UIKit/RunLoopClock.h"

const char* const RunLoop::kDefaultMode = "kCFRunLoopDefaultMode";
const char* const RunLoop::kCommonModes = "kCFRunLoopCommonModes";
const char* const RunLoop::kTrackingMode = "UITrackingRunLoopMode";

namespace
{
// The platform's floor for a repeating timer's interval; zero would fire endlessly in one instant.
const double kMinimumInterval = 0.0001;
// A real-clock wait wakes at least this often, so a far date never overflows the wait's duration.
const double kLongestWait = 3600.0;

// Shared by all loops, so an id from one loop never names a timer of another; starting at 1 keeps
// 0 free.
std::atomic<uint64_t> s_NextTimerId{1};

RealRunLoopClock& RealClock()
{
    static RealRunLoopClock clock;
    return clock;
}

const char* ModeOrDefault(const char* mode)
{
    return mode != nullptr ? mode : RunLoop::kDefaultMode;
}
} // namespace

struct RunLoop::Timer
{
    uint64_t id;
    // Fire times are anchor + fired * interval, so a long run of frames does not drift by summing.
    double anchor;
    // Counts from the current anchor, not over the timer's whole life: a retimed or late timer
    // starts again from a new anchor.
    uint64_t fired = 0;
    double fireTime;
    double interval;
    bool repeats;
    bool valid = true;
    std::vector<std::string> modes;
    Task task;
};

RunLoop::RunLoop() : m_Clock(nullptr) {}

RunLoop::~RunLoop() = default;

RunLoop& RunLoop::GetMain()
{
    // Never destroyed: timers and tasks may still name it while other statics are torn down.
    static RunLoop* main = new RunLoop();
    return *main;
}

RunLoop& RunLoop::GetCurrent()
{
    RunLoop& main = GetMain();
    if (main.IsLoopThread())
        return main;
    // Created on the thread's first call and destroyed when that thread ends, so a reference to it
    // must not outlive the thread.
    thread_local std::unique_ptr<RunLoop> own;
    if (!own)
        own.reset(new RunLoop());
    return *own;
}

bool RunLoop::IsMainThread()
{
    return GetMain().IsLoopThread();
}

bool RunLoop::IsLoopThread()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_HasThread)
        return m_Thread == std::this_thread::get_id();
    // Until a thread is bound, the process's initial thread counts as the main one: on Linux it is
    // the one whose thread id equals the process id.
    return this == &GetMain() && ::syscall(SYS_gettid) == ::getpid();
}

void RunLoop::BindThread()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The first thread to run the loop keeps it until Reset(); later calls change nothing.
    if (!m_HasThread)
    {
        m_HasThread = true;
        m_Thread = std::this_thread::get_id();
    }
}

void RunLoop::SetClock(RunLoopClock* clock)
{
    m_Clock.store(clock, std::memory_order_release);
    m_Wake.notify_all();
}

RunLoopClock& RunLoop::Clock() const
{
    RunLoopClock* clock = m_Clock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : RealClock();
}

double RunLoop::Now() const
{
    return Clock().Now();
}

void RunLoop::EnqueueMainQueue(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_MainQueue.push_back(std::move(task));
    }
    m_Wake.notify_all();
}

uint64_t RunLoop::PerformAfterDelay(double delaySeconds, Task task)
{
    return AddTimer(delaySeconds, 0.0, false, kDefaultMode, std::move(task));
}

uint64_t RunLoop::AddTimer(double firstFireDelay, double interval, bool repeats, const char* mode, Task task)
{
    TimerRef timer = std::make_shared<Timer>();
    timer->id = s_NextTimerId.fetch_add(1, std::memory_order_relaxed);
    // A negative delay counts as zero, so a timer is never due before the moment it was added.
    timer->anchor = Now() + std::max(firstFireDelay, 0.0);
    timer->fireTime = timer->anchor;
    timer->interval = repeats ? std::max(interval, kMinimumInterval) : interval;
    timer->repeats = repeats;
    timer->modes.push_back(ModeOrDefault(mode));
    timer->task = std::move(task);
    // Saved first, because the timer pointer is empty once it has been moved into the map.
    const uint64_t id = timer->id;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Timers.emplace(id, std::move(timer));
    }
    // A waiting pass recomputes when to wake.
    m_Wake.notify_all();
    return id;
}

void RunLoop::InvalidateTimer(uint64_t timerId)
{
    // Destroyed after the lock is released: the task's captures may release objects that call back in.
    TimerRef removed;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Timers.find(timerId);
        if (it == m_Timers.end())
            return;
        removed = std::move(it->second);
        // A pass may already hold this timer in its due list; the flag makes it skip the task
        // there.
        removed->valid = false;
        m_Timers.erase(it);
    }
}

bool RunLoop::AddTimerMode(uint64_t timerId, const char* mode)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Timers.find(timerId);
        if (it == m_Timers.end())
            return false;
        std::vector<std::string>& modes = it->second->modes;
        if (std::find(modes.begin(), modes.end(), ModeOrDefault(mode)) == modes.end())
            modes.push_back(ModeOrDefault(mode));
    }
    m_Wake.notify_all();
    return true;
}

bool RunLoop::SetTimerInterval(uint64_t timerId, double interval)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Timers.find(timerId);
    if (it == m_Timers.end())
        return false;
    Timer& timer = *it->second;
    timer.interval = timer.repeats ? std::max(interval, kMinimumInterval) : interval;
    // The pending fire time becomes the new anchor, so that fire stays where it is. With anchor
    // 10, interval 1 and three fires done, the next is due at 13; changing the interval to 0.5
    // keeps 13 and puts the one after it at 13.5.
    timer.anchor = timer.fireTime;
    timer.fired = 0;
    return true;
}

bool RunLoop::IsTimerValid(uint64_t timerId) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // False inside a one-shot timer's own task already, since the pass erases the timer before
    // calling it.
    return m_Timers.count(timerId) != 0;
}

void RunLoop::PostInputEvent(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Input.push_back(std::move(task));
    }
    m_Wake.notify_all();
}

bool RunLoop::FiresInMode(const Timer& timer, const char* mode)
{
    for (const std::string& own : timer.modes)
    {
        if (own == mode || own == kCommonModes)
            return true;
    }
    return false;
}

// Returning does not mean that the target was reached: a notification, a spurious wake-up or the
// cap on the wait may end it early. Callers therefore loop and check their queues and the clock
// again.
void RunLoop::WaitUntil(std::unique_lock<std::mutex>& lock, double target, double now)
{
    // Tested before JumpTo, so a virtual clock is never moved to infinity.
    if (std::isinf(target))
    {
        // Nothing scheduled: only another thread's work or Stop() can end the wait.
        m_Wake.wait(lock);
        return;
    }
    if (Clock().JumpTo(target))
        return;
    m_Wake.wait_for(lock, std::chrono::duration<double>(std::min(target - now, kLongestWait)));
}

// Looks at input only: due timers and main-queue tasks stay for a later pass, and a stop request
// does not end the wait.
bool RunLoop::AcceptInput(const char* mode, double beforeDate)
{
    (void)mode;
    if (this == &GetMain())
        BindThread();
    std::deque<Task> input;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            if (!m_Input.empty())
            {
                // Takes the whole batch; an event posted by one of these tasks is left for the
                // next call.
                input.swap(m_Input);
                break;
            }
            const double now = Now();
            // Comes after the queue check, so a past date still handles input that is ready.
            if (beforeDate <= now)
                return false;
            WaitUntil(lock, beforeDate, now);
        }
    }
    AutoreleasePool pool;
    for (Task& task : input)
        task();
    return true;
}

bool RunLoop::RunOnce(const char* mode, double beforeDate)
{
    bool stopped = false;
    return RunPass(ModeOrDefault(mode), beforeDate, stopped);
}

// Returns whether work ran; `stopped` is set when this pass consumed a stop request, and is
// otherwise left alone, so the caller must initialise it.
bool RunLoop::RunPass(const char* mode, double beforeDate, bool& stopped)
{
    if (this == &GetMain())
        BindThread();
    std::deque<Task> tasks;
    std::deque<Task> input;
    // With the fire time each was due at, read under the lock.
    std::vector<std::pair<double, TimerRef>> due;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            const double now = Now();
            double nextFire = kDistantFuture;
            for (const auto& entry : m_Timers)
            {
                const TimerRef& timer = entry.second;
                if (!FiresInMode(*timer, mode))
                    continue;
                // Due includes the exact instant, which matters with a virtual clock that lands
                // precisely on a fire time.
                if (timer->fireTime <= now)
                    due.emplace_back(timer->fireTime, timer);
                else
                    nextFire = std::min(nextFire, timer->fireTime);
            }
            if (!due.empty() || !m_MainQueue.empty() || !m_Input.empty())
            {
                // The swap leaves the shared queues empty, so a task that queues itself again
                // cannot keep this pass going forever.
                tasks.swap(m_MainQueue);
                input.swap(m_Input);
                break;
            }
            // Nothing is ready: a pending stop ends the run instead of a wait.
            if (m_StopRequested)
            {
                m_StopRequested = false;
                stopped = true;
                return false;
            }
            // With now 5.0, a limit of 6.0 and the next timer at 5.2, the wait aims for 5.2; a
            // virtual clock jumps there and the next turn of the loop finds the timer due.
            const double target = std::min(beforeDate, nextFire);
            // Only the caller's limit can have passed here, since nextFire is later than now.
            if (target <= now)
                return false;
            WaitUntil(lock, target, now);
        }
    }

    // Each pass drains its own pool, as the main loop does on the device.
    AutoreleasePool pool;
    for (Task& task : tasks)
        task();

    // The map yields timers by id, so they are put in order of fire time, with the id breaking
    // ties: id 4 at 2.0, id 7 at 1.5 and id 3 at 2.0 run as 7, 3, 4. The copied times are compared
    // because a task above may have run a nested pass that rescheduled a timer.
    std::sort(due.begin(), due.end(),
              [](const std::pair<double, TimerRef>& a, const std::pair<double, TimerRef>& b)
              { return a.first != b.first ? a.first < b.first : a.second->id < b.second->id; });
    for (const auto& entry : due)
    {
        const TimerRef& timer = entry.second;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // An earlier task of this pass may have invalidated it.
            if (!timer->valid)
                continue;
            if (timer->repeats)
            {
                // Rescheduled before the call, so the task may invalidate or retime its own timer.
                const double now = Now();
                ++timer->fired;
                timer->fireTime = timer->anchor + static_cast<double>(timer->fired) * timer->interval;
                // Missed fires are dropped, not made up. With anchor 10 and interval 0.5, a first
                // fire handled at 12.2 would put the next at 10.5, already past, so the anchor
                // moves to 12.2 and the next fire to 12.7.
                if (timer->fireTime <= now)
                {
                    timer->anchor = now;
                    timer->fired = 1;
                    timer->fireTime = now + timer->interval;
                }
            }
            else
            {
                timer->valid = false;
                m_Timers.erase(timer->id);
            }
        }
        // Called without the lock, so the task may add or invalidate timers; the reference in the
        // due list keeps this one alive even if it does so to itself.
        timer->task();
    }

    for (Task& task : input)
        task();

    // A stop made during the pass ends the run now, even while more work keeps arriving.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_StopRequested)
    {
        // Cleared by the pass that reports it, so one request ends one run: with nested runs, the
        // inner one.
        m_StopRequested = false;
        stopped = true;
    }
    return true;
}

void RunLoop::Run()
{
    // A count and not a flag, so that the end of a nested run leaves the outer one reported as
    // running.
    m_RunDepth.fetch_add(1, std::memory_order_acq_rel);
    for (;;)
    {
        bool stopped = false;
        RunPass(kDefaultMode, kDistantFuture, stopped);
        if (stopped)
            break;
    }
    m_RunDepth.fetch_sub(1, std::memory_order_acq_rel);
}

void RunLoop::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopRequested = true;
    }
    m_Wake.notify_all();
}

bool RunLoop::IsRunning() const
{
    return m_RunDepth.load(std::memory_order_acquire) > 0;
}

size_t RunLoop::GetTimerCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Timers.size();
}

void RunLoop::Reset()
{
    // Declared outside the locked block, so the captures are destroyed after the lock is released
    // and may call back in.
    std::map<uint64_t, TimerRef> timers;
    std::deque<Task> tasks;
    std::deque<Task> input;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        timers.swap(m_Timers);
        tasks.swap(m_MainQueue);
        input.swap(m_Input);
        // A pass that has already collected these timers then skips them.
        for (auto& entry : timers)
            entry.second->valid = false;
        m_StopRequested = false;
        // The next thread to run the main loop becomes its thread.
        m_HasThread = false;
    }
    m_Clock.store(nullptr, std::memory_order_release);
    m_Wake.notify_all();
}
