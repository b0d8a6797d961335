#pragma once
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Image/ImageRowTypes.h"

// Row kernels of the scaling blits. Nearest kernels by bytes per pixel (1-4); integer bilinear kernels for
// 5, 1000, 14, 4, 1001, 1, 63, 3, 8, 7, 2, 13, 62 and 9; float bilinear kernels for 18, 19, 23, 20, 6, 15,
// 16, 17 and 22. The empty pair where there is none.
ImageRowConverter GetNearestRowKernel(TextureFormat format);
ImageRowConverter GetBilinearRowKernel(TextureFormat format);
ImageRowConverter GetFloatBilinearRowKernel(TextureFormat format);
// Mode 1 nearest, mode 2 bilinear, anything else the empty pair.
ImageRowConverter GetScaleRowKernel(TextureFormat format, ImageBlitMode mode);

// Sampling of one axis from size S to size D in 16.16 fixed point (unsigned arithmetic).
struct ImageScaleAxis
{
    uint32_t start;
    uint32_t step;
};
// Mode 2: shrinking aligns texel centres; growing puts the first and last samples on the first and last
// source pixels.
ImageScaleAxis ComputeBilinearScaleAxis(uint32_t sourceSize, uint32_t destinationSize);
ImageScaleAxis ComputeNearestScaleAxis(uint32_t sourceSize, uint32_t destinationSize);

// Scales a floating-point image into one of the same format ("Bilinear floating-point blitter is not
// supported for different pixel formats" otherwise).
void BlitImageBilinear(const ImageReference& source, const ImageReference& destination);
