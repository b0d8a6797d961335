/*
 * Forwards both interface calls to the module's global functions; the leading :: keeps them from
 * calling themselves.
 */
#include "Modules/ScreenCapture/CaptureScreenshotImplementation.h"
#include "Modules/ScreenCapture/ScreenCapture.h"

bool CaptureScreenshotImplementation::IsScreenshotPending() const
{
    return ::IsScreenshotPending();
}

void CaptureScreenshotImplementation::CapturePendingScreenshot()
{
    ::CapturePendingScreenshot();
}
