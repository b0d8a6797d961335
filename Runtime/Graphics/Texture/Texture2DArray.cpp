/*
 * Keeps an array of equally sized 2D images in one pixel block, slice after slice, with the mip
 * levels of a slice stored together. InitTexture makes a fresh block and TransferFields loads a
 * stored one; both set m_SliceSize, the stride by which UploadTexture and RebuildMipMap find the
 * slices. UploadTexture sends the block to the device, while FillAsyncUploadCommand describes
 * streamed data from the layout fields alone and needs no pixels in memory. RebuildMipMap changes
 * only the block, so an upload has to follow before the device sees the new levels.
 */
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TexturePixelBufferTransfer.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// The initialiser runs during static initialisation and installs the factory and object size for
// the type; the constant only holds the result.
const bool s_Texture2DArrayHooksSet = SetNativeClassHooks(
    TypeRecords::Texture2DArray, NativeClassHooks{&NativeObjectFactory<Texture2DArray>,
                                                  static_cast<int32_t>(sizeof(Texture2DArray)), nullptr, nullptr,
                                                  nullptr});

// Exclusive limit: a block of exactly 2^31 bytes is already refused, so accepted sizes survive the
// later casts to 32 bits.
constexpr uint64_t kMaxDataSize = 1ull << 31;

// Sums the levels of one slice, each side halving per level but stopping at 1. An 8x2 slice with 4
// levels has 8x2, 4x1, 2x1 and 1x1, so 23 pixels, or 92 bytes at 4 bytes per pixel.
uint64_t SliceSizeOf(int32_t width, int32_t height, TextureFormat format, int32_t mipCount)
{
    uint64_t size = 0;
    for (int32_t level = 0; level < mipCount; ++level)
        size += static_cast<uint64_t>(
            CalculateImageSize(std::max(1, width >> level), std::max(1, height >> level), format));
    return size;
}

// Bytes of a stored layout, or 0 for one InitTexture would refuse whatever the device: loading takes
// the same limits, and a streamed array is sized from these fields alone.
uint64_t StoredArraySize(int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t mipCount)
{
    // The mip count is bounded by the full chain before SliceSizeOf shifts by it, as a stored
    // count could otherwise exceed the width of an int.
    if (width < 1 || height < 1 || depth < 1 || width > kMaxTextureSize2D || height > kMaxTextureSize2D ||
        !IsValidTextureFormat(format) || mipCount < 1 || mipCount > CalculateMipMapCount3D(width, height, 1))
        return 0;
    // Level 0 in 64 bits first: the image size sums are ints, and a layout that big is refused anyway.
    const uint64_t level0 = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                            static_cast<uint64_t>(std::max(GetBytesPerPixel(format), 1));
    // At 16384x16384, 4 bytes per pixel give 2^30 and pass, while 8 give 2^31 and stop here.
    // Formats reporting less than one byte per pixel are counted as one.
    if (level0 >= kMaxDataSize)
        return 0;
    // The depth can still push a good slice over the limit: two slices of 2^30 bytes give 0.
    const uint64_t size = SliceSizeOf(width, height, format, mipCount) * static_cast<uint64_t>(depth);
    return size < kMaxDataSize ? size : 0;
}
} // namespace

// A slice size of 0 means there is nothing to upload yet; UploadTexture returns on it.
Texture2DArray::Texture2DArray(MemLabelId label, ObjectCreationMode mode)
    : LayeredTexture(label, mode), m_SliceSize(0)
{
    (void)s_Texture2DArrayHooksSet;
}

const Vuruz::Type* Texture2DArray::GetType() const
{
    return &TypeRecords::Texture2DArray;
}

const Vuruz::Type* Texture2DArray::GetStaticType()
{
    return &TypeRecords::Texture2DArray;
}

// A device limit of a single slice counts as no support.
bool Texture2DArray::IsSupported()
{
    return GetGraphicsCaps().maxTextureArraySlices > 1;
}

