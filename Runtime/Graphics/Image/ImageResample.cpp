/*
 * Resizes one image into another, through stb_image_resize or, when a 32-bit float image shrinks
 * along an axis, through a separable resampler of its own. BlitImageHighQuality picks a working
 * format, converts the source if it must, resamples, and converts the result if the destination
 * could not be written directly. Resample then chooses a filter per axis, and that choice decides
 * which resampler runs. A format returned by ChooseHighQualityBlitFormat needs a case in
 * GetResampleLayout, since Resample writes nothing without one.
 */
#include "Runtime/Graphics/Image/ImageResample.h"
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Utilities/DynamicArray.h"

// The resampler's working memory comes from the engine's temporary allocator, 16-byte aligned.
#define STBIR_MALLOC(size, context) ((void)(context), MallocWithLabel((size), kMemTempAlloc, 16, __FILE__, __LINE__))
// Both allocation macros have to be defined before the include below, because stb_image_resize
// falls back to malloc and free without them. STB_IMAGE_RESIZE_STATIC keeps the library's
// functions local to this translation unit, so another copy in the program cannot clash at link
// time.
#define STBIR_FREE(ptr, context) ((void)(context), FreeWithLabel((ptr), kMemTempAlloc))
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace
{
constexpr int kFilterBSpline = STBIR_FILTER_CUBICBSPLINE; // 3
constexpr int kFilterMitchell = STBIR_FILTER_MITCHELL;    // 5
// One past the library's own filter numbers, so it must not reach stbir_resize; Resample sends it
// to ResampleFloatImage instead.
constexpr int kFilterPositiveMitchell = 6;

// How the resampler sees each format it may run on.
struct ResampleLayout
{
    int channels;
    int alphaChannel; // -1: none
    stbir_datatype type;
};

// Only the channel count, the position of alpha and the component type matter, so RGB24 and BGR24
// can share a layout. The alpha index matters for sRGB blits: the library leaves that channel
// linear while it decodes the others. On false the layout is left unset.
bool GetResampleLayout(TextureFormat format, ResampleLayout& layout)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        layout = {1, 0, STBIR_TYPE_UINT8};
        return true;
    case kTexFormatRGB24:
    case kTexFormatBGR24:
        layout = {3, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_UINT8};
        return true;
    case kTexFormatRGBA32:
    case kTexFormatBGRA32:
        layout = {4, 3, STBIR_TYPE_UINT8};
        return true;
    case kTexFormatARGB32:
        layout = {4, 0, STBIR_TYPE_UINT8};
        return true;
    case kTexFormatARGBFloat:
        layout = {4, 0, STBIR_TYPE_FLOAT};
        return true;
    case kTexFormatR16:
        layout = {1, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_UINT16};
        return true;
    case kTexFormatRGBAFloat:
        layout = {4, 3, STBIR_TYPE_FLOAT};
        return true;
    case kTexFormatRGBFloat:
        layout = {3, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_FLOAT};
        return true;
    default:
        return false;
    }
}

int FilterForAxis(int sourceSize, int destinationSize, bool hdr)
{
    if (destinationSize >= sourceSize)
        return kFilterBSpline;
    return hdr ? kFilterPositiveMitchell : kFilterMitchell;
}

// One axis of the separable float resampler: for each output sample its first input index and weights,
// normalised to sum 1; input indices beyond the edges are clamped.
struct AxisWeights
{
    dynamic_array<int> first{kMemTempAlloc};
    dynamic_array<int> count{kMemTempAlloc};
    dynamic_array<float> weights{kMemTempAlloc}; // count[i] weights for output i, one after another
    // Where the run of output i starts in weights. It is stored because the runs can differ in
    // length.
    dynamic_array<int> offset{kMemTempAlloc};
};

AxisWeights BuildAxisWeights(int sourceSize, int destinationSize, int filter)
{
    AxisWeights axis;
    const float scale = static_cast<float>(destinationSize) / static_cast<float>(sourceSize);
    // The kernels of both filters reach 2 input pixels when growing, 2 / scale when shrinking.
    const float support = scale >= 1.0f ? 2.0f : 2.0f / scale;
    // Shrinking widens the footprint, and this factor squeezes the distances back into the
    // kernel's range of -2 to 2.
    const float kernelScale = scale >= 1.0f ? 1.0f : scale;
    for (int o = 0; o < destinationSize; ++o)
    {
        // Pixel centres are lined up, not pixel corners. Shrinking 4 pixels to 2 gives scale 0.5,
        // so output 0 sits at 0.5 / 0.5 - 0.5 = 0.5, midway between inputs 0 and 1; with a support
        // of 4 its inputs run from -4 to 5. The range stays unclamped here, and the reader clamps
        // each index.
        const float centre = (static_cast<float>(o) + 0.5f) / scale - 0.5f;
        const int lo = static_cast<int>(std::floor(centre - support));
        const int hi = static_cast<int>(std::ceil(centre + support));
        axis.first.push_back(lo);
        axis.offset.push_back(static_cast<int>(axis.weights.size()));
        float total = 0.0f;
        for (int i = lo; i <= hi; ++i)
        {
            const float w = EvaluateResampleKernel(filter, (static_cast<float>(i) - centre) * kernelScale);
            axis.weights.push_back(w);
            total += w;
        }
        const int n = hi - lo + 1;
        axis.count.push_back(n);
        // Sampled at whole pixels, the kernel does not add up to 1; at half size the raw sum is
        // near 2. Dividing by it keeps a flat area at its value.
        if (total != 0.0f)
            for (int k = 0; k < n; ++k)
                axis.weights[axis.offset.back() + k] /= total;
    }
    return axis;
}

