/*
 * Copies texture contents on the GPU, and builds mip chains, through Metal blit encoders. The copy
 * entry points turn their texture IDs into a pair, describe the slices, mips, offsets and extents
 * in a request, and hand both to one shared routine. That routine closes an open render encoder,
 * refuses partial PVRTC copies, then either draws the levels with the builtin blit shaders when
 * the pair is not copyable, or records one blit copy per slice and mip.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/MetalBuiltinShaders.h"
#include "Runtime/GfxDevice/metal/MetalTextureCopyPair.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Logging/LogAssert.h"

#include <algorithm>

namespace
{
// Offsets and extents are in texels of the first copied level, not of level zero; the copy loop
// halves them for each further level. The defaults describe one slice and one mip of depth 1, so a
// caller sets only what differs.
struct CopyRequest
{
    int32_t sourceSlice = 0, sourceMip = 0, sourceX = 0, sourceY = 0, sourceZ = 0;
    int32_t destinationSlice = 0, destinationMip = 0, destinationX = 0, destinationY = 0, destinationZ = 0;
    int32_t sliceCount = 1, mipCount = 1;
    int32_t width = 0, height = 0, depth = 1;
};

bool IsPVRTC(const MTLTexture& texture)
{
    return texture.pixelFormat() >= 160 && texture.pixelFormat() <= 167;
}

// Compares against the size of the given mip: a 256 wide texture at mip 2 is 64 wide, so a width
// of 32 is partial. The level size is not floored at 1, so a tiny level whose width was raised to
// a full block still counts as whole.
bool IsSubRegion(const MTLTexture& texture, int32_t x, int32_t y, int32_t mip, int32_t width, int32_t height)
{
    return x > 0 || y > 0 || width < int32_t(texture.width() >> mip) || height < int32_t(texture.height() >> mip);
}

// Shifting a 32-bit value by 32 or more is undefined in C++, so counts from 31 up give 0, which is
// where a non-negative value ends anyway.
int32_t Shifted(int32_t value, int32_t shift)
{
    return shift < 31 ? value >> shift : 0;
}
} // namespace

static void CopyTextureImpl(GfxDeviceMetalBase& device, const MetalTextureCopyPair& pair, CopyRequest request)
{
    MetalContext& context = device.GetContext();
    // Metal allows one active encoder per command buffer, so the render encoder has to end before
    // a blit encoder or another pass can start.
    if (context.IsRenderEncoderOpen())
        context.EndRenderEncoder();
    if (!pair.source || !pair.destination)
        return;
    const MTLTexture& src = *pair.source;
    const MTLTexture& dst = *pair.destination;
    // PVRTC blocks are decoded together with their neighbours, so part of a level cannot be
    // replaced on its own. Each side is tested against its own level size, because a region that
    // fills the source level may cover only part of the destination level.
    if ((IsPVRTC(src) && IsSubRegion(src, request.sourceX, request.sourceY, request.sourceMip, request.width, request.height)) ||
        (IsPVRTC(dst) &&
         IsSubRegion(dst, request.destinationX, request.destinationY, request.destinationMip, request.width, request.height)))
    {
        PrintfConsole("Metal: CopyTexture cannot be used with a subregion of a texture that has a PVRTC pixel format\n");
        return;
    }
    if (!pair.copyable)
    {
        // Formats a blit cannot convert are drawn, whole levels at a time.
        MetalBuiltinShaders& shaders = GetBuiltinBlitShaders();
        if (!shaders.Create(pair.destination))
            return;
        for (int32_t i = 0; i < request.sliceCount; ++i)
            for (int32_t j = 0; j < request.mipCount; ++j)
                shaders.Blit(device, pair.source, uint32_t(request.sourceSlice + i), uint32_t(request.sourceMip + j),
                             uint32_t(request.destinationSlice + i), uint32_t(request.destinationMip + j), false);
        return;
    }
    if (request.sourceMip < 0 || request.destinationMip < 0 || request.sliceCount <= 0)
        return;
    // Cuts the range to the levels that exist: with 5 source levels, a start at mip 3 and a count
    // of 4, two remain. The destination may cut it further. A start beyond the last level makes
    // the count zero or negative, which the test after both clamps catches.
    if (request.sourceMip + request.mipCount >= int32_t(src.mipmapLevelCount()))
        request.mipCount = int32_t(src.mipmapLevelCount()) - request.sourceMip;
    if (request.destinationMip + request.mipCount >= int32_t(dst.mipmapLevelCount()))
        request.mipCount = int32_t(dst.mipmapLevelCount()) - request.destinationMip;
    if (request.mipCount <= 0)
        return;
    std::shared_ptr<MTLBlitCommandEncoder> blit = context.GetBlitEncoder();
    if (!blit)
        return;
    for (int32_t i = 0; i < request.sliceCount; ++i)
        for (int32_t j = 0; j < request.mipCount; ++j)
        {
            const MTLOrigin from{uint32_t(Shifted(request.sourceX, j)), uint32_t(Shifted(request.sourceY, j)),
                                 uint32_t(Shifted(request.sourceZ, j))};
            // Small levels are raised to a full block, since compressed data cannot be copied in
            // smaller pieces. With a blockWidth of 4, a width of 16 gives 16, 8, 4, 4, 4 over five
            // levels. Depth is floored at 1 instead.
            const MTLSize size{uint32_t(std::max(Shifted(request.width, j), pair.blockWidth)),
                               uint32_t(std::max(Shifted(request.height, j), pair.blockWidth)),
                               uint32_t(std::max(Shifted(request.depth, j), 1))};
            const MTLOrigin to{uint32_t(Shifted(request.destinationX, j)), uint32_t(Shifted(request.destinationY, j)),
                               uint32_t(Shifted(request.destinationZ, j))};
            blit->copyFromTexture(pair.source, uint32_t(request.sourceSlice + i), uint32_t(request.sourceMip + j), from, size,
                                  pair.destination, uint32_t(request.destinationSlice + i),
                                  uint32_t(request.destinationMip + j), to);
        }
    // The encoder must be ended before the command buffer can take another encoder or be
    // committed.
    blit->endEncoding();
}

// Metal accepts mip generation only for textures with more than one level, so surfaces without the
// mip flag are skipped, as are those without a texture. The null test has to stay first because
// the others read through the pointer.
void GfxDeviceMetal::GenerateMips(RenderSurfaceBase* surface)
{
    if (surface == nullptr || (surface->flags & kSurfaceHasMipMaps) == 0 || !AsMetal(surface)->texture)
        return;
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    if (std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder())
    {
        blit->generateMipmapsForTexture(AsMetal(surface)->texture);
        blit->endEncoding();
    }
}

// Copies as many slices and mips as the pair reports, starting from the extents of source level
// zero. Without a source the extents stay zero, and the shared routine returns before using them.
void GfxDeviceMetal::CopyTexture(TextureID source, TextureID destination)
{
    const MetalTextureCopyPair pair = GetCopyTexturePair(source.m_ID, destination.m_ID, false);
    CopyRequest request;
    request.sliceCount = pair.sliceCount;
    request.mipCount = pair.mipCount;
    if (pair.source)
    {
        request.width = int32_t(pair.source->width());
        request.height = int32_t(pair.source->height());
        request.depth = int32_t(pair.source->depth());
    }
    CopyTextureImpl(*this, pair, request);
}

// Copies one slice of one mip. The extents are those of the chosen level: a 256 by 64 source at
// mip 3 gives 32 by 8.
void GfxDeviceMetal::CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination,
                                        int32_t destinationElement, int32_t destinationMip)
{
    const MetalTextureCopyPair pair = GetCopyTexturePair(source.m_ID, destination.m_ID, false);
    CopyRequest request;
    request.sourceSlice = sourceElement;
    request.sourceMip = sourceMip;
    request.destinationSlice = destinationElement;
    request.destinationMip = destinationMip;
    // A negative mip is not a valid shift count, so the extents are left at zero in that case.
    if (pair.source && sourceMip >= 0)
    {
        request.width = std::max(Shifted(int32_t(pair.source->width()), sourceMip), pair.blockWidth);
        request.height = std::max(Shifted(int32_t(pair.source->height()), sourceMip), pair.blockWidth);
        // A volume's level is thinner too.
        request.depth = std::max(Shifted(int32_t(pair.source->depth()), sourceMip), 1);
    }
    CopyTextureImpl(*this, pair, request);
}

// The rectangle and the destination offset are in texels of their own mips, because a single level
// is copied and nothing is scaled.
void GfxDeviceMetal::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, const GfxRectInt& sourceRect,
                                       TextureID destination, int32_t destinationElement, int32_t destinationMip,
                                       int32_t destinationX, int32_t destinationY)
{
    const MetalTextureCopyPair pair = GetCopyTexturePair(source.m_ID, destination.m_ID, true);
    CopyRequest request;
    request.sourceSlice = sourceElement;
    request.sourceMip = sourceMip;
    request.sourceX = sourceRect.x;
    request.sourceY = sourceRect.y;
    request.width = sourceRect.width;
    request.height = sourceRect.height;
    request.destinationSlice = destinationElement;
    request.destinationMip = destinationMip;
    request.destinationX = destinationX;
    request.destinationY = destinationY;
    // Negative offsets would turn into huge unsigned origins, -1 becoming 4294967295. An empty
    // rectangle must stop here too, as the block floor in the copy loop would otherwise enlarge it
    // to a block.
    if (sourceRect.x < 0 || sourceRect.y < 0 || destinationX < 0 || destinationY < 0 || sourceRect.width <= 0 ||
        sourceRect.height <= 0)
        return;
    CopyTextureImpl(*this, pair, request);
}
