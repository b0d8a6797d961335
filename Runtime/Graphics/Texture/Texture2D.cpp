/*
 * Keeps a 2D texture's pixel block in memory and the device texture made from it in step. A block
 * comes from InitTexture or from the stored form read by TransferFields, pixel operations change
 * it, and UploadTexture sends it to the device; streamed pixels go through an upload request that
 * FillAsyncUploadCommand fills. Where the device cannot take the image's size, two device textures
 * are made: a scaled one under m_TexID and an unscaled, padded one under m_UnscaledTexID, and
 * m_HasUnscaledTexture decides which id is bound. Blocks are reference counted and may be shared,
 * so code that changes pixels must call UnshareTextureData before it takes a pointer. A texture
 * that is not readable gives up its block once it is uploaded.
 */
#include "Runtime/Graphics/Texture/Texture2D.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/CompressedImageHelpers.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Image/ImagePixelAccess.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// The initialiser runs for its side effect: it gives the type record a factory, the instance size
// and the class hooks. The constructor mentions the constant so that it counts as used.
const bool s_Texture2DHooksSet = SetNativeClassHooks(
    TypeRecords::Texture2D, NativeClassHooks{&NativeObjectFactory<Texture2D>, static_cast<int32_t>(sizeof(Texture2D)),
                                             &Texture2D::InitializeClass, nullptr, &Texture2D::CleanupClass});

// Node flags of the stored fields as the files have them.
constexpr TransferMetaFlags kNotEditableMetaFlag = 0x10;
// A version-1 file said only that the texture has a chain; the read turns this into its length.
constexpr int32_t kStoredFullMipChain = -2;

// A power of two has one bit set, and value & (value - 1) clears the lowest one: 64 & 63 is 0,
// while 96 & 95 leaves 64. Zero and negative sizes answer false, so an empty texture does not
// count as a power of two.
bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Doubles from 1 until the value is reached: 100 gives 128, 128 stays 128, and anything below 2
// gives 1. The bound at 1 << 30 stops the loop before a shift could overflow the signed result.
int32_t NextPowerOfTwo(int32_t value)
{
    int32_t result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// Takes a plain int because a stored format is tested here as it was read. Callers that work from
// a texture's state also look at kTextureCreateCrunched, since that flag can be set without one of
// these four formats.
bool IsCrunchFormat(int32_t format)
{
    return format == kTexFormatDXT1Crunched || format == kTexFormatDXT5Crunched ||
           format == kTexFormatETC_RGB4Crunched || format == kTexFormatETC2_RGBA8Crunched;
}

// Half, float, YUV and shared-exponent formats exist only where the device samples them.
bool NeedsSampleSupportCheck(TextureFormat format)
{
    // ARGBFloat and RGBFloat are taken out of the float test, so InitTexture and the stored-layout
    // check accept them without asking the device.
    return IsHalfTextureFormat(format) ||
           (IsFloatTextureFormat(format) && format != kTexFormatARGBFloat && format != kTexFormatRGBFloat) ||
           format == kTexFormatYUY2 || format == kTexFormatRGB9e5Float;
}

// The second argument selects the format's colour-space variant. Support is asked for the variant
// without it, whatever colour space the texture uses later.
bool IsFormatSampleable(TextureFormat format)
{
    return GetGraphicsCaps().IsFormatSupported(GetGraphicsFormatFromTextureFormat(format, false),
                                               GraphicsCaps::kFormatUsageSample, false);
}

// Each level halves the size, rounded down, and stops at 1. A 100 x 20 image is 12 x 2 at level 3
// and 3 x 1 at level 5, where 20 >> 5 alone would give 0.
int32_t MipSize(int32_t size, int32_t level)
{
    return std::max(1, size >> level);
}

// Bytes of the first levelCount levels, in 64 bits: the largest uncompressed sizes do not fit an int.
uint64_t CalculateMipChainSize64(int32_t width, int32_t height, TextureFormat format, int32_t levelCount)
{
    // An empty image has to leave here: MipSize turns a size of 0 into 1, so the loop would count
    // a 1 x 1 image on each level.
    if (width <= 0 || height <= 0)
        return 0;
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    uint64_t total = 0;
    for (int32_t level = 0; level < levelCount; ++level)
    {
        const int32_t w = MipSize(width, level);
        const int32_t h = MipSize(height, level);
        // Formats with a whole number of bytes per pixel are multiplied out in 64 bits; the others
        // go to CalculateImageSize. Three levels of a 4 x 4 image at 4 bytes per pixel give 64 +
        // 16 + 4 = 84 bytes.
        total += bytesPerPixel > 0 ? static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * bytesPerPixel
                                   : static_cast<uint64_t>(CalculateImageSize(w, h, format));
    }
    return total;
}

// Length of the chain from the given size down to 1 x 1, with a depth of 1. The larger side
// decides: 8 x 4 has four levels (8 x 4, 4 x 2, 2 x 1, 1 x 1).
int32_t FullMipChainCount(int32_t width, int32_t height)
{
    return CalculateMipMapCount3D(width, height, 1);
}

bool IsGLESRenderer(GfxDeviceRenderer renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
           renderer == kGfxRendererOpenGLESOther;
}

} // namespace

// A format of -1 means that no layout was set yet: GetTextureFormat answers ARGB32 for it and
// AwaitAsyncUpload does not offer the texture to the streaming hook. Size and image count stay 0
// until InitTexture or a read fills them.
Texture2D::Texture2D(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_TexData(nullptr), m_UpdateCount(0), m_TextureDimension(0), m_Width(0), m_Height(0),
      m_TextureFormat(-1), m_CompleteImageSize(0), m_ImageCount(0), m_GLWidth(0), m_GLHeight(0), m_CreationFlags(0),
      m_IsPowerOfTwo(true), m_IsUploaded(false), m_HasUnscaledTexture(false), m_IsReadable(true),
      m_StreamingMipmaps(false), m_StreamingMipmapsPriority(0), m_IsUnreloadable(false), m_StreamingIndex(-1)
{
    (void)s_Texture2DHooksSet;
    // The second id is taken up front, although most of its use depends on the image's size, so
    // that the upload paths can switch to it without asking the device. Without a device it stays
    // as constructed, which is why MainThreadCleanup tests IsValid.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        m_UnscaledTexID = device->CreateTextureID();
}

// Gives up the pixel block and nothing else. The device textures and m_UnscaledTexID are given
// back in MainThreadCleanup, which therefore has to run before the object is destroyed.
Texture2D::~Texture2D()
{
    ReleaseTextureData();
}

const Vuruz::Type* Texture2D::GetType() const
{
    return &TypeRecords::Texture2D;
}

const Vuruz::Type* Texture2D::GetStaticType()
{
    return &TypeRecords::Texture2D;
}

// The streaming manager that these hooks make and destroy comes with mip streaming.
void Texture2D::InitializeClass()
{
}

void Texture2D::CleanupClass()
{
}

void Texture2D::ResetFields()
{
    Texture::ResetFields();
}

// Drops this texture's reference; the block lives on while someone else holds one. The pointer is
// cleared, so a second call does nothing and later null tests see that there are no pixels.
void Texture2D::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Release();
    m_TexData = nullptr;
}

// The order counts. The streaming hook lets go of the texture while it is still whole, the device
// textures are deleted while both ids are valid, and the base comes last because it gives back
// m_TexID, which DestroyGfxTexture needs.
void Texture2D::MainThreadCleanup()
{
    if (GetTextureHooks().removeStreamingTexture != nullptr)
        GetTextureHooks().removeStreamingTexture(*this);
    DestroyGfxTexture();
    // The registry entry goes before the id is freed. Otherwise the device could hand the same id
    // out again while the registry still names this texture as its owner.
    UnregisterIDMapping(this, m_UnscaledTexID);
    if (m_UnscaledTexID.IsValid())
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = TextureID();
    Texture::MainThreadCleanup();
}

// Deletes the device textures but keeps both ids, so that the texture can be uploaded again under
// them. The two flags make a repeated call harmless, and without a device they stay as they are.
void Texture2D::DestroyGfxTexture()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    // This reads the creation flags of the layout that is being taken down, so it has to run
    // before a new layout overwrites m_CreationFlags.
    if ((m_CreationFlags & kTextureCreateExternal) != 0 && m_TexID.IsValid())
        device->UnregisterNativeTexture(m_TexID);
    if (m_IsUploaded)
    {
        device->DeleteTexture(m_TexID);
        m_IsUploaded = false;
    }
    if (m_HasUnscaledTexture)
    {
        // GetBindingTextureID answers m_UnscaledTexID only while m_HasUnscaledTexture is set.
        // Clearing the flag before this call would delete m_TexID a second time and leave the
        // unscaled texture in the device.
        device->DeleteTexture(TextureID(GetBindingTextureID()));
        m_HasUnscaledTexture = false;
    }
}

