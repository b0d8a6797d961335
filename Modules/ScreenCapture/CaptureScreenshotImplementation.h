#pragma once
#include "Runtime/BaseClasses/ICaptureScreenshot.h"

// The shell's view of the module while it is initialised.
class CaptureScreenshotImplementation : public ICaptureScreenshot
{
public:
    bool IsScreenshotPending() const override;
    void CapturePendingScreenshot() override;
};
