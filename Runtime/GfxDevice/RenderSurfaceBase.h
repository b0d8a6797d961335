#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Flag bits of RenderSurfaceBase::flags that the device layer reads.
enum RenderSurfaceFlags : uint32_t
{
    kSurfaceHasMipMaps = 0x2,
    // The back end could not create the native surface.
    kSurfaceCreateFailed = 0x40,
    // Follows the dynamic-resolution scale.
    kSurfaceDynamicallyScalable = 0x100,
    // A depth surface that stays at full size while its colour surface scales.
    kSurfaceDepthNotScaled = 0x1000,
    // Contents are never loaded or stored (tile memory only).
    kSurfaceMemoryless = 0x2000,
};

enum RenderSurfaceLoadAction : uint8_t
{
    kSurfaceLoad = 0,
    kSurfaceClear = 1,
    kSurfaceLoadDontCare = 2,
};

enum RenderSurfaceStoreAction : uint8_t
{
    kSurfaceStore = 0,
    kSurfaceResolve = 1,
    kSurfaceStoreAndResolve = 2,
    kSurfaceStoreDontCare = 3,
};

// The device-independent head of a render surface record. Devices allocate larger records
// (RenderSurfaceStructSize) that start with this one; AllocRenderSurface hands them out zeroed.
struct RenderSurfaceBase
{
    TextureID textureID;
    uint16_t width;
    uint16_t height;
    // The size after dynamic-resolution scaling; the created size until a scale applies.
    uint16_t scaledWidth;
    uint16_t scaledHeight;
    // Volume depth or array size.
    uint16_t depth;
    uint8_t samples;
    // Only set when the surface has mip maps.
    uint8_t mipCount;
    uint32_t flags;
    int32_t dimension;
    uint8_t loadAction;
    uint8_t storeAction;
    bool colorSurface;
    // The device's own back-buffer records, which DestroyRenderSurface never destroys.
    bool backBuffer;
    // Set on records a client hands out in place of the real device's surface.
    bool proxy;
    // The single-sample surface an anti-aliased surface resolves into; null for none.
    RenderSurfaceBase* resolveSurface;
};

// Fills the head of a new record from the creation arguments: scaled size = size, no back buffer,
// memoryless surfaces neither load nor store, mip-mapped ones get their mip count.
void InitRenderSurfaceHead(RenderSurfaceBase& surface, TextureID textureID, int32_t width, int32_t height,
                           int32_t samples, int32_t depth, int32_t dimension, uint32_t flags);

// Whether the dynamic-resolution scale manager keeps the surface: created, scalable, and either
// colour or a depth surface that scales with its colour.
inline bool IsRenderSurfaceScalable(const RenderSurfaceBase& surface)
{
    if ((surface.flags & kSurfaceCreateFailed) != 0 || (surface.flags & kSurfaceDynamicallyScalable) == 0)
        return false;
    return surface.colorSurface || (surface.flags & kSurfaceDepthNotScaled) == 0;
}
