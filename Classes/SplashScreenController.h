#pragma once
#include "Classes/LaunchImageCandidates.h"
#include "Classes/VuruzViewControllerBase.h"

class Window;

// Hosts the SplashScreen: the orientations the bundle lists, and the turn of the launch screen to
// the orientation it starts in. Main thread only.
class SplashScreenController : public VuruzViewControllerBase
{
public:
    // Reads the bundle's orientations, makes the SplashScreen the window's content and turns it.
    void Create(Window* window);

    bool ShouldAutorotate() const override { return true; }
    uint64_t SupportedInterfaceOrientations() const override;
    void ViewWillTransitionToSize(const CGSize& size, TransitionCoordinator* coordinator) override;

    const LaunchOrientationMask& GetSupportedOrientations() const { return m_SupportedOrientations; }

protected:
    ~SplashScreenController() override = default;

private:
    LaunchOrientationMask m_SupportedOrientations;
};
