#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "Platform/UIKit/UIGeometry.h"

// The trait collection's display gamut values.
enum : int64_t
{
    kDisplayGamutUnspecified = -1,
    kDisplayGamutSRGB = 0,
    kDisplayGamutP3 = 1,
};

extern const char* const kScreenDidConnectNotification;
extern const char* const kScreenDidDisconnectNotification;

// The device's screens. The main screen describes an "iPhone10,3" held upright until tests say
// otherwise. Main thread only.
class Screen
{
public:
    static Screen& GetMain();
    // Main first, then the external screens in connection order.
    static std::vector<Screen*> GetScreens();
    // Stand-in: an external screen joins the list, then UIScreenDidConnectNotification is posted with
    // it as the object.
    static Screen* ConnectExternal(const CGRect& bounds, double scale);
    // UIScreenDidDisconnectNotification is posted, then the screen leaves the list and is deleted.
    static void Disconnect(Screen* screen);

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    CGRect GetBounds() const { return m_Bounds; }
    double GetScale() const { return m_Scale; }
    double GetNativeScale() const { return m_NativeScale; }
    // The hardware rate when the OS answers maximumFramesPerSecond, else the shim's answer; without
    // either, an unrecognized selector.
    int64_t GetMaximumFramesPerSecond() const;
    static bool InstancesRespondToMaximumFramesPerSecond();
    static void SetRespondsToMaximumFramesPerSecond(bool responds);
    static void AddMaximumFramesPerSecondShim(std::function<int64_t(const Screen&)> shim);
    // The screen's trait collection's display gamut; older systems' trait collections do not
    // answer it, so callers ask first.
    int64_t GetDisplayGamut() const { return m_DisplayGamut; }
    static bool TraitCollectionRespondsToDisplayGamut();
    static void SetTraitCollectionRespondsToDisplayGamut(bool responds);
    // The trait collection's force-touch capability: 0 unknown, 1 unavailable, 2 available.
    int64_t GetForceTouchCapability() const { return m_ForceTouchCapability; }

    // Stand-in settings.
    void SetBounds(const CGRect& bounds) { m_Bounds = bounds; }
    void SetScale(double scale) { m_Scale = scale; }
    void SetNativeScale(double scale) { m_NativeScale = scale; }
    void SetHardwareMaximumFramesPerSecond(int64_t fps) { m_HardwareMaximumFps = fps; }
    void SetDisplayGamut(int64_t gamut) { m_DisplayGamut = gamut; }
    void SetForceTouchCapability(int64_t capability) { m_ForceTouchCapability = capability; }
    // The panel's refresh rate whatever the OS answers: what drives display links.
    int64_t GetHardwareMaximumFramesPerSecond() const { return m_HardwareMaximumFps; }

    // The main screen's settings and the features back to their defaults, shim removed.
    static void ResetForTests();

private:
    Screen();
    void RestoreDefaults();

    CGRect m_Bounds;
    double m_Scale;
    double m_NativeScale;
    int64_t m_HardwareMaximumFps;
    int64_t m_DisplayGamut;
    int64_t m_ForceTouchCapability;
};
