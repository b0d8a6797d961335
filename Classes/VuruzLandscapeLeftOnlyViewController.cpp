/*
 * Fixes the locked base to orientation 4, giving a mask of 1 << 4 = 16.
 */
#include "Classes/VuruzLandscapeLeftOnlyViewController.h"

VuruzLandscapeLeftOnlyViewController::VuruzLandscapeLeftOnlyViewController() : VuruzOrientationLockedViewController(4)
{
}
