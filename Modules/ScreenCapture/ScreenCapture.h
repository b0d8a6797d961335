#pragma once
#include <cstdint>

// Screen capture: a request names a file in the documents folder (the scripting API's rule) or a
// path as it is (the player's command line); the next rendered frame is read back (several times
// with sub-pixel offsets for super-size) and a background thread writes the PNG.

// Replaces a request still pending. The super-size is clamped to 0..16; 0 and 1 capture at screen size.
void CaptureScreenshotToFile(const char* fileName, int32_t superSize, int32_t stereoMode);
// The same for a path taken as it is.
void CaptureScreenshotToPath(const char* path, int32_t superSize, int32_t stereoMode);
// Told how each request ended, from the saver's thread or the main thread: its path and whether the
// file was written (a replaced request was not). Null by default.
typedef void (*ScreenshotDoneFunction)(const char* path, bool written);
void SetScreenshotDoneFunction(ScreenshotDoneFunction function);
bool IsScreenshotPending();
// Reads back the frame for the pending request and hands it to the saver; the request is dropped
// whatever the outcome.
void CapturePendingScreenshot();
// Waits until the saver has written the last capture.
void WaitForScreenshotSaver();

// The module's load and unload join the module list; the player installs them at start-up.
void InstallScreenCaptureModuleCallbacks();
