#pragma once
#include <cstdarg>
#include <cstdint>
#include "Runtime/Logging/LogAssert.h"

// The engine entry points the shell calls: start-up, frames, life cycle and the player-settings
// queries. Main thread unless noted. The services in the other direction are in ShellServices.h.

// --- Process start (before the application object exists) ---

// Makes the process start the zero of the engine's GetTimeSinceStartup: its first reading is 0, later
// ones are the device uptime minus the uptime at that first reading.
void iPhonePlayerRecordStartTime();
// Seconds since the device booted. The boot time is re-read when more than 33 ms passed since the
// previous call, so that wall-clock adjustments are absorbed.
double GetUptimeSeconds();
// The version line, the boot configuration ("<bundle>/Data/boot.config" over the arguments after the
// program name), the command line and the runtime's one-time set-up.
void iPhonePlayerInitRuntime(int argc, const char* const argv[]);
// The engine's print hook on the device: console output goes to the system log only (handled).
bool LogToNSLogHandler(LogType type, const char* format, va_list args);
// The gyroscope/device-motion switch and the stylus-precision switch, both off.
void RegisterShellFeatures();
bool IsGyroAndDeviceMotionEnabled();
// The motion-sensor start-up reads it; only a later start honours a change.
void SetGyroEnabled(bool on);
// The touch input's stylus-precision switch.
void SetStylusPrecision(bool on);
bool IsStylusPrecisionEnabled();

// The engine seams of the subsystems the player links: the modules' load and unload, scenes,
// resources, the batch-delete thread, the threaded device, and the shell's graphics, frame-rate and
// audio services. iPhonePlayerInitRuntime
// calls it once the runtime is initialised.
void InstallPlayerSubsystems();
// The modules the player links hand their load and unload to the module list, which the engine
// start-up runs before the classes initialise and the clean-up once every object is gone.
void InstallPlayerModules();
// Installs the graphics and quality settings managers' classes. Before the engine registers its
// classes.
void InstallPlaceholderManagers();

// --- Start-up and shutdown (each start-up failure prints its line and exits with status 1) ---

void iPhonePlayerInitNoGraphics(const char* bundlePath);
void iPhonePlayerInitGraphics();
// The display list to scripts, the first scene (synchronous without a splash screen, else started
// in the background), and the start of the frame statistics.
void iPhonePlayerLoadApplication();
void iPhonePlayerCleanup();

// --- Frames ---

void iPhonePlayerFrameStep(bool skipRendering);
void iPhonePlayerProcessInput();
// iPhonePlayerDeliverUIEvents (the keyboard request) is the on-screen keyboard's: OnScreenKeyboard.h.
// The player's target frame rate when it is 1 or more; else the XR device's rate when one asks for
// it; else 30.
int32_t iPhonePlayerDefaultFrameRate();

// --- Life cycle ---

void iPhonePlayerSetFocus(bool focused);
void iPhonePlayerLowMemory();
void VuruzPause(int32_t pause);
bool iPhonePlayerIsPaused();
void iPhonePlayerWillPause();
void iPhonePlayerWillResume();

// The shell's selected API code, as the engine's graphics start-up reads it.
int32_t iPhonePlayerRenderingAPI();

// The first min(maxCount, 3) entries of the build settings' graphics API list as shell API codes
// (8 -> 2, 11 -> 3, 16 -> 4; other codes are dropped but still count); an empty result is the single
// entry 2. Gives the number written.
int32_t iPhonePlayerRenderingAPIs(int32_t maxCount, int32_t* apis);

// --- Displays ---

// One record per display slot. The shell fills the sizes when a stale record is read.
struct DisplayInfo
{
    void* handle;
    int32_t renderingWidth;
    int32_t renderingHeight;
    int32_t systemWidth;
    int32_t systemHeight;
    bool stale;
};
constexpr int32_t kMaxDisplaySlots = 8;
// The shell's answer for a display's system size in pixels (its rendering size is the same here).
typedef void (*DisplaySystemSizeFunction)(void* handle, int32_t& width, int32_t& height);
void SetDisplaySystemSizeFunction(DisplaySystemSizeFunction function);

void iPhonePlayerUpdateDisplayListCache(void* const* handles, int32_t count);
// The slots' handles to the managed Display list, then, with fireUpdated, its update event; nothing
// without scripting or displays. Clears the changed flag either way.
void PublishDisplayListToScripts(bool fireUpdated);
bool DisplayListChangedSincePublished();
// Null outside the slots or for an empty slot.
DisplayInfo* GetDisplayInfo(int32_t index);
int32_t GetDisplaySlotCount();
void iPhonePlayerDisplayInfoStale(void* handle);
// Only display 0 is rendered on this platform.
bool ShouldRenderDisplay(int32_t index);
// No mouse-to-display mapping here: both outputs 0, answer 0.
int32_t DisplayRelativeMouseAt(float x, float y, float& relativeX, float& relativeY);
// Tests: forgets every slot.
void ResetDisplayListCache();

// --- Queries answered from the player settings ---

bool iPhonePlayerUseOSAutorotation();
int32_t iPhonePlayerAccelerometerFrequency();
int32_t iPhonePlayerBackgroundBehavior();
bool iPhonePlayerHideHomeButton();
bool iPhonePlayerDeferSystemGesturesTop();
bool iPhonePlayerDeferSystemGesturesLeft();
bool iPhonePlayerDeferSystemGesturesBottom();
bool iPhonePlayerDeferSystemGesturesRight();

// --- Screen capture ---

// False when no capture implementation is registered, else whether a request waits for a frame.
bool iPhonePlayerScreenshotPending();
// The registered implementation's capture of the drawn frame; nothing without one.
void iPhonePlayerCaptureScreenshot();