TextureFormat Texture2D::GetTextureFormat() const
{
    return m_TextureFormat == -1 ? kTexFormatARGB32 : static_cast<TextureFormat>(m_TextureFormat);
}

// While a second device texture exists it is the one to bind, since it holds the image at its own
// scale. Code that needs the scaled texture must use m_TexID itself.
uint32_t Texture2D::GetBindingTextureID() const
{
    return m_HasUnscaledTexture ? m_UnscaledTexID.m_ID : m_TexID.m_ID;
}

// With a second texture the texel size follows the image, not the device size: an image 100 wide
// kept in a 128 wide texture answers 0.01, where the base would give 1 / 128. The size test keeps
// the division away from 0.
Vector2f Texture2D::GetTexelSize() const
{
    if (m_HasUnscaledTexture && m_Width > 0 && m_Height > 0)
        return Vector2f(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    return Texture::GetTexelSize();
}

// As the tests read, npotSupport 0 allows no such size, 1 allows it without mip levels, and 2
// allows it with them as well. At level 1, compressed formats are refused too where the device
// wants powers of two for them.
bool Texture2D::CanUseNPOTForFormat(TextureFormat format, bool hasMipMaps) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    if (IsCompressedTextureFormat(format) && caps.npotSupport == 1 && caps.requiresPOTCompressedTextures)
        return false;
    return caps.npotSupport == 2 || !hasMipMaps;
}

bool Texture2D::CanUseNPOT() const
{
    return CanUseNPOTForFormat(GetTextureFormat(), HasMipMap());
}

// The size the device texture gets for one side of the image. It is rounded up to whole blocks,
// then to a power of two where the device asks for that: 50 with an alignment of 4 becomes 52, and
// 64 when mip levels meet npotSupport 1.
int32_t Texture2D::GetGLSize(int32_t size, bool hasMipMaps, TextureFormat format) const
{
    // Zero and negative sizes pass through unchanged; NextPowerOfTwo would make a size of 1 out of
    // them and the texture would no longer look empty.
    if (size <= 0)
        return size;
    const int32_t alignment = GetTextureFormatBlockAlignment(format);
    size = (size + alignment - 1) / alignment * alignment;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (IsCompressedTextureFormat(format) && caps.npotSupport <= 1 && caps.requiresPOTCompressedTextures)
        size = NextPowerOfTwo(size);
    if (caps.npotSupport == 0 || (hasMipMaps && caps.npotSupport == 1))
        size = NextPowerOfTwo(size);
    return size;
}

// Guards a reload, which first deletes the device texture. After Apply with makeNoLongerReadable,
// or for a texture made outside, the device copy could not be restored, so the answer is no even
// if a block is still there.
bool Texture2D::CanReloadData() const
{
    if (m_IsUnreloadable || (m_CreationFlags & kTextureCreateExternal) != 0)
        return false;
    return m_TexData != nullptr || m_IsReadable || CanReloadFromDisk();
}

// Counts the chain of the image's own size, not that of the device size or the stored level count.
// A mip-mapped 100 x 100 texture answers 7, though its 128 x 128 device texture has a chain of 8.
int32_t Texture2D::GetDataMipCount() const
{
    return HasMipMap() ? FullMipChainCount(m_Width, m_Height) : 1;
}

// Checks the request, settles the mip count and the format, then lets InitTextureInternal replace
// the layout. Each refusal returns before the first change, so a texture that gets false back
// keeps its old pixels and device texture.
bool Texture2D::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                            int32_t mipCount, intptr_t nativeTexture)
{
    // Compared unsigned, so that negative sizes fail too.
    if (static_cast<uint32_t>(width) > kMaxTextureSize2D || static_cast<uint32_t>(height) > kMaxTextureSize2D)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject(Format("Invalid texture format (%d) for Texture2D", static_cast<int>(format)).c_str(),
                          GetInstanceID());
        return false;
    }
    if (NeedsSampleSupportCheck(format) && !IsFormatSampleable(format))
    {
        ErrorStringObject(Format("TextureFormat %d is not supported on this platform", static_cast<int>(format)).c_str(),
                          GetInstanceID());
        return false;
    }
    if (imageCount < 1)
        return false;

    const bool hasMipMaps = (flags & kTextureCreateMipChain) != 0;
    // The chain is measured on the device size, because the enlarged image can have one level more
    // than the original. The flag has to be known first, since mip levels can force a power of
    // two.
    const int32_t fullChain =
        FullMipChainCount(GetGLSize(width, hasMipMaps, format), GetGLSize(height, hasMipMaps, format));
    if (mipCount == -1)
        mipCount = hasMipMaps ? fullChain : 1;
    // A count out of range is not an error, it falls back to a single level: a 64 x 64 texture has
    // 7 levels, so a request for 9 gives 1.
    if (mipCount <= 0 || mipCount > fullChain)
        mipCount = 1;

    // Crunch data keeps an image size of 0, because its length does not follow from width, height
    // and format.
    uint64_t imageSize = 0;
    if (IsCrunchFormat(format) || (flags & kTextureCreateCrunched) != 0)
        flags |= kTextureCreateCrunched;
    else
    {
        imageSize = CalculateMipChainSize64(width, height, format, mipCount);
        const uint64_t total = imageSize * static_cast<uint64_t>(imageCount) + GetTextureDataPadding(format);
        // The two limits differ because of where the values end up: the size of one image is kept
        // in the signed 32-bit m_CompleteImageSize, while the size of all images with the padding
        // has to fit 32 unsigned bits.
        if (imageSize > 0x7FFFFFFFu || total > 0xFFFFFFFFu)
            return false;
    }

    if (nativeTexture != 0)
    {
        GetGfxDevice().RegisterNativeTexture(m_TexID, nativeTexture, kTexDim2D);
        flags |= kTextureCreateExternal;
    }
    if ((flags & kTextureCreateCrunched) != 0)
    {
        // Moves a plain format to its Crunch counterpart, so that later tests of the format alone
        // recognise the data. A format without a counterpart stays as it is, and then the creation
        // flag is the one sign left.
        switch (format)
        {
        case kTexFormatDXT1: format = kTexFormatDXT1Crunched; break;
        case kTexFormatDXT5: format = kTexFormatDXT5Crunched; break;
        case kTexFormatETC_RGB4: format = kTexFormatETC_RGB4Crunched; break;
        case kTexFormatETC2_RGBA8: format = kTexFormatETC2_RGBA8Crunched; break;
        default: break;
        }
    }
    InitTextureInternal(width, height, format, imageSize, flags, imageCount, mipCount);
    return true;
}

void Texture2D::InitTextureInternal(int32_t width, int32_t height, TextureFormat format, uint64_t imageSize,
                                    uint32_t flags, int32_t imageCount, int32_t mipCount)
{
    // The texture leaves the streaming manager before its fields change and joins it again as the
    // last step, so the manager does not see a half-written layout.
    const TextureHooks& hooks = GetTextureHooks();
    if (hooks.removeStreamingTexture != nullptr)
        hooks.removeStreamingTexture(*this);
    ReleaseTextureData();
    // With the keep flag the device texture stays in place under m_TexID, to be written over by
    // the next upload.
    if ((flags & kTextureCreateKeepDeviceTexture) == 0)
        DestroyGfxTexture();

    // Stored after DestroyGfxTexture, which still had to see the old flags to know whether a
    // native texture must be unregistered.
    m_CreationFlags = flags;
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    // The narrowing loses nothing for sizes that passed InitTexture, which refuses an image above
    // 0x7FFFFFFF bytes.
    m_CompleteImageSize = static_cast<int32_t>(imageSize);
    m_ImageCount = imageCount;
    const bool hasMipMaps = (flags & kTextureCreateMipChain) != 0;
    m_GLWidth = GetGLSize(width, hasMipMaps, format);
    m_GLHeight = GetGLSize(height, hasMipMaps, format);
    const int32_t fullChain = FullMipChainCount(m_GLWidth, m_GLHeight);
    m_MipCount = (mipCount > 0 && mipCount <= fullChain) ? mipCount : 1;
    // An external texture gets no block: its pixels exist in the device alone. The functions that
    // work on pixels therefore have to cope with a null m_TexData.
    if ((flags & kTextureCreateExternal) == 0)
    {
        const MemLabelId label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
        // Without the fill the new memory holds whatever was there before, so a caller that passes
        // kTextureCreateNoFill has to write the whole block before it is read or uploaded.
        const uint32_t fill = (flags & kTextureCreateNoFill) != 0 ? kTextureDataAllocate : kTextureDataAllocateAndFill;
        m_TexData = VZ_NEW(TextureData, label)(label, width, height, format, imageSize, imageCount, m_MipCount, fill);
    }
    m_TexelSizeX = m_GLWidth > 0 ? 1.0f / static_cast<float>(m_GLWidth) : 1.0f;
    m_TexelSizeY = m_GLHeight > 0 ? 1.0f / static_cast<float>(m_GLHeight) : 1.0f;
    m_IsPowerOfTwo = IsPowerOfTwo(width) && IsPowerOfTwo(height);
    if (hooks.addStreamingTexture != nullptr)
        hooks.addStreamingTexture(*this);
}

