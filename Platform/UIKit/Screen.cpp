/*
 * Models one main screen, which lives as long as the process, and external ones that
 * ConnectExternal allocates and Disconnect deletes. Both post on the default centre while the
 * screen is in the list, so handlers find it in GetScreens(). Process-wide switches decide which
 * queries count as supported, and a shim can answer for the frame rate when the built-in answer is
 * switched off.
 */
#include "Platform/UIKit/Screen.h"
#include <algorithm>
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/UnrecognizedSelector.h"

const char* const kScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace
{
std::vector<Screen*> s_ExternalScreens;

bool s_RespondsToMaximumFps = true;
bool s_TraitsRespondToDisplayGamut = true;

std::function<int64_t(const Screen&)>& MaximumFpsShim()
{
    static std::function<int64_t(const Screen&)> shim;
    return shim;
}
} // namespace

Screen::Screen()
{
    // External screens start from these values too, so they keep the 60 frames per second that
    // ConnectExternal does not override.
    RestoreDefaults();
}

void Screen::RestoreDefaults()
{
    m_Bounds = CGRectMake(0, 0, 375, 812);
    m_Scale = 3.0;
    m_NativeScale = 3.0;
    m_HardwareMaximumFps = 60;
    // The default phone's panel is a Display P3 one.
    m_DisplayGamut = kDisplayGamutP3;
    // That phone has no force touch.
    m_ForceTouchCapability = 1;
}

Screen& Screen::GetMain()
{
    static Screen main;
    return main;
}

std::vector<Screen*> Screen::GetScreens()
{
    std::vector<Screen*> screens{&GetMain()};
    screens.insert(screens.end(), s_ExternalScreens.begin(), s_ExternalScreens.end());
    return screens;
}

Screen* Screen::ConnectExternal(const CGRect& bounds, double scale)
{
    Screen* screen = new Screen();
    screen->m_Bounds = bounds;
    screen->m_Scale = screen->m_NativeScale = scale;
    // External panels are plain sRGB ones.
    screen->m_DisplayGamut = kDisplayGamutSRGB;
    s_ExternalScreens.push_back(screen);
    NotificationCenter::GetDefault().Post(kScreenDidConnectNotification, screen);
    return screen;
}

void Screen::Disconnect(Screen* screen)
{
    // Null, the main screen and a screen already gone are not in this list, so they are ignored
    // and not deleted.
    auto found = std::find(s_ExternalScreens.begin(), s_ExternalScreens.end(), screen);
    if (found == s_ExternalScreens.end())
        return;
    NotificationCenter::GetDefault().Post(kScreenDidDisconnectNotification, screen);
    // Searched again because a handler may have connected another screen, which can invalidate the
    // earlier iterator.
    s_ExternalScreens.erase(std::find(s_ExternalScreens.begin(), s_ExternalScreens.end(), screen));
    delete screen;
}

int64_t Screen::GetMaximumFramesPerSecond() const
{
    // The built-in answer wins over a shim. Callers should ask
    // InstancesRespondToMaximumFramesPerSecond() first, as having neither ends in the abort call
    // below.
    if (s_RespondsToMaximumFps)
        return m_HardwareMaximumFps;
    if (MaximumFpsShim())
        return MaximumFpsShim()(*this);
    AbortOnUnrecognizedSelector("-[UIScreen maximumFramesPerSecond]", this);
}

bool Screen::InstancesRespondToMaximumFramesPerSecond()
{
    return s_RespondsToMaximumFps || static_cast<bool>(MaximumFpsShim());
}

void Screen::SetRespondsToMaximumFramesPerSecond(bool responds)
{
    s_RespondsToMaximumFps = responds;
}

void Screen::AddMaximumFramesPerSecondShim(std::function<int64_t(const Screen&)> shim)
{
    // Replaces any earlier shim; an empty function removes it.
    MaximumFpsShim() = std::move(shim);
}

bool Screen::TraitCollectionRespondsToDisplayGamut()
{
    return s_TraitsRespondToDisplayGamut;
}

void Screen::SetTraitCollectionRespondsToDisplayGamut(bool responds)
{
    s_TraitsRespondToDisplayGamut = responds;
}

void Screen::ResetForTests()
{
    // External screens stay connected; the switches, the shim and the main screen's values go
    // back.
    s_RespondsToMaximumFps = true;
    s_TraitsRespondToDisplayGamut = true;
    MaximumFpsShim() = nullptr;
    GetMain().RestoreDefaults();
}
