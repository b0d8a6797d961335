/*
 * Gives an image view ownership of its pixel block: one padded allocation path serves the
 * constructor, Reformat and the content-keeping changes, while TryAllocate takes the variant that
 * may return null. Size, format and row bytes are stored even when no block results, so m_Pixels
 * tells whether there is an image. Allocate and TryAllocate overwrite that pointer, so a buffer
 * that already owns a block needs Free first.
 */
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

ImageBuffer::ImageBuffer(int width, int height, TextureFormat format, MemLabelId label) : m_Label(label)
{
    Allocate(width, height, 0, format);
}

uint8_t* ImageBuffer::AllocatePixels(int height, int rowBytes, int width, TextureFormat format) const
{
    if (!IsValidImageFormat(width, height, format))
        return nullptr;
    // Both factors are widened first, so the product is formed in size_t rather than int.
    const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    uint8_t* pixels = static_cast<uint8_t*>(VZ_MALLOC(m_Label, bytes + kImagePaddingBytes));
    if (pixels != nullptr)
        std::memset(pixels + bytes, 0, kImagePaddingBytes);
    return pixels;
}

void ImageBuffer::Allocate(int width, int height, int rowBytes, TextureFormat format)
{
    m_Width = width;
    m_Height = height;
    m_Format = format;
    const int tight = width * GetBytesPerPixel(format);
    // A width of 10 at 3 bytes per pixel needs 30 bytes: a request of 32 gives rows of 32, and the
    // constructor's 0 gives 30.
    m_RowBytes = tight > rowBytes ? tight : rowBytes;
    m_Pixels = AllocatePixels(height, m_RowBytes, width, format);
}

bool ImageBuffer::TryAllocate(int width, int height, TextureFormat format)
{
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = width * GetBytesPerPixel(format);
    m_Pixels = nullptr;
    if (!IsValidImageFormat(width, height, format))
        return false;
    const size_t bytes = static_cast<size_t>(m_RowBytes) * static_cast<size_t>(height);
    m_Pixels = static_cast<uint8_t*>(VZ_MALLOC_NULL(m_Label, bytes + kImagePaddingBytes));
    if (m_Pixels == nullptr)
        return false;
    std::memset(m_Pixels + bytes, 0, kImagePaddingBytes);
    return true;
}

void ImageBuffer::Free()
{
    VZ_FREE(m_Label, m_Pixels);
    m_Pixels = nullptr;
}

void ImageBuffer::Reformat(int width, int height, TextureFormat format, bool force)
{
    // The size in use has to be computed before the fields below are overwritten.
    const int64_t oldBytes = static_cast<int64_t>(m_Height) * m_RowBytes;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = width * GetBytesPerPixel(format);
    const int64_t newBytes = static_cast<int64_t>(m_Height) * m_RowBytes;
    // Going from 16384 to 4096 bytes keeps an existing block unless force is set; equal sizes keep
    // it either way.
    const bool replace = force ? newBytes != oldBytes : newBytes > oldBytes;
    if (replace || (m_Pixels == nullptr && IsValidImageFormat(width, height, format)))
    {
        Free();
        m_Pixels = AllocatePixels(height, m_RowBytes, width, format);
    }
    else if (!IsValidImageFormat(width, height, format))
    {
        // The kept block stays owned, but the view shows no image.
        Free();
    }
}

void ImageBuffer::ReformatIfNeeded(int width, int height, TextureFormat format, ImageBlitMode mode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ReformatWithContents(*this, width, height, format, mode);
}

void ImageBuffer::ReformatWithContents(const ImageReference& source, int width, int height, TextureFormat format,
                                       ImageBlitMode mode)
{
    const int rowBytes = width * GetBytesPerPixel(format);
    uint8_t* pixels = AllocatePixels(height, rowBytes, width, format);
    ImageReference target(width, height, rowBytes, format, pixels);
    target.BlitImageAt(0, 0, source, false, mode, false);
    // The old block goes only after the blit, since ReformatIfNeeded passes this buffer as its own
    // source; the fields are changed after it for the same reason.
    Free();
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
    m_Pixels = pixels;
}

void ImageBuffer::CopyFrom(const ImageReference& source, bool force)
{
    if (&source == this)
        return;
    Reformat(source.GetWidth(), source.GetHeight(), source.GetFormat(), force);
    if (m_Pixels != nullptr && source.IsValid())
        BlitImage(source, kImageBlitCopy);
}
