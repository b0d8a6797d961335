/*
 * Keeps the requested screen state apart from the applied one and lets a platform subclass carry
 * out the change. RequestResolution stores four values that ApplyRequestedResolution later fills
 * in, passes to SetResolutionImmediate and resets to -1. Cursor locking works alike: the wanted
 * mode and a mask of suspend reasons meet in UpdateCursorLock, which calls ApplyCursorLock when
 * the effective mode changes. The free functions at the end own the single manager instance.
 */
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
ScreenManager* s_ScreenManager = nullptr;
ScreenManager::DisplaySizeFunction s_DisplaySize = nullptr;
constexpr int32_t kHideAndDontSave = 61;
} // namespace

ScreenManager::~ScreenManager() = default;

void ScreenManager::SetDisplaySizeFunction(DisplaySizeFunction function)
{
    s_DisplaySize = function;
}

// The four values replace any earlier request as a whole. A value of -1 means that this property
// keeps its current setting when the request is applied.
void ScreenManager::RequestResolution(int32_t width, int32_t height, int32_t fullScreenMode, int32_t refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreenMode = fullScreenMode;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::ApplyRequestedResolution()
{
    // While changes are not allowed the request stays stored, so a later call can still apply it.
    if (!IsResolutionChangeAllowed())
        return false;
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullScreenMode == -1 &&
        m_RequestedRefreshRate == -1)
        return false;
    // Fills the gaps from the current state: a request of 1280, -1, -1, -1 on a 1920x1080 screen
    // passes on 1280x1080 with the current mode and rate.
    const int32_t width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const int32_t height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    const int32_t mode = m_RequestedFullScreenMode != -1 ? m_RequestedFullScreenMode : GetFullScreenMode();
    const int32_t rate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
    SetResolutionImmediate(width, height, mode, rate);
    // Back to -1, so the next call finds nothing pending and returns false.
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreenMode = m_RequestedRefreshRate = -1;
    return true;
}

ScreenResolution ScreenManager::GetCurrentResolution() const
{
    return ScreenResolution{GetWidth(), GetHeight(), 0};
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // Put back after the call, so whatever an override of SetShowCursor writes to m_CursorVisible
    // does not last.
    const bool visible = m_CursorVisible;
    SetShowCursor(GetShowCursor() && m_CursorLockMode != 1);
    m_CursorVisible = visible;
}

ScreenRect ScreenManager::GetSafeArea() const
{
    return ScreenRect{0.0f, 0.0f, static_cast<float>(GetWidth()), static_cast<float>(GetHeight())};
}

void ScreenManager::ReapplyResolution()
{
    RequestResolution(m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth(),
                      m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight(),
                      m_RequestedFullScreenMode != -1 ? m_RequestedFullScreenMode : GetFullScreenMode(),
                      m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate);
}

void ScreenManager::SetScreenFlags(uint32_t bits, bool enabled)
{
    m_EnabledOrientations = enabled ? (m_EnabledOrientations | bits) : (m_EnabledOrientations & ~bits);
}

ScreenRect ScreenManager::GetDisplayRect(int32_t display) const
{
    int32_t width = GetWidth(), height = GetHeight();
    // Display 0 is measured by the manager itself. For another display the function must both
    // exist and succeed, else the rectangle is empty.
    if (display != 0 && (s_DisplaySize == nullptr || !s_DisplaySize(display, width, height)))
        width = height = 0;
    return ScreenRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

void ScreenManager::SetCursorLockMode(int32_t mode)
{
    m_CursorLockMode = mode;
    UpdateCursorLock();
}

void ScreenManager::SetCursorLockAllowed(bool allowed, uint32_t reasonBits)
{
    // Each reason owns its bits, so reasons overlap without cancelling each other: with 2 and 16
    // set, allowing 2 again leaves 16 and the lock stays suspended.
    m_CursorLockSuspendMask = allowed ? (m_CursorLockSuspendMask & ~reasonBits) : (m_CursorLockSuspendMask | reasonBits);
    UpdateCursorLock();
}

void ScreenManager::UpdateCursorLock()
{
    int32_t mode = 0;
    if (CursorLockHook(m_CursorLockMode))
    {
        // The hook has taken over an active lock, so the applied mode is left as it was. With a
        // suspend reason or mode 0 the code goes on and releases the lock.
        if (m_CursorLockSuspendMask == 0 && m_CursorLockMode != 0)
            return;
        mode = 0;
    }
    else
        mode = m_CursorLockSuspendMask != 0 ? 0 : m_CursorLockMode;
    // Repeated updates with the same outcome do not reach the platform again.
    if (mode != m_AppliedCursorLockMode)
    {
        m_AppliedCursorLockMode = mode;
        ApplyCursorLock(mode);
    }
}

void ScreenManager::UpdateMouseInWindow()
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const float x = input->GetMousePosition(0), y = input->GetMousePosition(1);
    // The far edges are exclusive: at width 800, x = 799.5 is inside and x = 800 is outside.
    SetCursorInsideWindow(x >= 0.0f && y >= 0.0f && x < static_cast<float>(GetWidth()) &&
                          y < static_cast<float>(GetHeight()));
}

LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    if (m_LowerResBlitTexture == nullptr)
    {
        // Created on first use and kept for later calls. The fields are reset before
        // AwakeFromLoad, which expects them to be initialised.
        Object* object = Produce(LowerResBlitTexture::GetStaticType(), LowerResBlitTexture::GetStaticType(), 0,
                                 kMemTexture, kCreateObjectDefault);
        object->SetHideFlags(kHideAndDontSave);
        object->ResetFields();
        object->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        m_LowerResBlitTexture = static_cast<LowerResBlitTexture*>(object);
    }
    return m_LowerResBlitTexture;
}

void ScreenManager::ApplyOrientationSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    SetScreenFlags(1, settings->IsAutorotationAllowed(0));
    SetScreenFlags(2, settings->IsAutorotationAllowed(1));
    // Settings 2 and 3 swap bits here just as they swap values in RequestDefaultOrientation:
    // orientation n has bit 1 << (n - 1), so setting 2 is orientation 4 and bit 8.
    SetScreenFlags(8, settings->IsAutorotationAllowed(2));
    SetScreenFlags(4, settings->IsAutorotationAllowed(3));
}

void ScreenManager::RequestDefaultOrientation(int32_t setting)
{
    static const int32_t kOrientations[4] = {1, 2, 4, 3};
    // Any setting outside 0 to 3 leaves the requested orientation unchanged.
    if (setting >= 0 && setting < 4)
        RequestOrientation(kOrientations[setting]);
}

ScreenManager& GetScreenManager()
{
    // Valid only between InitScreenManager and ReleaseScreenManager; callers that may run outside
    // that span need the pointer version.
    return *s_ScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

void InitScreenManager(ScreenManager* manager)
{
    // The previous manager is destroyed first, so the argument must be a different object.
    delete s_ScreenManager;
    s_ScreenManager = manager;
}

void ReleaseScreenManager()
{
    delete s_ScreenManager;
    s_ScreenManager = nullptr;
}
