/*
 * Checks how the game view turns its size in points into pixel reports for the screen manager, and
 * when it asks for a new main display surface. A layout compares the view's pixels with the
 * current surface and may raise a rebuild request; RecreateRenderingSurfaceIfNeeded() or the end
 * of a rotation acts on it. The display side is replaced by callbacks that answer from a
 * DisplaySide and record each rebuild. Rebuilds also depend on the shell state's
 * renderingInitialised, which tests set when they expect one.
 */
#include <gtest/gtest.h>
#include "Classes/VuruzAppController.h"
#include "Classes/VuruzView.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Misc/PlayerFrameState.h"

// The game view's reports to the engine and its decision to rebuild the main display's surface,
// against a recording display side.
namespace
{
// The fake display: `current` describes the surface in place, `queried` what the engine wants
// next, and `rebuilt` keeps the settings of each rebuild in order.
struct DisplaySide
{
    bool hasSurface = true;
    bool multisampling = true;
    MainDisplaySurfaceSettings current;
    MainDisplaySurfaceSettings queried;
    std::vector<MainDisplaySurfaceSettings> rebuilt;
};
// The callbacks capture nothing and find the running test's display through this pointer, which is
// set from SetUp to TearDown.
DisplaySide* s_Display = nullptr;

class VuruzViewSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::ResetForTests();
        VuruzRenderingView::ResetForTests();
        ResetShellState();
        InitScreenManager(new ScreenManagerIPhone());
        s_Display = &m_Display;
        MainDisplaySurfaceSeam seam;
        seam.querySettings = [](MainDisplaySurfaceSettings& wanted) { wanted = s_Display->queried; };
        seam.currentSurface = [](MainDisplaySurfaceSettings& current, bool& multisampling)
        {
            current = s_Display->current;
            multisampling = s_Display->multisampling;
            return s_Display->hasSurface;
        };
        seam.recreateSurface = [](const MainDisplaySurfaceSettings& wanted)
        {
            s_Display->rebuilt.push_back(wanted);
            // The rebuilt surface becomes the current one, so asking again with the same settings
            // finds no difference.
            s_Display->current = wanted;
        };
        SetMainDisplaySurfaceSeam(seam);
        m_View = new VuruzView(CGRectMake(0, 0, 375, 812), 3.0);
        // The view's size at scale 3: 375 * 3 = 1125 and 812 * 3 = 2436. Starting with a matching
        // surface keeps size from causing rebuilds by itself.
        m_Display.current.renderWidth = 1125;
        m_Display.current.renderHeight = 2436;
    }
    void TearDown() override
    {
        // The view goes first, while the callbacks and the screen manager are still in place.
        m_View->Release();
        SetMainDisplaySurfaceSeam(MainDisplaySurfaceSeam());
        s_Display = nullptr;
        SetPlayerPauseRaw(kPlayerRunning);
        ReleaseScreenManager();
        ResetShellState();
        VuruzRenderingView::ResetForTests();
        Screen::ResetForTests();
    }

    DisplaySide m_Display;
    VuruzView* m_View = nullptr;
};

