/*
 * Gives callers either the installed screen or a default one that keeps its own settings while
 * another is installed. The installed pointer is borrowed, so its owner must uninstall it before
 * destroying it.
 */
#include "Platform/Device/DeviceScreen.h"

namespace
{
DeviceScreen* s_Installed = nullptr;
} // namespace

// An "iPhone10,3" screen in portrait.
DeviceScreen::DeviceScreen()
    : m_Resolution{1125, 2436, 60}, m_DPI(458.0f), m_ScreenOrientation(kPortrait), m_DeviceOrientation(kPortrait),
      m_CursorLockState(0), m_OrientationNotificationsOn(false)
{
}

int32_t DeviceScreen::StartOrientationNotifications()
{
    m_OrientationNotificationsOn = true;
    return m_DeviceOrientation;
}

void DeviceScreen::StopOrientationNotifications()
{
    m_OrientationNotificationsOn = false;
}

DeviceScreen& GetDeviceScreen()
{
    static DeviceScreen standIn;
    return s_Installed != nullptr ? *s_Installed : standIn;
}

DeviceScreen* SetDeviceScreen(DeviceScreen* manager)
{
    DeviceScreen* previous = s_Installed;
    s_Installed = manager;
    return previous;
}
