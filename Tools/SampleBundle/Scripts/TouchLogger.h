#pragma once
#include <cstdint>
#include "Tools/SampleBundle/Scripts/FrameCounter.h"

// PlayerSample.TouchLogger: each update logs "TouchLogger: frame <n> count <c>" and then, for every
// touch, "TouchLogger: frame <n> finger <id> phase <p>", with n the update number from 1.
struct PlayerSample_TouchLogger
{
    VuruzEngine_MonoBehaviour base;
    int32_t frames;
    int32_t logPositions;
};
VO2ROD_DECLARE_CLASS(PlayerSample_TouchLogger);

void TouchLogger_Update(PlayerSample_TouchLogger* self);
