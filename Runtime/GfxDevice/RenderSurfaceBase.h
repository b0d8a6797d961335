#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The device-independent head of a render surface record. Devices allocate larger records
// (RenderSurfaceStructSize) that start with this one; AllocRenderSurface hands them out zeroed.
struct RenderSurfaceBase
{
    TextureID textureID;
    int32_t width;
    int32_t height;
    int32_t samples;
    int32_t depth;
    int32_t dimension;
    uint32_t format;
    uint32_t flags;
    bool colorSurface;
    bool backBuffer;
    // Set on records a client hands out in place of the real device's surface.
    bool proxy;
};
