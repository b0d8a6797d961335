/*
 * Keeps the sizes and orientation of the iOS screen: what the system surface measures, what
 * scripts asked for, and what scripts are told. Requests are stored and turned to suit the
 * orientation; the shell then reports its real surface through SetSurfaceSize, which settles the
 * size scripts read. A size of zero or less means "not set" throughout, and the getters then fall
 * back to the next source. An orientation request stays pending until ClearOrientationRequest.
 */
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include <cmath>
#include <cstdio>
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"

namespace
{
// Points per inch of the stand-in's screen class.
constexpr double kPointsPerInch = 163.0;

// Orientations 0 (unknown) and 5 (autorotation) are neither portrait nor landscape, so they never
// cause a swap.
bool IsPortrait(int32_t orientation)
{
    return orientation == 1 || orientation == 2;
}

bool IsLandscape(int32_t orientation)
{
    return orientation == 3 || orientation == 4;
}

float RoundHalfAway(float value)
{
    return std::round(value);
}
} // namespace

ScreenManagerIPhone::ScreenManagerIPhone()
{
    m_ScreenOrientation = 0;
}

// Turns the requested size to match the orientation: 1280x720 under orientation 1 becomes
// 720x1280. If either side is unset there is no request to turn, and a square one stays as it is.
void ScreenManagerIPhone::ApplyAspectRule(int32_t orientation)
{
    if (m_RequestedRenderWidth <= 0 || m_RequestedRenderHeight <= 0)
        return;
    if ((IsPortrait(orientation) && m_RequestedRenderHeight < m_RequestedRenderWidth) ||
        (IsLandscape(orientation) && m_RequestedRenderWidth < m_RequestedRenderHeight))
        std::swap(m_RequestedRenderWidth, m_RequestedRenderHeight);
}

// Only records the request; the size scripts read is not assigned here. A pending orientation is
// preferred to the present one, since the screen is about to turn to it.
void ScreenManagerIPhone::RequestResolution(int32_t width, int32_t height, int32_t fullScreenMode, int32_t refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreenMode, refreshRate);
    m_RequestedRenderWidth = width;
    m_RequestedRenderHeight = height;
    ApplyAspectRule(m_OrientationRequestPending ? m_PendingOrientation : m_ScreenOrientation);
}

// The resolution step applies the request to the size scripts read at once; the surface follows at
// the shell's next check.
bool ScreenManagerIPhone::SetResolutionImmediate(int32_t width, int32_t height, int32_t fullScreenMode, int32_t)
{
    m_RequestedRenderWidth = width;
    m_RequestedRenderHeight = height;
    ApplyAspectRule(m_OrientationRequestPending ? m_PendingOrientation : m_ScreenOrientation);
    m_FullScreenMode = fullScreenMode;
    // Each side falls back on its own, so a request of 0x0 returns to the system size.
    m_ScreenWidth = m_RequestedRenderWidth > 0 ? m_RequestedRenderWidth : GetSystemWidth();
    m_ScreenHeight = m_RequestedRenderHeight > 0 ? m_RequestedRenderHeight : GetSystemHeight();
    return true;
}

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return ScreenResolution{GetWidth(), GetHeight(), 60};
}

// The surface size last given by the shell, or before that the main screen's points times its
// scale, rounded: 375 points at scale 2 give 750.
int32_t ScreenManagerIPhone::GetSystemWidth() const
{
    if (m_SystemWidth > 0)
        return m_SystemWidth;
    const Screen& screen = Screen::GetMain();
    return static_cast<int32_t>(std::lround(screen.GetBounds().size.width * screen.GetScale()));
}

int32_t ScreenManagerIPhone::GetSystemHeight() const
{
    if (m_SystemHeight > 0)
        return m_SystemHeight;
    const Screen& screen = Screen::GetMain();
    return static_cast<int32_t>(std::lround(screen.GetBounds().size.height * screen.GetScale()));
}

int32_t ScreenManagerIPhone::GetWidth() const
{
    return m_ScreenWidth > 0 ? m_ScreenWidth : GetSystemWidth();
}

int32_t ScreenManagerIPhone::GetHeight() const
{
    return m_ScreenHeight > 0 ? m_ScreenHeight : GetSystemHeight();
}

