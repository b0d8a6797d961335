#include "Platform/Device/ScreenManager.h"

namespace
{
ScreenManager* s_Installed = nullptr;
} // namespace

// An "iPhone10,3" screen in portrait.
ScreenManager::ScreenManager()
    : m_Resolution{1125, 2436, 60}, m_DPI(458.0f), m_ScreenOrientation(kPortrait), m_DeviceOrientation(kPortrait),
      m_CursorLockState(0), m_OrientationNotificationsOn(false)
{
}

int32_t ScreenManager::StartOrientationNotifications()
{
    m_OrientationNotificationsOn = true;
    return m_DeviceOrientation;
}

ScreenManager& GetScreenManager()
{
    static ScreenManager standIn;
    return s_Installed != nullptr ? *s_Installed : standIn;
}

ScreenManager* SetScreenManager(ScreenManager* manager)
{
    ScreenManager* previous = s_Installed;
    s_Installed = manager;
    return previous;
}
