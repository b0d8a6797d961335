#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageReference.h"

// An image of tight rows in temporary memory for a read-back; pixels is null when none was had.
struct GITemporaryImage
{
    GITemporaryImage(int32_t width, int32_t height, TextureFormat format, int32_t bytesPerTexel)
        : pixels(static_cast<uint8_t*>(
              VZ_MALLOC_ALIGNED(kMemTempAlloc, size_t(width) * size_t(height) * size_t(bytesPerTexel), 16))),
          image(width, height, width * bytesPerTexel, format, pixels)
    {
    }
    ~GITemporaryImage() { VZ_FREE(kMemTempAlloc, pixels); }
    GITemporaryImage(const GITemporaryImage&) = delete;
    GITemporaryImage& operator=(const GITemporaryImage&) = delete;

    uint8_t* pixels;
    ImageReference image;
};
