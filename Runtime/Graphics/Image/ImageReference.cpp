/*
 * Presents the operations of a pixel view and hands the pixel work to free functions. The
 * constructor decides whether a view has pixels at all, and clipping and blitting test that
 * pointer first. The shorter blits all end in the six-argument BlitImageAt, which picks a function
 * by offset, mode and flip, with this view as the destination.
 */
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageClearFlip.h"
#include "Runtime/Graphics/Image/ImageResample.h"

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes),
      m_Pixels(IsValidImageFormat(width, height, format) ? static_cast<uint8_t*>(pixels) : nullptr)
{
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Pixels == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    auto clamp = [](int v, int high) { return v < 0 ? 0 : (v > high ? high : v); };
    const int left = clamp(x, m_Width);
    const int top = clamp(y, m_Height);
    const int right = left + width < m_Width ? left + width : m_Width;
    const int bottom = top + height < m_Height ? top + height : m_Height;
    // On a 100 pixel wide image, x = 90 and width = 20 give left 90, right 100 and a clipped width
    // of 10. A negative width ends up as 0.
    const int clippedWidth = right - left > 0 ? right - left : 0;
    const int clippedHeight = bottom - top > 0 ? bottom - top : 0;
    uint8_t* pixels = m_Pixels + static_cast<intptr_t>(left) * GetBytesPerPixel(m_Format) +
                      static_cast<intptr_t>(top) * m_RowBytes;
    // The parent's row bytes are kept, so stepping a row in the clipped view still skips the
    // pixels outside the rectangle.
    return ImageReference(clippedWidth, clippedHeight, m_RowBytes, m_Format, pixels);
}

void ImageReference::BlitImage(const ImageReference& source, ImageBlitMode mode)
{
    BlitImageAt(0, 0, source, false, mode, false);
}

void ImageReference::BlitImageAt(int x, int y, const ImageReference& source)
{
    BlitImageAt(x, y, source, false, kImageBlitCopy, false);
}

void ImageReference::BlitImageAt(int x, int y, const ImageReference& source, bool sRGB, ImageBlitMode mode, bool flip)
{
    if (m_Pixels == nullptr || !source.IsValid())
        return;
    if (x != 0 || y != 0)
    {
        if (flip)
            BlitImageAtOffsetFlipped(source, *this, x, y);
        else
            BlitImageAtOffset(source, *this, x, y);
        return;
    }
    switch (mode)
    {
    case kImageBlitCopy:
    case kImageBlitNearest:
    case kImageBlitBilinear:
        if (flip)
            BlitImageFlipped(source, *this, mode);
        else
            ::BlitImage(source, *this, mode);
        break;
    case kImageBlitHighQuality:
        // The resampler has no flip of its own. It fills the whole destination, so turning the
        // result over in place is enough.
        BlitImageHighQuality(source, *this, sRGB);
        if (flip)
            FlipVertically();
        break;
    default:
        break;
    }
}

void ImageReference::FlipVertically()
{
    FlipImageVertically(*this);
}

void ImageReference::ClearImage(ColorRGBA32 color, uint32_t channelMask)
{
    ::ClearImage(*this, color, channelMask);
}
