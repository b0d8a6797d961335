/*
 * Keeps a volume's pixels in one CPU block and moves them between storage, that block and the
 * device. A layout comes in through InitTexture or through loading in TransferFields, and both
 * hold it to the same side, format and byte limits. UploadTexture sends the whole block, while a
 * streamed volume is described by FillAsyncUploadCommand from the layout fields alone. Sizes and
 * offsets in the block are worked out from LevelSize, level by level.
 */
#include "Runtime/Graphics/Texture/Texture3D.h"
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
#include "Runtime/Graphics/Image/ImagePixelAccess.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/TexturePixelBufferTransfer.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Runs during static initialisation and ties the type record to the factory and the object size.
// The constructor names the variable so that it counts as used.
const bool s_Texture3DHooksSet = SetNativeClassHooks(
    TypeRecords::Texture3D, NativeClassHooks{&NativeObjectFactory<Texture3D>, static_cast<int32_t>(sizeof(Texture3D)),
                                             nullptr, nullptr, nullptr});

// Exclusive limit: a block must stay below 2147483648 bytes, which also lets its size be cast to
// uint32_t for the device and the async request.
constexpr uint64_t kMaxDataSize = 1ull << 31;

bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

int32_t MipSize(int32_t size, int32_t level)
{
    // Each axis stops at 1 on its own, so an 8 x 2 x 1 volume has levels 8 x 2 x 1, 4 x 1 x 1, 2 x
    // 1 x 1 and 1 x 1 x 1.
    return std::max(1, size >> level);
}

uint64_t LevelSize(int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t level)
{
    // The cast comes first so that the whole product is 64-bit: 2048 x 2048 x 2048 at 4 bytes is 2
    // to the power 35. Counting by pixel holds only for uncompressed formats, which is why
    // compressed ones are refused before a size is asked for.
    return static_cast<uint64_t>(GetBytesPerPixel(format)) * MipSize(width, level) * MipSize(height, level) *
           MipSize(depth, level);
}

uint64_t VolumeSize(int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t mipCount)
{
    // A 4 x 4 x 4 volume at 4 bytes a pixel with its full chain takes 256 + 32 + 4 = 292 bytes.
    uint64_t size = 0;
    for (int32_t level = 0; level < mipCount; ++level)
        size += LevelSize(width, height, depth, format, level);
    return size;
}

// Bytes of a stored layout, or 0 for one InitTexture would refuse: loading takes the same limits, and
// a streamed volume is sized from these fields alone.
uint64_t StoredVolumeSize(int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t mipCount)
{
    // The mip test stands last because it derives the longest possible chain from the sides, which
    // by then are known to be in range.
    if (width < 1 || height < 1 || depth < 1 || width > kMaxTextureSize3D || height > kMaxTextureSize3D ||
        depth > kMaxTextureSize3D || !IsValidTextureFormat(format) || IsCompressedTextureFormat(format) ||
        mipCount < 1 || mipCount > CalculateMipMapCount3D(width, height, depth))
        return 0;
    const uint64_t size = VolumeSize(width, height, depth, format, mipCount);
    return size < kMaxDataSize ? size : 0;
}
} // namespace

Texture3D::Texture3D(MemLabelId label, ObjectCreationMode mode)
    : LayeredTexture(label, mode)
{
    (void)s_Texture3DHooksSet;
}

const Vuruz::Type* Texture3D::GetType() const
{
    return &TypeRecords::Texture3D;
}

const Vuruz::Type* Texture3D::GetStaticType()
{
    return &TypeRecords::Texture3D;
}

