/*
 * Creates, resizes and releases the native textures behind colour and depth render surfaces.
 * BuildSurfaceTextureDescriptor turns a surface's fields into a descriptor and makes the main
 * texture, and the resolve and stencil textures are then derived from that descriptor. Textures of
 * a surface with an ID are also published in MetalTextureMap. Flags, sample count and memoryless
 * mode must be set before the create functions run, since they are read only there. Rescaling
 * unregisters and releases everything, then goes through the same create functions with the new
 * size.
 */
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"

#include <cmath>
#include <new>

namespace
{
// Halves the largest side until it reaches 1: 1024 x 512 x 1 gives 11 levels.
uint32_t FullMipChain(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t size = width > height ? width : height;
    size = size > depth ? size : depth;
    uint32_t count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// Clamps the count to 1 to 4, then falls back to 4 if the device refuses it. So 0 becomes 1, 8
// becomes 4, and 3 stays 3 only where the device supports it.
uint32_t SupportedSampleCount(uint32_t samples)
{
    if (samples == 0)
        samples = 1;
    if (samples > 4)
        samples = 4;
    MTLDevice* device = GetMetalDevice();
    if (device != nullptr && !device->supportsTextureSampleCount(samples))
        samples = 4;
    return samples;
}

// Makes the main texture when the surface has none yet (or follows the dynamic-resolution scale).
MTLTextureDescriptor BuildSurfaceTextureDescriptor(RenderSurfaceMetal& surface, MTLPixelFormat format, uint32_t width,
                                                   uint32_t height)
{
    // A zero size stands for the surface's full size; CreateMemorylessDepthTargets relies on this.
    if (width == 0 || height == 0)
    {
        width = surface.width;
        height = surface.height;
    }
    // Depth surfaces cannot be volumes. The change is written to the surface itself, so it lasts
    // beyond this call.
    if (!surface.colorSurface && surface.dimension == 3)
        surface.dimension = 2;
    // With memoryless MSAA the main texture is single-sampled, whatever count the surface asks
    // for. That also keeps the callers from making resolve textures, as they test the descriptor's
    // sample count.
    const uint32_t samples = (surface.memorylessMode & kMemorylessMSAA) != 0 ? 1 : surface.samples;

    MTLTextureDescriptor desc;
    desc.depth = 1;
    desc.arrayLength = 1;
    switch (surface.dimension)
    {
    case 3: desc.textureType = MTLTextureType3D; break;
    case 4: desc.textureType = MTLTextureTypeCube; break;
    case 5: desc.textureType = MTLTextureType2DArray; break;
    default: desc.textureType = MTLTextureType2D; break;
    }
    if (samples >= 2 && surface.dimension == 2)
        desc.textureType = MTLTextureType2DMultisample;
    // The surface's depth field serves twice: as planes for dimension 3 and as array length for 5
    // and 6.
    if (surface.dimension == 3)
        desc.depth = surface.depth;
    if (surface.dimension == 5 || surface.dimension == 6)
        desc.arrayLength = surface.depth;
    desc.width = width;
    desc.height = height;
    desc.pixelFormat = format;
    desc.mipmapLevelCount =
        (surface.flags & kSurfaceHasMipMaps) != 0 ? FullMipChain(width, height, surface.dimension == 3 ? desc.depth : 1) : 1;
    desc.sampleCount = SupportedSampleCount(samples);
    desc.usage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget;
    if ((surface.flags & kSurfaceRandomWrite) != 0)
        desc.usage |= MTLTextureUsageShaderWrite;
    if (GetGraphicsCapsMetal().hasMemorylessRenderTargets && (surface.flags & kSurfaceMemoryless) != 0)
        desc.storageMode = MTLStorageModeMemoryless;

    if (!surface.texture || (surface.flags & kSurfaceDynamicallyScalable) != 0)
    {
        // Recorded on the surface because RescaleSurfaceTextures needs the format to build the
        // textures again.
        surface.pixelFormat = format;
        MTLDevice* device = GetMetalDevice();
        surface.texture = device != nullptr ? device->newTextureWithDescriptor(desc) : nullptr;
        // Register clears the entry's second texture, so a resolve texture has to be set after
        // this, as CreateResolveTexture does.
        if (surface.texture && surface.textureID.m_ID != 0)
            MetalTextureMap::Register(surface.textureID.m_ID, surface.texture);
    }
    // Returned even when no texture was made, so callers can derive further textures from it.
    return desc;
}

// Copies the source descriptor, so size, format, mip count and usage match, and changes only what
// a single-sampled 2D target needs. Returns null when there is no device or the creation fails.
std::shared_ptr<MTLTexture> CreateResolveTexture(RenderSurfaceMetal& surface, const MTLTextureDescriptor& source)
{
    MTLTextureDescriptor desc = source;
    desc.sampleCount = 1;
    desc.textureType = MTLTextureType2D;
    // Resolved contents outlive the pass, so they cannot stay in tile memory.
    if (desc.storageMode == MTLStorageModeMemoryless)
        desc.storageMode = MTLStorageModePrivate;
    MTLDevice* device = GetMetalDevice();
    std::shared_ptr<MTLTexture> texture = device != nullptr ? device->newTextureWithDescriptor(desc) : nullptr;
    if (texture && surface.texture && !surface.texture->label().empty())
        texture->setLabel(surface.texture->label() + " resolved");
    if (texture && surface.textureID.m_ID != 0)
        MetalTextureMap::Set(surface.textureID.m_ID, texture);
    return texture;
}
} // namespace

// Constructs the surface in memory the caller already owns. colorSurface must be set beforehand,
// because it selects which of the two types is built.
void ConstructRenderSurfaceMetal(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (surface->colorSurface)
        new (static_cast<RenderSurfaceMetal*>(surface)) RenderSurfaceMetal;
    else
        new (static_cast<RenderDepthSurfaceMetal*>(surface)) RenderDepthSurfaceMetal;
}

// Runs the destructor only and leaves the memory to the caller. colorSurface must still have the
// value used at construction, or the wrong destructor runs.
void DestructRenderSurfaceMetal(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (surface->colorSurface)
        AsMetal(surface)->~RenderSurfaceMetal();
    else
        AsMetalDepth(surface)->~RenderDepthSurfaceMetal();
}

void CreateColorSurfaceTextures(RenderSurfaceBase* base, int32_t renderTextureFormat, uint32_t width, uint32_t height)
{
    // Placeholder surfaces stand without native textures, so nothing is made for them.
    if (base == nullptr || (base->flags & kSurfacePlaceholder) != 0)
        return;
    RenderSurfaceMetal& surface = *AsMetal(base);
    const MTLPixelFormat format = GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat(renderTextureFormat),
                                                                            (base->flags & kSurfaceSRGB) != 0);
    const MTLTextureDescriptor desc = BuildSurfaceTextureDescriptor(surface, format, width, height);
    // Dropped even when no new one follows, so a surface that is now single-sampled does not keep
    // an outdated resolve texture.
    surface.secondTexture.reset();
    if (desc.sampleCount > 1)
        surface.secondTexture = CreateResolveTexture(surface, desc);
}

