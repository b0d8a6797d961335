#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

// Turns Crunch data into ordinary DXT or ETC data: imageCount complete mip chains one after the other, each
// from level firstMip (clamped to the mip count) down to 1 x 1. *inOutFormat becomes the decoded format and
// *inOutSize the bytes of the result. Returns a new buffer (16-byte aligned, freed by the caller under
// memLabel), or null after logging the error.
void* LoadCrunchedTextureData(const void* data, uint32_t* inOutSize, TextureFormat* inOutFormat, int mipCount, int width,
                              int height, int imageCount, MemLabelId memLabel, int firstMip);
// The upload jobs' name for the same decoder entry; a cube map's faces are its images.
inline void* DecrunchTextureData(const void* data, uint32_t* inOutSize, TextureFormat* inOutFormat, int mipCount,
                                 int width, int height, int faces, MemLabelId label, int firstLevel)
{
    return LoadCrunchedTextureData(data, inOutSize, inOutFormat, mipCount, width, height, faces, label, firstLevel);
}
