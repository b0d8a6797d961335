#pragma once
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CappedSemaphore;
class MTLDevice;

// Process-wide state of the Metal back end, fixed or advanced by the device.

// The device every Metal object is made on; set at device creation.
extern std::shared_ptr<MTLDevice> gMetalDevice;
// Advanced at the start of every frame; CPU-written resources are stamped with it.
extern std::atomic<int32_t> gMetalFrameCounter;
// The frame number captured by the most recently completed frame's command buffer.
extern std::atomic<int32_t> gLastCompletedFrame;
// Limits frames in flight; made by the device.
extern CappedSemaphore* gFrameSemaphore;
// The on-screen colour and depth targets.
extern RenderSurfaceMetal gBackBufferColorSurface;
extern RenderDepthSurfaceMetal gBackBufferDepthSurface;

inline MTLDevice* GetMetalDevice()
{
    return gMetalDevice.get();
}
