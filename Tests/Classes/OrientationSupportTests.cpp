/*
 * Checks how rotation transforms map between orientation numbers 1 to 4, and how a controller's
 * orientation is read and applied to a view. The first tests work on plain numbers and transforms,
 * while the mask test sets up and releases the global screen manager itself. The controller tests
 * share a fixture that gives a window on the main screen a root controller and resets the screen
 * and view state around each test.
 */
#include "Classes/OrientationSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

namespace
{
constexpr double kQuarter = 1.5707963267948966;

TEST(OrientationSupportTest, QuarterAndHalfTurnsMapEveryOrientation)
{
    // Positive quarter turns step from 1 to 3 to 2 to 4 and back to 1: from 3 the entry read is
    // after[2], which is 2. A half turn is two such steps, so its sign makes no difference.
    const struct
    {
        double angle;
        int32_t after[4]; // from 1, 2, 3, 4
    } cases[] = {
        {kQuarter, {3, 4, 2, 1}},      {-kQuarter, {4, 3, 1, 2}}, {2 * kQuarter, {2, 1, 4, 3}},
        {-2 * kQuarter, {2, 1, 4, 3}}, {0, {1, 2, 3, 4}},
    };
    for (const auto& c : cases)
        for (int32_t from = 1; from <= 4; ++from)
            EXPECT_EQ(c.after[from - 1], OrientationAfterTransform(from, CGAffineTransformMakeRotation(c.angle)))
                << c.angle << " from " << from;
    // No coordinator: a zero transform, no turn.
    EXPECT_EQ(3, OrientationAfterTransform(3, CGAffineTransformZero));
}

TEST(OrientationSupportTest, AnUnsetOrientationIsReportedAndKept)
{
    // Capture has to start before the call, because the printed angle is checked as well as the 0
    // that comes back.
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, OrientationAfterTransform(0, CGAffineTransformMakeRotation(kQuarter)));
    EXPECT_EQ("rotation unhandled: 90\n", testing::internal::GetCapturedStdout());
}

TEST(OrientationSupportTest, TheTurnBetweenTwoOrientationsLeadsToTheSecond)
{
    for (int32_t from = 1; from <= 4; ++from)
    {
        for (int32_t to = 1; to <= 4; ++to)
        {
            // The turn from one orientation to another leads there, whatever the way round.
            EXPECT_EQ(to, OrientationAfterTransform(from, TransformBetweenOrientations(from, to)))
                << from << " -> " << to;
        }
    }
    // 5 and 6 lie past the last orientation and become 1, while an unset 0 stays 0.
    EXPECT_EQ(1, ConvertToEngineOrientation(5));
    EXPECT_EQ(1, ConvertToPlatformOrientation(6));
    EXPECT_EQ(0, ConvertToEngineOrientation(0));
    EXPECT_EQ(4, ConvertToEngineOrientation(4));
}

TEST(OrientationSupportTest, TheMaskHasABitPerOrientationScriptsAllow)
{
    InitScreenManager(new ScreenManagerIPhone());
    EXPECT_EQ(0u, OrientationMaskFromEngine());
    GetScreenManager().SetScreenFlags(1 | 4, true);
    // Each flag moves up one bit in the mask, so 1 | 4 becomes 2 | 8.
    EXPECT_EQ(2u | 8u, OrientationMaskFromEngine());
    GetScreenManager().SetScreenFlags(2 | 8, true);
    // The second call adds to the flags already set: 2 + 4 + 8 + 16 = 30.
    EXPECT_EQ(30u, OrientationMaskFromEngine());
    ReleaseScreenManager();
}

class ControllerOrientationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::ResetForTests();
        m_Window = new Window(Screen::GetMain().GetBounds());
        m_Controller = new ViewController();
        m_Window->SetRootViewController(m_Controller);
    }
    void TearDown() override
    {
        m_Controller->Release();
        m_Window->Release();
        Screen::ResetForTests();
        View::ResetForTests();
    }

    Window* m_Window = nullptr;
    ViewController* m_Controller = nullptr;
};

TEST_F(ControllerOrientationTest, TheControllersOrientationIsWhereItsScreenPutsTheOrigin)
{
    for (const int32_t orientation : {1, 2, 3, 4})
    {
        Screen::GetMain().SetInterfaceOrientation(orientation);
        EXPECT_EQ(orientation, InterfaceOrientationOfController(m_Controller));
        EXPECT_EQ(orientation, EngineOrientationOfController(m_Controller));
    }
    ViewController* unshown = new ViewController();
    // The loop left the screen at 4, so this 1 comes from the controller being in no window.
    EXPECT_EQ(1, InterfaceOrientationOfController(unshown));
    unshown->Release();
}

TEST_F(ControllerOrientationTest, OrientingAViewByAQuarterSwapsItsSides)
{
    View* view = new View(CGRectMake(0, 0, 375, 812));
    OrientViewForController(m_Controller, view, 3);
    EXPECT_NEAR(812, view->GetBounds().size.width, 1e-9);
    EXPECT_NEAR(375, view->GetBounds().size.height, 1e-9);
    // b is the sine of the angle, so 1 means a positive quarter turn, the step from 1 to 3.
    EXPECT_NEAR(1, view->GetTransform().b, 1e-9);
    // Again to the same target: the view already carries the turn.
    OrientViewForController(m_Controller, view, 3);
    // A second quarter on top of the first would have swapped the width back to 375.
    EXPECT_NEAR(812, view->GetBounds().size.width, 1e-9);
    // Back to portrait, and a half turn keeps the sides.
    OrientViewForController(m_Controller, view, 1);
    EXPECT_NEAR(375, view->GetBounds().size.width, 1e-9);
    OrientViewForController(m_Controller, view, 2);
    EXPECT_NEAR(375, view->GetBounds().size.width, 1e-9);
    EXPECT_NEAR(812, view->GetBounds().size.height, 1e-9);
    view->Release();
}
} // namespace
