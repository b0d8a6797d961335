/*
 * Fixes the locked base to orientation 2, giving a mask of 1 << 2 = 4.
 */
#include "Classes/VuruzPortraitUpsideDownOnlyViewController.h"

VuruzPortraitUpsideDownOnlyViewController::VuruzPortraitUpsideDownOnlyViewController()
    : VuruzOrientationLockedViewController(2)
{
}
