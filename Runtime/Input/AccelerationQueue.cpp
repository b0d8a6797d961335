/*
 * Collects the acceleration samples of one frame behind a mutex, so that they can be queued and
 * read from different threads. A sample with another frame number empties the list first; until
 * then the events stay readable.
 */
#include "Runtime/Input/AccelerationQueue.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Input/TouchTable.h"

void AccelerationQueue::Queue(float x, float y, float z, double timestamp, int32_t frame)
{
    Mutex::AutoLock lock(m_Mutex);
    // Clear locks m_Mutex again while it is held here, which relies on the mutex being recursive.
    if (frame != m_LastFrame)
        Clear();
    // Clear keeps the last timestamp, so the delta spans frames: 1.00 followed by 1.02 gives 0.02.
    // The first sample gets 0.
    const float deltaTime = m_LastTimestamp > 0.0 ? static_cast<float>(timestamp - m_LastTimestamp) : 0.0f;
    if (m_Events.size() < static_cast<size_t>(kMaxAccelerationEvents))
    {
        if (m_Events.capacity() == 0)
            m_Events.reserve(kMaxAccelerationEvents);
        m_Events.push_back(AccelerationEvent{x, y, z, deltaTime});
    }
    // Updated even when the list is full and the event was dropped, so the latest value and the
    // next delta stay current.
    m_LastAcceleration[0] = x;
    m_LastAcceleration[1] = y;
    m_LastAcceleration[2] = z;
    m_LastTimestamp = timestamp;
    m_LastFrame = frame;
}

void AccelerationQueue::Clear()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Events.clear();
    m_LastAcceleration[0] = m_LastAcceleration[1] = m_LastAcceleration[2] = 0.0f;
}

int32_t AccelerationQueue::GetCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<int32_t>(m_Events.size());
}

bool AccelerationQueue::GetEvent(int32_t index, AccelerationEvent& event) const
{
    Mutex::AutoLock lock(m_Mutex);
    if (index < 0 || static_cast<size_t>(index) >= m_Events.size())
        return false;
    event = m_Events[index];
    return true;
}

int32_t AccelerationQueue::CopyEvents(AccelerationEvent* out, int32_t maxCount) const
{
    Mutex::AutoLock lock(m_Mutex);
    // A negative maxCount counts as 0, and nothing is written to out then.
    const int32_t count = std::min(std::max(maxCount, 0), static_cast<int32_t>(m_Events.size()));
    if (count > 0)
        std::memcpy(out, m_Events.data(), count * sizeof(AccelerationEvent));
    return count;
}

void AccelerationQueue::GetLastAcceleration(float out[3]) const
{
    Mutex::AutoLock lock(m_Mutex);
    std::memcpy(out, m_LastAcceleration, sizeof(m_LastAcceleration));
}

AccelerationQueue& GetAccelerationQueue()
{
    static AccelerationQueue queue;
    return queue;
}

void QueueAccelerationEvent(float x, float y, float z, double timestamp)
{
    GetAccelerationQueue().Queue(x, y, z, timestamp, GetTouchTable().GetFrame());
}

void ClearInputEventQueue()
{
    GetAccelerationQueue().Clear();
}
