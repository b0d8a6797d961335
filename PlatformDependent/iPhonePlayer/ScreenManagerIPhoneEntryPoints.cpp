/*
 * Free functions through which the game view and the shell reach the engine's current screen
 * manager. Apart from iPhonePlayerFinishRendering, which goes to the graphics device, they look
 * the manager up afresh on each call, so no pointer is kept between frames. With no iOS manager
 * the request queries answer 0 or false, and storing a safe area or clearing a request does
 * nothing. The two size functions instead ask a temporary manager, so the same rules produce the
 * answer in both cases.
 */
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The cast gives null both when no manager is set and when the manager is of another type, so
// callers need only one check.
ScreenManagerIPhone* GetIPhoneScreen()
{
    return dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
}
} // namespace

int32_t iPhonePlayerSetSurfaceSize(uint32_t width, uint32_t height, int32_t orientation)
{
    if (ScreenManagerIPhone* screen = GetIPhoneScreen())
        return screen->SetSurfaceSize(static_cast<int32_t>(width), static_cast<int32_t>(height), orientation);
    // Before the engine's screen exists the answer is still the one it would give.
    ScreenManagerIPhone unattached;
    // The size stored by this call goes away with the temporary; a manager created later does not
    // know it.
    return unattached.SetSurfaceSize(static_cast<int32_t>(width), static_cast<int32_t>(height), orientation);
}

void iPhonePlayerSetSafeArea(float x, float y, float width, float height)
{
    if (ScreenManagerIPhone* screen = GetIPhoneScreen())
        screen->SetSafeArea(ScreenRect{x, y, width, height});
}

void iPhonePlayerRequestedRenderSize(int32_t& width, int32_t& height)
{
    if (ScreenManagerIPhone* screen = GetIPhoneScreen())
        return screen->GetRequestedRenderSize(width, height);
    ScreenManagerIPhone unattached;
    unattached.GetRequestedRenderSize(width, height);
}

int32_t iPhonePlayerRequestedOrientation()
{
    const ScreenManagerIPhone* screen = GetIPhoneScreen();
    return screen != nullptr ? screen->GetPendingOrientation() : 0;
}

bool iPhonePlayerAutorotationRequested()
{
    const ScreenManagerIPhone* screen = GetIPhoneScreen();
    return screen != nullptr && screen->IsAutorotationRequested();
}

bool iPhonePlayerOrientationRequestPending()
{
    const ScreenManagerIPhone* screen = GetIPhoneScreen();
    return screen != nullptr && screen->IsOrientationRequestPending();
}

bool iPhonePlayerAllowedOrientationsChanged()
{
    const ScreenManagerIPhone* screen = GetIPhoneScreen();
    return screen != nullptr && screen->AllowedOrientationsChanged();
}

bool iPhonePlayerAutorotationAllowed(int32_t orientation)
{
    const ScreenManagerIPhone* screen = GetIPhoneScreen();
    return screen != nullptr && screen->IsAutorotationAllowed(orientation);
}

void iPhonePlayerClearOrientationRequest()
{
    if (ScreenManagerIPhone* screen = GetIPhoneScreen())
        screen->ClearOrientationRequest();
}

void iPhonePlayerFinishRendering()
{
    // Asked first because GetGfxDevice returns a reference and so cannot say that there is no
    // device.
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
}
