/*
 * Holds an array of cube maps in a single pixel block, six faces per cube map, each face stored
 * with its mips and m_FaceSize bytes from the next. The block is filled by InitTexture or by
 * loading; for a streamed array it stays empty and FillAsyncUploadCommand describes the read
 * instead. UploadTexture sends the block to the device, and m_IsUploaded records that a device
 * texture has to be deleted later. Creation, loading and streaming share one size calculation,
 * which keeps the total below 2 GB so that the 32-bit sizes hold it.
 */
#include "Runtime/Graphics/Texture/CubemapArray.h"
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
const bool s_CubemapArrayHooksSet = SetNativeClassHooks(
    TypeRecords::CubemapArray, NativeClassHooks{&NativeObjectFactory<CubemapArray>,
                                                static_cast<int32_t>(sizeof(CubemapArray)), nullptr, nullptr, nullptr});

constexpr TransferMetaFlags kNotEditableMetaFlag = 0x10;

int32_t FloorLog2(int32_t value)
{
    // Width 300 gives 8, so its full chain has 9 levels. Values of 1 or less give 0, so a bad
    // width ends the loop at once.
    int32_t result = 0;
    while (value > 1)
    {
        value >>= 1;
        ++result;
    }
    return result;
}

// The bytes of one face with its mips; a face past the 2 GB limit answers its level 0 alone, in 64
// bits, since the image sizes are ints and would overflow (every caller refuses such a face).
uint64_t FaceSizeOf(int32_t width, TextureFormat format, int32_t mipCount)
{
    // Formats that report less than one byte per pixel are counted as one byte here, so the early
    // test is an estimate for them; the loop below adds up their real level sizes.
    const uint64_t level0 = static_cast<uint64_t>(width) * static_cast<uint64_t>(width) *
                            static_cast<uint64_t>(std::max(GetBytesPerPixel(format), 1));
    // Three times a face reaching 1 GB is the same as six faces reaching 2 GB. At 4 bytes per
    // pixel, a 16384 wide level 0 is already 1 GB and leaves here, while an 8192 wide one is 256
    // MB and goes on to the loop.
    if (level0 * 3 >= (1ull << 30))
        return level0;
    uint64_t size = 0;
    for (int32_t level = 0; level < mipCount; ++level)
    {
        const int32_t side = std::max(1, width >> level);
        size += static_cast<uint64_t>(CalculateImageSize(side, side, format));
    }
    return size;
}

// Bytes of a stored layout, or 0 for one InitTexture would refuse whatever the device: loading takes the
// same limits, and a streamed array is sized from these fields alone.
uint64_t StoredCubeArraySize(int32_t width, int32_t cubemapCount, TextureFormat format, int32_t mipCount)
{
    // The last test allows levels down to 1 x 1 and no further: a 256 wide face can have at most
    // 9.
    if (width < 1 || width > kMaxTextureSize2D || cubemapCount < 1 || !IsValidTextureFormat(format) || mipCount < 1 ||
        mipCount > FloorLog2(width) + 1)
        return 0;
    const uint64_t faceSize = FaceSizeOf(width, format, mipCount);
    // One 8192 wide cube map at 4 bytes per pixel with all 14 mips has faces of 357913940 bytes.
    // Times three that is 1073741820, four below the limit, so it fits; a second cube map would be
    // refused.
    if (faceSize * static_cast<uint64_t>(cubemapCount) * 3 >= (1ull << 30))
        return 0;
    return faceSize * 6 * static_cast<uint64_t>(cubemapCount);
}

} // namespace

bool CubemapArray::IsSupported()
{
    return (GetGraphicsCaps().shaderCaps & kShaderCapsCubeArray) != 0;
}