// --- Pixel block ---

void Texture2D::UnshareTextureData()
{
    // Copy on write: a block that others hold too is replaced by a private copy before it is
    // changed. Pointers and image references taken earlier still refer to the old block, so they
    // must be fetched again after this call.
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    // The copy is made while this texture still holds its reference; releasing first could free
    // the source if the other holders let go in the meantime.
    TextureData* copy = VZ_NEW(TextureData, kMemTexture)(kMemTexture, *m_TexData);
    m_TexData->Release();
    m_TexData = copy;
}

// The view points into the block, so it is valid as long as that block is kept. Writing through it
// does not reach the device; an upload has to follow. The update count rises for the request
// itself, whether or not the index and level turn out to be valid.
bool Texture2D::GetWritableImageReference(ImageReference& image, int32_t imageIndex, int32_t mipLevel)
{
    if (m_TexData == nullptr)
        return false;
    UnshareTextureData();
    ++m_UpdateCount;
    return m_TexData->GetImageReference(image, imageIndex, mipLevel);
}

// Images lie one after the other, each with its complete mip chain, so image 2 of a block with 84
// bytes per image starts at byte 168. The product is taken in 64 bits. Null means no pixels or an
// index out of range.
uint8_t* Texture2D::GetWritableImageData(int32_t imageIndex)
{
    if (m_TexData == nullptr || !m_TexData->HasPixels() || imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
        return nullptr;
    UnshareTextureData();
    ++m_UpdateCount;
    return m_TexData->GetData() + static_cast<uint64_t>(imageIndex) * m_TexData->GetImageSize();
}

// Shares the given block instead of copying it. The layouts are compared only when there is an old
// and a new block; null drops the pixels. Width, height and format of the texture are not
// adjusted, so a block set on a texture without one has to match them already.
bool Texture2D::SetTextureData(TextureData* data)
{
    if (m_TexData != nullptr && data != nullptr && !m_TexData->HasSameLayout(*data))
        return false;
    // The new reference is taken before the old one is dropped. If the texture is handed its own
    // block and holds the last reference, the other order would free it before it is stored again.
    if (data != nullptr)
        data->AddRef();
    ReleaseTextureData();
    m_TexData = data;
    return true;
}

// What decides is whether the block is there, not the readable flag; the flag only picks the
// message. A texture marked not readable can thus still be read until its upload frees the block.
// The message is posted once, so a script loop does not flood the log.
bool Texture2D::CheckReadable() const
{
    if (m_TexData == nullptr)
    {
        const core::string message =
            m_IsReadable ? Format("Texture '%s' has no data", GetName())
                         : Format("Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                  "You can make the texture readable in the Texture Import Settings.",
                                  GetName());
        PostLogRecordOnce(message.c_str(), kLogModeError, GetInstanceID());
        return false;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
    {
        PostLogRecordOnce(Format("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_TexData->GetWidth(),
                                 m_TexData->GetHeight())
                              .c_str(),
                          kLogModeError, GetInstanceID());
        return false;
    }
    return true;
}

bool Texture2D::ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                             int32_t imageIndex) const
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return m_TexData->ExtractImage(destination, mode, useBestMip, imageIndex);
}

// --- Upload ---

bool Texture2D::PrepareUploadImages(TextureData*& scaled, TextureData*& padded)
{
    if (m_TextureDimension == kTexDimAny)
        m_TextureDimension = kTexDim2D;
    // Both results come with a reference that UploadTexture has to give up. The second may be
    // null, which happens for Crunch data, and when the function returns false neither is set.
    const TextureFormat format = m_TexData->GetFormat();
    const int32_t alignment = GetTextureFormatBlockAlignment(format);
    const bool aligned = m_Width % alignment == 0 && m_Height % alignment == 0;
    // The image can go to the device as it is if it consists of whole blocks and its size is
    // accepted. With an alignment of 4, a 100 x 50 image fails because 50 % 4 is 2, even on a
    // device that takes sizes that are not powers of two.
    if (aligned && (m_IsPowerOfTwo || SupportsNonPowerOfTwoUse()))
    {
        // One block serves as both results, and each result is released separately, hence two
        // references.
        m_TexData->AddRef();
        m_TexData->AddRef();
        scaled = padded = m_TexData;
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
        return true;
    }

    const int32_t imageCount = m_TexData->GetImageCount();
    const int32_t sourceMips = m_TexData->GetMipCount();
    const bool compressed = IsCompressedTextureFormat(format);
    TextureData* paddedBlock = nullptr;
    // Crunch data has no block rows to pad; only the decoded, scaled copy goes to the device.
    if (!IsCrunchFormat(format))
    {
        // The padded block has the device size but the stored number of levels. It is filled on
        // allocation because the image does not cover it completely, and the rest would otherwise
        // upload stale bytes.
        const uint64_t size = CalculateMipChainSize64(m_GLWidth, m_GLHeight, format, sourceMips);
        paddedBlock = VZ_NEW(TextureData, kMemTexture)(kMemTexture, m_GLWidth, m_GLHeight, format, size, imageCount,
                                                       sourceMips, kTextureDataAllocateAndFill);
        for (int32_t image = 0; image < imageCount; ++image)
            for (int32_t mip = 0; mip < sourceMips; ++mip)
            {
                if (compressed)
                {
                    // A chain size for mip levels is also the offset of level mip, since it sums
                    // the levels before it. Source and destination each use their own size here,
                    // as the larger block's levels start further apart.
                    const uint8_t* source = m_TexData->GetData() + image * m_TexData->GetImageSize() +
                                            CalculateMipChainSize(m_Width, m_Height, format, mip);
                    uint8_t* destination = paddedBlock->GetData() + image * paddedBlock->GetImageSize() +
                                           CalculateMipChainSize(m_GLWidth, m_GLHeight, format, mip);
                    CopyCompressedImagePadded(format, source, MipSize(m_Width, mip), MipSize(m_Height, mip),
                                              destination, MipSize(m_GLWidth, mip), MipSize(m_GLHeight, mip), true);
                }
                else
                    BlitImage(m_TexData->GetImageReference(image, mip), paddedBlock->GetImageReference(image, mip),
                              kImageBlitCopy);
            }
    }

    // In padded mode the unscaled copy is the one wanted under m_TexID, so it takes the place of
    // the scaled image and no scaling is done. The original goes out as the second result just to
    // be released by the caller.
    if (m_UsageMode == kTexUsagePadded && paddedBlock != nullptr)
    {
        scaled = paddedBlock;
        m_TexData->AddRef();
        padded = m_TexData;
        return true;
    }

    // Crunch data is decoded once for all images and before the scaled block is made: a few stored bytes
    // that do not decode would otherwise get a block of the device size for every image they claim.
    TextureImageDesc source = m_TexData->GetImageDesc();
    // Afterwards the description refers to the decoded pixels in temporary memory, which must live
    // until the last level was extracted. The early return leaks nothing, because no padded block
    // is made for Crunch data.
    void* decrunched = nullptr;
    if (IsCrunchFormat(format) && (decrunched = DecrunchTextureDataToTemp(source, source)) == nullptr)
        return false;
    // Compressed blocks cannot be filtered in place, so the scaled image becomes RGBA32. It also
    // gets the full chain of the device size even if fewer levels were stored: 100 x 100 enlarged
    // to 128 x 128 has 8.
    const TextureFormat scaledFormat = compressed ? kTexFormatRGBA32 : format;
    const int32_t scaledMips = HasMipMap() ? FullMipChainCount(m_GLWidth, m_GLHeight) : 1;
    const uint64_t size = CalculateMipChainSize64(m_GLWidth, m_GLHeight, scaledFormat, scaledMips);
    TextureData* scaledBlock = VZ_NEW(TextureData, kMemTexture)(kMemTexture, m_GLWidth, m_GLHeight, scaledFormat, size,
                                                                imageCount, scaledMips, kTextureDataAllocate);
    // Each level is scaled straight from the stored mip that suits it best rather than from the
    // level above, so errors do not add up down the chain. These loops write each level, which is
    // why the block was allocated without the fill.
    for (int32_t image = 0; image < imageCount; ++image)
        for (int32_t mip = 0; mip < scaledMips; ++mip)
            ExtractTextureImage(source, scaledBlock->GetImageReference(image, mip), kImageBlitBilinear, true, image);
    if (decrunched != nullptr)
        VZ_FREE(kMemTempAlloc, decrunched);
    scaled = scaledBlock;
    padded = paddedBlock;
    return true;
}

