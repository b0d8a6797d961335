#pragma once
#include "Platform/Metal/MetalTypes.h"

// What the stand-in knows of a pixel format to size its memory and to execute clears, resolves and
// mip generation on the CPU.
enum MTLPixelKind : uint8_t
{
    kMTLPixelOpaque = 0, // sized, copied, never interpreted (compressed, packed and integer formats)
    kMTLPixelUnorm8,
    kMTLPixelUnorm16,
    kMTLPixelFloat16,
    kMTLPixelFloat32,
    kMTLPixelDepth32,
    kMTLPixelStencil8,
    kMTLPixelDepth32Stencil8, // float depth, stencil byte, three bytes unused
};

struct MTLPixelFormatInfo
{
    uint32_t bytesPerBlock = 0; // 0: not a format the stand-in has
    uint32_t blockWidth = 1;
    uint32_t blockHeight = 1;
    uint32_t minBlocks = 1; // PVRTC levels never get smaller than 2 x 2 blocks
    MTLPixelKind kind = kMTLPixelOpaque;
    uint8_t channels = 0;
    bool bgra = false; // blue stored first
    bool srgb = false; // colour channels stored sRGB-encoded; values are linear
};

MTLPixelFormatInfo GetMTLPixelFormatInfo(MTLPixelFormat format);
bool IsMTLDepthFormat(MTLPixelFormat format);
bool IsMTLStencilFormat(MTLPixelFormat format);

// Bytes of one row of blocks and of one 2D image of the format, for a width and height in pixels.
size_t GetMTLBytesPerRow(MTLPixelFormat format, uint32_t width);
size_t GetMTLBytesPerImage(MTLPixelFormat format, uint32_t width, uint32_t height);

// Converts one pixel between memory and four doubles (colour RGBA; depth in [0], stencil in [1]).
// False for a kind the stand-in does not interpret.
bool EncodeMTLPixel(MTLPixelFormat format, const double value[4], void* pixel);
bool DecodeMTLPixel(MTLPixelFormat format, const void* pixel, double value[4]);
