#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RunLoopClock;

// A thread's event loop: timers that fire in run modes, input events, and (on the main loop) the main
// dispatch queue. One pass handles what is ready and otherwise waits for the next timer of the mode,
// an event or a task. With a clock that can jump (VirtualRunLoopClock) a wait for a known time moves
// the clock there instead of sleeping.
class RunLoop
{
public:
    static const char* const kDefaultMode;  // "kCFRunLoopDefaultMode"
    static const char* const kCommonModes;  // a timer added in common modes fires in every mode
    static const char* const kTrackingMode; // "UITrackingRunLoopMode"
    static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();
    static constexpr double kDistantPast = -std::numeric_limits<double>::infinity();

    typedef std::function<void()> Task;

    // The process's main run loop; the thread that first runs it is its thread.
    static RunLoop& GetMain();
    // The calling thread's loop; the main thread gets GetMain().
    static RunLoop& GetCurrent();
    // The main loop's thread once it has run, before that the process's initial thread.
    static bool IsMainThread();

    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Not owned; null returns to the real monotonic clock.
    void SetClock(RunLoopClock* clock);
    double Now() const;

    // Any thread; tasks run in FIFO order on the loop's thread, in any mode.
    void EnqueueMainQueue(Task task);
    // A one-shot timer in the default mode. Delay 0 runs on the next pass, never inside the caller.
    uint64_t PerformAfterDelay(double delaySeconds, Task task);
    // Never returns 0. A repeating timer that fell behind fires once and is rescheduled from now.
    uint64_t AddTimer(double firstFireDelay, double interval, bool repeats, const char* mode, Task task);
    void InvalidateTimer(uint64_t timerId);
    // Lets a timer fire in one more mode as well (a display link added to several modes fires once a frame).
    bool AddTimerMode(uint64_t timerId, const char* mode);
    // A repeating timer's new interval applies after its next fire. False for an unknown timer.
    bool SetTimerInterval(uint64_t timerId, double interval);
    bool IsTimerValid(uint64_t timerId) const;

    // Any thread. Input is handled in every mode.
    void PostInputEvent(Task task);
    // Handles the input events that are ready; if none, waits until beforeDate (on this loop's clock) for
    // one. A date in the past never waits. True when something was handled.
    bool AcceptInput(const char* mode, double beforeDate);
    // One pass: ready main-queue tasks, due timers of the mode, ready input; waits up to beforeDate
    // when nothing is ready. True when anything ran. Work queued during a pass runs on the next one.
    bool RunOnce(const char* mode, double beforeDate);
    // Passes in the default mode until Stop(); the pass under way when it comes is finished. A Stop()
    // made while not running ends the next run after the work that is ready then.
    void Run();
    // Any thread.
    void Stop();
    // Inside Run().
    bool IsRunning() const;
    size_t GetTimerCount() const;

    // Tests: drops every timer, task and input event, and returns to the real clock.
    void Reset();

private:
    struct Timer;
    typedef std::shared_ptr<Timer> TimerRef;

    RunLoop();
    bool RunPass(const char* mode, double beforeDate, bool& stopped);
    bool IsLoopThread();
    void BindThread();
    RunLoopClock& Clock() const;
    // Waits under the lock until `target` (infinite: until woken), or moves a virtual clock there.
    void WaitUntil(std::unique_lock<std::mutex>& lock, double target, double now);
    static bool FiresInMode(const Timer& timer, const char* mode);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::atomic<RunLoopClock*> m_Clock;
    std::map<uint64_t, TimerRef> m_Timers;
    std::deque<Task> m_MainQueue;
    std::deque<Task> m_Input;
    bool m_StopRequested = false;
    bool m_HasThread = false;
    std::thread::id m_Thread;
    std::atomic<int> m_RunDepth{0};
};
