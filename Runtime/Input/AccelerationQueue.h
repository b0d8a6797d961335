#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Threads/Mutex.h"

// One accelerometer sample: acceleration in g and the seconds since the previous sample (0 for the
// first one).
struct AccelerationEvent
{
    float x, y, z;
    float deltaTime;
};
static_assert(sizeof(AccelerationEvent) == 16, "four 32-bit fields, as scripts read them");

// The accelerometer samples of the current frame. A sample from a later frame than the last one
// empties the queue first, so readers only ever see this frame's samples. Guarded by its own mutex,
// so it may be fed and read from any thread.
class AccelerationQueue
{
public:
    static constexpr int32_t kMaxAccelerationEvents = 120;

    // frame is the touch step's frame counter at the time of the sample; beyond the cap a sample
    // still becomes the last acceleration but is not queued.
    void Queue(float x, float y, float z, double timestamp, int32_t frame);
    // The last acceleration goes back to 0; the last time stamp stays, so the next delta is real.
    void Clear();

    int32_t GetCount() const;
    // False outside the queue.
    bool GetEvent(int32_t index, AccelerationEvent& event) const;
    // Copies at most maxCount events; gives the number copied.
    int32_t CopyEvents(AccelerationEvent* out, int32_t maxCount) const;
    void GetLastAcceleration(float out[3]) const;

private:
    mutable Mutex m_Mutex;
    std::vector<AccelerationEvent> m_Events;
    float m_LastAcceleration[3] = {0.0f, 0.0f, 0.0f};
    double m_LastTimestamp = 0.0;
    int32_t m_LastFrame = 0;
};

AccelerationQueue& GetAccelerationQueue();
// A sample stamped with the touch step's current frame.
void QueueAccelerationEvent(float x, float y, float z, double timestamp);
void ClearInputEventQueue();
