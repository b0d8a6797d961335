/*
 * Reports the fixed orientation, if an application controller exists, before the base class posts
 * its appearance notification.
 */
#include "Classes/VuruzOrientationLockedViewController.h"
#include "Classes/VuruzAppController.h"

void VuruzOrientationLockedViewController::ViewWillAppear(bool animated)
{
    if (VuruzAppController* app = GetAppController())
        app->updateAppOrientation(m_Orientation);
    VuruzViewControllerBase::ViewWillAppear(animated);
}
