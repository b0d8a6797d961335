#pragma once
#include "Platform/Metal/MetalTypes.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

#include <cstdint>
#include <memory>

class MTLTexture;
class MTLTextureDescriptor;

// Surface flag bits only the Metal back end reads.
enum RenderSurfaceMetalFlags : uint32_t
{
    kSurfaceSRGB = 0x4,
    kSurfaceRandomWrite = 0x10,
    // The shell supplies the textures, or creation failed: the surface makes none of its own.
    kSurfacePlaceholder = 0x40,
    kSurfaceRegenerateMips = 0x80,
    kSurfaceNoDepthResolve = 0x4000,
};

// memorylessMode bit: multisampling lives in tile memory only, the surface's own textures are single-sample.
enum
{
    kMemorylessMSAA = 4
};

// A render surface on Metal: its texture, and for multisampled colour surfaces the single-sample
// resolve texture, for depth surfaces the stencil texture (both "second texture").
struct RenderSurfaceMetal : RenderSurfaceBase
{
    std::shared_ptr<MTLTexture> texture;
    MTLPixelFormat pixelFormat = MTLPixelFormatInvalid;
    uint32_t memorylessMode = 0;
    std::shared_ptr<MTLTexture> secondTexture;
    // Colour surfaces: the display whose next drawable becomes the texture when first asked for.
    void* pendingDisplay = nullptr;
};

struct RenderDepthSurfaceMetal : RenderSurfaceMetal
{
    int32_t depthFormat = 0;
    std::shared_ptr<MTLTexture> resolvedDepthTexture;
    std::shared_ptr<MTLTexture> resolvedStencilTexture;
};

inline RenderSurfaceMetal* AsMetal(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceMetal*>(surface);
}
inline const RenderSurfaceMetal* AsMetal(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceMetal*>(surface);
}
// Only for surfaces whose colour flag is clear.
inline RenderDepthSurfaceMetal* AsMetalDepth(RenderSurfaceBase* surface)
{
    return static_cast<RenderDepthSurfaceMetal*>(surface);
}

// Width and height 0 mean the surface's full size.
void CreateColorSurfaceTextures(RenderSurfaceBase* surface, int32_t renderTextureFormat, uint32_t width, uint32_t height);
void CreateDepthSurfaceTextures(RenderSurfaceBase* surface, int32_t depthFormat, uint32_t width, uint32_t height);
void CreateMemorylessDepthTargets(RenderSurfaceBase* surface, int32_t depthFormat);
void ReleaseSurfaceTextures(RenderSurfaceBase* surface);
// Rebuilds the textures at the full size times the scales (rounded up); nothing when that is the
// current scaled size, for placeholders, or without dynamic resolution.
void RescaleSurfaceTextures(RenderSurfaceBase* surface, float widthScale, float heightScale);
void SetSurfaceMemorylessMode(RenderSurfaceBase* surface, uint32_t mode);
bool IsPlaceholderSurface(const RenderSurfaceBase* surface);
// 0 for a null or placeholder surface; the second format is the stencil format of a depth surface.
MTLPixelFormat GetSurfacePixelFormat(const RenderSurfaceBase* surface);
MTLPixelFormat GetSurfaceSecondPixelFormat(const RenderSurfaceBase* surface);
// Makes the record's Metal part in memory the base layer allocated zeroed; the reverse before it is freed.
void ConstructRenderSurfaceMetal(RenderSurfaceBase* surface);
void DestructRenderSurfaceMetal(RenderSurfaceBase* surface);
