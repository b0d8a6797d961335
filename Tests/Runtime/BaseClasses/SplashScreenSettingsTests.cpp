#include <gtest/gtest.h>
#include "Runtime/BaseClasses/SplashScreenSettings.h"

namespace
{
PlayerSettings* const kOwner = reinterpret_cast<PlayerSettings*>(0x1000);

void ExpectRect(const SplashScreenSettings::Rect& r, float x, float y, float w, float h)
{
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(h, r.height);
}
} // namespace

TEST(SplashScreenSettings, ConstructionLeavesArrayEmptyAndRectanglesZero)
{
    SplashScreenSettings s(kOwner);
    EXPECT_EQ(kOwner, s.GetOwner());
    EXPECT_EQ(nullptr, s.m_Logos.data());
    EXPECT_EQ(0u, s.m_Logos.capacity());
    EXPECT_EQ(kMemDynamicArray.identifier, s.m_Logos.get_memory_label().identifier);
    ExpectRect(s.GetBackgroundLandscapeUvs(), 0, 0, 0, 0);
    ExpectRect(s.GetBackgroundPortraitUvs(), 0, 0, 0, 0);
    EXPECT_EQ(0, s.m_VirtualRealitySplashScreen.GetInstanceID());
}

TEST(SplashScreenSettings, DefaultsAfterReset)
{
    SplashScreenSettings s(kOwner);
    s.m_BackgroundLandscape.SetInstanceID(12);
    s.m_BackgroundPortrait.SetInstanceID(14);
    s.m_VirtualRealitySplashScreen.SetInstanceID(16);
    s.ResetToDefaults();
    EXPECT_TRUE(s.GetShowSplashScreen());
    EXPECT_TRUE(s.m_ShowSplashLogo);
    EXPECT_EQ(1, s.m_LogoStyle);
    EXPECT_EQ(1, s.m_Animation);
    EXPECT_EQ(0, s.m_DrawMode);
    EXPECT_EQ(1.0f, s.m_BackgroundAnimationZoom);
    EXPECT_EQ(1.0f, s.m_LogoAnimationZoom);
    EXPECT_EQ(1.0f, s.GetBackgroundLandscapeAspect());
    EXPECT_EQ(1.0f, s.GetBackgroundPortraitAspect());
    EXPECT_EQ(1.0f, s.GetOverlayOpacity());
    ExpectRect(s.GetBackgroundLandscapeUvs(), 0, 0, 1, 1);
    ExpectRect(s.GetBackgroundPortraitUvs(), 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(0.13725491f, s.m_BackgroundColor.r);
    EXPECT_FLOAT_EQ(0.12156863f, s.m_BackgroundColor.g);
    EXPECT_FLOAT_EQ(0.1254902f, s.m_BackgroundColor.b);
    EXPECT_EQ(1.0f, s.m_BackgroundColor.a);
    EXPECT_EQ(0, s.GetBackgroundLandscape());
    EXPECT_EQ(0, s.GetBackgroundPortrait());
    EXPECT_EQ(0, s.m_VirtualRealitySplashScreen.GetInstanceID());
}

TEST(SplashScreenSettings, OverlayOpacityNeverReadsBelowZero)
{
    struct Case
    {
        float stored, read;
    };
    const Case cases[] = {{-0.25f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    SplashScreenSettings s(kOwner);
    for (const Case& c : cases)
    {
        s.m_OverlayOpacity = c.stored;
        EXPECT_EQ(c.read, s.GetOverlayOpacity()) << c.stored;
    }
}

TEST(SplashScreenSettings, ResetFreesOwnedLogosAndLeavesExternalMemory)
{
    SplashScreenSettings s(kOwner);
    s.ResetToDefaults();
    for (int i = 0; i < 3; ++i)
        s.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(2 * i + 2), 2.0f});
    ASSERT_EQ(3u, s.m_Logos.size());
    s.ResetToDefaults();
    EXPECT_EQ(0u, s.m_Logos.size());
    EXPECT_EQ(0u, s.m_Logos.capacity());
    EXPECT_EQ(nullptr, s.m_Logos.data());

    SplashScreenSettings::SplashScreenLogo external[2] = {{PPtr<Sprite>(8), 1.5f}, {PPtr<Sprite>(10), 2.5f}};
    s.m_Logos.assign_external(external, external + 2);
    s.ResetToDefaults();
    EXPECT_EQ(0u, s.m_Logos.size());
    EXPECT_EQ(nullptr, s.m_Logos.data());
    EXPECT_EQ(10, external[1].logo.GetInstanceID());
    EXPECT_EQ(2.5f, external[1].duration);
}

TEST(SplashScreenSettings, RectangleAccessorsReferToTheBlock)
{
    SplashScreenSettings s(kOwner);
    s.ResetToDefaults();
    const SplashScreenSettings::Rect& landscape = s.GetBackgroundLandscapeUvs();
    const SplashScreenSettings::Rect& portrait = s.GetBackgroundPortraitUvs();
    s.m_BackgroundLandscapeUvs = SplashScreenSettings::Rect{0.25f, 0.5f, 0.5f, 0.25f};
    s.m_BackgroundPortraitUvs.width = 0.75f;
    ExpectRect(landscape, 0.25f, 0.5f, 0.5f, 0.25f);
    EXPECT_EQ(0.75f, portrait.width);
    s.CheckConsistency();
    ExpectRect(landscape, 0.25f, 0.5f, 0.5f, 0.25f);
}
