/*
 * Lets the shell ask whether a screenshot is waiting and have it taken; without a capture
 * interface the answer is false and capturing does nothing.
 */
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/ICaptureScreenshot.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"

bool iPhonePlayerScreenshotPending()
{
    ICaptureScreenshot* capture = GetICaptureScreenshot();
    return capture != nullptr && capture->IsScreenshotPending();
}

void iPhonePlayerCaptureScreenshot()
{
    if (ICaptureScreenshot* capture = GetICaptureScreenshot())
        capture->CapturePendingScreenshot();
}
