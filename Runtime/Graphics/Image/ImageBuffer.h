#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Graphics/Image/ImageReference.h"

// Zeroed bytes after the last row of every buffer, so that vector code may read whole 16-byte groups.
constexpr int kImagePaddingBytes = 16;

// An owning image: pixels from the memory manager under m_Label, 16-byte aligned, rows x row bytes plus the
// padding. The pixel bytes themselves are not initialised.
class ImageBuffer : public ImageReference
{
public:
    explicit ImageBuffer(MemLabelId label = kMemImage) : m_Label(label) {}
    ImageBuffer(int width, int height, TextureFormat format, MemLabelId label = kMemImage);
    ~ImageBuffer() { Free(); }
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    MemLabelId GetLabel() const { return m_Label; }

    // Row bytes = max(width x bytes per pixel, rowBytes). Allocates only for a valid size and format; does
    // not free an earlier block.
    void Allocate(int width, int height, int rowBytes, TextureFormat format);
    // Tight rows; false, with no pixels, when the memory cannot be had instead of the out-of-memory report.
    bool TryAllocate(int width, int height, TextureFormat format);
    void Free();
    // New size and format with tight rows; the block is replaced when it must grow (or, with force, whenever
    // its size changes). The contents are not kept.
    void Reformat(int width, int height, TextureFormat format, bool force = false);
    // Keeps the contents, blitted with the mode, when the size or format changes.
    void ReformatIfNeeded(int width, int height, TextureFormat format, ImageBlitMode mode);
    void ReformatWithContents(const ImageReference& source, int width, int height, TextureFormat format,
                              ImageBlitMode mode);
    // This buffer becomes a copy of the source (nothing when the source is this buffer).
    void CopyFrom(const ImageReference& source, bool force = false);

private:
    // A padded block for the size and format, or null when they are not a valid image.
    uint8_t* AllocatePixels(int height, int rowBytes, int width, TextureFormat format) const;

    MemLabelId m_Label;
};
