#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Utilities/DynamicArray.h"

struct TextureImageDesc;

// Construction flags of a pixel block.
enum TextureDataFlags : uint32_t
{
    kTextureDataNoAllocation = 0,
    // The pixel array is sized for every image plus the format's padding.
    kTextureDataAllocate = 1 << 8,
    // With kTextureDataAllocate: every byte starts as 0xCD.
    kTextureDataAllocateAndFill = kTextureDataAllocate | 1,
};

// The CPU copy of a texture's pixels: imageCount images of imageSize bytes, each its mip chain level
// after level, then one pixel of padding for uncompressed formats so that row kernels may read past
// the last row. Shared between textures and the render thread by reference count; a holder makes its
// own copy before writing while anyone else holds it (Texture2D::UnshareTextureData).
class TextureData : public ThreadSharedObject
{
public:
    explicit TextureData(MemLabelId label);
    TextureData(MemLabelId label, int32_t width, int32_t height, TextureFormat format, uint64_t imageSize,
                int32_t imageCount, int32_t mipCount, uint32_t flags);
    // A private copy of the pixels and layout with a reference count of 1.
    TextureData(MemLabelId label, const TextureData& source);

    // Width, height, format, image size and the counts; the pixels are not compared.
    bool HasSameLayout(const TextureData& other) const;

    // A view of one mip of one image; false for a block without pixels or in a block-compressed format.
    // Image and level are the caller's to keep in range.
    bool GetImageReference(ImageReference& image, int32_t imageIndex, int32_t mipLevel) const;
    ImageReference GetImageReference(int32_t imageIndex, int32_t mipLevel) const;

    // Writes the level of the image that best matches the destination's size (level 0 unless
    // useBestMip) into it with the blit mode; compressed levels are decoded first, Crunch data
    // before that. False when the block has no pixels or the data cannot be decoded.
    bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                      int32_t imageIndex) const;
    // The block as the upload jobs read pixels; it points into the block.
    TextureImageDesc GetImageDesc() const;

    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    // Bytes of the pixel array, padding included.
    size_t GetDataSize() const { return m_Data.size(); }
    bool HasPixels() const { return !m_Data.empty(); }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    uint64_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetMipCount() const { return m_MipCount; }

private:
    ~TextureData() override = default;

    dynamic_array<uint8_t> m_Data;
    int32_t m_Width;
    int32_t m_Height;
    TextureFormat m_Format;
    uint64_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
};

// The smallest mip reduction of a width x height image that is still about the target's size.
int32_t GetMipLevelForSize(int32_t width, int32_t height, int32_t targetWidth, int32_t targetHeight);
