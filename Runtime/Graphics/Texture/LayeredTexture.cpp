/*
 * Keeps one CPU pixel block and one device texture for layered textures, while the derived kinds
 * supply the upload and the mip building. AdoptBlock swaps in a new block and drops the old device
 * texture, and Apply sends the block to the device. Loaded objects first try a queued asynchronous
 * read and otherwise upload their own pixels. m_IsUploaded guards the deletion, so a second
 * release does nothing.
 */
#include "Runtime/Graphics/Texture/LayeredTexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"

LayeredTexture::LayeredTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_Width(0), m_Height(0), m_Depth(0), m_Format(kTexFormatARGB32), m_IsUploaded(false),
      m_IsReadable(true)
{
}

LayeredTexture::~LayeredTexture()
{
    FreeData();
    if (GetUncheckedGfxDevice() != nullptr)
        DestroyGfxTexture();
}

void LayeredTexture::DestroyGfxTexture()
{
    if (!m_IsUploaded)
        return;
    GetGfxDevice().DeleteTexture(m_TexID);
    m_IsUploaded = false;
}

void LayeredTexture::MainThreadCleanup()
{
    // Has to precede the base call, which gives back and clears the m_TexID that the deletion
    // needs.
    DestroyGfxTexture();
    Texture::MainThreadCleanup();
}

void LayeredTexture::ResetFields()
{
    Texture::ResetFields();
    m_TextureSettings = GLTextureSettings();
}

void LayeredTexture::SetLayout(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount)
{
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
}

void LayeredTexture::AdoptBlock(uint8_t* data, uint64_t dataSize, int32_t width, int32_t height, int32_t depth,
                                TextureFormat format, int32_t mipCount)
{
    // The block now belongs to this object, which frees it. Width and height must not be zero,
    // since the texel sizes divide by them: 256 gives 0.00390625.
    FreeData();
    DestroyGfxTexture();
    SetLayout(width, height, depth, format, mipCount);
    m_Pixels.Adopt(data, dataSize);
    m_TexelSizeX = 1.0f / static_cast<float>(width);
    m_TexelSizeY = 1.0f / static_cast<float>(height);
}

void LayeredTexture::ApplySettings()
{
    // Must come first, because the base call sends the filter to the device.
    m_TextureSettings.InvalidateFilterForTextureFormat(GetTextureFormat());
    Texture::ApplySettings();
}

void LayeredTexture::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture();
}

void LayeredTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & ~kAwakeFromLoadCreatedAtRunTime) == 0 && m_Pixels.Data() == nullptr)
        return;
    if (!AwaitAsyncUpload())
        UploadTexture();
}

void LayeredTexture::AwakeFromLoadThreaded()
{
    Texture::AwakeFromLoadThreaded();
    // The whole chain: the base takes the number of top levels to leave out.
    QueueAsyncUpload(0, true);
}

void LayeredTexture::UnloadFromGfxDevice(bool)
{
    DestroyGfxTexture();
}

void LayeredTexture::UploadToGfxDevice()
{
    if (!TryReloadFromDisk(m_Pixels.Data(), m_IsReadable))
        UploadTexture();
}

bool LayeredTexture::ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool, int32_t) const
{
    return ExtractFirstImage(m_Pixels, m_Width, m_Height, GetTextureFormat(), destination, mode);
}
