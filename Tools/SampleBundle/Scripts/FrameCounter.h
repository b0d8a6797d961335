#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The sample game's managed image.
#define VUZ_PLAYER_SAMPLE_IMAGE "PlayerSample.dll"

// PlayerSample.FrameCounter: logs its start and every update with the frame number (from 1), and
// quits the application once that number reaches quitAfterFrames (0: never).
struct PlayerSample_FrameCounter
{
    VuruzEngine_MonoBehaviour base;
    int32_t quitAfterFrames;
    int32_t frames;
};
VO2ROD_DECLARE_CLASS(PlayerSample_FrameCounter);

void FrameCounter_Start(PlayerSample_FrameCounter* self);
void FrameCounter_Update(PlayerSample_FrameCounter* self);