// Callers describe the image they really uploaded: an enlarged copy can be a power of two and have
// mip levels where the texture's own fields say otherwise.
void Texture2D::ApplySettingsTo(TextureID id, bool isNonPowerOfTwo, bool hasMipMaps)
{
    m_TextureSettings.Apply(id, GetDimension(), hasMipMaps, GetActiveColorSpaceValue(), GetSamplerTag(),
                            isNonPowerOfTwo);
}

// Sends the block to the device, as one or two textures, and frees it at the end if the texture is
// not readable. After that, another call finds no data and logs the error below, unless the pixels
// were read or set again.
void Texture2D::UploadTexture()
{
    if (m_TexData == nullptr)
    {
        if ((m_CreationFlags & kTextureCreateExternal) != 0)
            WarningStringObject("You are trying to upload data for texture created with external texture pointer",
                                GetInstanceID());
        else
            ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    // A block may exist without memory, when its pixels are still in the resource file. That is no
    // error, so nothing is logged.
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0 || !m_TexData->HasPixels())
        return;

    TextureData* scaled = nullptr;
    TextureData* padded = nullptr;
    if (!PrepareUploadImages(scaled, padded))
        return;
    const bool paddedMode = m_UsageMode == kTexUsagePadded;
    // In padded mode the larger texture is what shaders sample, so the device size and the texel
    // size both follow it: for a 100 wide image padded to 128 the texel is 1 / 128.
    if (paddedMode)
    {
        m_GLWidth = scaled->GetWidth();
        m_GLHeight = scaled->GetHeight();
        m_TexelSizeX = 1.0f / static_cast<float>(m_GLWidth);
        m_TexelSizeY = 1.0f / static_cast<float>(m_GLHeight);
    }

    GfxDevice& device = GetGfxDevice();
    int32_t mipCount = scaled->GetMipCount();
    // Without a limit on the sampled levels these renderers need a complete chain or a single level;
    // never more levels than the data holds.
    if (IsGLESRenderer(device.GetRenderer()) && !GetGraphicsCaps().hasMipMaxLevel)
        mipCount = HasMipMap() ? std::min(FullMipChainCount(m_GLWidth, m_GLHeight), scaled->GetMipCount()) : 1;

    uint32_t uploadFlags = kTextureUploadFromTextureData;
    if (m_IsReadable)
        uploadFlags |= kTextureUploadReadable;
    if ((m_CreationFlags & kTextureCreatePassThrough) != 0)
        uploadFlags |= kTextureUploadCreationPassThrough;
    // A scaled copy is decoded already, whatever the texture holds.
    if (IsCrunchFormat(scaled->GetFormat()) ||
        (scaled == m_TexData && (m_CreationFlags & kTextureCreateCrunched) != 0))
        uploadFlags |= kTextureUploadCrunched;

    Texture2DUploadDesc desc;
    desc.texture = m_TexID;
    desc.data = scaled->GetData();
    // The size of one image, matching the data pointer, which stands at the first image of the
    // block.
    desc.dataSize = scaled->GetImageSize();
    desc.width = scaled->GetWidth();
    desc.height = scaled->GetHeight();
    desc.mipCount = mipCount;
    desc.format = scaled->GetFormat();
    desc.uploadFlags = uploadFlags;
    desc.usageMode = m_UsageMode;
    desc.colorSpace = GetActiveColorSpaceValue();
    desc.masterTextureLimit = GetMasterTextureLimit();
    desc.device = &device;
    desc.imageWasEnlarged = paddedMode && (m_Width < scaled->GetWidth() || m_Height < scaled->GetHeight());
    UploadTexture2DData(desc);
    RegisterIDMapping(this, m_TexID);
    ApplySettingsTo(m_TexID, !IsPowerOfTwo(scaled->GetWidth()) || !IsPowerOfTwo(scaled->GetHeight()), mipCount > 1);
    m_IsUploaded = true;
    // The reference taken in PrepareUploadImages goes to the device, which was given a pointer
    // into this block. The variable must not be used after this line.
    device.ReleaseSharedTextureData(scaled);

    // The second texture is made only when the device size differs from the image's: 100 x 100
    // enlarged to 128 x 128 puts the stretched image under m_TexID and the padded one under the
    // second id. Where one block served for both results, the last branch gives back its second
    // reference.
    if (padded != nullptr && (m_Width != m_GLWidth || m_Height != m_GLHeight) && !paddedMode)
    {
        // The flag has to be set first, because GetBindingTextureID answers the second id only
        // then. In the other order this upload would overwrite the scaled image under m_TexID.
        m_HasUnscaledTexture = true;
        const TextureID unscaled(GetBindingTextureID());
        desc.texture = unscaled;
        desc.data = padded->GetData();
        desc.dataSize = padded->GetImageSize();
        desc.width = padded->GetWidth();
        desc.height = padded->GetHeight();
        desc.mipCount = padded->GetMipCount();
        desc.format = padded->GetFormat();
        desc.uploadFlags = kTextureUploadFromTextureData;
        desc.imageWasEnlarged = m_Width < padded->GetWidth() || m_Height < padded->GetHeight();
        UploadTexture2DData(desc);
        RegisterIDMapping(this, unscaled);
        ApplySettingsTo(unscaled, !IsPowerOfTwo(padded->GetWidth()) || !IsPowerOfTwo(padded->GetHeight()),
                        padded->GetMipCount() > 1);
        device.ReleaseSharedTextureData(padded);
    }
    else if (padded != nullptr)
        padded->Release();

    device.SetTextureName(m_TexID, GetName());
    if (!m_IsReadable)
        ReleaseTextureData();
}

// Serves a change of settings after the upload as well, so it works from the texture's fields and
// not from an uploaded block. The filter is checked against the format before either id gets it.
void Texture2D::ApplySettings()
{
    m_TextureSettings.InvalidateFilterForTextureFormat(GetTextureFormat());
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveColorSpaceValue(), GetSamplerTag(),
                            !m_IsPowerOfTwo);
    // While the second texture exists it is the one that is bound, so a changed filter or wrap
    // mode would have no visible effect if it reached m_TexID alone.
    if (m_HasUnscaledTexture)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), GetActiveColorSpaceValue(),
                                GetSamplerTag(), !m_IsPowerOfTwo);
}

// Sends one level directly from the caller's memory, for a texture that has no block of its own.
// It refuses an image whose size or format differs from the texture's, and a texture that has a
// block, whose pixels would then no longer match the device.
bool Texture2D::UploadImageToGPU(const ImageReference& image, uint32_t uploadFlags)
{
    if (m_TexData != nullptr || image.GetWidth() != m_Width || image.GetHeight() != m_Height ||
        image.GetFormat() != GetTextureFormat())
        return false;
    GfxDevice& device = GetGfxDevice();
    const uint32_t size = static_cast<uint32_t>(image.GetRowBytes() * image.GetHeight());
    // An existing device texture is overwritten in place where the device can do that; its
    // registration and sampler settings still apply and are not sent again. Otherwise the texture
    // is made anew and needs both.
    if (GetGraphicsCaps().hasInPlaceTextureUpdate && m_IsUploaded)
    {
        device.UploadTextureSubData2D(m_TexID, image.GetImageData(), size, 0, 0, 0, m_Width, m_Height,
                                      GetGraphicsFormatFromTextureFormat(image.GetFormat(), GetActiveColorSpaceValue() != 0));
        return true;
    }
    if (!m_IsUploaded)
        RegisterIDMapping(this, m_TexID);
    Texture2DUploadDesc desc;
    desc.texture = m_TexID;
    desc.data = image.GetImageData();
    desc.dataSize = size;
    desc.width = m_Width;
    desc.height = m_Height;
    desc.mipCount = 1;
    desc.format = image.GetFormat();
    desc.uploadFlags = uploadFlags;
    desc.usageMode = m_UsageMode;
    desc.colorSpace = GetActiveColorSpaceValue();
    desc.masterTextureLimit = GetMasterTextureLimit();
    desc.device = &device;
    UploadTexture2DData(desc);
    ApplySettings();
    m_IsUploaded = true;
    return true;
}