TEST_F(VuruzViewSurfaceTest, TheViewReportsItsPixelsAndSafeArea)
{
    ScreenManager& screen = GetScreenManager();
    EXPECT_EQ(1125, screen.GetWidth());
    EXPECT_EQ(2436, screen.GetHeight());
    m_View->SetSafeAreaInsets(UIEdgeInsets{44, 0, 34, 0});
    m_View->SafeAreaInsetsDidChange();
    // The area is in pixels with its origin at the bottom: y is the lower inset, 34 * 3 = 102, and
    // the height is 2436 - (44 + 34) * 3 = 2202.
    ScreenRect area = screen.GetSafeArea();
    EXPECT_EQ(0.0f, area.x);
    EXPECT_EQ(102.0f, area.y);
    EXPECT_EQ(1125.0f, area.width);
    EXPECT_EQ(2202.0f, area.height);

    // A layout at the same size rebuilds nothing yet reports again (an unset orientation reports
    // the system size only).
    m_View->WillRotateToOrientation(1, 0);
    // Overwrites the reported size with a wrong one, so 1125 can only return through a new report
    // from the layout.
    iPhonePlayerSetSurfaceSize(10, 10, 1);
    m_View->LayoutSubviews();
    EXPECT_FALSE(m_View->ShouldRecreateView());
    EXPECT_EQ(1125, screen.GetWidth());
    // Pixels are truncated; an orientation that disagrees with the surface follows it.
    m_View->SetFrame(CGRectMake(0, 0, 812.4, 375.2));
    m_View->LayoutSubviews();
    EXPECT_TRUE(m_View->ShouldRecreateView());
    EXPECT_EQ(2437, screen.GetWidth());
    EXPECT_EQ(1125, screen.GetHeight());
    EXPECT_EQ(3, m_View->GetContentOrientation());
    EXPECT_EQ(CGSize(), m_View->GetDrawableSize());
}

TEST_F(VuruzViewSurfaceTest, TheMetalDrawableFollowsEveryReportUntruncated)
{
    VuruzRenderingView::InitializeForAPI(4);
    EXPECT_STREQ("CAMetalLayer", VuruzRenderingView::LayerClass());
    // 100.5 * 3 = 301.5 and 200.25 * 3 = 600.75: the drawable keeps the fractions that the screen
    // manager's report drops.
    m_View->OnUpdateSurfaceSize(CGSize{100.5, 200.25});
    EXPECT_EQ(301.5, m_View->GetDrawableSize().width);
    EXPECT_EQ(600.75, m_View->GetDrawableSize().height);
    VuruzRenderingView::InitializeForAPI(3);
    EXPECT_STREQ("CAEAGLLayer", VuruzRenderingView::LayerClass());
}

TEST_F(VuruzViewSurfaceTest, ARebuildBeforeTheDeviceIsReadyOnlyClearsTheRequest)
{
    m_View->SetFrame(CGRectMake(0, 0, 812, 375));
    m_View->LayoutSubviews();
    ASSERT_TRUE(m_View->ShouldRecreateView());
    // The request is dropped and not kept for later: no rebuild is recorded, yet the flag is clear
    // afterwards.
    m_View->RecreateRenderingSurfaceIfNeeded();
    EXPECT_TRUE(m_Display.rebuilt.empty());
    EXPECT_FALSE(m_View->ShouldRecreateView());
}