void CreateDepthSurfaceTextures(RenderSurfaceBase* base, int32_t depthFormat, uint32_t width, uint32_t height)
{
    if (base == nullptr)
        return;
    RenderDepthSurfaceMetal& surface = *AsMetalDepth(base);
    const GraphicsCapsMetal& caps = GetGraphicsCapsMetal();
    if ((base->flags & kSurfacePlaceholder) == 0)
    {
        const MTLTextureDescriptor desc =
            BuildSurfaceTextureDescriptor(surface, GetMetalDepthPixelFormat(depthFormat), width, height);
        // The old companions go first, since each is made again only if its condition below still
        // holds.
        surface.secondTexture.reset();
        surface.resolvedDepthTexture.reset();
        surface.resolvedStencilTexture.reset();
        // Depth is resolved only for two or more samples, on a device that can do it, and when the
        // surface has not opted out.
        const bool resolve = desc.sampleCount >= 2 && (base->flags & kSurfaceNoDepthResolve) == 0 && caps.metalDepthResolve;
        if (resolve)
            surface.resolvedDepthTexture = CreateResolveTexture(surface, desc);
        const MTLPixelFormat stencil = GetMetalStencilPixelFormat(depthFormat);
        if (stencil != MTLPixelFormatInvalid && GetMetalDevice() != nullptr)
        {
            // Stencil gets a texture of its own that differs from the depth texture only in pixel
            // format.
            MTLTextureDescriptor stencilDesc = desc;
            stencilDesc.pixelFormat = stencil;
            surface.secondTexture = GetMetalDevice()->newTextureWithDescriptor(stencilDesc);
            if (resolve)
                surface.resolvedStencilTexture = CreateResolveTexture(surface, stencilDesc);
        }
    }
    // This lies outside the placeholder test on purpose of reach: a placeholder still gets its
    // depth format recorded by the call.
    if ((base->flags & kSurfaceNoDepthResolve) == 0 && !caps.metalDepthResolve)
        CreateMemorylessDepthTargets(base, depthFormat);
}

