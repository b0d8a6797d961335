#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Math/ColorRGBA32.h"

enum ImageBlitMode : int32_t
{
    kImageBlitCopy = 0,        // no scaling: the common top-left rectangle is copied
    kImageBlitNearest = 1,     // nearest scaling when the sizes differ
    kImageBlitBilinear = 2,    // bilinear scaling; shrinking aligns texel centres
    kImageBlitHighQuality = 3, // resampling through stb_image_resize
};

// Channel-mask bits of ClearImage.
enum ImageClearChannels : uint32_t
{
    kImageClearColor = 1 << 0, // red, green and blue together
    kImageClearAlpha = 1 << 1,
};

// A non-owning view of pixels. The pointer is kept only for a valid image format and a positive size;
// every operation does nothing on a view without pixels. Row bytes may exceed width x bytes per pixel,
// and are negative for bottom-up views.
class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Pixels; }
    uint8_t* GetRowPtr(int y) const { return m_Pixels + static_cast<intptr_t>(y) * m_RowBytes; }
    bool IsValid() const { return m_Pixels != nullptr; }

    // A view of the rectangle clipped to the image (a negative x or y moves the origin to 0 without
    // shortening the rectangle).
    ImageReference ClipImage(int x, int y, int width, int height) const;

    // This image is the destination.
    void BlitImage(const ImageReference& source, ImageBlitMode mode = kImageBlitCopy);
    // With an offset the source is placed there, clipped, and the mode is ignored; flip reads the source
    // bottom-up.
    void BlitImageAt(int x, int y, const ImageReference& source, bool sRGB, ImageBlitMode mode, bool flip);
    void BlitImageAt(int x, int y, const ImageReference& source);

    void FlipVertically();
    // The colour's channels land in the format's fields; channelMask selects colour and alpha. Floating-
    // point formats are refused with an error.
    void ClearImage(ColorRGBA32 color, uint32_t channelMask = kImageClearColor | kImageClearAlpha);

protected:
    TextureFormat m_Format = kTexFormatNone;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Pixels = nullptr;
};
