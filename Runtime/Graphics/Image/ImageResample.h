#pragma once
#include "Runtime/Graphics/Image/ImageReference.h"

// Blit mode 3: resampling with stb_image_resize through an intermediate format; a plain conversion when the
// sizes are equal. Per axis a cubic B-spline where the axis grows or keeps its size and Mitchell where it
// shrinks; shrinking HDR images uses the positive Mitchell variant instead (kernel 6), which keeps values
// from ringing below zero.
void BlitImageHighQuality(const ImageReference& source, const ImageReference& destination, bool sRGB);

// The intermediate format of a mode-3 blit between the two formats.
TextureFormat ChooseHighQualityBlitFormat(TextureFormat source, TextureFormat destination);

// The kernels of the resampler by stb_image_resize's filter numbers, plus 6.
float EvaluateResampleKernel(int filter, float x);
