#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/DynamicArray.h"

class PlayerSettings;
class Sprite;
class Texture2D;

// The start-up splash screen's configuration, a member block of the player settings.
class SplashScreenSettings
{
public:
    struct Rect
    {
        float x, y, width, height;
    };
    struct SplashScreenLogo
    {
        PPtr<Sprite> logo;
        float duration;
    };

    explicit SplashScreenSettings(PlayerSettings* owner);

    void ResetToDefaults();
    // Nothing to repair: every stored value is usable as it is.
    void CheckConsistency() {}
    // The fields in their stored order (not the order in memory), for the owner's transfers.
    // Instantiated for the five transfer kinds.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    PlayerSettings* GetOwner() const { return m_Owner; }
    bool GetShowSplashScreen() const { return m_ShowSplashScreen; }
    float GetBackgroundLandscapeAspect() const { return m_BackgroundLandscapeAspect; }
    float GetBackgroundPortraitAspect() const { return m_BackgroundPortraitAspect; }
    float GetOverlayOpacity() const { return m_OverlayOpacity < 0.0f ? 0.0f : m_OverlayOpacity; }
    const Rect& GetBackgroundLandscapeUvs() const { return m_BackgroundLandscapeUvs; }
    const Rect& GetBackgroundPortraitUvs() const { return m_BackgroundPortraitUvs; }
    int32_t GetBackgroundLandscape() const { return m_BackgroundLandscape.GetInstanceID(); }
    int32_t GetBackgroundPortrait() const { return m_BackgroundPortrait.GetInstanceID(); }

    // Writable fields, for loading; named after their serialized names without the prefix.
    bool m_ShowSplashScreen;
    bool m_ShowSplashLogo;
    int32_t m_LogoStyle;
    int32_t m_Animation;
    int32_t m_DrawMode;
    float m_BackgroundAnimationZoom;
    float m_LogoAnimationZoom;
    float m_BackgroundLandscapeAspect;
    float m_BackgroundPortraitAspect;
    float m_OverlayOpacity;
    Rect m_BackgroundLandscapeUvs;
    Rect m_BackgroundPortraitUvs;
    dynamic_array<SplashScreenLogo> m_Logos;
    PPtr<Texture2D> m_BackgroundLandscape;
    PPtr<Texture2D> m_BackgroundPortrait;
    ColorRGBAf m_BackgroundColor;
    PPtr<Texture2D> m_VirtualRealitySplashScreen;

private:
    PlayerSettings* m_Owner;
};