bool Texture3D::InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipChain)
{
    // Sides that are not powers of two need support level 2 with a mip chain, but any level above
    // 0 without one.
    const int32_t npot = GetGraphicsCaps().npotSupport;
    const bool npotAllowed = mipChain ? npot == 2 : npot > 0;
    core::string refusal;
    // The first matching reason is the one logged. A side of 0 is no power of two either, so it is
    // reported here when such sizes are unsupported and by the range test otherwise.
    if ((!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth)) && !npotAllowed)
        refusal = Format("NPOT Texture3D is not supported (%dx%dx%d)", width, height, depth);
    else if (!IsValidTextureFormat(format))
        refusal = Format("Invalid texture format (%d) for Texture3D", static_cast<int>(format));
    else if (IsCompressedTextureFormat(format))
        refusal = Format("Texture3D does not support compressed formats (format %d)", static_cast<int>(format));
    else if (width < 1 || height < 1 || depth < 1 || width > kMaxTextureSize3D || height > kMaxTextureSize3D ||
             depth > kMaxTextureSize3D)
        refusal = Format("Texture3D has out of range width / height / depth (%dx%dx%d, max allowed %d)", width, height,
                         depth, kMaxTextureSize3D);
    const int32_t mipCount = mipChain ? CalculateMipMapCount3D(width, height, depth) : 1;
    const uint64_t dataSize = refusal.empty() ? VolumeSize(width, height, depth, format, mipCount) : 0;
    // Checked before anything is stored, so that a refused texture keeps its old layout.
    if (refusal.empty() && dataSize >= kMaxDataSize)
        refusal = Format("Texture3D (%dx%dx%d) is too large, currently up to 2GB is allowed", width, height, depth);
    if (!refusal.empty())
    {
        ErrorStringObject(refusal.c_str(), GetInstanceID());
        return false;
    }
    // The extra pixel is allocated and filled but not counted in the size handed to AdoptBlock: 4
    // x 4 x 4 at 4 bytes without mips allocates 260 bytes and adopts 256.
    const size_t allocation = static_cast<size_t>(dataSize) + GetBytesPerPixel(format);
    uint8_t* data = TexturePixelBuffer::AllocateBlock(allocation);
    // A failed allocation returns before AdoptBlock, so the previous block and layout stay in
    // place.
    if (data == nullptr)
        return false;
    std::memset(data, 0xCD, allocation);
    AdoptBlock(data, dataSize, width, height, depth, format, mipCount);
    return true;
}