CubemapArray::CubemapArray(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_Width(0), m_CubemapCount(0), m_Format(kTexFormatARGB32), m_FaceSize(0),
      m_IsUploaded(false), m_IsReadable(true)
{
    (void)s_CubemapArrayHooksSet;
}

CubemapArray::~CubemapArray()
{
    FreeData();
    // DeleteGPUTexture needs a device, so the destructor first checks that one still exists.
    if (m_IsUploaded && GetUncheckedGfxDevice() != nullptr)
        DeleteGPUTexture();
}

const Vuruz::Type* CubemapArray::GetType() const
{
    return &TypeRecords::CubemapArray;
}

const Vuruz::Type* CubemapArray::GetStaticType()
{
    return &TypeRecords::CubemapArray;
}

void CubemapArray::MainThreadCleanup()
{
    // Clears m_IsUploaded along with the device texture, so the destructor that follows does not
    // delete it a second time.
    DeleteGPUTexture();
    Texture::MainThreadCleanup();
}

void CubemapArray::ResetFields()
{
    Texture::ResetFields();
    m_TextureSettings = GLTextureSettings();
}

void CubemapArray::DeleteGPUTexture()
{
    if (!m_IsUploaded)
        return;
    GetGfxDevice().DeleteTexture(m_TexID);
    m_IsUploaded = false;
}

bool CubemapArray::InitTexture(int32_t width, int32_t height, int32_t cubemapCount, TextureFormat format,
                               bool mipMaps)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    core::string refusal;
    if (!IsSupported())
        refusal = "TextureCubeArray is not supported on this platform/GPU";
    else if (!IsValidTextureFormat(format))
        refusal = Format("Invalid texture format (%i) for TextureCubeArray", static_cast<int>(format));
    else if (width < 1 || width > caps.maxTextureSize)
        refusal = Format("TextureCubeArray has out of range width (got %i max supported %i)", width,
                         caps.maxTextureSize);
    else if (height < 1 || height > caps.maxTextureSize)
        refusal = Format("TextureCubeArray has out of range height (got %i max supported %i)", height,
                         caps.maxTextureSize);
    else if (cubemapCount < 1 || static_cast<int64_t>(cubemapCount) * 6 > caps.maxTextureArraySlices)
        refusal = Format("TextureCubeArray has out of range cubemap count (got %i max supported %i)", cubemapCount,
                         caps.maxTextureArraySlices / 6);
    const int32_t mipCount = mipMaps ? FloorLog2(width) + 1 : 1;
    // The face size is worked out just for arguments that passed, because a negative width would
    // turn into a huge unsigned number.
    const uint64_t faceSize = refusal.empty() ? FaceSizeOf(width, format, mipCount) : 0;
    // The size check comes before the layout is stored, so that a refused texture keeps its old one.
    if (refusal.empty() && faceSize * static_cast<uint64_t>(cubemapCount) * 3 >= (1ull << 30))
        refusal = "TextureCubeArray is too large; only support up to 2GB sizes";
    if (!refusal.empty())
    {
        ErrorStringObject(refusal.c_str(), GetInstanceID());
        return false;
    }

    const size_t dataSize = static_cast<size_t>(faceSize * 6 * static_cast<uint64_t>(cubemapCount));
    // The new block is allocated before the old one is freed, so a failed allocation leaves the
    // array with its former pixels, layout and device texture.
    uint8_t* data = TexturePixelBuffer::AllocateBlock(dataSize);
    if (data == nullptr)
        return false;
    // Gives the new texels a defined value, all bits set, until the caller writes its own.
    std::memset(data, 0xFF, dataSize);
    FreeData();
    DeleteGPUTexture();
    m_Width = width;
    m_CubemapCount = cubemapCount;
    m_Format = format;
    m_MipCount = mipCount;
    // The buffer takes over the block here, so it is not freed in this method. The cast loses
    // nothing, as the size was checked to be below 2 GB.
    m_Pixels.Adopt(data, static_cast<uint32_t>(dataSize));
    m_FaceSize = static_cast<uint32_t>(faceSize);
    m_TexelSizeX = m_TexelSizeY = 1.0f / static_cast<float>(width);
    return true;
}