TEST_F(VuruzViewSurfaceTest, OnlyTheSettingsThatShapeTheSurfaceRebuildIt)
{
    GetShellState().renderingInitialised = true;
    m_View->RecreateRenderingSurfaceIfNeeded();
    EXPECT_TRUE(m_Display.rebuilt.empty());

    // This setting differs from the current surface but does not lead to a rebuild.
    m_Display.queried.metalFramebufferOnly = true;
    m_View->RecreateRenderingSurfaceIfNeeded();
    EXPECT_TRUE(m_Display.rebuilt.empty());

    // The sample count counts only where multisampling exists.
    m_Display.queried.msaaSampleCount = 4;
    m_Display.multisampling = false;
    m_View->RecreateRenderingSurfaceIfNeeded();
    EXPECT_TRUE(m_Display.rebuilt.empty());
    // The wanted sample count is still 4; only the multisampling answer changes, and that is
    // enough for the first rebuild.
    m_Display.multisampling = true;
    m_View->RecreateRenderingSurfaceIfNeeded();
    ASSERT_EQ(1u, m_Display.rebuilt.size());
    EXPECT_EQ(4, m_Display.rebuilt[0].msaaSampleCount);
    // The query never fills in a width, so 1125 has to come from the target size and not from
    // `queried`.
    EXPECT_EQ(1125, m_Display.rebuilt[0].renderWidth);

    const struct
    {
        void (*change)(MainDisplaySurfaceSettings&);
    } changes[] = {
        {[](MainDisplaySurfaceSettings& s) { s.srgb = true; }},
        {[](MainDisplaySurfaceSettings& s) { s.wideColor = true; }},
        {[](MainDisplaySurfaceSettings& s) { s.metalMemorylessDepth = true; }},
        {[](MainDisplaySurfaceSettings& s) { s.disableDepthAndStencil = true; }},
    };
    size_t expected = 1;
    // The changes add up in `queried`, but each rebuild becomes the current surface, so every pass
    // differs from it by one setting and adds exactly one rebuild.
    for (const auto& c : changes)
    {
        c.change(m_Display.queried);
        m_View->RecreateRenderingSurfaceIfNeeded();
        EXPECT_EQ(++expected, m_Display.rebuilt.size());
    }

    // A resolution scripts ask for is the new target size.
    GetScreenManager().RequestResolution(640, 1386, 1, 60);
    m_View->RecreateRenderingSurfaceIfNeeded();
    ASSERT_EQ(expected + 1, m_Display.rebuilt.size());
    EXPECT_EQ(640, m_Display.rebuilt.back().renderWidth);
    EXPECT_EQ(1386, m_Display.rebuilt.back().renderHeight);
    // No surface yet: one is made.
    m_Display.hasSurface = false;
    m_View->RecreateRenderingSurfaceIfNeeded();
    EXPECT_EQ(expected + 2, m_Display.rebuilt.size());
}

TEST_F(VuruzViewSurfaceTest, APausedPlayerGetsItsSurfaceButNoFrame)
{
    ShellState& state = GetShellState();
    state.renderingInitialised = true;
    state.engineReady = true;
    // Both readiness flags are set, which leaves the pause as the only thing holding back a frame.
    SetPlayerPauseRaw(kPlayerPaused);
    m_View->RecreateRenderingSurface();
    EXPECT_EQ(1u, m_Display.rebuilt.size());
    EXPECT_FALSE(state.skipPresent);
}

TEST_F(VuruzViewSurfaceTest, RotationsTurnTheContentOrientationAndRebuildAtTheirEnd)
{
    // With `from` 0 the content takes the target directly, and 5 and 6 end as 1. Otherwise the
    // turn between `from` and `to` is applied to `start`: going from 1 to 4 is a quarter turn,
    // which takes content at 3 to 1.
    const struct
    {
        int32_t to, from, start, expected;
    } cases[] = {
        {3, 0, 1, 3}, {5, 0, 3, 1}, {6, 0, 2, 1}, {3, 1, 1, 3}, {1, 3, 3, 1}, {2, 4, 4, 2}, {4, 1, 3, 1},
    };
    for (const auto& c : cases)
    {
        // A `from` of 0 puts the content at the case's starting orientation, whatever the previous
        // case left.
        m_View->WillRotateToOrientation(c.start, 0);
        m_View->WillRotateToOrientation(c.to, c.from);
        EXPECT_EQ(c.expected, m_View->GetContentOrientation()) << c.to << " " << c.from << " " << c.start;
        EXPECT_TRUE(m_View->IsRotating());
        m_View->DidRotate();
        EXPECT_FALSE(m_View->IsRotating());
    }
    EXPECT_TRUE(m_Display.rebuilt.empty());

    GetShellState().renderingInitialised = true;
    m_View->WillRotateToOrientation(3, 1);
    m_View->SetFrame(CGRectMake(0, 0, 812, 375));
    m_View->LayoutSubviews();
    // Layout and the end of the rotation together give one rebuild, at the new width of 812 * 3 =
    // 2436, and leave no request behind.
    m_View->DidRotate();
    ASSERT_EQ(1u, m_Display.rebuilt.size());
    EXPECT_EQ(2436, m_Display.rebuilt[0].renderWidth);
    EXPECT_FALSE(m_View->ShouldRecreateView());
}
} // namespace
