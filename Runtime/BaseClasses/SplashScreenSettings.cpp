#include "Runtime/BaseClasses/SplashScreenSettings.h"

SplashScreenSettings::SplashScreenSettings(PlayerSettings* owner)
    : m_ShowSplashScreen(false)
    , m_ShowSplashLogo(false)
    , m_LogoStyle(0)
    , m_Animation(0)
    , m_DrawMode(0)
    , m_BackgroundAnimationZoom(0.0f)
    , m_LogoAnimationZoom(0.0f)
    , m_BackgroundLandscapeAspect(0.0f)
    , m_BackgroundPortraitAspect(0.0f)
    , m_OverlayOpacity(0.0f)
    , m_BackgroundLandscapeUvs{0.0f, 0.0f, 0.0f, 0.0f}
    , m_BackgroundPortraitUvs{0.0f, 0.0f, 0.0f, 0.0f}
    , m_Logos(kMemDynamicArray)
    , m_BackgroundColor(0.0f, 0.0f, 0.0f, 0.0f)
    , m_Owner(owner)
{
}

void SplashScreenSettings::ResetToDefaults()
{
    m_ShowSplashScreen = true;
    m_ShowSplashLogo = true;
    m_LogoStyle = 1;
    m_Animation = 1;
    m_DrawMode = 0;
    m_BackgroundAnimationZoom = 1.0f;
    m_LogoAnimationZoom = 1.0f;
    m_BackgroundLandscapeAspect = 1.0f;
    m_BackgroundPortraitAspect = 1.0f;
    m_OverlayOpacity = 1.0f;
    m_BackgroundLandscapeUvs = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    m_BackgroundPortraitUvs = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    m_BackgroundColor = ColorRGBAf(35.0f / 255.0f, 31.0f / 255.0f, 32.0f / 255.0f, 1.0f);
    m_BackgroundLandscape = PPtr<Texture2D>();
    m_BackgroundPortrait = PPtr<Texture2D>();
    m_VirtualRealitySplashScreen = PPtr<Texture2D>();
    m_Logos.clear_dealloc();
}
