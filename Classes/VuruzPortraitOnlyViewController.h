#pragma once
#include "Classes/VuruzOrientationLockedViewController.h"

// The root controller of a player held in portrait.
class VuruzPortraitOnlyViewController : public VuruzOrientationLockedViewController
{
public:
    VuruzPortraitOnlyViewController();

protected:
    ~VuruzPortraitOnlyViewController() override = default;
};