// The levels have to be rebuilt first: UploadTexture frees the block of a texture that is not
// readable, and nothing would be left to build them from.
void Texture2D::UpdateMipmapsAndUpload()
{
    RebuildMipMap();
    UploadTexture();
}

void Texture2D::UploadImageData()
{
    UploadTexture();
}

// A texture marked unreloadable keeps its device copy, which may be the last one there is, unless
// the caller forces the unload. The pixel block in memory is not touched.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DestroyGfxTexture();
}

// Prefers reading the object again from its file, which applies to a texture without pixels that
// is not readable; then no upload is started here. In the other cases the block goes up as usual.
void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (!TryReloadFromDisk(m_TexData, m_IsReadable))
        UploadTexture();
}

// --- Loading ---

bool Texture2D::FillAsyncUploadCommand(AsyncTextureUploadRequest& request)
{
    if (m_TextureDimension == kTexDimAny)
        m_TextureDimension = kTexDim2D;
    const TextureFormat format = GetTextureFormat();
    // Crunch data is recognised by format or flag, because the flag can also stand with a format
    // that has no Crunch counterpart.
    const bool crunched = IsCrunchFormat(format) || (m_CreationFlags & kTextureCreateCrunched) != 0;
    const int32_t imageCount = std::max(m_ImageCount, 1);
    int32_t mipCount = GetMipmapCount();
    int32_t width = m_Width;
    int32_t height = m_Height;
    int32_t skipped = 0;
    // The request's own skip count and the process-wide limit do not add up; the larger wins. With
    // a request for 1 and a limit of 2, two levels are left out.
    const int32_t skip =
        std::max(static_cast<int32_t>(request.readDescription[kAsyncTextureReadMipReduction]), GetMasterTextureLimit());
    uint64_t offset = m_StreamData.offset;
    uint64_t dataSize = m_StreamData.size;
    // Crunch data is read as a whole, so its skip count travels on in the request. For other data
    // the count is dealt with here and then set to 0, so that no level is skipped twice.
    if (crunched)
        request.readDescription[kAsyncTextureReadMipReduction] = static_cast<uint32_t>(skip);
    else
    {
        // The skipped levels are never read: the range starts past them (a single image only).
        if (skip > 0 && imageCount == 1)
        {
            // Moves the offset and shrinks the size in place. If two levels of a 256 x 256 RGBA32
            // texture with 9 levels are skipped, the offset grows by 262144 + 65536 = 327680 bytes
            // and 64 x 64 with 7 levels remains.
            SkipTextureMipsForUpload(mipCount, GetGraphicsFormatFromTextureFormat(format, false), skip, offset, width,
                                     height, skipped, false);
            mipCount -= skipped;
        }
        request.readDescription[kAsyncTextureReadMipReduction] = 0;
        // Recomputed from the remaining levels, since the stored size still counts the skipped
        // ones. The 64 x 64 chain with 7 levels at 4 bytes per pixel needs 21844 bytes per image.
        dataSize = static_cast<uint64_t>(HasMipMap() ? CalculateMipChainSize(width, height, format, mipCount)
                                                     : CalculateImageSize(width, height, format)) *
                   static_cast<uint64_t>(imageCount);
    }
    // The streamed range must hold what the upload reads.
    if (!crunched && dataSize > m_StreamData.size)
        return false;
    request.format = format;
    request.readDescription[kAsyncTextureReadFileOffset] = static_cast<uint32_t>(offset);
    request.dataSize = static_cast<uint32_t>(dataSize);
    request.imageCount = imageCount;
    request.width = request.dataWidth = width;
    request.height = request.dataHeight = height;
    // The low byte of the settings flags carries the mip count and the other bits stay as they
    // were filled in before: 0x300 with 9 levels becomes 0x309.
    request.settingsFlags = (request.settingsFlags & ~0xFFu) | static_cast<uint32_t>(mipCount & 0xFF);

    const int32_t alignment = GetTextureFormatBlockAlignment(format);
    const bool aligned = m_Width % alignment == 0 && m_Height % alignment == 0;
    if (aligned && (m_IsPowerOfTwo || SupportsNonPowerOfTwoUse()))
    {
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
        // Set when the request is filled, not when the pixels have arrived, so that a
        // DestroyGfxTexture from here on deletes the texture under this id.
        m_IsUploaded = true;
        return true;
    }

    // The same two images as PrepareUploadImages, made by the upload's job from the read data.
    const int32_t glWidth = MipSize(m_GLWidth, skipped);
    // The device size shrinks by the levels that were really skipped, not by the number asked for:
    // 128 with one level skipped gives 64. With several images nothing was skipped and the size
    // stays.
    const int32_t glHeight = MipSize(m_GLHeight, skipped);
    const bool compressed = IsCompressedTextureFormat(format);
    // Set 0 is the scaled image and set 1 the padded one. As in the direct upload, compressed data
    // is scaled as RGBA32 with a full chain, while the padded image keeps its format and the
    // levels that are read. Crunch data leaves set 1 alone.
    AsyncTextureUploadRequest::ImageSet& scaled = request.imageSets[0];
    scaled.width = glWidth;
    scaled.height = glHeight;
    scaled.format = compressed ? kTexFormatRGBA32 : format;
    scaled.mipCount = HasMipMap() ? FullMipChainCount(glWidth, glHeight) : 1;
    scaled.imageCount = imageCount;
    scaled.imageSize = static_cast<uint32_t>(
        CalculateMipChainSize64(glWidth, glHeight, static_cast<TextureFormat>(scaled.format), scaled.mipCount));
    AsyncTextureUploadRequest::ImageSet& padded = request.imageSets[1];
    if (!crunched)
    {
        padded.width = glWidth;
        padded.height = glHeight;
        padded.format = format;
        padded.mipCount = mipCount;
        padded.imageCount = imageCount;
        padded.imageSize = static_cast<uint32_t>(CalculateMipChainSize64(glWidth, glHeight, format, mipCount));
    }
    request.uploadFlags |= kAsyncTextureTwoImageSets;
    const bool paddedMode = m_UsageMode == kTexUsagePadded && !crunched;
    // Padded mode asks for no second texture. The texture's device size becomes the reduced one,
    // so that the texel size matches what is sampled.
    if (paddedMode)
    {
        m_GLWidth = glWidth;
        m_GLHeight = glHeight;
        m_TexelSizeX = 1.0f / static_cast<float>(glWidth);
        m_TexelSizeY = 1.0f / static_cast<float>(glHeight);
    }
    else if (!crunched && (m_Width != m_GLWidth || m_Height != m_GLHeight))
    {
        // As in UploadTexture, the flag comes before GetBindingTextureID, or the request would
        // name m_TexID for both textures.
        m_HasUnscaledTexture = true;
        request.uploadFlags |= kAsyncTextureSecondTexture;
        request.textureIDs[1] = GetBindingTextureID();
    }
    m_IsUploaded = true;
    return true;
}

void Texture2D::AwakeFromLoadThreaded()
{
    Texture::AwakeFromLoadThreaded();
    // Stays 0, a full load, unless the texture takes part in mip streaming, streaming is active
    // and the hook that tells the skip count is set. The count is held to the number of levels the
    // texture has.
    int32_t mipsToSkip = 0;
    const TextureHooks& hooks = GetTextureHooks();
    if (m_StreamingMipmaps && hooks.isStreamingActive != nullptr && hooks.isStreamingActive() &&
        hooks.getStreamingMipSkip != nullptr)
        mipsToSkip = std::min(hooks.getStreamingMipSkip(*this), GetMipmapCount());
    QueueAsyncUpload(mipsToSkip, true);
}

