#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"

// How a pixel of an image format is laid out, as the blitter, the clear and the flip read it. Two packed
// words then five masks (28 bytes): word 0 holds the type (bits 0-2), the bytes per pixel (3-7) and the bit
// counts of L, A, R and G (8-12, 13-17, 18-22, 23-27); word 1 the count of B (0-4) and the shifts of L, A,
// R, G and B (5-9, 10-14, 15-19, 20-24, 25-29).
struct ImagePixelFormatDesc
{
    enum Type : uint32_t
    {
        kTypeNone = 0,    // no per-channel description
        kTypeInteger = 1, // normalised 8- or 16-bit channels and packed 16-bit formats
        kTypeFloat = 2,   // 32-bit float components
        kTypeHalf = 4,    // 16-bit half components
    };
    enum Channel : int
    {
        kChannelL = 0,
        kChannelA = 1,
        kChannelR = 2,
        kChannelG = 3,
        kChannelB = 4,
    };

    uint32_t word0;
    uint32_t word1;
    uint32_t masks[5];

    uint32_t GetType() const { return word0 & 7; }
    int GetBytesPerPixel() const { return static_cast<int>((word0 >> 3) & 31); }
    int GetBitCount(Channel c) const
    {
        return static_cast<int>(c == kChannelB ? (word1 & 31) : (word0 >> (8 + 5 * c)) & 31);
    }
    int GetShift(Channel c) const { return static_cast<int>((word1 >> (5 + 5 * c)) & 31); }
    uint32_t GetMask(Channel c) const { return masks[c]; }
};

static_assert(sizeof(ImagePixelFormatDesc) == 28, "two packed words and five masks");

// The record of the format; every format without one of its own (Alpha8, 1001, block formats, unknown
// values) gets the one-byte alpha record.
const ImagePixelFormatDesc& GetImagePixelFormatDesc(TextureFormat format);
