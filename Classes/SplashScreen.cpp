/*
 * Puts up the launch screen and takes it down again. ShowSplashScreen uses the launch storyboard
 * if the bundle has one, else a SplashScreenController, which makes the SplashScreen and records
 * it as the instance; UpdateOrientation then chooses between nib and image. The launch controller
 * is kept as an owned reference and the instance as a bare pointer, and HideSplashScreen clears
 * both.
 */
#include "Classes/SplashScreen.h"
#include <sys/stat.h>
#include "Classes/SplashScreenController.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
LaunchScreenState s_State;
SplashScreen* s_Instance = nullptr;
// The storyboard's first controller or the SplashScreenController; retained.
ViewController* s_LaunchController = nullptr;

bool BundleHasImage(const std::string& name)
{
    return BundleHasResource(name.c_str(), "png");
}
} // namespace

LaunchScreenState& GetLaunchScreenState()
{
    return s_State;
}

bool BundleHasResource(const char* name, const char* type)
{
    const core::string bundle = ShellBundlePath();
    if (bundle.empty())
        return false;
    const std::string path = std::string(bundle.c_str()) + "/" + name + "." + type;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

SplashScreen::SplashScreen(const CGRect& frame) : View(frame) {}

SplashScreen::~SplashScreen()
{
    FreeSubviews();
}

SplashScreen* SplashScreen::Instance()
{
    return s_Instance;
}

void SplashScreen::SetInstance(SplashScreen* splash)
{
    s_Instance = splash;
}

void SplashScreen::UpdateOrientation(int32_t orientation, const LaunchOrientationMask& mask)
{
    const double scale = Screen::GetMain().GetScale();
    const CGSize size = GetBounds().size;
    // Points become pixels, fractions dropped: 375 x 667 at scale 2 is reported as 750 x 1334.
    // This comes before the returns below, so the engine gets the size whichever content is shown.
    iPhonePlayerSetSurfaceSize(static_cast<uint32_t>(size.width * scale), static_cast<uint32_t>(size.height * scale),
                               orientation);
    if (BundleHasResource("LaunchScreen", "storyboardc"))
        return;

    const int64_t idiom = Device::GetCurrent().GetUserInterfaceIdiom();
    // An idiom other than 0 and 1 has no nib and goes on to the images.
    const char* nib = idiom == 1 ? "LaunchScreen-iPad" : idiom == 0 ? "LaunchScreen-iPhone" : nullptr;
    if (nib != nullptr && s_State.launchNibInUse && BundleHasResource(nib, "nib"))
    {
        if (m_XibView == nullptr)
        {
            m_XibView = new View(GetBounds());
            AddSubview(m_XibView);
            // Dropping the creation reference leaves the subview list as sole owner, which
            // FreeSubviews relies on.
            m_XibView->Release();
        }
        return;
    }

    const Screen& screen = Screen::GetMain();
    // The first candidate found in the bundle wins, so their order is the preference. If none is
    // found, a previously chosen name and view stay.
    for (const std::string& name :
         LaunchImageCandidates(idiom, mask, screen.GetBounds().size, orientation, screen.GetScale()))
    {
        if (!BundleHasImage(name))
            continue;
        m_ImageName = name;
        if (m_ImageView == nullptr)
        {
            m_ImageView = new View(GetBounds());
            AddSubview(m_ImageView);
            m_ImageView->Release();
        }
        return;
    }
}

void SplashScreen::LayoutSubviews()
{
    if (View* content = m_XibView != nullptr ? m_XibView : m_ImageView)
        content->SetFrame(GetBounds());
    View::LayoutSubviews();
}

void SplashScreen::FreeSubviews()
{
    // The subview list holds the only references.
    if (m_ImageView != nullptr)
        m_ImageView->RemoveFromSuperview();
    if (m_XibView != nullptr)
        m_XibView->RemoveFromSuperview();
    // Removal may have destroyed the views, so the pointers are cleared; a second call, as from
    // the destructor after HideSplashScreen, then does nothing.
    m_ImageView = nullptr;
    m_XibView = nullptr;
    m_ImageName.clear();
}

void ShowSplashScreen(Window* window)
{
    // Gives up any earlier launch controller before its pointer is overwritten below.
    HideSplashScreen();
    if (BundleHasResource("LaunchScreen", "storyboardc"))
    {
        // The storyboard's initial controller: its view is the storyboard's content.
        s_LaunchController = new ViewController();
        window->SetRootViewController(s_LaunchController);
    }
    else
    {
        SplashScreenController* controller = new SplashScreenController();
        s_LaunchController = controller;
        controller->Create(window);
    }
    window->MakeKeyAndVisible();
}

void HideSplashScreen()
{
    if (s_Instance != nullptr)
    {
        SplashScreen* splash = s_Instance;
        s_Instance = nullptr;
        // The superview may hold the last reference, so one is taken to keep the splash alive
        // through FreeSubviews.
        splash->Retain();
        splash->RemoveFromSuperview();
        splash->FreeSubviews();
        splash->Release();
    }
    if (s_LaunchController != nullptr)
    {
        s_LaunchController->Release();
        s_LaunchController = nullptr;
    }
}