// The first failing check supplies the message. A refusal or a failed allocation returns false
// before any member is touched.
bool Texture2DArray::InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipChain)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    core::string refusal;
    if (!IsSupported())
        refusal = "Texture2DArray is not supported on this platform/GPU";
    else if (!IsValidTextureFormat(format))
        refusal = Format("Invalid texture format (%i) for Texture2DArray", static_cast<int>(format));
    else if (width < 1 || width > caps.maxTextureSize)
        refusal = Format("Texture2DArray has out of range width (got %i max supported %i)", width, caps.maxTextureSize);
    else if (height < 1 || height > caps.maxTextureSize)
        refusal =
            Format("Texture2DArray has out of range height (got %i max supported %i)", height, caps.maxTextureSize);
    else if (depth < 1 || depth > caps.maxTextureArraySlices)
        refusal = Format("Texture2DArray has out of range depth (got %i max supported %i)", depth,
                         caps.maxTextureArraySlices);
    const int32_t mipCount = mipChain ? CalculateMipMapCount3D(width, height, 1) : 1;
    // Sizes are computed only for accepted arguments. A 4x4 slice at 4 bytes per pixel with its
    // full chain takes 64 + 16 + 4 = 84 bytes, so a depth of 3 needs 252.
    const uint64_t sliceSize = refusal.empty() ? SliceSizeOf(width, height, format, mipCount) : 0;
    const uint64_t dataSize = sliceSize * static_cast<uint64_t>(std::max(depth, 0));
    // Checked before anything is stored, so that a refused texture keeps its old layout.
    if (refusal.empty() && dataSize >= kMaxDataSize)
        refusal = "Texture2DArray is too large; only support up to 2GB sizes";
    if (!refusal.empty())
    {
        ErrorStringObject(refusal.c_str(), GetInstanceID());
        return false;
    }
    uint8_t* data = TexturePixelBuffer::AllocateBlock(static_cast<size_t>(dataSize));
    if (data == nullptr)
        return false;
    std::memset(data, 0xFF, static_cast<size_t>(dataSize));
    // AdoptBlock is not given the slice size, so it has to be stored alongside; the two must
    // describe the same layout.
    AdoptBlock(data, dataSize, width, height, depth, format, mipCount);
    m_SliceSize = sliceSize;
    return true;
}

void Texture2DArray::UploadTexture()
{
    if (!IsSupported() || m_Pixels.Data() == nullptr || m_SliceSize == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture2DArray(
        m_TexID, m_Pixels.Data(), static_cast<uint32_t>(m_SliceSize), m_Width, m_Height, m_Depth,
        GetGraphicsFormatFromTextureFormat(GetTextureFormat(), GetActiveColorSpaceValue() != 0), m_MipCount, 0);
    // Has to follow the device call, which reads the block through m_Pixels.
    FinishPixelBufferUpload(device, m_Pixels, m_IsReadable);
    m_IsUploaded = true;
}

// A single-level array returns before the format check, so a compressed one without mips reports
// no error.
void Texture2DArray::RebuildMipMap()
{
    if (m_MipCount == 1 || m_Pixels.Data() == nullptr)
        return;
    const TextureFormat format = GetTextureFormat();
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed 2DArray textures is not supported", GetInstanceID());
        return;
    }
    // Passing a depth of 1 treats each slice as its own 2D image, so neighbouring slices are not
    // blended into each other.
    for (int32_t slice = 0; slice < m_Depth; ++slice)
        GenerateMipMaps(m_Pixels.Data() + static_cast<size_t>(slice) * m_SliceSize, m_Width, m_Height, 1, format);
}

bool Texture2DArray::FillAsyncUploadCommand(AsyncTextureUploadRequest& request)
{
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    const uint64_t layoutSize = StoredArraySize(m_Width, m_Height, m_Depth, format, m_MipCount);
    if (layoutSize == 0)
        return false;
    // Derived afresh rather than taken from m_SliceSize, which is 0 after loading a layout whose
    // stored data size was 0. The division is exact because the layout size is a multiple of the
    // depth.
    const uint64_t sliceSize = layoutSize / static_cast<uint64_t>(m_Depth);
    // The layout gives only the unpacked size, so Crunch data uses the stream's own size. For
    // other formats a longer stream is accepted and just the layout's bytes are requested; a
    // shorter one is refused.
    const uint64_t dataSize = IsCrunchTextureFormat(format) ? m_StreamData.size : layoutSize;
    if (dataSize == 0 || dataSize > m_StreamData.size)
        return false;
    request.format = format;
    request.dataSize = static_cast<uint32_t>(dataSize);
    request.sliceDataSize = static_cast<uint32_t>(sliceSize);
    request.depth = m_Depth;
    request.imageCount = m_Depth;
    m_IsUploaded = true;
    return true;
}