bool Texture2D::AwaitAsyncUpload()
{
    const TextureHooks& hooks = GetTextureHooks();
    // Left out for a texture that never got a format, since there is nothing to stream for it.
    if (m_TextureFormat != -1 && hooks.addStreamingTexture != nullptr)
        hooks.addStreamingTexture(*this);
    // The second id is registered here and not where the request was filled: the registry belongs
    // to the main thread, and FillAsyncUploadCommand runs on the loading thread.
    if (!m_StreamData.path.empty() && (m_Width != m_GLWidth || m_Height != m_GLHeight) &&
        m_UsageMode != kTexUsagePadded)
        RegisterIDMapping(this, TextureID(GetBindingTextureID()));
    if (!Texture::AwaitAsyncUpload())
        return false;
    // The device has the pixels; the streamed copy in memory is not kept.
    ReleaseTextureData();
    return true;
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    // Mode bit 5: the caller uploads the texture itself.
    if ((mode & 32) != 0)
        return;
    // True from the wait means that the pixels were streamed, and the block is gone by then.
    // Otherwise the pixels came with the file, and a block that was read is uploaded now.
    if (!AwaitAsyncUpload() && m_TexData != nullptr)
        UploadTexture();
}

// Queues the streamed pixels again with another number of levels left out. The number is held
// between 0 and the level count: with 7 levels, -3 becomes 0 and 12 becomes 7.
bool Texture2D::QueueStreamingUpload(int32_t mipsToSkip)
{
    return QueueAsyncUpload(std::min(std::max(mipsToSkip, 0), GetMipmapCount()), false);
}

bool Texture2D::IsAsyncUploadDone() const
{
    return AsyncUploadManager::IsUploadDone(GetAsyncUploadHandle());
}

// --- Script pixel operations ---

namespace
{
// Address of one level: whole images first, then the levels above it. With 4 x 4 RGBA32 images of
// 3 levels (84 bytes each), level 2 of image 1 starts at 84 + 64 + 16 = 164. Nothing is checked
// here, so callers validate index and level before.
uint8_t* LevelData(TextureData& data, int32_t imageIndex, int32_t mip)
{
    return data.GetData() + static_cast<uint64_t>(imageIndex) * data.GetImageSize() +
           CalculateMipChainSize(data.GetWidth(), data.GetHeight(), data.GetFormat(), mip);
}
} // namespace

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorCount,
                          const ColorRGBAf* colors, int32_t mipLevel, int32_t imageIndex)
{
    // An empty rectangle returns without a message, before the texture is even tested for pixels.
    // Colours written here stay in memory until Apply or another upload sends them to the device.
    if (width == 0 || height == 0 || !CheckReadable())
        return;
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        ErrorStringObject(Format("SetPixels called on an undefined image (valid values are 0 - %d",
                                 m_TexData->GetImageCount() - 1)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // Must come before LevelData: a pointer taken earlier would lead into the shared block and
    // change the pixels of its other holders.
    UnshareTextureData();
    SetImagePixels(LevelData(*m_TexData, imageIndex, mipLevel), MipSize(m_Width, mipLevel), MipSize(m_Height, mipLevel),
                   m_TexData->GetFormat(), x, y, width, height, colorCount, colors);
    ++m_UpdateCount;
}

// Reads from level 0. A failure answers white, so the caller cannot tell it from a white pixel
// except by the log.
ColorRGBAf Texture2D::GetPixel(int32_t imageIndex, int32_t x, int32_t y) const
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable())
        return white;
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        ErrorStringObject(Format("GetPixel called on an undefined image (valid values are 0 - %d",
                                 m_TexData->GetImageCount() - 1)
                              .c_str(),
                          GetInstanceID());
        return white;
    }
    // For each axis just one thing is passed on, whether the wrap mode is something other than
    // repeat; the remaining modes are treated alike when x or y lies outside the image.
    return GetImagePixel(LevelData(*m_TexData, imageIndex, 0), m_Width, m_Height, m_TexData->GetFormat(),
                         m_TextureSettings.m_WrapU != kTexWrapRepeat, m_TextureSettings.m_WrapV != kTexWrapRepeat, x,
                         y);
}

// Checks and falls back to white like GetPixel, but takes its position as u and v and filters
// between neighbouring pixels of level 0.
ColorRGBAf Texture2D::GetPixelBilinear(int32_t imageIndex, float u, float v) const
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable())
        return white;
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        ErrorStringObject(Format("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                 m_TexData->GetImageCount() - 1)
                              .c_str(),
                          GetInstanceID());
        return white;
    }
    return GetImagePixelBilinear(LevelData(*m_TexData, imageIndex, 0), m_Width, m_Height, m_TexData->GetFormat(),
                                 m_TextureSettings.m_WrapU != kTexWrapRepeat,
                                 m_TextureSettings.m_WrapV != kTexWrapRepeat, u, v);
}

// Both pixel-block reads refuse the same requests with the same messages.
bool Texture2D::CanReadPixelBlock(int32_t width, int32_t height, int32_t mipLevel, int32_t imageIndex) const
{
    // An empty block is refused silently, so GetPixels and GetPixelBlock32 return false for it
    // without a log entry.
    if (width == 0 || height == 0 || !CheckReadable())
        return false;
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_TexData->GetImageCount())
    {
        ErrorStringObject(Format("GetPixels called on an undefined image (valid values are 0 - %d",
                                 m_TexData->GetImageCount() - 1)
                              .c_str(),
                          GetInstanceID());
        return false;
    }
    return true;
}

// x, y, width and height count in pixels of the chosen level, not of the full image, which is why
// the level's own size goes along. The caller provides room for width * height colours in out.
bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mipLevel, ColorRGBAf* out,
                          int32_t imageIndex) const
{
    if (!CanReadPixelBlock(width, height, mipLevel, imageIndex))
        return false;
    return GetImagePixels(LevelData(*m_TexData, imageIndex, mipLevel), MipSize(m_Width, mipLevel),
                          MipSize(m_Height, mipLevel), m_TexData->GetFormat(), x, y, width, height, out);
}

bool Texture2D::GetPixelBlock32(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mipLevel,
                                ColorRGBA32* out, int32_t imageIndex) const
{
    if (!CanReadPixelBlock(width, height, mipLevel, imageIndex))
        return false;
    return GetImagePixels32(LevelData(*m_TexData, imageIndex, mipLevel), MipSize(m_Width, mipLevel),
                            MipSize(m_Height, mipLevel), m_TexData->GetFormat(), x, y, width, height, out);
}

