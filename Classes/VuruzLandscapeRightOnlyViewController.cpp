/*
 * Fixes the locked base to orientation 3, giving a mask of 1 << 3 = 8.
 */
#include "Classes/VuruzLandscapeRightOnlyViewController.h"

VuruzLandscapeRightOnlyViewController::VuruzLandscapeRightOnlyViewController() : VuruzOrientationLockedViewController(3)
{
}
