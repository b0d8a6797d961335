#pragma once
#include "Classes/VuruzOrientationLockedViewController.h"

// The root controller of a player held in interface orientation 4 (the engine's landscape right).
class VuruzLandscapeLeftOnlyViewController : public VuruzOrientationLockedViewController
{
public:
    VuruzLandscapeLeftOnlyViewController();

protected:
    ~VuruzLandscapeLeftOnlyViewController() override = default;
};