// Repeats the edge pixel: with size 4, index -2 reads pixel 0 and index 5 reads pixel 3.
int ClampIndex(int i, int size)
{
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// The resampler for the filter stb_image_resize has no slot for: float images, separable, edges clamped.
void ResampleFloatImage(const ImageReference& source, const ImageReference& destination, int channels,
                        int filterX, int filterY)
{
    const int sw = source.GetWidth(), sh = source.GetHeight();
    const int dw = destination.GetWidth(), dh = destination.GetHeight();
    const AxisWeights ax = BuildAxisWeights(sw, dw, filterX);
    const AxisWeights ay = BuildAxisWeights(sh, dh, filterY);
    // Horizontal pass into sh rows of dw pixels, then the vertical pass into the destination.
    dynamic_array<float> rows(static_cast<size_t>(sh) * dw * channels, kMemTempAlloc);
    for (int y = 0; y < sh; ++y)
    {
        const float* in = reinterpret_cast<const float*>(source.GetRowPtr(y));
        // The intermediate rows are packed without padding, unlike the two views, whose rows may
        // be padded and are reached through GetRowPtr.
        float* out = rows.data() + static_cast<size_t>(y) * dw * channels;
        for (int o = 0; o < dw; ++o)
            for (int c = 0; c < channels; ++c)
            {
                float sum = 0.0f;
                for (int k = 0; k < ax.count[o]; ++k)
                    sum += ax.weights[ax.offset[o] + k] * in[ClampIndex(ax.first[o] + k, sw) * channels + c];
                out[o * channels + c] = sum;
            }
    }
    for (int o = 0; o < dh; ++o)
    {
        float* out = reinterpret_cast<float*>(destination.GetRowPtr(o));
        // Vertically the channels do not mix, so a row is treated as dw * channels separate
        // columns. The horizontal pass must be complete by now, as one output row draws on several
        // intermediate rows.
        for (int x = 0; x < dw * channels; ++x)
        {
            float sum = 0.0f;
            for (int k = 0; k < ay.count[o]; ++k)
                sum += ay.weights[ay.offset[o] + k] * rows[static_cast<size_t>(ClampIndex(ay.first[o] + k, sh)) * dw * channels + x];
            out[x] = sum;
        }
    }
}

// Resamples between two images of the same format, which the layout table knows.
void Resample(const ImageReference& source, const ImageReference& destination, bool sRGB)
{
    ResampleLayout layout;
    if (!GetResampleLayout(source.GetFormat(), layout))
        return;
    const bool hdr = IsHDRTextureFormat(source.GetFormat());
    const int filterX = FilterForAxis(source.GetWidth(), destination.GetWidth(), hdr);
    const int filterY = FilterForAxis(source.GetHeight(), destination.GetHeight(), hdr);
    // One shrinking axis is enough to leave the library path. An HDR image going from 100x100 to
    // 50x200 uses the positive Mitchell across and the B-spline down, both in ResampleFloatImage,
    // where sRGB plays no part.
    if (filterX == kFilterPositiveMitchell || filterY == kFilterPositiveMitchell)
    {
        // Every HDR format that reaches here is 32-bit float.
        ResampleFloatImage(source, destination, layout.channels, filterX, filterY);
        return;
    }
    // The premultiplied flag stops the library from weighting colour by alpha, so each channel is
    // filtered on its own.
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                 destination.GetImageData(), destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(),
                 layout.type, layout.channels, layout.alphaChannel, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP,
                 STBIR_EDGE_CLAMP, static_cast<stbir_filter>(filterX), static_cast<stbir_filter>(filterY),
                 sRGB ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR, nullptr);
}
} // namespace

