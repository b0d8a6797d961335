#pragma once
#include <cstdint>

// Screen capture: a request names a file in the documents folder; the next rendered frame is read
// back (several times with sub-pixel offsets for super-size) and a background thread writes the PNG.

// Replaces a request still pending. The super-size is clamped to 0..16; 0 and 1 capture at screen size.
void CaptureScreenshotToFile(const char* fileName, int32_t superSize, int32_t stereoMode);
bool IsScreenshotPending();
// Reads back the frame for the pending request and hands it to the saver; the request is dropped
// whatever the outcome.
void CapturePendingScreenshot();
// Waits until the saver has written the last capture.
void WaitForScreenshotSaver();

// The module's load and unload join the module list; the player installs them at start-up.
void InstallScreenCaptureModuleCallbacks();
