/*
 * Keeps a texture's CPU pixels as one block: images follow one another, each with its whole mip
 * chain, and any padding comes last. The layout fields are set even when no pixels were allocated,
 * so the accessors test m_Data first and report failure. Readers get views or descriptors pointing
 * into the block, not copies.
 */
#include "Runtime/Graphics/Texture/TextureData.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Graphics/TextureDecompression/CrunchTextureLoader.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"

namespace
{
int32_t FloorLog2(int32_t value)
{
    int32_t result = -1;
    // Counts the bits: 5 takes three passes and gives 2. Values below 1 count as 1 and give 0.
    for (uint32_t v = static_cast<uint32_t>(std::max(value, 1)); v != 0; v >>= 1)
        ++result;
    return result;
}

int32_t CeilLog2(int32_t value)
{
    const int32_t floor = FloorLog2(value);
    return (1 << floor) < value ? floor + 1 : floor;
}
} // namespace

// The axis that asks for the higher level wins. From 256x256 to 64x128, width gives 8 - 6 = 2 and
// height 8 - 7 = 1, so the result is 2. Larger targets give 0. The result is not limited to the
// levels that exist.
int32_t GetMipLevelForSize(int32_t width, int32_t height, int32_t targetWidth, int32_t targetHeight)
{
    const int32_t byWidth = FloorLog2(width) - FloorLog2(targetWidth);
    const int32_t byHeight = FloorLog2(height) - CeilLog2(targetHeight);
    return std::max(0, std::max(byWidth, byHeight));
}

TextureData::TextureData(MemLabelId label)
    : ThreadSharedObject(label), m_Data(label), m_Width(0), m_Height(0), m_Format(kTexFormatNone), m_ImageSize(0),
      m_ImageCount(0), m_MipCount(0)
{
}

TextureData::TextureData(MemLabelId label, int32_t width, int32_t height, TextureFormat format, uint64_t imageSize,
                         int32_t imageCount, int32_t mipCount, uint32_t flags)
    : ThreadSharedObject(label), m_Data(label), m_Width(width), m_Height(height), m_Format(format),
      m_ImageSize(imageSize), m_ImageCount(imageCount), m_MipCount(mipCount)
{
    if ((flags & kTextureDataAllocate) == 0)
        return;
    // A negative image count adds nothing, leaving only the padding.
    const uint64_t size = imageSize * static_cast<uint64_t>(std::max(imageCount, 0)) + GetTextureDataPadding(format);
    m_Data.resize_uninitialized(static_cast<size_t>(size), true);
    if ((flags & 0xFF) != 0 && !m_Data.empty())
        std::memset(m_Data.data(), 0xCD, m_Data.size());
}

TextureData::TextureData(MemLabelId label, const TextureData& source)
    : ThreadSharedObject(label), m_Data(source.m_Data, label), m_Width(source.m_Width), m_Height(source.m_Height),
      m_Format(source.m_Format), m_ImageSize(source.m_ImageSize), m_ImageCount(source.m_ImageCount),
      m_MipCount(source.m_MipCount)
{
}

// Compares the description only; one side may still have no pixels.
bool TextureData::HasSameLayout(const TextureData& other) const
{
    return m_Width == other.m_Width && m_Height == other.m_Height && m_Format == other.m_Format &&
           m_ImageSize == other.m_ImageSize && m_ImageCount == other.m_ImageCount && m_MipCount == other.m_MipCount;
}

bool TextureData::GetImageReference(ImageReference& image, int32_t imageIndex, int32_t mipLevel) const
{
    if (m_Data.empty() || IsCompressedTextureFormat(m_Format))
        return false;
    const int32_t width = std::max(1, m_Width >> mipLevel);
    const int32_t height = std::max(1, m_Height >> mipLevel);
    // With 340 bytes per image (8x8, 4 bytes per pixel, four levels), image 2 at level 1 starts at
    // 680 + 256 = 936. The index and level are not checked here, so callers must keep them in
    // range.
    const uint64_t offset = static_cast<uint64_t>(imageIndex) * m_ImageSize +
                            static_cast<uint64_t>(CalculateMipChainSize(m_Width, m_Height, m_Format, mipLevel));
    image = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format,
                           const_cast<uint8_t*>(m_Data.data()) + offset);
    return true;
}

ImageReference TextureData::GetImageReference(int32_t imageIndex, int32_t mipLevel) const
{
    ImageReference image;
    if (!GetImageReference(image, imageIndex, mipLevel))
        return ImageReference();
    return image;
}

bool TextureData::ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                               int32_t imageIndex) const
{
    if (m_Data.empty())
        return false;
    // Compressed formats are not refused here, unlike in GetImageReference.
    return ExtractTextureImage(GetImageDesc(), destination, mode, useBestMip, imageIndex);
}

// The descriptor borrows m_Data's pointer, so it must not outlive this object or a resize.
TextureImageDesc TextureData::GetImageDesc() const
{
    TextureImageDesc desc;
    desc.data = m_Data.data();
    desc.imageSize = m_ImageSize;
    desc.width = m_Width;
    desc.height = m_Height;
    desc.imageCount = m_ImageCount;
    desc.format = m_Format;
    desc.mipCount = m_MipCount;
    return desc;
}
