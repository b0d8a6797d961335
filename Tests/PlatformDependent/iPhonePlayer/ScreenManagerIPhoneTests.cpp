/*
 * Plays both neighbours of ScreenManagerIPhone: the iPhonePlayer functions report surface sizes
 * and safe areas and read requests back, while m_Screen's methods stand for what scripts ask.
 * Those functions take no manager argument, so the fixture installs a new one as the global
 * manager before each test and releases it afterwards. Most tests report a surface first, because
 * its aspect settles the orientation, and orientation in turn decides which way round a requested
 * resolution is handed out. Device-dependent cases also pin a model, which is process-wide state
 * and has to be put back.
 */
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include <gtest/gtest.h>
#include "Platform/Device/SystemInformation.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"

// The game view's reports and the scripts' requests as the shell reads them back.
namespace
{
class ScreenManagerIPhoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::ResetForTests();
        InitScreenManager(new ScreenManagerIPhone());
        // A borrowed pointer to the manager just installed. The fixture never deletes it; it must
        // not be used after TearDown calls ReleaseScreenManager.
        m_Screen = static_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    }
    void TearDown() override
    {
        ReleaseScreenManager();
        Screen::ResetForTests();
    }

    static std::pair<int32_t, int32_t> RequestedSize()
    {
        int32_t width = 0, height = 0;
        iPhonePlayerRequestedRenderSize(width, height);
        return {width, height};
    }

    ScreenManagerIPhone* m_Screen = nullptr;
};

TEST_F(ScreenManagerIPhoneTest, TheReportedOrientationFollowsTheSurfacesAspect)
{
    // Orientations 1 and 2 are upright, 3 and 4 sideways. A report that contradicts the surface's
    // aspect is replaced: 2436x1125 turns 1 into 3 and 2 into 4, while 1125x2436 turns 3 into 2
    // and 4 into 1. A matching report, 0, or a square surface leaves the value as it was.
    const struct
    {
        uint32_t width, height;
        int32_t reported, expected;
    } cases[] = {
        {2436, 1125, 1, 3}, {2436, 1125, 2, 4}, {1125, 2436, 3, 2}, {1125, 2436, 4, 1},
        {1125, 2436, 1, 1}, {2436, 1125, 3, 3}, {2436, 1125, 0, 0}, {1000, 1000, 4, 4},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, iPhonePlayerSetSurfaceSize(c.width, c.height, c.reported))
            << c.width << "x" << c.height << " " << c.reported;
        EXPECT_EQ(c.expected, m_Screen->GetScreenOrientation());
    }
    iPhonePlayerSetSurfaceSize(2436, 1125, 1);
    EXPECT_EQ(2436, m_Screen->GetWidth());
    EXPECT_EQ(1125, m_Screen->GetHeight());
}

TEST_F(ScreenManagerIPhoneTest, ARequestedResolutionTakesTheOrientationsAspect)
{
    iPhonePlayerSetSurfaceSize(1125, 2436, 1);
    m_Screen->RequestResolution(1920, 1080, 1, 60);
    EXPECT_EQ(std::make_pair(1080, 1920), RequestedSize());
    // A landscape surface turns it back, and the screen takes the requested size.
    EXPECT_EQ(3, iPhonePlayerSetSurfaceSize(2436, 1125, 1));
    EXPECT_EQ(std::make_pair(1920, 1080), RequestedSize());
    EXPECT_EQ(1920, m_Screen->GetWidth());
    EXPECT_EQ(1080, m_Screen->GetHeight());
    // Without a request per axis the screen's size stands in.
    m_Screen->RequestResolution(0, 700, 1, 60);
    // The zero width is filled with the current 1920 and the height stays 700. That pair is
    // already landscape, so it isn't swapped.
    EXPECT_EQ(std::make_pair(1920, 700), RequestedSize());
}

// The device's model decides which orientations exist; the answers are computed again for each.
void PinDeviceModel(const char* model)
{
    SystemInformationOverrides overrides;
    overrides.deviceModel = model;
    // The override goes in before the cached generation is dropped, so the next mask is computed
    // from the new model and not from the one pinned earlier.
    SetSystemInformationOverrides(overrides);
    ForgetShellDeviceGenerationForTests();
}

