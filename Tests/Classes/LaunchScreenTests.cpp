/*
 * Checks which launch image names are tried for a screen, which splash screen and activity
 * indicator come from a bundle folder, and which status bar the controllers ask for. The fixture
 * points the shell folders at a temporary folder and installs its own plist values; a test writes
 * files and values there, calls ShowSplashScreen and inspects the window, the splash instance and
 * the screen manager. Screen, view, device, plist, shell paths and the controllers' caches are
 * process-wide, so SetUp resets or replaces them and TearDown undoes that.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "Classes/ActivityIndicator.h"
#include "Classes/LaunchImageCandidates.h"
#include "Classes/ShellStartUp.h"
#include "Classes/SplashScreen.h"
#include "Classes/SplashScreenController.h"
#include "Classes/VuruzViewControllerBase.h"
#include "Platform/Foundation/InfoPlist.h"
#include "Platform/Foundation/ShellFolders.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// The launch screen over a bundle folder of the test's own, and the status bar the controllers ask for.
namespace
{
TEST(LaunchImageCandidatesTest, NamesFollowTheScreenTheScaleAndTheOrientation)
{
    LaunchOrientationMask portrait;
    portrait.portrait = true;
    LaunchOrientationMask landscape;
    landscape.landscapeLeft = true;
    const struct
    {
        // The names are listed in order of preference, and the vectors are compared element by
        // element, so a swapped pair fails too. The long side of the screen picks the size part:
        // 736 x 414 gives 736h. The 812 point screen is named by pixels at 3x, 812 * 3 = 2436,
        // even though its row has scale 2. A 320 x 480 screen has no sized name and leaves just
        // the plain one.
        int64_t idiom;
        LaunchOrientationMask mask;
        CGSize screen;
        int32_t orientation;
        double scale;
        std::vector<std::string> names;
    } cases[] = {
        {0,
         portrait,
         {375, 667},
         1,
         3,
         {"LaunchImage-800-667h@2x", "LaunchImage~667h", "LaunchImage@2x", "LaunchImage"}},
        {0,
         portrait,
         {375, 667},
         1,
         1,
         {"LaunchImage-800-667h", "LaunchImage-800-667h@2x", "LaunchImage~667h", "LaunchImage"}},
        {0,
         portrait,
         {320, 568},
         1,
         2,
         {"LaunchImage-700-568h@2x", "LaunchImage~568h", "LaunchImage@2x", "LaunchImage"}},
        {0,
         landscape,
         {736, 414},
         1,
         3,
         {"LaunchImage-800-Landscape-736h@3x", "LaunchImage~736h", "LaunchImage@2x", "LaunchImage"}},
        {0,
         portrait,
         {375, 812},
         3,
         2,
         {"LaunchImage-1100-Portrait-2436h", "LaunchImage-1100-Portrait-2436h@3x", "LaunchImage@2x", "LaunchImage"}},
        {0, portrait, {320, 480}, 1, 1, {"LaunchImage"}},
        {1, portrait, {768, 1024}, 1, 3, {"LaunchImage-700-Portrait@2x~ipad", "LaunchImage"}},
        {1, landscape, {1024, 768}, 3, 1, {"LaunchImage-700-Landscape~ipad", "LaunchImage"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, LaunchImageCandidates(c.idiom, c.mask, c.screen, c.orientation, c.scale)) << c.names[0];

    // Landscape only where landscape is allowed; a mask without portrait turns to landscape.
    LaunchOrientationMask both = portrait;
    both.landscapeRight = true;
    // In UIKit's numbering 4 is landscape left, while the mask allows portrait and landscape
    // right: either landscape side is enough for the suffix. Orientation 3 is a landscape too, but
    // under a portrait-only mask it falls back to portrait.
    EXPECT_STREQ("-Landscape", LaunchImageOrientationSuffix(4, both));
    EXPECT_STREQ("-Portrait", LaunchImageOrientationSuffix(3, portrait));
    EXPECT_STREQ("-Landscape", LaunchImageOrientationSuffix(1, LaunchOrientationMask()));
}

// Gives a test an empty bundle folder, its own plist and a window as large as the main screen was
// during SetUp. A test that changes the screen's bounds afterwards sets the window's frame itself
// where sizes matter.
class LaunchScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resets come before the window is made, because its frame is taken from the main
        // screen's bounds.
        Screen::ResetForTests();
        View::ResetForTests();
        Device::ResetForTests();
        VuruzViewControllerBase::ResetCachesForTests();
        // The path functions in force are kept here, before the shell folders are installed, so
        // that TearDown can put them back.
        m_PathsBefore = SetShellPathFunctions(GetDefaultShellPathFunctions());
        ShellFolderSettings settings;
        settings.bundlePath = m_Bundle.Path().c_str();
        settings.libraryPath = (m_Bundle / "Library").c_str();
        settings.cachesPath = (m_Bundle / "Caches").c_str();
        settings.documentsPath = (m_Bundle / "Documents").c_str();
        InstallShellFolders(settings);
        InfoPlist::SetMainBundleForTests(&m_Values);
        InitScreenManager(new ScreenManagerIPhone());
        m_Window = new Window(Screen::GetMain().GetBounds());
    }
    void TearDown() override
    {
        // The windows' queued appearance calls hold their controllers until they run.
        while (RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast))
        {
        }
        // The indicator sits in the splash screen and the splash screen in the window, so they are
        // taken down from the inside out before the window is released.
        HideActivityIndicator();
        HideSplashScreen();
        m_Window->Release();
        ReleaseScreenManager();
        // m_Values is a member and dies with the fixture, so its address must not stay installed
        // as the main bundle.
        InfoPlist::SetMainBundleForTests(nullptr);
        UninstallShellFolders();
        SetShellPathFunctions(m_PathsBefore);
        VuruzViewControllerBase::ResetCachesForTests();
        Device::ResetForTests();
        View::ResetForTests();
        Screen::ResetForTests();
    }

    // Installs the plist again after a test has changed m_Values. Call it before the code that
    // reads the values, such as ShowSplashScreen.
    void Pin() { InfoPlist::SetMainBundleForTests(&m_Values); }

    TemporaryFolder m_Bundle;
    ShellPathFunctions m_PathsBefore;
    InfoPlist m_Values;
    // Created in SetUp with new; the Release in TearDown gives up that reference.
    Window* m_Window = nullptr;
};

TEST_F(LaunchScreenTest, ACompiledStoryboardBuildsNoSplashScreenAndNoIndicator)
{
    // A compiled storyboard is a folder, hence mkdir. No plist key names it, and a usable
    // LaunchImage.png lies beside it, so the test shows that the folder alone is enough to win
    // over the image.
    ASSERT_EQ(0, ::mkdir((m_Bundle / "LaunchScreen.storyboardc").c_str(), 0755));
    ASSERT_TRUE(WriteTestFile(m_Bundle / "LaunchImage.png", "png"));
    ShowSplashScreen(m_Window);
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    ASSERT_NE(nullptr, m_Window->GetRootViewController());
    EXPECT_EQ(nullptr, dynamic_cast<SplashScreenController*>(m_Window->GetRootViewController()));
    EXPECT_TRUE(m_Window->IsKeyWindow());
    // Style 2 does build an indicator when there is a splash screen to hold it; here the parent is
    // null, and that is what leaves it out.
    ShowActivityIndicator(SplashScreen::Instance(), 2);
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
}

TEST_F(LaunchScreenTest, TheBestLaunchImageOfTheBundleIsShownAndTheEngineLearnsTheScreen)
{
    Screen::GetMain().SetBounds(CGRectMake(0, 0, 375, 667));
    Screen::GetMain().SetScale(3);
    m_Window->SetFrame(Screen::GetMain().GetBounds());
    m_Values.SetStringArray("UISupportedInterfaceOrientations", {"UIInterfaceOrientationPortrait"});
    Pin();
    ASSERT_TRUE(WriteTestFile(m_Bundle / "LaunchImage.png", "png"));
    ASSERT_TRUE(WriteTestFile(m_Bundle / "LaunchImage~667h.png", "png"));
    // Not a candidate at 3x.
    ASSERT_TRUE(WriteTestFile(m_Bundle / "LaunchImage-800-667h.png", "png"));
    // For 375 x 667 at 3x the names tried are LaunchImage-800-667h@2x, LaunchImage~667h,
    // LaunchImage@2x and LaunchImage. The first has no file, so the second is taken ahead of the
    // plain image.
    ShowSplashScreen(m_Window);
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ("LaunchImage~667h", splash->GetImageName());
    EXPECT_EQ(nullptr, splash->GetXibView());
    EXPECT_EQ(m_Window, splash->GetSuperview());
    // The engine is told pixels, not points: 375 * 3 = 1125 and 667 * 3 = 2001.
    EXPECT_EQ(1125, GetScreenManager().GetWidth());
    EXPECT_EQ(2001, GetScreenManager().GetHeight());
    EXPECT_EQ(1, GetScreenManager().GetScreenOrientation());
    const auto* controller = dynamic_cast<SplashScreenController*>(m_Window->GetRootViewController());
    ASSERT_NE(nullptr, controller);
    // UIKit's orientation masks are bits shifted by the orientation, so portrait alone is 1 << 1 =
    // 2.
    EXPECT_EQ(2u, controller->SupportedInterfaceOrientations());

    HideSplashScreen();
    EXPECT_EQ(nullptr, SplashScreen::Instance());
    EXPECT_TRUE(m_Window->GetSubviews().empty());
}

TEST_F(LaunchScreenTest, TheIndicatorFollowsTheBundlesStyle)
{
    ShowSplashScreen(m_Window);
    ASSERT_NE(nullptr, SplashScreen::Instance());
    // Without the plist key the style is -1, which ShowActivityIndicator takes as a request for no
    // indicator.
    EXPECT_EQ(-1, LoadingActivityIndicatorStyle());
    ShowActivityIndicator(SplashScreen::Instance(), LoadingActivityIndicatorStyle());
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());

    m_Values.SetNumber("Vuruz_LoadingActivityIndicatorStyle", 2);
    Pin();
    ShowActivityIndicator(SplashScreen::Instance(), LoadingActivityIndicatorStyle());
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(nullptr, indicator);
    EXPECT_EQ(2, indicator->GetStyle());
    EXPECT_TRUE(indicator->IsAnimating());
    EXPECT_EQ(SplashScreen::Instance(), indicator->GetSuperview());
    // Layout is run by hand, since the test does not go through a layout pass; it is what centres
    // the indicator in its parent.
    indicator->LayoutSubviews();
    const CGSize parent = SplashScreen::Instance()->GetBounds().size;
    EXPECT_EQ(parent.width / 2, indicator->GetCenter().x);
    EXPECT_EQ(parent.height / 2, indicator->GetCenter().y);
    HideActivityIndicator();
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    // Hiding the indicator removes its view but leaves the splash screen itself in place.
    EXPECT_TRUE(SplashScreen::Instance()->GetSubviews().empty());
}

TEST_F(LaunchScreenTest, ALandscapeOnlyLaunchNibStartsInTheLandscapeItAllows)
{
    // The states expected below belong to systems before 11, so the test stops here if the reset
    // device reports a newer one.
    ASSERT_FALSE(ShellIsOS11OrNewer());
    Screen::GetMain().SetBounds(CGRectMake(0, 0, 375, 667));
    Screen::GetMain().SetScale(2);
    ASSERT_TRUE(WriteTestFile(m_Bundle / "LaunchScreen-iPhone.nib", "nib"));
    const struct
    {
        std::vector<core::string> listed;
        // 1 is portrait, 3 landscape right and 4 landscape left. With both landscapes listed,
        // right first, the splash starts in 3; with left alone in 4; once portrait is listed it
        // starts in 1 although landscape left is allowed as well.
        int32_t orientation;
    } cases[] = {
        {{"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"}, 3},
        {{"UIInterfaceOrientationLandscapeLeft"}, 4},
        {{"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"}, 1},
    };
    for (const auto& c : cases)
    {
        m_Values.SetString("UILaunchStoryboardName", "LaunchScreen-iPhone");
        m_Values.SetStringArray("UISupportedInterfaceOrientations", c.listed);
        Pin();
        ShowSplashScreen(m_Window);
        const LaunchScreenState& state = GetLaunchScreenState();
        EXPECT_FALSE(state.splashAutorotates);
        EXPECT_TRUE(state.launchNibInUse);
        EXPECT_EQ(c.orientation, state.splashOrientation) << c.listed.size();
        ASSERT_NE(nullptr, SplashScreen::Instance());
        EXPECT_NE(nullptr, SplashScreen::Instance()->GetXibView());
        HideSplashScreen();
        // Turns the screen back to portrait, so that a rotation made for one case cannot influence
        // the next.
        Screen::GetMain().SetInterfaceOrientation(1);
    }
}

TEST_F(LaunchScreenTest, AMissingStatusBarKeyHidesTheStatusBar)
{
    const struct
    {
        // The hidden value counts only when set is true; the first row leaves the key out and
        // expects a hidden bar.
        bool set, hidden, expected;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        InfoPlist values;
        if (c.set)
            values.SetNumber("UIStatusBarHidden", c.hidden ? 1 : 0, true);
        InfoPlist::SetMainBundleForTests(&values);
        // The cache is shared by the controllers, so without this reset a row would get the answer
        // of the row before.
        VuruzViewControllerBase::ResetCachesForTests();
        ViewController* controller = new SplashScreenController();
        EXPECT_EQ(c.expected, controller->PrefersStatusBarHidden()) << c.set << c.hidden;
        // Read once: a later bundle does not change the answer.
        InfoPlist other;
        // Holds the opposite of the expected answer, so a second read of the plist would flip the
        // result and fail the check below.
        other.SetNumber("UIStatusBarHidden", c.expected ? 0 : 1, true);
        InfoPlist::SetMainBundleForTests(&other);
        EXPECT_EQ(c.expected, controller->PrefersStatusBarHidden());
        controller->Release();
    }

    InfoPlist light;
    light.SetString("UIStatusBarStyle", "UIStatusBarStyleLightContent");
    InfoPlist::SetMainBundleForTests(&light);
    VuruzViewControllerBase::ResetCachesForTests();
    ViewController* controller = new SplashScreenController();
    EXPECT_EQ(1, controller->PreferredStatusBarStyle());
    // The same controller is asked again, and clearing the shared cache is enough to make it read
    // the new style. Light content gives 1, the dark content name gives 0.
    VuruzViewControllerBase::ResetCachesForTests();
    light.SetString("UIStatusBarStyle", "UIStatusBarStyleDarkContent");
    InfoPlist::SetMainBundleForTests(&light);
    EXPECT_EQ(0, controller->PreferredStatusBarStyle());
    controller->Release();
}
} // namespace
