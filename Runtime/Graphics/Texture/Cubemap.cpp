/*
 * Runs a cube map on top of the 2D texture code by fixing the image count at six and checking that
 * the faces are square. Pixels reach the device in one of two ways: UploadTexture sends the block
 * held in memory, while FillAsyncUploadCommand describes a streamed read for the upload manager.
 * Both treat Crunch data as one blob covering the six faces and other data as six equal mip chains
 * laid end to end. Both also force clamped wrapping into the texture settings before those
 * settings are used.
 */
#include "Runtime/Graphics/Texture/Cubemap.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Graphics/TextureDecompression/CrunchTextureLoader.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Set by a static initialiser, which registers the factory and object size with the type record.
// The constructor names the flag so that it counts as used.
const bool s_CubemapHooksSet = SetNativeClassHooks(
    TypeRecords::Cubemap,
    NativeClassHooks{&NativeObjectFactory<Cubemap>, static_cast<int32_t>(sizeof(Cubemap)), nullptr, nullptr, nullptr});

constexpr int32_t kCubeFaceCount = 6;

bool IsPowerOfTwo(int32_t value)
{
    // A power of two has a single bit set, so clearing its lowest bit leaves zero: 64 & 63 is 0,
    // while 96 & 95 is 64. The sign test comes first because 0 would pass the bit test.
    return value > 0 && (value & (value - 1)) == 0;
}

bool IsCrunchFormat(TextureFormat format)
{
    return format == kTexFormatDXT1Crunched || format == kTexFormatDXT5Crunched ||
           format == kTexFormatETC_RGB4Crunched || format == kTexFormatETC2_RGBA8Crunched;
}

// Sends the six faces as one device cube texture, decoding Crunch data first.
bool UploadCubeTextureData(TextureID texture, const uint8_t* data, uint32_t size, uint32_t faceSize, int32_t width,
                           int32_t mipCount, TextureFormat format, GraphicsFormat graphicsFormat, uint32_t flags)
{
    void* decoded = nullptr;
    if ((flags & kTextureUploadCrunched) != 0)
    {
        // Size and format are passed by address and come back describing the decoded data, so the
        // face size has to be worked out after this call.
        decoded = LoadCrunchedTextureData(data, &size, &format, mipCount, width, width, kCubeFaceCount,
                                          kMemTempAlloc, 0);
        if (decoded == nullptr)
            return false;
        data = static_cast<const uint8_t*>(decoded);
        faceSize = size / kCubeFaceCount;
        // The pixels now sit in a temporary block instead of the shared texture data, so the
        // device must not treat them as shared. The block is freed right after the upload call.
        flags &= ~kTextureUploadFromTextureData;
        graphicsFormat = GetGraphicsFormatFromTextureFormat(format, false);
    }
    GetGfxDevice().UploadTextureCube(texture, data, faceSize, width, graphicsFormat, mipCount, flags);
    if (decoded != nullptr)
        VZ_FREE(kMemTempAlloc, decoded);
    return true;
}
} // namespace

Cubemap::Cubemap(MemLabelId label, ObjectCreationMode mode)
    : Texture2D(label, mode), m_SourceTextures(kCubeFaceCount, PPtr<Texture2D>(), label)
{
    (void)s_CubemapHooksSet;
}

Cubemap::~Cubemap() = default;

const Vuruz::Type* Cubemap::GetType() const
{
    return &TypeRecords::Cubemap;
}

const Vuruz::Type* Cubemap::GetStaticType()
{
    return &TypeRecords::Cubemap;
}

core::string Cubemap::GetSizeRefusal(int32_t width, int32_t height, int32_t mipCount)
{
    const int32_t npot = GetGraphicsCaps().npotSupport;
    // A mip chain needs support level 2, a single level any support above 0. With npotSupport 1, a
    // 100 x 100 cube map is allowed with one mip and refused with seven.
    const bool allowed = mipCount > 1 ? npot == 2 : npot > 0;
    if ((!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) && !allowed)
        return "NPOT Cubemaps are not supported";
    if (width != height)
        return "Cubemap faces must be square";
    return core::string();
}

bool Cubemap::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t,
                          int32_t mipCount, intptr_t nativeTexture)
{
    const core::string refusal = GetSizeRefusal(width, height, mipCount);
    if (!refusal.empty())
    {
        ErrorStringObject(refusal.c_str(), GetInstanceID());
        return false;
    }
    // Width stands in for height, since the check above has proved them equal.
    return Texture2D::InitTexture(width, width, format, flags, kCubeFaceCount, mipCount, nativeTexture);
}

core::string Cubemap::GetStoredLayoutRefusal(int32_t width, int32_t height, int32_t mipCount,
                                             int32_t imageCount) const
{
    core::string refusal = GetSizeRefusal(width, height, mipCount);
    // The face count is tested after the size has passed, so a size refusal keeps its own message.
    if (refusal.empty() && imageCount != kCubeFaceCount)
        refusal = "Cubemap must have 6 faces";
    return refusal;
}

