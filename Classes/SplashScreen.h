#pragma once
#include <cstdint>
#include <string>
#include "Classes/LaunchImageCandidates.h"
#include "Platform/UIKit/View.h"

class Window;

// What the launch screen decided when it was made: whether it turns with the interface, whether
// the launch nib stands in for the launch images, and the orientation it keeps otherwise.
struct LaunchScreenState
{
    bool splashAutorotates = false;
    bool launchNibInUse = false;
    int32_t splashOrientation = 1;
};
LaunchScreenState& GetLaunchScreenState();

// The bundle holds "<name>.<type>" (a file or a compiled folder).
bool BundleHasResource(const char* name, const char* type);

// The launch screen shown until the first engine frame: the launch nib, else the best launch image
// of the bundle for the screen. One at a time. Main thread only.
class SplashScreen : public View
{
public:
    explicit SplashScreen(const CGRect& frame);
    // The one shown, else null.
    static SplashScreen* Instance();

    // Tells the engine the screen's size and orientation, then shows the nib or the image.
    void UpdateOrientation(int32_t orientation, const LaunchOrientationMask& mask);
    // The nib's view, else the image's, fills the bounds.
    void LayoutSubviews() override;
    // Releases the nib's and the image's views.
    void FreeSubviews();

    View* GetXibView() const { return m_XibView; }
    View* GetImageView() const { return m_ImageView; }
    // The launch image shown, empty for none.
    const std::string& GetImageName() const { return m_ImageName; }

protected:
    ~SplashScreen() override;

private:
    friend class SplashScreenController;
    friend void ShowSplashScreen(Window* window);
    friend void HideSplashScreen();
    static void SetInstance(SplashScreen* splash);

    View* m_ImageView = nullptr;
    View* m_XibView = nullptr;
    std::string m_ImageName;
};

// The launch storyboard as the window's root when the bundle has "LaunchScreen.storyboardc", else a
// SplashScreenController with its SplashScreen; then the window is made key and visible.
void ShowSplashScreen(Window* window);
void HideSplashScreen();
