#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// The stored form that 3D textures, 2D arrays and cube arrays share after their layout fields.

struct StoredPixelBufferCounts
{
    // "m_DataSize": the layout's size, kept without pixels when they come from the stream data.
    uint32_t storedSize;
    // The bytes "image data" holds.
    uint32_t byteCount;
};

// "m_DataSize", the sampler settings, the colour space (null for a kind without one), "m_IsReadable",
// aligned, then the byte count of "image data". A writing transfer writes the bytes here; a reading
// one checks its layout against the counts first and then reads or skips them (ReadPixelBufferBytes).
template <class TransferFunction>
StoredPixelBufferCounts TransferPixelBufferHeader(TransferFunction& transfer, TexturePixelBuffer& pixels,
                                                  GLTextureSettings& settings, int32_t* colorSpace, bool& isReadable)
{
    constexpr TransferMetaFlags kNotEditableMetaFlag = 0x10;
    StoredPixelBufferCounts counts;
    counts.storedSize = static_cast<uint32_t>(pixels.Size());
    transfer.Transfer(counts.storedSize, "m_DataSize", kNotEditableMetaFlag);
    transfer.Transfer(settings, "m_TextureSettings");
    if (colorSpace != nullptr)
        transfer.Transfer(*colorSpace, "m_ColorSpace");
    transfer.Transfer(isReadable, "m_IsReadable");
    transfer.Align();
    counts.byteCount = pixels.Data() != nullptr ? static_cast<uint32_t>(pixels.Size()) : 0;
    transfer.TransferTypelessData(counts.byteCount, "image data");
    if constexpr (!IsReadingTransfer<TransferFunction>::value)
        transfer.TransferTypelessBytes(counts.byteCount, pixels.Data());
    return counts;
}

// Reads the accepted "image data" into a fresh block, with padding bytes after it zeroed (room that
// vector code may read past the pixels); without bytes no block is made.
template <class TransferFunction>
void ReadPixelBufferBytes(TransferFunction& transfer, TexturePixelBuffer& pixels, uint32_t byteCount,
                          size_t padding = 0)
{
    if (byteCount != 0)
    {
        pixels.Adopt(TexturePixelBuffer::AllocateBlock(byteCount, padding), byteCount);
        if (padding != 0 && pixels.Data() != nullptr)
            std::memset(pixels.Data() + byteCount, 0, padding);
    }
    transfer.TransferTypelessBytes(byteCount, pixels.Data());
}
