#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.ScreenCapture: a screenshot of the next frame written to a file by the engine.
struct VuruzEngine_ScreenCapture
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ScreenCapture);

// ScreenCapture/StereoScreenCaptureMode: which eye a stereo capture takes.
struct VuruzEngine_ScreenCapture_StereoScreenCaptureMode
{
    int32_t value__;
};
struct VuruzEngine_ScreenCapture_StereoScreenCaptureMode_StaticFields
{
    int32_t LeftEye;
    int32_t RightEye;
    int32_t BothEyes;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ScreenCapture_StereoScreenCaptureMode);

enum ManagedStereoScreenCaptureMode : int32_t
{
    kStereoScreenCaptureLeftEye = 1,
    kStereoScreenCaptureRightEye = 2,
    kStereoScreenCaptureBothEyes = 3,
};

// At screen size, left eye.
void ScreenCapture_CaptureScreenshot(ScriptingString* filename);
