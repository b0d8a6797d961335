#pragma once
#include <cstdint>
#include <memory>

class MTLTexture;

// What a copy between two texture IDs works with: the textures (the destination as a view in the source's
// format when one was needed), the common slice and mip counts, the source's block width, and whether a
// blit can copy (false: the formats differ and only a draw converts).
struct MetalTextureCopyPair
{
    std::shared_ptr<MTLTexture> source;
    std::shared_ptr<MTLTexture> destination;
    int32_t sliceCount = 0;
    int32_t mipCount = 0;
    int32_t blockWidth = 1;
    bool copyable = false;
};

MetalTextureCopyPair GetCopyTexturePair(uint32_t sourceID, uint32_t destinationID, bool forceView);
