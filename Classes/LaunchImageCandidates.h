#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/UIKit/UIGeometry.h"

// The orientations the bundle's Info.plist lists for the interface.
struct LaunchOrientationMask
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
};

// "-Portrait" or "-Landscape" for the launch image of an orientation the mask may not allow.
const char* LaunchImageOrientationSuffix(int32_t orientation, const LaunchOrientationMask& mask);
// The launch image names to try, best first: by idiom (1 pad), the screen's size in points and the
// scale, ending with "LaunchImage".
std::vector<std::string> LaunchImageCandidates(int64_t idiom, const LaunchOrientationMask& mask, const CGSize& screen,
                                               int32_t orientation, double scale);
