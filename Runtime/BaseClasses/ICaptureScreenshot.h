#pragma once
#include "Runtime/BaseClasses/NonCopyable.h"

// What the shell reaches of screen capture: whether a request waits for the next rendered frame, and
// the capture itself at the frame's capture point.
class ICaptureScreenshot : public NonCopyable
{
public:
    virtual ~ICaptureScreenshot() = default;
    virtual bool IsScreenshotPending() const = 0;
    virtual void CapturePendingScreenshot() = 0;
};
