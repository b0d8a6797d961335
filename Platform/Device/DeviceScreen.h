#pragma once
#include <cstdint>

// The screen's current resolution as scripts read it (the managed Resolution: three 32-bit fields).
struct DeviceScreenResolution
{
    int32_t width;
    int32_t height;
    int32_t refreshRate;
};

// The device's screen, as the shell reports it. The shell installs its own subclass; until then
// this configurable stand-in answers with a plausible phone held upright. Main thread only.
class DeviceScreen
{
public:
    enum Orientation : int32_t
    {
        kOrientationUnknown = 0,
        kPortrait = 1,
        kPortraitUpsideDown = 2,
        kLandscapeLeft = 3,
        kLandscapeRight = 4,
    };

    DeviceScreen();
    virtual ~DeviceScreen() = default;

    virtual int32_t GetWidth() const { return m_Resolution.width; }
    virtual int32_t GetHeight() const { return m_Resolution.height; }
    virtual float GetDPI() const { return m_DPI; }
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual DeviceScreenResolution GetCurrentResolution() const { return m_Resolution; }
    // Turns device-orientation notifications on and gives the device's orientation.
    virtual int32_t StartOrientationNotifications();
    // Ends them if they are on (the input shutdown).
    virtual void StopOrientationNotifications();

    // Auto-rotation permissions (flags 1, 2, 4 and 8) and the orientation the next frame applies.
    void SetScreenFlags(uint32_t flags, bool on) { m_ScreenFlags = on ? (m_ScreenFlags | flags) : (m_ScreenFlags & ~flags); }
    uint32_t GetScreenFlags() const { return m_ScreenFlags; }
    void RequestOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }

    int32_t GetCursorLockState() const { return m_CursorLockState; }
    void SetCursorLockState(int32_t state) { m_CursorLockState = state; }

    // The stand-in's settings.
    void SetResolution(const DeviceScreenResolution& resolution) { m_Resolution = resolution; }
    void SetDPI(float dpi) { m_DPI = dpi; }
    void SetScreenOrientation(int32_t orientation) { m_ScreenOrientation = orientation; }
    void SetDeviceOrientation(int32_t orientation) { m_DeviceOrientation = orientation; }
    bool AreOrientationNotificationsOn() const { return m_OrientationNotificationsOn; }

private:
    DeviceScreenResolution m_Resolution;
    float m_DPI;
    int32_t m_ScreenOrientation;
    int32_t m_DeviceOrientation;
    int32_t m_CursorLockState;
    uint32_t m_ScreenFlags = 0;
    int32_t m_RequestedOrientation = 0;
    bool m_OrientationNotificationsOn;
};

// The installed screen manager, else the stand-in (made on first use).
DeviceScreen& GetDeviceScreen();
// Not owned; null returns to the stand-in. Gives the previously installed one.
DeviceScreen* SetDeviceScreen(DeviceScreen* manager);
