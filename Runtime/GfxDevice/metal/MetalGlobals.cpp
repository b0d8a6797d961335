/*
 * Gives storage to the back end's shared state; pointers start null and both frame counters at
 * zero.
 */
#include "Runtime/GfxDevice/metal/MetalGlobals.h"

#include "Platform/Metal/MetalDevice.h"

std::shared_ptr<MTLDevice> gMetalDevice;
std::atomic<int32_t> gMetalFrameCounter{0};
std::atomic<int32_t> gLastCompletedFrame{0};
CappedSemaphore* gFrameSemaphore = nullptr;
RenderSurfaceMetal gBackBufferColorSurface;
RenderDepthSurfaceMetal gBackBufferDepthSurface;
