#pragma once
#include "Classes/VuruzOrientationLockedViewController.h"

// The root controller of a player held in portrait upside down.
class VuruzPortraitUpsideDownOnlyViewController : public VuruzOrientationLockedViewController
{
public:
    VuruzPortraitUpsideDownOnlyViewController();

protected:
    ~VuruzPortraitUpsideDownOnlyViewController() override = default;
};
