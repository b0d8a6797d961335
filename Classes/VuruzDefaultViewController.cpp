/*
 * Asks the engine for the allowed orientations at each query and keeps no mask of its own, after
 * asserting that autorotation was requested.
 */
#include "Classes/VuruzDefaultViewController.h"
#include "Classes/OrientationSupport.h"
#include "Classes/ShellAssert.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

uint64_t VuruzDefaultViewController::SupportedInterfaceOrientations() const
{
    if (!iPhonePlayerAutorotationRequested())
        SHELL_ASSERT_FAILURE("VuruzDefaultViewController should be used only if vuruz is set to autorotate",
                             "Classes/VuruzDefaultViewController", __LINE__);
    return OrientationMaskFromEngine();
}
