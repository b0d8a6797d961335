#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include <cmath>
#include <cstdio>
#include "Platform/UIKit/Screen.h"

namespace
{
// Points per inch of the stand-in's screen class.
constexpr double kPointsPerInch = 163.0;
} // namespace

bool ScreenManagerIPhone::SetResolutionImmediate(int32_t width, int32_t height, int32_t fullScreenMode, int32_t)
{
    m_RenderingWidth = width;
    m_RenderingHeight = height;
    m_FullScreenMode = fullScreenMode;
    return true;
}

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return ScreenResolution{GetWidth(), GetHeight(), 60};
}

int32_t ScreenManagerIPhone::GetWidth() const
{
    if (m_RenderingWidth > 0)
        return m_RenderingWidth;
    const Screen& screen = Screen::GetMain();
    return static_cast<int32_t>(std::lround(screen.GetBounds().size.width * screen.GetScale()));
}

int32_t ScreenManagerIPhone::GetHeight() const
{
    if (m_RenderingHeight > 0)
        return m_RenderingHeight;
    const Screen& screen = Screen::GetMain();
    return static_cast<int32_t>(std::lround(screen.GetBounds().size.height * screen.GetScale()));
}

float ScreenManagerIPhone::GetDPI() const
{
    return static_cast<float>(kPointsPerInch * Screen::GetMain().GetScale());
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    if (orientation >= 1 && orientation <= 4)
        m_ScreenOrientation = orientation;
    m_OrientationDirty = true;
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    std::printf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void ScreenManagerIPhone::SetScreenFlags(uint32_t bits, bool enabled)
{
    ScreenManager::SetScreenFlags(bits, enabled);
    m_OrientationDirty = true;
}
