#pragma once
#include <cstdint>
#include "Tools/SampleBundle/Scripts/FrameCounter.h"

// PlayerSample.PrefsRecorder: stores the number of each frame (from 1) as the preference "FramesSeen",
// never saving it itself, and logs "PrefsRecorder: frame N". What reaches the preferences file was saved
// by the application's own clean-up.
struct PlayerSample_PrefsRecorder
{
    VuruzEngine_MonoBehaviour base;
    int32_t frames;
};
VO2ROD_DECLARE_CLASS(PlayerSample_PrefsRecorder);

void PrefsRecorder_Update(PlayerSample_PrefsRecorder* self);
