#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

// The stand-in media framework's time: seconds that move only when Advance is called (each engine
// frame, or a test), with timers that fire in time order on the advancing thread. Players, seek
// completions and trim timers all run on it, so playback is exact and repeatable.
class MediaClock
{
public:
    typedef std::function<void()> Task;

    // The process's clock; tests may install their own (not owned), null returns to the default.
    static MediaClock& Get();
    static void Set(MediaClock* clock);

    MediaClock() = default;
    MediaClock(const MediaClock&) = delete;
    MediaClock& operator=(const MediaClock&) = delete;

    double Now() const;
    // Fires every timer due up to now + seconds, each with the clock at its fire time; a timer that a
    // firing one adds within the span fires too. Delay 0 fires on the next Advance, never inside the caller.
    void Advance(double seconds);
    // Interval 0 is a one-shot timer. Never returns 0.
    uint64_t AddTimer(double delay, double interval, Task task);
    // Runs on the next Advance (the framework's "some other thread, later").
    uint64_t Post(Task task) { return AddTimer(0.0, 0.0, std::move(task)); }
    void CancelTimer(uint64_t id);
    bool IsTimerValid(uint64_t id) const;
    size_t GetTimerCount() const;
    // Tests: drops every timer and returns to time 0.
    void Reset();

private:
    struct Timer
    {
        double interval;
        Task task;
        // A zero-delay timer added during an Advance waits for the next one.
        uint64_t heldUntilAfter;
    };
    // Ordered by (fire time, id), so equal times fire in the order they were added.
    typedef std::pair<double, uint64_t> Key;

    mutable std::mutex m_Mutex;
    double m_Now = 0.0;
    uint64_t m_NextId = 1;
    uint64_t m_Generation = 0;
    bool m_Advancing = false;
    std::map<Key, Timer> m_Timers;
    std::map<uint64_t, Key> m_Keys;
};