void Cubemap::UploadTexture()
{
    if (GetGLWidth() != GetGLHeight() || m_TexData == nullptr || m_TexData->GetImageCount() != kCubeFaceCount)
        ErrorStringObject("GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6", GetInstanceID());
    if (m_TexData == nullptr || !m_TexData->HasPixels())
        return;
    UnshareTextureData();

    const TextureFormat format = m_TexData->GetFormat();
    const bool crunched = IsCrunchFormat(format) || (m_CreationFlags & kTextureCreateCrunched) != 0;
    const uint64_t imageSize = m_TexData->GetImageSize();
    // An image size of 64 bytes gives 384 for plain data, but stays 64 for Crunch data.
    const uint32_t size = static_cast<uint32_t>(crunched ? imageSize : imageSize * kCubeFaceCount);
    const GraphicsFormat graphicsFormat = GetGraphicsFormatFromTextureFormat(format, GetActiveColorSpaceValue() != 0);
    const uint32_t flags = kTextureUploadFromTextureData | (crunched ? kTextureUploadCrunched : 0u);

    // The device drops this reference once it has consumed the upload.
    m_TexData->AddRef();
    if (!UploadCubeTextureData(m_TexID, m_TexData->GetData(), size, static_cast<uint32_t>(imageSize), GetGLWidth(),
                               GetMipmapCount(), format, graphicsFormat, flags))
    {
        ErrorStringObject("Decrunching failed.", GetInstanceID());
        // Decoding failed before the device was called, so nothing else would drop the reference
        // added above. Returning here also leaves m_IsUploaded as it was.
        m_TexData->Release();
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.ReleaseSharedTextureData(m_TexData);
    RegisterIDMapping(this, m_TexID);
    // The wraps must be set before ApplySettings, or the device would get whatever modes the
    // texture carried until now.
    m_TextureSettings.m_WrapU = kTexWrapClamp;
    m_TextureSettings.m_WrapV = kTexWrapClamp;
    m_TextureSettings.m_WrapW = kTexWrapClamp;
    ApplySettings();
    m_IsUploaded = true;
    device.SetTextureName(m_TexID, GetName());
    // The pixels can go once the upload above has been issued; a readable texture keeps them for
    // later access.
    if (!m_IsReadable)
        ReleaseTextureData();
}

bool Cubemap::FillAsyncUploadCommand(AsyncTextureUploadRequest& request)
{
    const TextureFormat format = GetTextureFormat();
    const bool crunched = IsCrunchFormat(format) || (m_CreationFlags & kTextureCreateCrunched) != 0;
    const int32_t mipCount = GetMipmapCount();
    // Crunch data is one blob for the six faces; other data is six whole chains.
    const uint64_t faceSize = static_cast<uint64_t>(CalculateMipChainSize(m_Width, m_Width, format, mipCount));
    const uint64_t dataSize = crunched ? m_StreamData.size : faceSize * kCubeFaceCount;
    // Plain data may be shorter than the stream but not longer: 128 x 128 faces at 4 bytes per
    // pixel without mips need 6 x 65536 = 393216 bytes. Crunch data takes its size from the stream
    // itself, so there just the zero test matters. A refusal leaves the request untouched.
    if (m_Width != m_Height || dataSize > m_StreamData.size || dataSize == 0)
        return false;
    request.format = format;
    request.dataSize = static_cast<uint32_t>(dataSize);
    // Zero for Crunch data, because the blob has no fixed distance from one face to the next until
    // it is decoded.
    request.faceDataSize = crunched ? 0 : static_cast<uint32_t>(faceSize);
    request.imageCount = kCubeFaceCount;
    request.width = request.height = request.dataWidth = request.dataHeight = m_Width;
    // Always sampled clamped.
    m_TextureSettings.m_WrapU = m_TextureSettings.m_WrapV = m_TextureSettings.m_WrapW = kTexWrapClamp;
    request.settingsFlags =
        PackAsyncTextureSettings(mipCount, m_TextureSettings.m_Aniso, kTexDimCube, m_UsageMode,
                                 m_TextureSettings.m_FilterMode, kTexWrapClamp, kTexWrapClamp, kTexWrapClamp);
    m_IsUploaded = true;
    return true;
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    const TextureFormat format = GetTextureFormat();
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || m_TexData->GetImageCount() != kCubeFaceCount || !m_TexData->HasPixels())
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Must come before the sizes and pixel pointers are read from m_TexData, as the loop below
    // writes through them.
    UnshareTextureData();
    const int32_t width = m_TexData->GetWidth();
    const int32_t storedMips = m_TexData->GetMipCount();
    const size_t fullChainSize = static_cast<size_t>(CalculateFullMipChainSize(width, width, format));
    for (int32_t face = 0; face < kCubeFaceCount; ++face)
    {
        uint8_t* pixels = m_TexData->GetData() + face * m_TexData->GetImageSize();
        // The generator writes every level down to 1 x 1, which a shorter stored chain has no room for.
        dynamic_array<uint8_t> chain(fullChainSize + GetTextureDataPadding(format), kMemTempAlloc);
        std::memcpy(chain.data(), pixels, CalculateImageSize(width, width, format));
        GenerateMipMaps(chain.data(), width, width, 1, format);
        // Copies back as many levels as are stored. An 8 x 8 face at 4 bytes per pixel with two
        // stored mips generates 256 + 64 + 16 + 4 = 340 bytes, of which 320 are copied; copying
        // all would run into the next face.
        std::memcpy(pixels, chain.data(), CalculateMipChainSize(width, width, format, storedMips));
    }
}

template <class TransferFunction> void Cubemap::TransferFields(TransferFunction& transfer)
{
    // Reading and writing share this order, so the base fields have to stay in front of the source
    // textures.
    Texture2D::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
}
IMPLEMENT_OBJECT_TRANSFER(Cubemap)
