#pragma once

// Work that must run once the frame has been drawn (for example a coroutine waiting for the end of
// the frame). The object stays owned by the caller and must live until its callback has run.
class EndOfFrameCallback
{
public:
    virtual void OnEndOfFrame() = 0;

protected:
    ~EndOfFrameCallback() = default;
};

// Any thread. With nextFrame the callback waits for the trigger after the coming one.
void QueueEndOfFrameCallback(EndOfFrameCallback* callback, bool nextFrame);
// The same for a plain function and its argument, in the shape of the graphics device's
// end-of-frame seam, which the player fills with it.
void QueueEndOfFrameFunction(void (*function)(void*), void* userData, bool nextFrame);
// The "PostLateUpdate/TriggerEndOfFrameCallbacks" step: runs the current queue in queue order, then
// makes the other queue current.
void TriggerEndOfFrameCallbacks();