void CubemapArray::UploadTexture()
{
    // The face size is zero after loading refused a layout, which stops the upload from reading
    // with fields that do not match any pixels.
    if (!IsSupported() || m_Pixels.Data() == nullptr || m_FaceSize == 0)
        return;
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    const GraphicsFormat graphicsFormat = GetGraphicsFormatFromTextureFormat(format, GetActiveColorSpaceValue() != 0);
    GfxDevice& device = GetGfxDevice();
    device.UploadTextureCubeArray(m_TexID, m_Pixels.Data(), m_FaceSize, m_Width, m_CubemapCount, graphicsFormat,
                                  m_MipCount, 0);
    FinishPixelBufferUpload(device, m_Pixels, m_IsReadable);
    m_IsUploaded = true;
}

void CubemapArray::RebuildMipMaps()
{
    if (m_MipCount == 1 || m_Pixels.Data() == nullptr)
        return;
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed CubemapArray textures is not supported", GetInstanceID());
        return;
    }
    // InitTexture and loading keep the full chain, which is what the generator writes.
    for (int32_t element = 0; element < GetImageCount(); ++element)
        GenerateMipMaps(m_Pixels.Data() + static_cast<size_t>(element) * m_FaceSize, m_Width, m_Width, 1, format);
}

void CubemapArray::Apply(bool rebuildMipMaps)
{
    // The mips have to be rebuilt before the upload: the device would otherwise get the old
    // levels, and an array that is not readable may have no pixels left afterwards.
    if (rebuildMipMaps)
        RebuildMipMaps();
    UploadTexture();
}

void CubemapArray::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    // In these two modes an array without pixels in memory returns before waiting for any streamed
    // upload.
    if ((mode == kAwakeFromLoadInactive || mode == kAwakeFromLoadCreatedAtRunTime) && m_Pixels.Data() == nullptr)
        return;
    // The direct upload is the fallback for when no asynchronous one took its place.
    if (!AwaitAsyncUpload())
        UploadTexture();
}

void CubemapArray::AwakeFromLoadThreaded()
{
    Texture::AwakeFromLoadThreaded();
    if (!m_StreamData.path.empty())
        QueueAsyncUpload(0, true);
}

bool CubemapArray::FillAsyncUploadCommand(AsyncTextureUploadRequest& request)
{
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    // A refused read leaves its fields behind, so they are checked again here.
    const uint64_t dataSize = StoredCubeArraySize(m_Width, m_CubemapCount, format, m_MipCount);
    // The stream may hold more than the layout needs, but never less, or the upload would read
    // past its end.
    if (dataSize == 0 || dataSize > m_StreamData.size)
        return false;
    // Divides without remainder, since the total was built as face size x 6 x count: two 64 wide
    // cube maps at 4 bytes per pixel with one mip take 196608 bytes, and 196608 / 12 gives 16384.
    const uint64_t faceSize = dataSize / (6 * static_cast<uint64_t>(m_CubemapCount));
    request.format = format;
    request.dataSize = static_cast<uint32_t>(dataSize);
    request.faceDataSize = static_cast<uint32_t>(faceSize);
    request.depth = m_CubemapCount;
    request.imageCount = m_CubemapCount * 6;
    // Set as soon as the request is filled, before the read has run, so that DeleteGPUTexture also
    // covers a texture whose upload was queued.
    m_IsUploaded = true;
    return true;
}

void CubemapArray::UnloadFromGfxDevice(bool)
{
    // Fields and pixels stay in place, so UploadToGfxDevice can bring the texture back.
    DeleteGPUTexture();
}

void CubemapArray::UploadToGfxDevice()
{
    if (m_Pixels.Data() == nullptr && !m_IsReadable)
    {
        // Reloading can overwrite the settings with the stored ones, so the current ones are put
        // aside and applied again afterwards. They are also applied when no reload is possible.
        const GLTextureSettings kept = m_TextureSettings;
        if (CanReloadFromDisk())
            TryReloadFromDisk(m_Pixels.Data(), m_IsReadable);
        m_TextureSettings = kept;
        ApplySettings();
        return;
    }
    UploadTexture();
}