float EvaluateResampleKernel(int filter, float x)
{
    const float a = std::fabs(x);
    switch (filter)
    {
    // The weight is 4/6 at distance 0, 1/6 at distance 1 and 0 from distance 2 on.
    case kFilterBSpline:
        if (a < 1.0f)
            return (4.0f + x * x * (3.0f * a - 6.0f)) / 6.0f;
        if (a < 2.0f)
            return (8.0f + a * (-12.0f + a * (6.0f - a))) / 6.0f;
        return 0.0f;
    case kFilterPositiveMitchell:
    {
        if (a >= 2.0f)
            return 0.0f;
        const float mitchell = a < 1.0f ? (21.0f * a * a * a - 36.0f * a * a + 16.0f) / 18.0f
                                        : (-7.0f * a * a * a + 36.0f * a * a - 60.0f * a + 32.0f) / 18.0f;
        // Mitchell dips to about -0.036 near distance 1.43, so adding 2/27 (about 0.074) makes
        // each weight inside the support positive. Over the support's width of 4 that adds 8/27 to
        // an area of 1, and 27/35 scales the total of 35/27 back to 1.
        return (mitchell + 2.0f / 27.0f) * 27.0f / 35.0f;
    }
    // kFilterMitchell ends here too. BuildAxisWeights does not meet it, because FilterForAxis
    // gives HDR images only the B-spline or the positive Mitchell.
    default:
        return 0.0f;
    }
}

TextureFormat ChooseHighQualityBlitFormat(TextureFormat source, TextureFormat destination)
{
    static const TextureFormat kCandidates[] = {kTexFormatAlpha8, kTexFormatRGB24,  kTexFormatBGR24,    kTexFormatRGBA32,
                                                kTexFormatBGRA32, kTexFormatARGB32, kTexFormatR16,      kTexFormatRGBFloat,
                                                kTexFormatARGBFloat, kTexFormatRGBAFloat};
    // The destination's format may be used for the work only if that loses no alpha. From RGBA32
    // to RGB24 the work is therefore done in RGBA32.
    const bool alphaKept = !HasAlphaTextureFormat(source) || HasAlphaTextureFormat(destination);
    // The order of the list decides when both formats qualify: from BGRA32 to RGBA32 the result is
    // RGBA32, so the source is converted first and the destination is written directly.
    for (TextureFormat f : kCandidates)
    {
        if (f == source)
            return f;
        if (f == destination && alphaKept)
            return f;
    }
    if (source == kTexFormatARGB4444 || destination == kTexFormatARGB4444)
        return kTexFormatARGB32;
    if (source == kTexFormatRGBA4444 || destination == kTexFormatRGBA4444)
        return kTexFormatRGBA32;
    if (source == kTexFormatRGB565 || destination == kTexFormatRGB565)
        return kTexFormatRGB24;
    // Formats the resampler cannot read (R8, RG8, halves, RGB9E5, 1002 ...): resample in a format every one
    // of them converts to and from, rather than write nothing.
    if (IsFloatingPointTextureFormat(source) || IsFloatingPointTextureFormat(destination))
        return kTexFormatRGBAFloat;
    return kTexFormatARGB32;
}

void BlitImageHighQuality(const ImageReference& source, const ImageReference& destination, bool sRGB)
{
    if (!source.IsValid() || !destination.IsValid())
        return;
    // An axis of unchanged size would get the B-spline, whose weights of 1/6, 4/6 and 1/6 blur it,
    // so equal sizes are converted without resampling.
    if (source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight())
    {
        BlitImage(source, destination, kImageBlitCopy);
        return;
    }
    const TextureFormat f = ChooseHighQualityBlitFormat(source.GetFormat(), destination.GetFormat());
    // Views that run bottom-up are resampled from a converted copy: the resampler takes positive strides.
    const bool resampleFromSource = f == source.GetFormat() && source.GetRowBytes() > 0;
    const bool resampleIntoDestination = f == destination.GetFormat() && destination.GetRowBytes() > 0;
    // Declared out here because from may point at convertedSource until the function returns.
    ImageBuffer convertedSource(kMemImage);
    ImageBuffer resampled(kMemImage);
    const ImageReference* from = &source;
    if (!resampleFromSource)
    {
        convertedSource.Allocate(source.GetWidth(), source.GetHeight(), 0, f);
        BlitImage(source, convertedSource, kImageBlitCopy);
        from = &convertedSource;
    }
    if (resampleIntoDestination)
    {
        Resample(*from, destination, sRGB);
        return;
    }
    // From ARGB4444 at 64x64 to RGB565 at 32x32 both buffers are used: the source becomes 64x64
    // ARGB32, is resampled to 32x32 ARGB32, and is then converted to RGB565. A bottom-up
    // destination also comes this way, and the final blit deals with its negative stride.
    resampled.Allocate(destination.GetWidth(), destination.GetHeight(), 0, f);
    Resample(*from, resampled, sRGB);
    BlitImage(resampled, destination, kImageBlitCopy);
}