// Reading and writing share this body, so the order of the transfer calls is the stored order.
// Remapping object references needs nothing beyond the base class fields.
template <class TransferFunction> void Texture2DArray::TransferFields(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    Texture::Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                                  std::is_same<TransferFunction, ConvertingReadTransfer>::value;
        // Reading fills these copies, so the layout members change only once the values have
        // passed the checks.
        int32_t width = m_Width, height = m_Height, depth = m_Depth, format = m_Format, mipCount = m_MipCount;
        TransferLayoutSides(transfer, width, height, depth, format);
        transfer.Transfer(mipCount, "m_MipCount", kNotEditableMetaFlag);
        const auto [storedSize, byteCount] =
            TransferPixelBufferHeader(transfer, m_Pixels, m_TextureSettings, &m_ColorSpace, m_IsReadable);
        if constexpr (kReading)
        {
            // The old pixels and device texture go before the checks: unlike InitTexture, a
            // refused load does not keep the previous contents.
            FreeData();
            DestroyGfxTexture();
            const TextureFormat textureFormat = static_cast<TextureFormat>(format);
            const uint64_t expected = StoredArraySize(width, height, depth, textureFormat, mipCount);
            // The upload sends slice size x depth bytes: a block that does not hold them is refused. The
            // slice size comes from the stored "m_DataSize", so that must name the same layout. Without
            // bytes only the never-initialised layout may be out of range: a streamed array is read and
            // uploaded by these fields.
            const bool unset = width == 0 && height == 0 && depth == 0 && storedSize == 0;
            // For 4x4 at 4 bytes per pixel, one mip and depth 2, 128 bytes are expected. A byte
            // count of 64 is refused here; a byte count of 0 with a stored size of 128 passes as
            // streamed, but with a stored size of 100 fails the next check.
            const bool sizeRefused = byteCount != 0 ? byteCount != expected : (expected == 0 && !unset);
            const bool storedSizeRefused = !sizeRefused && storedSize != 0 && storedSize != expected;
            if (sizeRefused || storedSizeRefused)
            {
                const core::string message =
                    expected == 0
                        ? Format("Texture2DArray stores a layout it cannot have (%dx%dx%d format %d with %d mips)",
                                 width, height, depth, format, mipCount)
                    : sizeRefused ? Format("Texture2DArray image data holds %u bytes, its layout needs %llu", byteCount,
                                           static_cast<unsigned long long>(expected))
                                  : Format("Texture2DArray stores a data size of %u bytes, its layout needs %llu",
                                           storedSize, static_cast<unsigned long long>(expected));
                ErrorStringObject(message.c_str(), GetInstanceID());
                // The refused bytes are still passed over, so that the streaming info after them
                // is read from the right place.
                transfer.TransferTypelessBytes(byteCount, nullptr);
                m_SliceSize = 0;
            }
            else
            {
                SetLayout(width, height, depth, format, mipCount);
                // The stored size is 0 or the expected size here, so it divides evenly; the test
                // covers the unset layout, whose depth is 0.
                m_SliceSize = depth > 0 ? storedSize / static_cast<uint32_t>(depth) : 0;
                ReadPixelBufferBytes(transfer, m_Pixels, byteCount);
                m_TexelSizeX = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
                m_TexelSizeY = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
            }
        }
        transfer.TransferStreamingInfo("m_StreamData", m_StreamData);
        m_ColorSpace = m_ColorSpace > 0 ? 1 : 0;
    }
}
IMPLEMENT_OBJECT_TRANSFER(Texture2DArray)
