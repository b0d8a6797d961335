#pragma once
#include <cstddef>

// The player loop's two end-of-frame queues, installed as the device's for the life of the object:
// a function queued for the next frame runs at the second trigger after it was queued, and one that
// queues itself again while it runs waits for the next trigger. What is still queued at the end
// never runs.
class FakeGfxEndOfFrameQueue
{
public:
    FakeGfxEndOfFrameQueue();
    ~FakeGfxEndOfFrameQueue();
    FakeGfxEndOfFrameQueue(const FakeGfxEndOfFrameQueue&) = delete;
    FakeGfxEndOfFrameQueue& operator=(const FakeGfxEndOfFrameQueue&) = delete;

    static void Trigger();
    // Functions queued in either queue and not run yet.
    static size_t GetPendingCount();
    // Everything ever queued for the next frame since the queue was installed.
    static int GetQueuedForNextFrameCount();
};
