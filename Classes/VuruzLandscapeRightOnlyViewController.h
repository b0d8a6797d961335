#pragma once
#include "Classes/VuruzOrientationLockedViewController.h"

// The root controller of a player held in interface orientation 3 (the engine's landscape left).
class VuruzLandscapeRightOnlyViewController : public VuruzOrientationLockedViewController
{
public:
    VuruzLandscapeRightOnlyViewController();

protected:
    ~VuruzLandscapeRightOnlyViewController() override = default;
};
