/*
 * Resolves two texture IDs through MetalTextureMap and works out how one can be copied onto the
 * other. Slice and mip counts are the smaller of the two textures', so a loop over them stays
 * inside both. When the formats differ, the destination is either swapped for a view in the
 * source's format or the pair is marked as not copyable.
 */
#include "Runtime/GfxDevice/metal/MetalTextureCopyPair.h"

#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"

#include <algorithm>

namespace
{
int32_t Slices(const MTLTexture& texture)
{
    switch (texture.textureType())
    {
    case MTLTextureType1DArray:
    case MTLTextureType2DArray: return int32_t(texture.arrayLength());
    // A cube against a 2D array of 8 gives min(6, 8) = 6 common slices.
    case MTLTextureTypeCube: return 6;
    default: return 1;
    }
}
} // namespace

MetalTextureCopyPair GetCopyTexturePair(uint32_t sourceID, uint32_t destinationID, bool forceView)
{
    MetalTextureCopyPair pair;
    const MetalTextureEntry* source = MetalTextureMap::Lookup(sourceID);
    const MetalTextureEntry* destination = MetalTextureMap::Lookup(destinationID);
    if (source == nullptr || destination == nullptr)
        return pair;
    // Reading prefers the second texture, while writing goes to the destination's main one.
    std::shared_ptr<MTLTexture> src = source->secondTexture ? source->secondTexture : source->texture;
    std::shared_ptr<MTLTexture> dst = destination->texture;
    if (!src || !dst)
        return pair;
    pair.sliceCount = std::max(0, std::min(Slices(*src), Slices(*dst)));
    pair.mipCount = std::max(0, int32_t(std::min(src->mipmapLevelCount(), dst->mipmapLevelCount())));
    pair.copyable = true;
    if (src->pixelFormat() != dst->pixelFormat())
    {
        if (forceView || !IsMetalCopyCompatiblePixelFormat(dst->pixelFormat()))
        {
            // The view spans the destination's own slices, not the common count, so a cube keeps
            // the six faces its type requires.
            const int32_t slices = Slices(*dst);
            dst = GetGraphicsCapsMetal().metalTextureViews
                      ? dst->newTextureViewWithPixelFormat(src->pixelFormat(), dst->textureType(),
                                                           MTLRange{0, size_t(pair.mipCount)}, MTLRange{0, size_t(slices)})
                      : dst->newTextureViewWithPixelFormat(src->pixelFormat());
        }
        else
            pair.copyable = false;
    }
    pair.source = src;
    pair.destination = dst;
    pair.blockWidth = int32_t(std::max(1u, GetMetalPixelFormatBlockWidth(src->pixelFormat())));
    return pair;
}
