#pragma once
#include <cstdint>
#include <memory>

class GfxDeviceMetal;
class MTLTexture;
struct RenderSurfaceBase;

// Engine render surfaces over textures the shell's display surfaces own, and the copy of an offscreen
// colour surface onto a display. On the real device, never through a render thread.

struct ShellSurfaceDescMetal
{
    uint32_t width;
    uint32_t height;
    int32_t samples;
};

// Allocated when surface is null. The texture goes under the surface's texture id (a new tracked id
// the first time); a colour surface's second texture is its resolve texture (sampling the id then
// reads the resolved pixels), a depth surface's its stencil. A display link makes that display's
// drawable the surface's texture when a pass first targets it.
RenderSurfaceBase* CreateOrUpdateShellSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* surface, bool color,
                                                   const std::shared_ptr<MTLTexture>& texture,
                                                   const std::shared_ptr<MTLTexture>& second, void* displayLink,
                                                   const ShellSurfaceDescMetal& desc);
// The surface keeps no native textures and takes the desc's size.
void EmptyShellSurfaceMetal(RenderSurfaceBase* surface, const ShellSurfaceDescMetal& desc);
// Draws the source's resolved (else only) texture over the destination's, the display's drawable
// when the destination is linked to one (taking it, if the frame has not yet).
void BlitShellSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* source, RenderSurfaceBase* destination);