void Texture3D::UploadTexture()
{
    // Returning here leaves m_IsUploaded as it was, and nothing is logged.
    if (!GetGraphicsCaps().has3DTextures || m_Pixels.Data() == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture3D(m_TexID, m_Pixels.Data(), static_cast<uint32_t>(m_Pixels.Size()), m_Width, m_Height, m_Depth,
                           GetGraphicsFormatFromTextureFormat(GetTextureFormat(), false), GetMipmapCount(), 0);
    // Has to follow the device call, which still reads from the block.
    FinishPixelBufferUpload(device, m_Pixels, m_IsReadable);
    m_IsUploaded = true;
}

void Texture3D::RebuildMipMap()
{
    // A single level has nothing to derive. Otherwise the lower levels are rewritten in the CPU
    // block only; the device sees them after the next UploadTexture.
    if (m_MipCount == 1 || m_Pixels.Data() == nullptr)
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    GenerateMipMaps(m_Pixels.Data(), m_Width, m_Height, m_Depth, GetTextureFormat());
}

// The caller provides room for width x height x depth colours of the chosen level; the array's
// length is not passed, so it cannot be checked here. A null array fails silently, the other
// refusals log an error.
bool Texture3D::GetPixels(ColorRGBAf* out, int32_t mipLevel) const
{
    if (out == nullptr)
        return false;
    if (m_Pixels.Data() == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= GetMipmapCount())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    const TextureFormat format = GetTextureFormat();
    // Skips the larger levels: in a 4 x 4 x 4 volume at 4 bytes a pixel, level 2 starts at 256 +
    // 32 = 288.
    uint64_t offset = 0;
    for (int32_t level = 0; level < mipLevel; ++level)
        offset += LevelSize(m_Width, m_Height, m_Depth, format, level);
    const int32_t width = MipSize(m_Width, mipLevel);
    // Slices lie directly under one another, so a level can be read as one tall 2D image: 8 x 8 x
    // 4 becomes 8 wide and 32 high.
    const int32_t height = MipSize(m_Height, mipLevel) * MipSize(m_Depth, mipLevel);
    return GetImagePixels(m_Pixels.Data() + offset, width, height, format, 0, 0, width, height, out);
}

bool Texture3D::FillAsyncUploadCommand(AsyncTextureUploadRequest& request)
{
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    const uint64_t dataSize = StoredVolumeSize(m_Width, m_Height, m_Depth, format, m_MipCount);
    // The stream must hold at least what the layout needs, since the request asks for exactly that
    // many bytes. A larger stream is accepted, and its surplus is not requested.
    if (dataSize == 0 || dataSize > m_StreamData.size)
        return false;
    request.format = format;
    request.dataSize = static_cast<uint32_t>(dataSize);
    request.depth = m_Depth;
    m_IsUploaded = true;
    return true;
}

template <class TransferFunction> void Texture3D::TransferFields(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Texture::Transfer(transfer);
    // Reference remapping needs only the base fields; the rest is left out at compile time for
    // that transfer type.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                                  std::is_same<TransferFunction, ConvertingReadTransfer>::value;
        // Reading goes into locals, so that the stored layout can be checked before SetLayout puts
        // it into the members. Other transfers just pass the current values through.
        int32_t width = m_Width, height = m_Height, depth = m_Depth, format = m_Format, mipCount = m_MipCount;
        TransferLayoutSides(transfer, width, height, depth, format);
        bool storedFullChain = false;
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            if (transfer.IsOldVersion(1))
            {
                // Version 1 stored a flag instead of a level count. The count has to wait until
                // the sides have been checked below.
                transfer.Transfer(storedFullChain, "m_MipMap");
                mipCount = 1;
            }
            else
                transfer.Transfer(mipCount, "m_MipCount", kNotEditableMetaFlag);
        }
        else
            transfer.Transfer(mipCount, "m_MipCount", kNotEditableMetaFlag);
        transfer.Align();
        const auto [storedSize, byteCount] =
            TransferPixelBufferHeader(transfer, m_Pixels, m_TextureSettings, nullptr, m_IsReadable);
        if constexpr (kReading)
        {
            // The old pixels and device texture go before the new layout is judged, so a refused
            // load does not leave the former image behind.
            FreeData();
            DestroyGfxTexture();
            const TextureFormat textureFormat = static_cast<TextureFormat>(format);
            // Sides out of range keep a count of 1 and do not reach the chain calculation;
            // StoredVolumeSize then returns 0 for them.
            if (storedFullChain)
                mipCount = width >= 1 && height >= 1 && depth >= 1 && width <= kMaxTextureSize3D &&
                                   height <= kMaxTextureSize3D && depth <= kMaxTextureSize3D
                               ? CalculateMipMapCount3D(width, height, depth)
                               : 1;
            const uint64_t expected = StoredVolumeSize(width, height, depth, textureFormat, mipCount);
            // The upload sends as many bytes as the layout says: a block that does not hold them is refused.
            // Without bytes only the never-initialised layout may be out of range: a streamed volume is
            // read and uploaded by these fields.
            const bool unset = width == 0 && height == 0 && depth == 0 && storedSize == 0;
            // Bytes in the stream must match the layout exactly: a single 4 x 4 x 4 level at 4
            // bytes accepts 256 and refuses 260. With no bytes, a valid layout passes, because its
            // pixels may be streamed.
            const bool refused = byteCount != 0 ? byteCount != expected : (expected == 0 && !unset);
            if (refused)
            {
                const core::string message =
                    expected == 0 ? Format("Texture3D stores a layout it cannot have (%dx%dx%d format %d with %d mips)",
                                           width, height, depth, format, mipCount)
                                  : Format("Texture3D image data holds %u bytes, its layout needs %llu", byteCount,
                                           static_cast<unsigned long long>(expected));
                ErrorStringObject(message.c_str(), GetInstanceID());
                // The unwanted bytes still have to be consumed, or the streaming info that follows
                // would be read from the wrong position.
                transfer.TransferTypelessBytes(byteCount, nullptr);
            }
            else
            {
                SetLayout(width, height, depth, format, mipCount);
                ReadPixelBufferBytes(transfer, m_Pixels, byteCount,
                                     static_cast<size_t>(GetBytesPerPixel(textureFormat)));
                m_TexelSizeX = 1.0f / static_cast<float>(width);
                m_TexelSizeY = 1.0f / static_cast<float>(height);
            }
        }
        transfer.TransferStreamingInfo("m_StreamData", m_StreamData);
    }
}
IMPLEMENT_OBJECT_TRANSFER(Texture3D)
