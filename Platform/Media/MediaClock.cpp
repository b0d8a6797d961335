/*
 * Runs timers against a time that is moved by hand. m_Timers orders them by fire time, while
 * m_Keys maps an id to its current key; both change together under the mutex. Tasks run with the
 * mutex released, so they may add or cancel timers.
 */
#include "Platform/Media/MediaClock.h"
#include <atomic>

namespace
{
std::atomic<MediaClock*> s_Installed{nullptr};
}

MediaClock& MediaClock::Get()
{
    static MediaClock s_Default;
    MediaClock* installed = s_Installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : s_Default;
}

void MediaClock::Set(MediaClock* clock)
{
    // Release pairs with the acquire in Get, so a thread that sees the pointer also sees the
    // clock's construction.
    s_Installed.store(clock, std::memory_order_release);
}

double MediaClock::Now() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Now;
}

void MediaClock::Advance(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    const uint64_t generation = ++m_Generation;
    m_Advancing = true;
    const double end = m_Now + (seconds > 0.0 ? seconds : 0.0);
    for (;;)
    {
        // The search restarts from the front each turn, because the last task may have changed the
        // map. Timers held for this generation are stepped over.
        auto it = m_Timers.begin();
        while (it != m_Timers.end() && it->first.first <= end && it->second.heldUntilAfter == generation)
            ++it;
        if (it == m_Timers.end() || it->first.first > end)
            break;
        const Key key = it->first;
        Timer timer = std::move(it->second);
        m_Timers.erase(it);
        // A held timer's key can lie before the current time; the clock does not go back for it.
        if (key.first > m_Now)
            m_Now = key.first;
        if (timer.interval > 0.0)
        {
            // Counted from the due time, so there is no drift: interval 0.5 first due at 0.5 fires
            // at 0.5 and 1.0 in Advance(1.2), then waits for 1.5. It is stored before the task
            // runs, so the task can cancel its own id.
            const Key next(key.first + timer.interval, key.second);
            m_Timers.emplace(next, Timer{timer.interval, timer.task, 0});
            m_Keys[key.second] = next;
        }
        else
        {
            m_Keys.erase(key.second);
        }
        lock.unlock();
        timer.task();
        lock.lock();
    }
    m_Now = end;
    m_Advancing = false;
}

uint64_t MediaClock::AddTimer(double delay, double interval, Task task)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const uint64_t id = m_NextId++;
    const Key key(m_Now + (delay > 0.0 ? delay : 0.0), id);
    const bool held = delay <= 0.0 && m_Advancing;
    // 0 never matches a running Advance, whose generation is at least 1.
    m_Timers.emplace(key, Timer{interval, std::move(task), held ? m_Generation : 0});
    m_Keys[id] = key;
    return id;
}

void MediaClock::CancelTimer(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Keys.find(id);
    if (it == m_Keys.end())
        return;
    m_Timers.erase(it->second);
    m_Keys.erase(it);
}

bool MediaClock::IsTimerValid(uint64_t id) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Keys.count(id) != 0;
}

size_t MediaClock::GetTimerCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Timers.size();
}

// m_NextId is kept, so an id from before the reset cannot name a newer timer.
void MediaClock::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Timers.clear();
    m_Keys.clear();
    m_Now = 0.0;
}
