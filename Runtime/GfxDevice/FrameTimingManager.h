#pragma once
#include <cstdint>
#include "Runtime/Threads/Mutex.h"

// The times of one captured frame.
struct FrameTiming
{
    // 100-nanosecond ticks.
    uint64_t presentTicks;
    // Milliseconds from the frame's start to its end.
    double cpuFrameTime;
    uint64_t frameEndTicks;
    // Milliseconds of GPU work.
    double gpuFrameTime;
    float heightScale;
    float widthScale;
    uint32_t syncInterval;
};

// Collects the CPU and GPU times of recent frames for a device. The base captures nothing; a back
// end's subclass fills the records. Everyone touching timing data holds the mutex.
class FrameTimingManager
{
public:
    enum
    {
        kMaxCapturedTimings = 3
    };

    FrameTimingManager();
    virtual ~FrameTimingManager();
    FrameTimingManager(const FrameTimingManager&) = delete;
    FrameTimingManager& operator=(const FrameTimingManager&) = delete;

    virtual void CaptureFrameTimings() {}
    virtual void RequestCapture() {}
    virtual float GetVSyncsPerSecond() { return 0.0f; }
    virtual uint64_t GetTimerFrequencyA() { return 0; }
    virtual uint64_t GetTimerFrequencyB() { return 0; }

    int32_t GetCapturedCount() const { return m_CapturedCount; }
    const FrameTiming& GetCapturedTiming(int32_t index) const { return m_CapturedTimings[index]; }
    Mutex& GetMutex() { return m_Mutex; }

protected:
    FrameTiming m_CapturedTimings[kMaxCapturedTimings];
    int32_t m_CapturedCount;
    Mutex m_Mutex;
};
