#pragma once
#include <cstdint>

// Where the read-buffer trim timer runs: the platform's low-priority global queue by default; tests
// put in a queue of their own and fire its ticks themselves.
class VideoReadBufferTimerQueue
{
public:
    typedef void (*Handler)();
    typedef void* TimerHandle;

    virtual ~VideoReadBufferTimerQueue() = default;
    // A repeating timer whose first firing is due at once; never answers null.
    virtual TimerHandle StartTimer(uint64_t intervalNanoseconds, uint64_t leewayNanoseconds, Handler handler) = 0;
    // May be called from inside the handler; a firing under way finishes.
    virtual void CancelTimer(TimerHandle timer) = 0;
};

// Null returns to the default queue. Only while no timer runs.
void SetVideoReadBufferTimerQueue(VideoReadBufferTimerQueue* queue);
