/*
 * Computes the sizes of mip chains and fills a chain in place. Levels lie one after another
 * without gaps, each side halved, rounded down and kept at 1 or more. GenerateMipMaps walks
 * through the block and builds each level from the one before it, with a bilinear blit per slice
 * and, while there is more than one slice, a mean of neighbouring slices. The caller's block must
 * already have room for all the levels.
 */
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/Format.h"

namespace
{
int FloorLog2(int v)
{
    // __builtin_clz is undefined for zero. The -1 makes a count of floor log plus one come out as
    // 0.
    if (v <= 0)
        return -1;
    // For 300 there are 23 leading zeros in 32 bits, giving 8.
    return 31 - __builtin_clz(static_cast<uint32_t>(v));
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

// The element-wise mean of two reduced slices, in place into the first.
void AverageSlices(uint8_t* into, const uint8_t* other, size_t bytes, TextureFormat format)
{
    if (IsHalfTextureFormat(format))
    {
        for (size_t i = 0; i + 2 <= bytes; i += 2)
        {
            uint16_t a, b;
            std::memcpy(&a, into + i, 2);
            std::memcpy(&b, other + i, 2);
            const uint16_t mean = FloatToHalf((HalfToFloat(a) + HalfToFloat(b)) * 0.5f);
            std::memcpy(into + i, &mean, 2);
        }
    }
    else if (IsFloatTextureFormat(format))
    {
        for (size_t i = 0; i + 4 <= bytes; i += 4)
        {
            float a, b;
            std::memcpy(&a, into + i, 4);
            std::memcpy(&b, other + i, 4);
            const float mean = (a + b) * 0.5f;
            std::memcpy(into + i, &mean, 4);
        }
    }
    else if (format == kTexFormatRGB9e5Float)
    {
        // The shared exponent makes bytes meaningless on their own: average the decoded channels.
        for (size_t i = 0; i + 4 <= bytes; i += 4)
        {
            uint32_t a, b;
            std::memcpy(&a, into + i, 4);
            std::memcpy(&b, other + i, 4);
            float ar, ag, ab, br, bg, bb;
            DecodeRGB9E5(a, ar, ag, ab);
            DecodeRGB9E5(b, br, bg, bb);
            const uint32_t mean = EncodeRGB9E5((ar + br) * 0.5f, (ag + bg) * 0.5f, (ab + bb) * 0.5f);
            std::memcpy(into + i, &mean, 4);
        }
    }
    else
    {
        // The sum is an int, so 255 and 254 give 509 and then 254, rounded down, without wrapping
        // at 256.
        for (size_t i = 0; i < bytes; ++i)
            into[i] = static_cast<uint8_t>((into[i] + other[i]) >> 1);
    }
}
} // namespace

int CalculateMipMapCount3D(int width, int height, int depth)
{
    // A size of 256 x 64 x 1 gives max(8, 6, 0) + 1 = 9 levels.
    return Max(FloorLog2(width), Max(FloorLog2(height), FloorLog2(depth))) + 1;
}

int CalculateMipChainSize(int width, int height, TextureFormat format, int levelCount)
{
    // Needed because CalculateMipLevelSize raises each side to at least 1 and would count bytes
    // for an empty image.
    if (width == 0 || height == 0)
        return 0;
    int total = 0;
    for (int i = 0; i < levelCount; ++i)
        total += CalculateMipLevelSize(width, height, format, i);
    return total;
}

int CalculateFullMipChainSize(int width, int height, TextureFormat format)
{
    const int levels = Max(FloorLog2(Max(width, height)) + 1, 1);
    return CalculateMipChainSize(width, height, format, levels);
}

int CalculateMipLevelSize(int width, int height, TextureFormat format, int level)
{
    // Shifting an int by 32 or more is undefined, and 31 already takes any positive size to 0,
    // which becomes 1. A 100 x 30 image at level 3 is 12 x 3.
    const int shift = level < 31 ? level : 31;
    return CalculateImageSize(Max(width >> shift, 1), Max(height >> shift, 1), format);
}

void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, TextureFormat format)
{
    if (width <= 0 || height <= 0)
    {
        const core::string message =
            FormatString("Invalid width (%d) or height (%d) used for creating mipmaps.", width, height);
        WarningString(message.c_str());
        return;
    }
    depth = Max(depth, 1);
    // The base level is not counted here, as the loop starts from level 1.
    const int levels = Max(FloorLog2(width), Max(FloorLog2(height), FloorLog2(depth)));
    const int b = GetBytesPerPixel(format);
    uint8_t* current = pixels;
    uint8_t* temporary = nullptr;
    int w = width, h = height, d = depth;
    for (int level = 1; level <= levels; ++level)
    {
        const int nw = Max(w / 2, 1), nh = Max(h / 2, 1);
        const size_t sliceBytes = static_cast<size_t>(w) * h * b;
        const size_t nextSliceBytes = static_cast<size_t>(nw) * nh * b;
        // With 4 bytes per pixel, 8 x 8 x 4 puts level 1 at byte 1024 and, after its 4 x 4 x 2
        // pixels, level 2 at 1152.
        uint8_t* next = current + sliceBytes * d;
        if (d == 1)
        {
            ImageReference into(nw, nh, nw * b, format, next);
            into.BlitImage(ImageReference(w, h, w * b, format, current), kImageBlitBilinear);
        }
        else
        {
            // Made once, at the first level that needs it; later slices are no larger, so they fit
            // too.
            if (temporary == nullptr)
                temporary = static_cast<uint8_t*>(VZ_MALLOC(kMemTempAlloc, b + static_cast<size_t>(b) * nw * nh));
            ImageReference scratch(nw, nh, nw * b, format, temporary);
            // Output slice j comes from input slices 2j and 2j + 1. With d at 5 these are 0 to 3,
            // and slice 4 is not read.
            for (int j = 0; j < d / 2; ++j)
            {
                ImageReference slice(nw, nh, nw * b, format, next + nextSliceBytes * j);
                slice.BlitImage(ImageReference(w, h, w * b, format, current + sliceBytes * (2 * j)), kImageBlitBilinear);
                scratch.BlitImage(ImageReference(w, h, w * b, format, current + sliceBytes * (2 * j + 1)),
                                  kImageBlitBilinear);
                if (slice.IsValid() && scratch.IsValid())
                    AverageSlices(slice.GetImageData(), scratch.GetImageData(), nextSliceBytes, format);
            }
        }
        current = next;
        w = nw;
        h = nh;
        d = d > 1 ? d / 2 : 1;
    }
    VZ_FREE(kMemTempAlloc, temporary);
}
