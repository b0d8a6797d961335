#pragma once
#include <cstdint>
#include "Tools/SampleBundle/Scripts/FrameCounter.h"

// PlayerSample.GUIButtonLogger: OnGUI lays out one "Tap" button and logs "GUIButtonLogger: clicked"
// each time it reports a click.
struct PlayerSample_GUIButtonLogger
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(PlayerSample_GUIButtonLogger);

void GUIButtonLogger_OnGUI(PlayerSample_GUIButtonLogger* self);
