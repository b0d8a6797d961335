#pragma once
#include <cstdint>
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "UI/Core/Graphic.h"

// PlayerSample.ClickGraphic: a plain UI graphic that logs "ClickGraphic: down in frame <n>" when a
// pointer presses it and "ClickGraphic: click in frame <n>" when it is clicked, with n the frame step
// from 1.
struct PlayerSample_ClickGraphic
{
    VuruzEngine_UI_Graphic base;
    // Frames whose late update has run: clicks come in the update before it.
    int32_t finishedFrames;
};
VO2ROD_DECLARE_CLASS(PlayerSample_ClickGraphic);
