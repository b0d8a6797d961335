/*
 * Exercises the shared screen manager through a subclass with a fixed 750 x 1334 size that records
 * what reaches its platform overrides, then drives the iOS manager from a main screen whose bounds
 * and scale are set by hand. A resolution is requested first and applied by a separate call, so
 * the tests make both calls and look at what was recorded. The iOS test goes through the global
 * manager, which it installs and releases itself.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include <vector>
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
class RecordingScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 750; }
    int32_t GetHeight() const override { return 1334; }
    bool SetResolutionImmediate(int32_t width, int32_t height, int32_t mode, int32_t rate) override
    {
        applied.push_back({width, height, mode, rate});
        return true;
    }
    void ApplyCursorLock(int32_t mode) override { locks.push_back(mode); }

    struct Applied
    {
        int32_t width, height, mode, rate;
    };
    std::vector<Applied> applied;
    std::vector<int32_t> locks;
};
} // namespace

TEST(ScreenManager, NothingPendingAppliesNothing)
{
    RecordingScreen screen;
    EXPECT_FALSE(screen.ApplyRequestedResolution());
    EXPECT_TRUE(screen.applied.empty());
}

TEST(ScreenManager, PartialRequestTakesTheCurrentValuesAndClearsThePendingOnes)
{
    RecordingScreen screen;
    // -1 marks a value that is not asked for. The height falls back to GetHeight's 1334, the mode
    // is passed on as -1 and the rate arrives as 0.
    screen.RequestResolution(1024, -1, -1, -1);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    ASSERT_EQ(1u, screen.applied.size());
    EXPECT_EQ(1024, screen.applied[0].width);
    EXPECT_EQ(1334, screen.applied[0].height);
    EXPECT_EQ(-1, screen.applied[0].mode);
    EXPECT_EQ(0, screen.applied[0].rate);
    EXPECT_FALSE(screen.ApplyRequestedResolution());
}

TEST(ScreenManager, SuspendedCursorLockAppliesNoneUntilTheReasonClears)
{
    RecordingScreen screen;
    screen.SetCursorLockMode(1);
    screen.SetCursorLockAllowed(false, ScreenManager::kSuspendLockFocusLost);
    EXPECT_EQ(0, screen.GetAppliedCursorLockMode());
    screen.SetCursorLockAllowed(true, ScreenManager::kSuspendLockFocusLost);
    EXPECT_EQ(1, screen.GetAppliedCursorLockMode());
    // The override runs when the applied mode changes: 1 when set, 0 on suspension, 1 again once
    // the reason clears. The requested mode survives the suspension.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), screen.locks);
}

TEST(ScreenManager, DisplayRectAndDefaultOrientation)
{
    RecordingScreen screen;
    const ScreenRect rect = screen.GetDisplayRect(0);
    EXPECT_EQ(750.0f, rect.width);
    EXPECT_EQ(1334.0f, rect.height);
    screen.RequestDefaultOrientation(2);
    EXPECT_EQ(4, screen.GetRequestedOrientation());
    // After a default of 7 the requested orientation is still the 4 that came from 2.
    screen.RequestDefaultOrientation(7);
    EXPECT_EQ(4, screen.GetRequestedOrientation());
}

TEST_F(RenderTargetTest, LowerResBlitTextureIsMadeOnce)
{
    RecordingScreen screen;
    LowerResBlitTexture* texture = screen.GetLowerResBlitTexture();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(texture, screen.GetLowerResBlitTexture());
    EXPECT_EQ(61, texture->GetHideFlags());
}

TEST(ScreenManagerIPhone, AnswersFromTheMainScreenStandIn)
{
    Screen::ResetForTests();
    Screen& main = Screen::GetMain();
    main.SetBounds(CGRectMake(0, 0, 375, 667));
    main.SetScale(2.0);
    InitScreenManager(new ScreenManagerIPhone());
    // Pixels are points times scale: 375 x 2 = 750 and 667 x 2 = 1334.
    EXPECT_EQ(750, GetScreenManager().GetWidth());
    EXPECT_EQ(1334, GetScreenManager().GetHeight());
    EXPECT_EQ(60, GetScreenManager().GetCurrentResolution().refreshRate);
    GetScreenManager().RequestResolution(640, -1, -1, -1);
    EXPECT_TRUE(GetScreenManager().ApplyRequestedResolution());
    EXPECT_EQ(640, GetScreenManager().GetWidth());
    ReleaseScreenManager();
    EXPECT_EQ(nullptr, GetScreenManagerPtr());
    Screen::ResetForTests();
}