void CreateMemorylessDepthTargets(RenderSurfaceBase* base, int32_t depthFormat)
{
    RenderDepthSurfaceMetal& surface = *AsMetalDepth(base);
    // Stored before the early return, so the format is known even when no targets are made.
    surface.depthFormat = depthFormat;
    if ((base->flags & kSurfacePlaceholder) != 0 || (surface.memorylessMode & kMemorylessMSAA) == 0)
        return;
    MTLDevice* device = GetMetalDevice();
    if (device == nullptr)
        return;
    // The main texture normally exists by now, so this call serves mainly to get the descriptor.
    // Memoryless MSAA is set here, which makes the targets below single-sampled.
    const MTLTextureDescriptor desc = BuildSurfaceTextureDescriptor(surface, GetMetalDepthPixelFormat(depthFormat), 0, 0);
    surface.resolvedDepthTexture = device->newTextureWithDescriptor(desc);
    if (surface.resolvedDepthTexture && surface.texture && !surface.texture->label().empty())
        surface.resolvedDepthTexture->setLabel(surface.texture->label());
    const MTLPixelFormat stencil = GetMetalStencilPixelFormat(depthFormat);
    if (stencil != MTLPixelFormatInvalid)
    {
        MTLTextureDescriptor stencilDesc = desc;
        stencilDesc.pixelFormat = stencil;
        surface.resolvedStencilTexture = device->newTextureWithDescriptor(stencilDesc);
        // The stencil target takes its label from the surface's own stencil texture, as the depth
        // target does from the main one.
        if (surface.resolvedStencilTexture && surface.secondTexture && !surface.secondTexture->label().empty())
            surface.resolvedStencilTexture->setLabel(surface.secondTexture->label());
    }
}

// Drops only the surface's references. An entry in MetalTextureMap holds its own, which is why
// RescaleSurfaceTextures unregisters the ID as well.
void ReleaseSurfaceTextures(RenderSurfaceBase* base)
{
    if (base == nullptr)
        return;
    RenderSurfaceMetal& surface = *AsMetal(base);
    surface.texture.reset();
    surface.secondTexture.reset();
    // Only the depth type has these members, so the cast is valid only after this test.
    if (!base->colorSurface)
    {
        AsMetalDepth(base)->resolvedDepthTexture.reset();
        AsMetalDepth(base)->resolvedStencilTexture.reset();
    }
}

// Affects textures made after the call; those that exist are left alone.
void SetSurfaceMemorylessMode(RenderSurfaceBase* surface, uint32_t mode)
{
    if (surface != nullptr)
        AsMetal(surface)->memorylessMode = mode;
}

bool IsPlaceholderSurface(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfacePlaceholder) != 0;
}

// Asks the live texture, not the recorded pixelFormat, so a surface whose textures were released
// reports the invalid format.
MTLPixelFormat GetSurfacePixelFormat(const RenderSurfaceBase* surface)
{
    if (surface == nullptr || IsPlaceholderSurface(surface) || !AsMetal(surface)->texture)
        return MTLPixelFormatInvalid;
    return AsMetal(surface)->texture->pixelFormat();
}

MTLPixelFormat GetSurfaceSecondPixelFormat(const RenderSurfaceBase* surface)
{
    // A colour surface's second texture is a resolve target, not stencil, so it is reported as
    // having no second format.
    if (surface == nullptr || surface->colorSurface || IsPlaceholderSurface(surface) || !AsMetal(surface)->secondTexture)
        return MTLPixelFormatInvalid;
    return AsMetal(surface)->secondTexture->pixelFormat();
}

void RescaleSurfaceTextures(RenderSurfaceBase* base, float widthScale, float heightScale)
{
    if (base == nullptr || !GetGraphicsCaps().hasDynamicResolution || IsPlaceholderSurface(base))
        return;
    // Sizes round up: 1919 x 1081 at half scale becomes 960 x 541. The range test below is a
    // negated "inside", so a NaN scale is refused too, and the casts to 16 bits lose nothing.
    const float scaledWidth = std::ceil(float(base->width) * widthScale);
    const float scaledHeight = std::ceil(float(base->height) * heightScale);
    // Scales outside (0, 1] of a 16-bit size are not sizes a texture can have.
    if (!(scaledWidth >= 1.0f && scaledWidth <= 65535.0f && scaledHeight >= 1.0f && scaledHeight <= 65535.0f))
        return;
    const uint32_t width = uint32_t(scaledWidth), height = uint32_t(scaledHeight);
    // An unchanged size returns here, which avoids rebuilding the textures on every call.
    if (width == base->scaledWidth && height == base->scaledHeight)
        return;
    base->scaledWidth = uint16_t(width);
    base->scaledHeight = uint16_t(height);
    // The recorded format outlives the release below and is mapped back to an engine format for
    // the create functions.
    const MTLPixelFormat format = AsMetal(base)->pixelFormat;
    if (base->textureID.m_ID != 0)
        MetalTextureMap::Unregister(base->textureID.m_ID);
    // Needed before creating: BuildSurfaceTextureDescriptor keeps an existing texture unless the
    // surface is flagged as dynamically scalable, so the old size would otherwise remain.
    ReleaseSurfaceTextures(base);
    if (base->colorSurface)
        CreateColorSurfaceTextures(base, int32_t(GetRenderTextureFormatFromMetalPixelFormat(format)), width, height);
    else
        CreateDepthSurfaceTextures(base, GetDepthFormatFromMetalPixelFormat(format), width, height);
}
