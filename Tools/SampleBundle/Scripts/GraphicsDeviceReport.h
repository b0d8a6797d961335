#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.GraphicsDeviceReport: logs, in its first update, what scripts learn of the graphics
// device (SystemInfo.graphicsDeviceName and SystemInfo.graphicsMemorySize) and of the displays (their
// count and the main display's system size), and quits the application
// after update quitAfterFrames (0: never).
struct PlayerSample_GraphicsDeviceReport
{
    VuruzEngine_MonoBehaviour base;
    int32_t quitAfterFrames;
    int32_t frames;
};
VO2ROD_DECLARE_CLASS(PlayerSample_GraphicsDeviceReport);

void GraphicsDeviceReport_Update(PlayerSample_GraphicsDeviceReport* self);
