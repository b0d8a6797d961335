#pragma once
#include <cstdint>
#include "Runtime/Graphics/ScreenManager.h"

// The iOS screen manager. The game view reports its surface size in pixels and orientation; scripts'
// resolution and orientation requests are recorded here and the shell applies the orientation at the
// start of the next frame. Until the view reports, the size is the main screen's bounds times its
// scale. Main thread.
class ScreenManagerIPhone : public ScreenManager
{
public:
    // The current orientation is not set until the game view reports one.
    ScreenManagerIPhone();

    void RequestResolution(int32_t width, int32_t height, int32_t fullScreenMode, int32_t refreshRate) override;
    bool SetResolutionImmediate(int32_t width, int32_t height, int32_t fullScreenMode, int32_t refreshRate) override;
    ScreenResolution GetCurrentResolution() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    ScreenRect GetSafeArea() const override;
    float GetDPI() const override;
    int32_t GetSleepTimeout() const override { return m_IdleTimerEnabled ? 15 : -1; }
    void SetSleepTimeout(int32_t timeout) override { m_IdleTimerEnabled = timeout != -1; }
    // Orientations the device cannot show (and 0) are ignored; 5 asks for auto-rotation.
    void RequestOrientation(int32_t orientation) override;
    void SetScreenOrientation(int32_t orientation) override;
    void SetScreenFlags(uint32_t bits, bool enabled) override;
    bool IsOrientationDirty() const { return m_OrientationRequestPending || m_AllowedOrientationsChanged; }

    // The game view's report: stores the system size and gives the orientation made to agree with
    // the surface's aspect (0 stays 0).
    int32_t SetSurfaceSize(int32_t width, int32_t height, int32_t orientation);
    void SetSafeArea(const ScreenRect& area) { m_SafeArea = area; }
    // The colour surface's size once the shell installs a new back buffer.
    void SetScreenSize(int32_t width, int32_t height);
    // The resolution scripts asked for per axis, else the screen size.
    void GetRequestedRenderSize(int32_t& width, int32_t& height) const;
    // A resolution asked for, 0 or less: none.
    int32_t GetRequestedRenderingWidth() const { return m_RequestedRenderWidth; }
    int32_t GetRequestedRenderingHeight() const { return m_RequestedRenderHeight; }

    // What the shell's orientation check reads and then clears.
    int32_t GetPendingOrientation() const { return m_PendingOrientation; }
    bool IsAutorotationRequested() const { return m_AutorotationRequested; }
    bool IsOrientationRequestPending() const { return m_OrientationRequestPending; }
    bool AllowedOrientationsChanged() const { return m_AllowedOrientationsChanged; }
    // Engine orientation 1 to 4: whether scripts allow auto-rotation to it (bit n - 1 of the flags).
    bool IsAutorotationAllowed(int32_t orientation) const;
    void ClearOrientationRequest();

private:
    void ApplyAspectRule(int32_t orientation);
    int32_t GetSystemWidth() const;
    int32_t GetSystemHeight() const;

    int32_t m_SystemWidth = 0;
    int32_t m_SystemHeight = 0;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    int32_t m_RequestedRenderWidth = 0;
    int32_t m_RequestedRenderHeight = 0;
    int32_t m_PendingOrientation = 0;
    bool m_AutorotationRequested = false;
    bool m_OrientationRequestPending = false;
    bool m_AllowedOrientationsChanged = false;
    bool m_IdleTimerEnabled = true;
    ScreenRect m_SafeArea;
};

// The engine entries the game view and the shell's orientation handling call. Without an iOS screen
// manager they answer as one that was never told anything. Main thread.
int32_t iPhonePlayerSetSurfaceSize(uint32_t width, uint32_t height, int32_t orientation);
void iPhonePlayerSetSafeArea(float x, float y, float width, float height);
void iPhonePlayerRequestedRenderSize(int32_t& width, int32_t& height);
int32_t iPhonePlayerRequestedOrientation();
bool iPhonePlayerAutorotationRequested();
bool iPhonePlayerOrientationRequestPending();
bool iPhonePlayerAllowedOrientationsChanged();
bool iPhonePlayerAutorotationAllowed(int32_t orientation);
void iPhonePlayerClearOrientationRequest();
// Waits until the current device has done all the rendering it was given (across the render thread
// when rendering is threaded): a reorientation changes the views only after that. Nothing without a
// device.
void iPhonePlayerFinishRendering();
