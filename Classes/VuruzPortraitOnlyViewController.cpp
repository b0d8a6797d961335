/*
 * Fixes the locked base to orientation 1, giving a mask of 1 << 1 = 2.
 */
#include "Classes/VuruzPortraitOnlyViewController.h"

VuruzPortraitOnlyViewController::VuruzPortraitOnlyViewController() : VuruzOrientationLockedViewController(1) {}
