#pragma once
#include "Runtime/Graphics/ScreenManager.h"

// The iOS screen manager, answering from the main screen: the rendering size is its bounds times
// its scale, 60 Hz, and the orientation the platform reports.
class ScreenManagerIPhone : public ScreenManager
{
public:
    bool SetResolutionImmediate(int32_t width, int32_t height, int32_t fullScreenMode, int32_t refreshRate) override;
    ScreenResolution GetCurrentResolution() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    float GetDPI() const override;
    int32_t GetSleepTimeout() const override { return m_IdleTimerEnabled ? 15 : -1; }
    void SetSleepTimeout(int32_t timeout) override { m_IdleTimerEnabled = timeout != -1; }
    void RequestOrientation(int32_t orientation) override;
    void SetScreenOrientation(int32_t orientation) override;
    void SetScreenFlags(uint32_t bits, bool enabled) override;
    bool IsOrientationDirty() const { return m_OrientationDirty; }

    // A resolution set through SetResolutionImmediate, 0 while the screen's own size applies.
    int32_t GetRequestedRenderingWidth() const { return m_RenderingWidth; }

private:
    int32_t m_RenderingWidth = 0;
    int32_t m_RenderingHeight = 0;
    bool m_IdleTimerEnabled = true;
    bool m_OrientationDirty = false;
};