// The stored area is in system pixels, while scripts work in the size of GetWidth and GetHeight,
// so each axis is scaled by the ratio. With a system width of 1000 and a render width of 500, an x
// of 44 becomes 22. An empty area leaves the answer to the base class.
ScreenRect ScreenManagerIPhone::GetSafeArea() const
{
    if (m_SafeArea.width <= 0.0f || m_SafeArea.height <= 0.0f)
        return ScreenManager::GetSafeArea();
    const float sx = static_cast<float>(GetWidth()) / static_cast<float>(GetSystemWidth());
    const float sy = static_cast<float>(GetHeight()) / static_cast<float>(GetSystemHeight());
    return ScreenRect{RoundHalfAway(sx * m_SafeArea.x), RoundHalfAway(sy * m_SafeArea.y),
                      RoundHalfAway(sx * m_SafeArea.width), RoundHalfAway(sy * m_SafeArea.height)};
}

// Scale 2 gives 326.
float ScreenManagerIPhone::GetDPI() const
{
    return static_cast<float>(kPointsPerInch * Screen::GetMain().GetScale());
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    // The shell's mask has bit n for orientation n, so orientation 3 tests the value 8.
    // Autorotation (5) is accepted without looking at the mask.
    const bool allowed = orientation == 5 || (orientation >= 1 && orientation <= 4 &&
                                              (ShellAllowedOrientationMask() & (1 << orientation)) != 0);
    if (!allowed)
    {
        // A refused request leaves any earlier pending one in place and only fits the size to the
        // orientation already in effect.
        ApplyAspectRule(m_OrientationRequestPending ? m_PendingOrientation : m_ScreenOrientation);
        return;
    }
    m_PendingOrientation = orientation;
    m_AutorotationRequested = orientation == 5;
    m_OrientationRequestPending = true;
    ApplyAspectRule(orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    std::printf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

// Raises the changed flag on every call, even if the bits end up the same; ClearOrientationRequest
// lowers it.
void ScreenManagerIPhone::SetScreenFlags(uint32_t bits, bool enabled)
{
    ScreenManager::SetScreenFlags(bits, enabled);
    m_AllowedOrientationsChanged = true;
}

// Called with the real surface; the answer is the orientation actually stored, which can differ
// from the argument.
int32_t ScreenManagerIPhone::SetSurfaceSize(int32_t width, int32_t height, int32_t orientation)
{
    m_SystemWidth = width;
    m_SystemHeight = height;
    m_ScreenOrientation = orientation;
    // With an unknown orientation only the system size is updated; the request and the size
    // scripts read are left alone.
    if (orientation == 0)
        return 0;
    // The surface's shape outranks the reported orientation: 2048x1536 reported as 1 is stored as
    // 3. Square surfaces keep what was reported.
    if (width > height && IsPortrait(orientation))
        m_ScreenOrientation = orientation == 1 ? 3 : 4;
    else if (width < height && IsLandscape(orientation))
        m_ScreenOrientation = orientation == 3 ? 2 : 1;
    // Must run after the correction and before the sizes are taken, or scripts would see a request
    // turned the wrong way.
    ApplyAspectRule(m_ScreenOrientation);
    m_ScreenWidth = m_RequestedRenderWidth > 0 ? m_RequestedRenderWidth : width;
    m_ScreenHeight = m_RequestedRenderHeight > 0 ? m_RequestedRenderHeight : height;
    return m_ScreenOrientation;
}

// Changes only what scripts read; the request and the system size stay.
void ScreenManagerIPhone::SetScreenSize(int32_t width, int32_t height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
}

void ScreenManagerIPhone::GetRequestedRenderSize(int32_t& width, int32_t& height) const
{
    width = m_RequestedRenderWidth > 0 ? m_RequestedRenderWidth : GetWidth();
    height = m_RequestedRenderHeight > 0 ? m_RequestedRenderHeight : GetHeight();
}

// The engine's mask starts at bit 0 for orientation 1, one place lower than the shell's mask in
// RequestOrientation, so the two cannot be compared directly.
bool ScreenManagerIPhone::IsAutorotationAllowed(int32_t orientation) const
{
    return orientation >= 1 && orientation <= 4 && (GetEnabledOrientations() & (1u << (orientation - 1))) != 0;
}

// Ends the pending state, after which the aspect rule follows m_ScreenOrientation again. The
// requested size is kept.
void ScreenManagerIPhone::ClearOrientationRequest()
{
    m_AllowedOrientationsChanged = false;
    m_OrientationRequestPending = false;
    m_PendingOrientation = 0;
}