// Reads a whole level of the first image. Unlike the rectangle reads it returns false without a
// message when the block is missing, and it accepts a buffer that is larger than needed.
bool Texture2D::GetPixels32(int32_t mipLevel, ColorRGBA32* out, int32_t count) const
{
    if (m_TexData == nullptr)
        return false;
    if (m_Width == 0 || m_Height == 0)
    {
        ErrorStringObject(
            Format("GetPixels32 called on a degenerate image (dimensions %dx%d)", m_Width, m_Height).c_str(),
            GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    const TextureFormat format = m_TexData->GetFormat();
    const int32_t width = MipSize(m_Width, mipLevel);
    const int32_t height = MipSize(m_Height, mipLevel);
    int32_t neededWidth = width;
    int32_t neededHeight = height;
    // Small levels of a compressed texture still occupy a whole block, and the buffer must have
    // room for it. With a minimum of 4, a 2 x 2 level asks for 16 entries although the image
    // written below is 2 x 2.
    if (IsCompressedTextureFormat(format))
    {
        neededWidth = std::max(width, GetTextureFormatMinimumMipSize(format));
        neededHeight = std::max(height, GetTextureFormatMinimumMipSize(format));
    }
    if (count < neededWidth * neededHeight)
    {
        ErrorStringObject(Format("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d",
                                 count, neededWidth, neededHeight)
                              .c_str(),
                          GetInstanceID());
        return false;
    }
    const ImageReference destination(width, height, width * 4, kTexFormatRGBA32, out);
    if (!IsCompressedTextureFormat(format))
    {
        BlitImage(m_TexData->GetImageReference(0, mipLevel), destination, kImageBlitCopy);
        return true;
    }
    // A compressed level has no row view to copy from, so it is decoded into a temporary image
    // first. The level is not named in the call: the buffer has its size, and the best-mip search
    // finds the stored level that fits.
    ImageBuffer level(width, height, kTexFormatRGBA32, kMemTempAlloc);
    if (!m_TexData->ExtractImage(level, kImageBlitCopy, true, 0))
        return false;
    BlitImage(level, destination, kImageBlitCopy);
    return true;
}

void Texture2D::SetPixels32(int32_t mipLevel, const ColorRGBA32* colors, int32_t count)
{
    // The list admits formats with one 8-bit value per channel, into which the RGBA32 input can be
    // copied directly. It is tested before the writable view is taken, so a refused format does
    // not cost a copy of a shared block.
    const TextureFormat format = GetTextureFormat();
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatBGR24 && format != kTexFormatBGRA32 && format != kTexFormatR8)
    {
        ErrorStringObject(Format("SetPixels32 can only be called on a RGBA32, BGRA32, ARGB32, RGB24, BGR24 or Alpha8 "
                                 "texture but is being called on TextureFormat(%d)",
                                 static_cast<int>(format))
                              .c_str(),
                          GetInstanceID());
        return;
    }
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    ImageReference view;
    if (!GetWritableImageReference(view, 0, mipLevel))
    {
        ErrorStringObject(
            Format("Invalid texture format (%d) for Texture2D::SetPixels32", static_cast<int>(format)).c_str(),
            GetInstanceID());
        return;
    }
    // The count has to match the level exactly, where GetPixels32 merely needs enough room. By
    // this point the block has been unshared and the update count raised, even if the call is
    // refused here.
    if (count != view.GetWidth() * view.GetHeight())
    {
        ErrorStringObject("SetPixels32 called with invalid number of pixels in the array", GetInstanceID());
        return;
    }
    // The cast is needed because an ImageReference takes a writable pointer; as the source of the
    // blit, the caller's colours are just read.
    BlitImage(ImageReference(view.GetWidth(), view.GetHeight(), view.GetWidth() * 4, kTexFormatRGBA32,
                             const_cast<ColorRGBA32*>(colors)),
              view, kImageBlitCopy);
}

void Texture2D::ReadPixels(int32_t imageIndex, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                           int32_t destY, bool flip, bool recalculateMipMaps)
{
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject(width < 0 ? "Negative read pixels rectangle width" : "Negative read pixels rectangle height",
                          GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Reported but not refused: the read goes on with whatever the back buffer holds.
    if (!device.IsInsideFrame() && device.IsRenderingToBackBuffer())
        ErrorStringObject(
            "ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
            GetInstanceID());
    // A missing block counts as zero images, so any index fails the next test and the code below
    // can rely on the block being there.
    const int32_t imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
    if (imageIndex < 0 || imageIndex >= imageCount)
    {
        ErrorStringObject(
            Format("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex, imageCount - 1)
                .c_str(),
            GetInstanceID());
        return;
    }
    if (!IsReadPixelsCompatibleFormat(GetTextureFormat(), device.GetRenderer()))
    {
        ErrorStringObject("Unsupported texture format for ReadPixels - needs to be RGBA32, ARGB32, RGB24, RGBAFloat "
                          "or RGBAHalf",
                          GetInstanceID());
        return;
    }
    ImageReference view;
    if (!GetWritableImageReference(view, imageIndex, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Cuts off the part of the source rectangle that lies at negative coordinates: x = -10 with a
    // width of 50 becomes x = 0 with a width of 40.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Keeps the copy inside the texture: with a width of 64 and destX = 40, at most 24 columns are
    // read. Together with the cut above this can leave nothing, which ends the call without a
    // message.
    width = std::min(width, m_Width - destX);
    height = std::min(height, m_Height - destY);
    if (width <= 0 || height <= 0)
        return;
    device.ReadbackImage(view, x, y, width, height, destX, destY);
    // Turns over the rectangle that was just read and leaves the pixels around it alone. It has to
    // happen before the mip levels are rebuilt, as these are made from level 0.
    if (flip)
        view.ClipImage(destX, destY, width, height).FlipVertically();
    if (recalculateMipMaps && ((m_CreationFlags & kTextureCreateMipChain) != 0 || HasMipMap()))
        RebuildMipMap();
}

// Makes the smaller levels of each image again from its level 0. It does nothing for a texture
// without pixels or without mip levels, and the device does not see the result until the next
// upload.
void Texture2D::RebuildMipMap()
{
    if (m_TexData == nullptr || !m_TexData->HasPixels())
        return;
    if ((m_CreationFlags & kTextureCreateMipChain) == 0 && !HasMipMap())
        return;
    const TextureFormat format = m_TexData->GetFormat();
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    UnshareTextureData();
    // Read after the unshare, from the block that is written below; its level count decides how
    // much room there is.
    const int32_t storedMips = m_TexData->GetMipCount();
    const int32_t fullChain = FullMipChainCount(m_Width, m_Height);
    for (int32_t image = 0; image < m_TexData->GetImageCount(); ++image)
    {
        uint8_t* pixels = LevelData(*m_TexData, image, 0);
        if (storedMips >= fullChain)
        {
            GenerateMipMaps(pixels, m_Width, m_Height, 1, format);
            continue;
        }
        // The generator writes every level down to 1 x 1; a shorter stored chain is built aside.
        dynamic_array<uint8_t> chain(CalculateFullMipChainSize(m_Width, m_Height, format) +
                                         GetTextureDataPadding(format),
                                     kMemTempAlloc);
        std::memcpy(chain.data(), pixels, CalculateImageSize(m_Width, m_Height, format));
        GenerateMipMaps(chain.data(), m_Width, m_Height, 1, format);
        // Copies back just the levels the block has room for. A 64 x 64 RGBA32 image with 3 of its
        // 7 levels holds 21504 bytes, while the generator writes 21844; in place, the last 340
        // would land in the next image or past the end.
        std::memcpy(pixels, chain.data(), CalculateMipChainSize(m_Width, m_Height, format, storedMips));
    }
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Both flags are set before the upload, because UploadTexture looks at m_IsReadable to decide
    // whether to free the block. From then on the device copy cannot be rebuilt, so
    // UnloadFromGfxDevice spares it unless forced.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Compressed textures skip the rebuild even when it was asked for; RebuildMipMap would just
    // log an error for them.
    if (IsCompressedTextureFormat(GetTextureFormat()))
        UploadImageData();
    else if (updateMipmaps)
        UpdateMipmapsAndUpload();
    else
        UploadImageData();
}

// --- Stored form ---

core::string Texture2D::GetStoredLayoutRefusal(int32_t, int32_t, int32_t, int32_t) const
{
    return core::string();
}

template <class TransferFunction>
void Texture2D::TransferImageData(TransferFunction& transfer, int32_t width, int32_t height, int32_t imageSize,
                                  int32_t format, int32_t mipCount, int32_t imageCount)
{
    constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                              std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    uint32_t dataSize = 0;
    if constexpr (!kReading)
    {
        // A texture without pixels in memory writes a length of 0 and no bytes, and the reader
        // then expects the images from the stream data.
        if (m_TexData != nullptr && m_TexData->HasPixels())
            dataSize = static_cast<uint32_t>(m_TexData->GetImageSize() * static_cast<uint64_t>(imageCount));
        transfer.TransferTypelessData(dataSize, "image data");
        transfer.TransferTypelessBytes(dataSize, dataSize != 0 ? m_TexData->GetData() : nullptr);
    }
    else
    {
        transfer.TransferTypelessData(dataSize, "image data");
        // Everything InitTexture would refuse, and any layout whose bytes do not cover its images, is
        // refused before a byte is taken: the upload reads as many bytes as the layout says.
        const bool empty = width == 0 && height == 0 && imageCount == 0;
        const TextureFormat textureFormat = static_cast<TextureFormat>(format);
        core::string refusal;
        if (static_cast<uint32_t>(width) > kMaxTextureSize2D || static_cast<uint32_t>(height) > kMaxTextureSize2D)
            refusal = "Texture has out of range width / height";
        else if (!empty && !IsValidTextureFormat(textureFormat))
            refusal = Format("Invalid texture format (%d) for Texture2D", format);
        else if (!empty && NeedsSampleSupportCheck(textureFormat) && !IsFormatSampleable(textureFormat))
            refusal = Format("TextureFormat %d is not supported on this platform", format);
        else
        {
            // The marker of a version-1 file, -2, is not 1 and so counts as a chain here. That
            // matters because the device size, and with it the length of the full chain, can
            // depend on having mip levels.
            const bool hasMipMaps = mipCount != 1;
            const int32_t fullChain = FullMipChainCount(GetGLSize(width, hasMipMaps, textureFormat),
                                                        GetGLSize(height, hasMipMaps, textureFormat));
            // Version 1 stored only whether there is a chain.
            if (mipCount == kStoredFullMipChain)
                mipCount = fullChain;
            // The chain is summed only for a mip count in range: a stored count of a billion would
            // otherwise loop that often before it is refused.
            const bool mipsInRange = mipCount >= 1 && mipCount <= std::max(fullChain, 1);
            // For Crunch data the stored size cannot be checked against the dimensions, so it is
            // accepted if it is not negative. Other formats must match to the byte: 4 x 4 RGBA32
            // with 3 levels has to say 84.
            const uint64_t expected = IsCrunchFormat(format) ? static_cast<uint64_t>(std::max(imageSize, 0))
                                      : mipsInRange ? CalculateMipChainSize64(width, height, textureFormat, mipCount)
                                                    : 0;
            // A negative image count is treated as 0, since the cast to unsigned would turn it
            // into a huge number; the count itself is refused in the next test.
            const uint64_t total = expected * static_cast<uint64_t>(std::max(imageCount, 0));
            // A layout with no images would still upload one image's bytes from an empty block.
            if (imageCount < (empty ? 0 : 1) || !mipsInRange || imageSize < 0 ||
                static_cast<uint64_t>(imageSize) != expected || total + GetTextureDataPadding(textureFormat) > 0xFFFFFFFFu)
                refusal = Format("Texture data of %dx%d format %d with %d mips and %d images does not match its image "
                                 "size %d",
                                 width, height, format, mipCount, imageCount, imageSize);
            else if (!empty && !(refusal = GetStoredLayoutRefusal(width, height, mipCount, imageCount)).empty())
            {
            }
            // Without bytes the images come from "m_StreamData", and only a texture that does not keep
            // its pixels reads them from there; any other would get a block no byte is read into.
            else if (dataSize != total && (dataSize != 0 || !PixelsComeFromStreamData(transfer.GetFlags())))
                refusal = Format("Texture image data holds %u bytes, its images need %llu", dataSize,
                                 static_cast<unsigned long long>(total));
        }
        if (!refusal.empty())
        {
            // The bytes are still taken from the stream, into nothing, so that the fields stored
            // after them are read from the right place. Size, format and pixel block keep the
            // values they had before.
            ErrorStringObject(refusal.c_str(), GetInstanceID());
            transfer.TransferTypelessBytes(dataSize, nullptr);
            return;
        }

        m_Width = width;
        m_Height = height;
        m_TextureFormat = format;
        m_CompleteImageSize = imageSize;
        m_ImageCount = imageCount;
        m_MipCount = mipCount;
        if (IsCrunchFormat(format))
            m_CreationFlags |= kTextureCreateCrunched;
        // By now the version-1 marker has been replaced by a real count, so more than one level is
        // the right test.
        const bool hasMipMaps = mipCount > 1;
        m_GLWidth = GetGLSize(width, hasMipMaps, textureFormat);
        m_GLHeight = GetGLSize(height, hasMipMaps, textureFormat);
        // The old block and device textures belong to the former layout and go before the new
        // block is made.
        ReleaseTextureData();
        DestroyGfxTexture();
        const MemLabelId label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
        // Pixels that come later from the resource file get no memory; memory no bytes are read into
        // gets the fill, so that it never holds stale data.
        uint32_t allocation = kTextureDataAllocate;
        if (dataSize == 0)
            allocation = PixelsComeFromStreamData(transfer.GetFlags()) ? kTextureDataNoAllocation
                                                                      : kTextureDataAllocateAndFill;
        m_TexData = VZ_NEW(TextureData, label)(label, width, height, textureFormat, static_cast<uint64_t>(imageSize),
                                               imageCount, mipCount, allocation);
        // The last guard before the read: if the new block turned out smaller than the stored
        // bytes, filling it would write past its end. The block is dropped and the bytes are
        // skipped as for a refusal.
        if (dataSize != 0 && m_TexData->GetDataSize() < dataSize)
        {
            ReleaseTextureData();
            transfer.TransferTypelessBytes(dataSize, nullptr);
            return;
        }
        m_TexelSizeX = m_GLWidth > 0 ? 1.0f / static_cast<float>(m_GLWidth) : 1.0f;
        m_TexelSizeY = m_GLHeight > 0 ? 1.0f / static_cast<float>(m_GLHeight) : 1.0f;
        m_IsPowerOfTwo = IsPowerOfTwo(width) && IsPowerOfTwo(height);
        transfer.TransferTypelessBytes(dataSize, dataSize != 0 ? m_TexData->GetData() : nullptr);
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Swaps within the unit that was stored: the two bytes of a 16-bit pixel (12 34
            // becomes 34 12) or the four of a float channel (A B C D becomes D C B A). The loop
            // bounds leave an incomplete last unit untouched.
            if (transfer.ConvertEndianess() && dataSize != 0)
            {
                uint8_t* bytes = m_TexData->GetData();
                if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
                    for (uint32_t i = 0; i + 1 < dataSize; i += 2)
                        std::swap(bytes[i], bytes[i + 1]);
                else if (format == kTexFormatARGBFloat)
                    for (uint32_t i = 0; i + 3 < dataSize; i += 4)
                    {
                        std::swap(bytes[i], bytes[i + 3]);
                        std::swap(bytes[i + 1], bytes[i + 2]);
                    }
            }
        }
    }
}

// The order of the calls is the order in the stored form, so moving one changes the format.
// Remapping object references needs the base part alone and stops after it.
template <class TransferFunction> void Texture2D::TransferFields(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Texture::TransferFields(transfer);
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                                  std::is_same<TransferFunction, ConvertingReadTransfer>::value;
        // A read goes into these locals and not into the members, so that a layout
        // TransferImageData refuses has not yet replaced the current one. The initial values
        // describe an empty texture with one level and no images.
        int32_t width = 0, height = 0, imageSize = 0, format = 0, mipCount = 1, imageCount = 0;
        if constexpr (!kReading)
        {
            UnshareTextureData();
            // The written layout comes from the block, not from the members. With no block the
            // zeros above are written, and the reader accepts exactly that combination as an empty
            // texture.
            if (m_TexData != nullptr)
            {
                width = m_TexData->GetWidth();
                height = m_TexData->GetHeight();
                imageSize = static_cast<int32_t>(m_TexData->GetImageSize());
                format = m_TexData->GetFormat();
                mipCount = m_TexData->GetMipCount();
                imageCount = m_TexData->GetImageCount();
            }
        }
        transfer.Transfer(width, "m_Width", kNotEditableMetaFlag);
        transfer.Transfer(height, "m_Height", kNotEditableMetaFlag);
        transfer.Transfer(imageSize, "m_CompleteImageSize", kNotEditableMetaFlag);
        transfer.Transfer(format, "m_TextureFormat", kHideInEditorMask);
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Version 1 has a flag in the place of the count. Its length cannot be worked out
            // here, because that takes the device size for the format, so a marker is passed on to
            // TransferImageData.
            if (transfer.IsOldVersion(1))
            {
                bool mipMap = false;
                transfer.Transfer(mipMap, "m_MipMap");
                mipCount = mipMap ? kStoredFullMipChain : 1;
            }
            else
                transfer.Transfer(mipCount, "m_MipCount", kNotEditableMetaFlag);
        }
        else
            transfer.Transfer(mipCount, "m_MipCount", kNotEditableMetaFlag);
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_StreamingMipmaps, "m_StreamingMipmaps");
        // Brings the position back to a boundary after the single-byte flags, before the next
        // integer.
        transfer.Align();
        transfer.Transfer(m_StreamingMipmapsPriority, "m_StreamingMipmapsPriority");
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount", kNotEditableMetaFlag);
        transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMask);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        // The stored name differs from the member's; changing the string would change the stored
        // form.
        transfer.Transfer(m_UsageMode, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        // The stream information follows the pixel bytes, so while the image data is read
        // m_StreamData still holds its earlier value. The size, format and count passed here have
        // to be complete by now.
        TransferImageData(transfer, width, height, imageSize, format, mipCount, imageCount);
        transfer.TransferStreamingInfo("m_StreamData", m_StreamData);
        // Reduces the value to 0 or 1: a stored 3 becomes 1 and -1 becomes 0. This runs after a
        // write as well as after a read.
        m_ColorSpace = m_ColorSpace > 0 ? 1 : 0;
    }
}
IMPLEMENT_OBJECT_TRANSFER(Texture2D)
