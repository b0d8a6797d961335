/*
 * Declares the screen interface that a platform subclass fills in, with GetWidth and GetHeight as
 * its two mandatory answers. The other virtual methods have defaults that do nothing, report a
 * neutral value or work on the stored fields. The non-virtual methods hold the shared logic and
 * reach the platform through those virtuals.
 */
#pragma once
#include <cstdint>
#include <vector>

class LowerResBlitTexture;

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

struct ScreenRect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// The engine's view of the screen: size, resolution requests, full-screen mode, orientation and
// auto-rotation, cursor lock and the reduced-resolution back buffer. The platform subclass answers
// the size and orientation questions; requests wait until the next "UpdateResolution" step.
class ScreenManager
{
public:
    // Bits for the reasonBits argument of SetCursorLockAllowed. They must stay distinct, since the
    // lock returns only once the whole mask is zero.
    enum
    {
        kSuspendLockPaused = 1u << 1,
        kSuspendLockFocusLost = 1u << 4,
    };

    ScreenManager() = default;
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    virtual void RequestResolution(int32_t width, int32_t height, int32_t fullScreenMode, int32_t refreshRate);
    // Returns true when a pending request was passed on, false when there was none or changes are
    // currently not allowed.
    virtual bool ApplyRequestedResolution();
    virtual bool IsResolutionChangeAllowed() const { return true; }
    // Receives complete values, since the caller has already replaced each -1 with the current
    // setting.
    virtual bool SetResolutionImmediate(int32_t, int32_t, int32_t, int32_t) { return false; }
    virtual void PrepareDisplay(int32_t) {}
    virtual void GetResolutions(std::vector<ScreenResolution>& resolutions) const { resolutions.clear(); }
    virtual ScreenResolution GetResolution() const { return GetCurrentResolution(); }
    virtual ScreenResolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual void CursorHook() {}
    // Returning true tells UpdateCursorLock that the platform handles the wanted mode itself;
    // ApplyCursorLock is then used just for releasing.
    virtual bool CursorLockHook(int32_t) { return false; }
    virtual bool CursorQuery() const { return true; }
    virtual void CursorHook2() {}
    virtual int32_t GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int32_t) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual ScreenRect GetSafeArea() const;
    // Requests the current settings again, keeping any values already pending, so that the next
    // apply step runs SetResolutionImmediate even if nothing differs.
    virtual void ReapplyResolution();
    virtual float GetDPI() const { return 0.0f; }
    virtual int32_t GetFullScreenMode() const { return m_FullScreenMode; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool StereoQuery() const { return false; }
    virtual void RequestOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int32_t orientation) { m_ScreenOrientation = orientation; }
    virtual void SetScreenFlags(uint32_t bits, bool enabled);
    virtual void ApplyCursorLock(int32_t) {}

    // Starts at the origin; width and height are 0 for a display whose size cannot be found.
    ScreenRect GetDisplayRect(int32_t display) const;
    void SetCursorLockMode(int32_t mode);
    int32_t GetCursorLockMode() const { return m_CursorLockMode; }
    // The mode last passed to ApplyCursorLock, which is 0 during a suspension while
    // GetCursorLockMode still returns the wanted one.
    int32_t GetAppliedCursorLockMode() const { return m_AppliedCursorLockMode; }
    void SetCursorLockAllowed(bool allowed, uint32_t reasonBits);
    void UpdateCursorLock();
    void UpdateMouseInWindow();
    LowerResBlitTexture* GetLowerResBlitTexture();
    void ApplyOrientationSettings();
    void RequestDefaultOrientation(int32_t setting);
    uint32_t GetEnabledOrientations() const { return m_EnabledOrientations; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }

    // Another display's rendering size, answered by the shell; null: only the main display.
    typedef bool (*DisplaySizeFunction)(int32_t display, int32_t& width, int32_t& height);
    static void SetDisplaySizeFunction(DisplaySizeFunction function);

protected:
    // In these four fields -1 means not requested; all four at -1 means that no request is
    // pending.
    int32_t m_RequestedWidth = -1;
    int32_t m_RequestedHeight = -1;
    int32_t m_RequestedFullScreenMode = -1;
    int32_t m_RequestedRefreshRate = -1;
    int32_t m_CursorLockMode = 0;
    int32_t m_AppliedCursorLockMode = 0;
    // Reasons that currently forbid the lock, one or more bits each; zero allows it.
    uint32_t m_CursorLockSuspendMask = 0;
    bool m_CursorVisible = true;
    bool m_CursorFlag = true;
    bool m_CursorInsideWindow = false;
    int32_t m_FullScreenMode = -1;
    // Bit mask changed through SetScreenFlags; ApplyOrientationSettings writes bits 1, 2, 4 and 8.
    uint32_t m_EnabledOrientations = 0;
    int32_t m_ScreenOrientation = 1;
    int32_t m_RequestedOrientation = 0;
    // Null until GetLowerResBlitTexture is first called.
    LowerResBlitTexture* m_LowerResBlitTexture = nullptr;
    int32_t m_Reserved0 = 0;
    int32_t m_Reserved1 = 0;
};

ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
// Takes ownership of the platform subclass; Release destroys it.
void InitScreenManager(ScreenManager* manager);
void ReleaseScreenManager();