TEST_F(ScreenManagerIPhoneTest, OrientationRequestsTheDeviceCannotShowAreIgnored)
{
    PinDeviceModel("iPhone10,6");
    // Bit n of the mask stands for orientation n: 26 = 2 + 8 + 16 allows 1, 3 and 4. Orientation 2
    // would need the 4 that is missing here and present in the 30 further down.
    ASSERT_EQ(26, ShellAllowedOrientationMask());
    iPhonePlayerSetSurfaceSize(1125, 2436, 1);
    // 2 is absent from this device's mask, and 0 and 6 name no orientation at all. A refused
    // request must leave nothing pending.
    for (const int32_t refused : {2, 0, 6})
    {
        m_Screen->RequestOrientation(refused);
        EXPECT_FALSE(iPhonePlayerOrientationRequestPending()) << refused;
        EXPECT_EQ(0, iPhonePlayerRequestedOrientation());
    }
    m_Screen->RequestOrientation(3);
    EXPECT_TRUE(iPhonePlayerOrientationRequestPending());
    EXPECT_EQ(3, iPhonePlayerRequestedOrientation());
    EXPECT_FALSE(iPhonePlayerAutorotationRequested());
    // The pending orientation decides the aspect of a later request.
    m_Screen->RequestResolution(1080, 1920, 1, 60);
    EXPECT_EQ(std::make_pair(1920, 1080), RequestedSize());

    // 5 asks for auto-rotation instead of a fixed orientation. The screen still says 1, since no
    // new surface has been reported.
    m_Screen->RequestOrientation(5);
    EXPECT_TRUE(iPhonePlayerAutorotationRequested());
    EXPECT_EQ(1, m_Screen->GetScreenOrientation());
    iPhonePlayerClearOrientationRequest();
    EXPECT_FALSE(iPhonePlayerOrientationRequestPending());
    EXPECT_EQ(0, iPhonePlayerRequestedOrientation());
    // Auto-rotation stays asked for until another request.
    EXPECT_TRUE(iPhonePlayerAutorotationRequested());

    // A phone with all four orientations takes portrait upside down.
    PinDeviceModel("iPhone9,1");
    ASSERT_EQ(30, ShellAllowedOrientationMask());
    m_Screen->RequestOrientation(2);
    EXPECT_TRUE(iPhonePlayerOrientationRequestPending());
    EXPECT_EQ(2, iPhonePlayerRequestedOrientation());
    EXPECT_FALSE(iPhonePlayerAutorotationRequested());
    // Both the overrides and the cached generation outlive the fixture, so they are reset here for
    // the tests that follow.
    SetSystemInformationOverrides(SystemInformationOverrides());
    ForgetShellDeviceGenerationForTests();
}

TEST_F(ScreenManagerIPhoneTest, ScreenFlagsMarkTheAllowedOrientationsChanged)
{
    EXPECT_FALSE(iPhonePlayerAllowedOrientationsChanged());
    // These flags sit one bit lower than in the allowed mask: 4 governs orientation 3 and 8
    // governs orientation 4.
    m_Screen->SetScreenFlags(4, true);
    EXPECT_TRUE(iPhonePlayerAllowedOrientationsChanged());
    EXPECT_TRUE(iPhonePlayerAutorotationAllowed(3));
    EXPECT_FALSE(iPhonePlayerAutorotationAllowed(4));
    m_Screen->SetScreenFlags(8, true);
    m_Screen->SetScreenFlags(4, false);
    EXPECT_FALSE(iPhonePlayerAutorotationAllowed(3));
    EXPECT_TRUE(iPhonePlayerAutorotationAllowed(4));
    // Clearing the orientation request also resets the changed mark; the allowed orientations
    // themselves are a separate matter.
    iPhonePlayerClearOrientationRequest();
    EXPECT_FALSE(iPhonePlayerAllowedOrientationsChanged());
}

TEST_F(ScreenManagerIPhoneTest, TheSafeAreaScalesToTheRequestedResolution)
{
    iPhonePlayerSetSurfaceSize(1125, 2436, 1);
    iPhonePlayerSetSafeArea(0, 102, 1125, 2202);
    ScreenRect area = m_Screen->GetSafeArea();
    EXPECT_EQ(102.0f, area.y);
    EXPECT_EQ(2202.0f, area.height);
    m_Screen->RequestResolution(750, 1624, 1, 60);
    // The surface is reported again after the request, and the area is then scaled by requested
    // size over surface size, here 2/3 on both axes.
    iPhonePlayerSetSurfaceSize(1125, 2436, 1);
    area = m_Screen->GetSafeArea();
    // 102 * 1624 / 2436 = 68, 2202 * 1624 / 2436 = 1468, 1125 * 750 / 1125 = 750.
    EXPECT_EQ(0.0f, area.x);
    EXPECT_EQ(68.0f, area.y);
    EXPECT_EQ(750.0f, area.width);
    EXPECT_EQ(1468.0f, area.height);
}

TEST_F(ScreenManagerIPhoneTest, SleepTimeoutIsFifteenUnlessNeverSleepIsAsked)
{
    EXPECT_EQ(15, m_Screen->GetSleepTimeout());
    m_Screen->SetSleepTimeout(-1);
    EXPECT_EQ(-1, m_Screen->GetSleepTimeout());
    // Only -1 is kept as given; a positive timeout such as 300 reads back as 15.
    m_Screen->SetSleepTimeout(300);
    EXPECT_EQ(15, m_Screen->GetSleepTimeout());
}

TEST_F(ScreenManagerIPhoneTest, SettingTheOrientationOnlyWarns)
{
    iPhonePlayerSetSurfaceSize(1125, 2436, 1);
    testing::internal::CaptureStdout();
    m_Screen->SetScreenOrientation(3);
    EXPECT_EQ("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, m_Screen->GetScreenOrientation());
}
} // namespace
