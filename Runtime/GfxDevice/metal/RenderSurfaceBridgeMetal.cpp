/*
 * Wraps textures supplied by the caller in engine render surfaces and copies one such surface onto
 * another. Creating or updating a surface stores the textures in it and registers them under its
 * texture ID, so code that samples by ID finds the current ones. The blit first takes the
 * destination's pending drawable, then uses a plain copy when the textures match and a shader pass
 * otherwise.
 */
#include "Runtime/GfxDevice/metal/RenderSurfaceBridgeMetal.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalBuiltinShaders.h"
#include "Runtime/GfxDevice/metal/MetalPluginInterface.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

namespace
{
// Sizes are cut to 16 bits, and the scaled size starts equal to the full one. A sample count of 0
// or below becomes 1.
void CopyDesc(RenderSurfaceBase& surface, const ShellSurfaceDescMetal& desc)
{
    surface.width = surface.scaledWidth = uint16_t(desc.width);
    surface.height = surface.scaledHeight = uint16_t(desc.height);
    surface.samples = uint8_t(desc.samples > 1 ? desc.samples : 1);
    surface.depth = 1;
    surface.mipCount = 1;
    surface.dimension = 2;
}

// The display's drawable, when the destination is linked to one and one can be had.
std::shared_ptr<MTLTexture> DestinationTexture(RenderSurfaceBase* destination)
{
    // Must run before the textures are read below, because it can replace them with the drawable.
    AcquirePendingDrawable(destination);
    const RenderSurfaceMetal& metal = *AsMetal(destination);
    return metal.secondTexture ? metal.secondTexture : metal.texture;
}
} // namespace

RenderSurfaceBase* CreateOrUpdateShellSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* surface, bool color,
                                                   const std::shared_ptr<MTLTexture>& texture,
                                                   const std::shared_ptr<MTLTexture>& second, void* displayLink,
                                                   const ShellSurfaceDescMetal& desc)
{
    // A surface that is passed in is updated in place and keeps its texture ID.
    if (surface == nullptr)
        surface = device.AllocRenderSurface(color);
    if (surface == nullptr)
        return nullptr;
    CopyDesc(*surface, desc);
    surface->colorSurface = color;
    surface->backBuffer = false;
    const bool memoryless = texture && GetGraphicsCapsMetal().hasMemorylessRenderTargets &&
                            texture->storageMode() == MTLStorageModeMemoryless;
    // The flags are overwritten, not merged, so those from an earlier update do not survive.
    surface->flags = memoryless ? uint32_t(kSurfaceMemoryless) : 0u;
    // An ID is made only once there is a texture to put under it, and later updates reuse it.
    if (texture && surface->textureID.m_ID == 0)
        surface->textureID = device.CreateTrackedTextureID();
    RenderSurfaceMetal& metal = *AsMetal(surface);
    metal.texture = texture;
    metal.pixelFormat = texture ? texture->pixelFormat() : MTLPixelFormatInvalid;
    metal.secondTexture = second;
    // Depth surfaces take no display link, whatever the caller passes.
    metal.pendingDisplay = color ? displayLink : nullptr;
    if (surface->textureID.m_ID != 0)
    {
        // Register has to come first: it creates the entry that Set needs and clears any second
        // texture. A depth surface's second texture is stencil, so it is not put in the map, where
        // it would pass for a resolve texture.
        MetalTextureMap::Register(surface->textureID.m_ID, texture);
        if (color && second)
            MetalTextureMap::Set(surface->textureID.m_ID, second);
    }
    return surface;
}

void EmptyShellSurfaceMetal(RenderSurfaceBase* surface, const ShellSurfaceDescMetal& desc)
{
    if (surface == nullptr)
        return;
    ReleaseSurfaceTextures(surface);
    if (surface->colorSurface)
        AsMetal(surface)->pendingDisplay = nullptr;
    CopyDesc(*surface, desc);
}

void BlitShellSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    const RenderSurfaceMetal& from = *AsMetal(source);
    // A multisampled source is read through its resolved texture when it has one.
    const std::shared_ptr<MTLTexture> input = from.secondTexture ? from.secondTexture : from.texture;
    const std::shared_ptr<MTLTexture> output = DestinationTexture(destination);
    if (!input || !output)
        return;
    MetalContext& context = device.GetContext();
    // Metal allows one open encoder per command buffer, so the render encoder must end before a
    // blit encoder can begin.
    if (context.IsRenderEncoderOpen())
        context.EndRenderEncoder();
    // Same size and format: a plain copy, exact and without a pass.
    if (input->width() == output->width() && input->height() == output->height() &&
        input->pixelFormat() == output->pixelFormat() && input->sampleCount() == 1)
    {
        // Without a blit encoder nothing is copied; there is no fall back to the shader pass.
        if (std::shared_ptr<MTLBlitCommandEncoder> blit = context.GetBlitEncoder())
        {
            blit->copyFromTexture(input, 0, 0, MTLOrigin{0, 0, 0}, MTLSize{input->width(), input->height(), 1}, output,
                                  0, 0, MTLOrigin{0, 0, 0});
            blit->endEncoding();
        }
        return;
    }
    // Differing sizes or formats, and multisampled input, need a draw, which can scale and
    // convert.
    MetalBuiltinShaders& shaders = GetBuiltinBlitShaders();
    if (shaders.Create(output))
        shaders.Blit(device, input, 0, 0, 0, 0, false);
}
