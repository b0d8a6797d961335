#pragma once
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Image/ImageRowTypes.h"

// The CPU blitter: copies one uncompressed image into another, converting the format, cropping, scaling
// with nearest or bilinear sampling, at an offset or upside down. Modes 0-2; any other value copies.
// Nothing happens when either image is empty; a conversion that has no path logs
// "Remapping between formats %d -> %d is not supported" and leaves the destination as it was.
void BlitImage(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode);
void BlitImageFlipped(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode);
// The source's top-left corner at (x, y) of the destination, either negative, clipped to both; copy mode.
void BlitImageAtOffset(const ImageReference& source, const ImageReference& destination, int x, int y);
void BlitImageAtOffsetFlipped(const ImageReference& source, const ImageReference& destination, int x, int y);

// The route for blits in which either format is floating point.
void ConvertImage(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode);
// Format conversion over the common top-left rectangle, without scaling.
void RemapImageFormat(const ImageReference& source, const ImageReference& destination);
// Scaling (modes 1 and 2) between integer formats, converting on either side.
void BlitImageConvertFormats(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode);

bool IsFloatingPointTextureFormat(TextureFormat format);
// The position in the list of the 24 convertible formats, or -1.
int GetImageFormatIndex(TextureFormat format);
// The direct row converter of a pair, or the empty pair.
ImageRowConverter GetImageConverter(TextureFormat source, TextureFormat destination);

// One or two converters (the second through ARGB32, or RGBAFloat between floating-point formats) and the
// intermediate row they share, grown when a longer row comes.
class ImageConversionPath
{
public:
    ImageConversionPath() = default;
    ~ImageConversionPath();
    ImageConversionPath(const ImageConversionPath&) = delete;
    ImageConversionPath& operator=(const ImageConversionPath&) = delete;
    ImageConversionPath(ImageConversionPath&& other) noexcept;
    ImageConversionPath& operator=(ImageConversionPath&& other) noexcept;

    // One-step with a converter, or two-step with both.
    bool IsUsable() const;
    // Converts args.count pixels from args.src to args.dst.
    void Run(const ImageRowArgs& args);

    bool m_TwoStep = false;
    ImageRowConverter m_First;
    ImageRowConverter m_Second;
    uint8_t* m_Buffer = nullptr;
    uint64_t m_Capacity = 0;
    int m_IntermediateBytesPerPixel = 0;
};

ImageConversionPath FindImageConversionPath(TextureFormat source, TextureFormat destination);

// The one-time fill of the index map, the luminance tables and the converter table (guarded; every blit
// calls it first).
void InitializeImageBlitter();