bool CubemapArray::ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool, int32_t) const
{
    return ExtractFirstImage(m_Pixels, m_Width, m_Width, GetTextureFormat(), destination, mode);
}

template <class TransferFunction> void CubemapArray::TransferFields(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // This transfer is concerned with object references, and the fields below hold none, so it
        // stops after the base class.
        m_ColorSpace = m_ColorSpace > 0 ? 1 : 0;
        return;
    }
    else
    {
        constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                                  std::is_same<TransferFunction, ConvertingReadTransfer>::value;
        // These four fields and the header must be read before the pixel bytes, because the
        // expected size is computed from them.
        transfer.Transfer(m_Width, "m_Width", kNotEditableMetaFlag);
        transfer.Transfer(m_CubemapCount, "m_CubemapCount", kNotEditableMetaFlag);
        transfer.Transfer(m_Format, "m_Format");
        transfer.Transfer(m_MipCount, "m_MipCount", kNotEditableMetaFlag);
        const auto [storedSize, byteCount] =
            TransferPixelBufferHeader(transfer, m_Pixels, m_TextureSettings, &m_ColorSpace, m_IsReadable);
        if constexpr (kReading)
        {
            // The old block and device texture belong to the former layout, whose fields have just
            // been overwritten, so both go before the new data is judged.
            FreeData();
            DeleteGPUTexture();
            const TextureFormat format = static_cast<TextureFormat>(m_Format);
            const uint64_t expected = StoredCubeArraySize(m_Width, m_CubemapCount, format, m_MipCount);
            // The upload reads face size x image count bytes: a block that does not hold them is refused.
            // Without bytes only the never-initialised layout may be out of range: a streamed array is
            // read and uploaded by these fields.
            const bool unset = m_Width == 0 && m_CubemapCount == 0 && storedSize == 0;
            // A 16 wide cube map at 4 bytes per pixel with one mip expects 6144 bytes: 6144 stored
            // and present is accepted, 6143 is refused. With no bytes present, a valid layout is
            // accepted as streamed.
            if (byteCount != 0 ? (byteCount != expected || storedSize != byteCount) : (expected == 0 && !unset))
            {
                const core::string message =
                    expected == 0
                        ? Format("CubemapArray stores a layout it cannot have (%dx%d, %d cubemaps, format %d with %d "
                                 "mips)",
                                 m_Width, m_Width, m_CubemapCount, m_Format, m_MipCount)
                        : Format("CubemapArray image data holds %u bytes, its layout needs %llu", byteCount,
                                 static_cast<unsigned long long>(expected));
                ErrorStringObject(message.c_str(), GetInstanceID());
                // Steps over the refused bytes without keeping them, so that the stream data below
                // is still read from its right place.
                transfer.TransferTypelessBytes(byteCount, nullptr);
                m_FaceSize = 0;
            }
            else
            {
                // In the 6144 byte case this gives 1024 per face. The count test avoids dividing
                // by zero for an array that was never initialised.
                m_FaceSize = (storedSize != 0 && m_CubemapCount > 0)
                                 ? static_cast<uint32_t>(storedSize / (6 * static_cast<uint64_t>(m_CubemapCount)))
                                 : 0;
                // Without bytes there is no block: the pixels come through the stream data, and an empty
                // block would let the upload read face size x image count bytes that are not there.
                ReadPixelBufferBytes(transfer, m_Pixels, byteCount);
            }
            // An array without a width gets a texel size of 1 instead of a division by zero.
            m_TexelSizeX = m_TexelSizeY = m_Width > 0 ? 1.0f / static_cast<float>(m_Width) : 1.0f;
        }
        transfer.TransferStreamingInfo("m_StreamData", m_StreamData);
        m_ColorSpace = m_ColorSpace > 0 ? 1 : 0;
    }
}
IMPLEMENT_OBJECT_TRANSFER(CubemapArray)
