#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TextureData.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/CoreString.h"

// Creation flags of a 2D texture.
enum Texture2DCreationFlags : uint32_t
{
    kTextureCreateMipChain = 1u << 0,
    // New pixel memory is not filled.
    kTextureCreateNoFill = 1u << 2,
    // Re-creation keeps the device texture.
    kTextureCreateKeepDeviceTexture = 1u << 3,
    // Wraps an external native texture; no pixel memory.
    kTextureCreateExternal = 1u << 4,
    // Handed to the device as upload flag bit 3.
    kTextureCreatePassThrough = 1u << 5,
    kTextureCreateCrunched = 1u << 6,
};

// The largest side a 2D texture may have.
constexpr int32_t kMaxTextureSize2D = 16384;

// The ordinary 2D texture: a shared copy-on-write pixel block, the upload to the device (scaled and
// padded copies where the device cannot use the size), the script pixel operations and the stored
// form (version 2). A non-readable texture frees its pixels once they are on the device.
class Texture2D : public Texture
{
public:
    Texture2D(MemLabelId label, ObjectCreationMode mode);
    ~Texture2D() override;

    // --- Object ---
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // --- Texture ---
    void ApplySettings() override;
    // The padded copy when there is one: it holds the image at its own size.
    uint32_t GetBindingTextureID() const override;
    int32_t GetGLWidth() const override { return m_GLWidth; }
    int32_t GetGLHeight() const override { return m_GLHeight; }
    Vector2f GetTexelSize() const override;
    bool CanUseNPOT() const override;
    bool CanReloadData() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetDimension() const override { return m_TextureDimension; }
    bool IsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                      int32_t imageIndex) const override;
    bool AwaitAsyncUpload() override;
    bool FillAsyncUploadCommand(AsyncTextureUploadRequest& request) override;

    // --- Texture2D ---
    virtual void UploadTexture();
    // -1 counts as ARGB32 wherever a format is needed.
    virtual TextureFormat GetTextureFormat() const;
    // Validates the size and format, then makes a fresh pixel block (mipCount -1: the full chain with
    // kTextureCreateMipChain, else 1). False, with the texture as it was, when the checks fail.
    virtual bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags = 0,
                             int32_t imageCount = 1, int32_t mipCount = -1, intptr_t nativeTexture = 0);
    // For a texture without pixels of the image's size and format: puts the image on the device.
    virtual bool UploadImageToGPU(const ImageReference& image, uint32_t uploadFlags);
    virtual void UpdateMipmapsAndUpload();
    virtual void UploadImageData();
    virtual void RebuildMipMap();

    // The full chain of the data size when the texture has mips, else 1.
    int32_t GetDataMipCount() const;
    int32_t GetImageCount() const { return m_TexData != nullptr ? m_TexData->GetImageCount() : 0; }
    int32_t GetUpdateCount() const { return m_UpdateCount; }
    uint32_t GetCreationFlags() const { return m_CreationFlags; }
    bool IsUploaded() const { return m_IsUploaded; }
    bool HasUnscaledTexture() const { return m_HasUnscaledTexture; }
    TextureID GetUnscaledTextureID() const { return m_UnscaledTexID; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    bool GetStreamingMipmaps() const { return m_StreamingMipmaps; }
    int32_t GetStreamingMipmapsPriority() const { return m_StreamingMipmapsPriority; }
    void SetStreamingMipmaps(bool streaming, int32_t priority)
    {
        m_StreamingMipmaps = streaming;
        m_StreamingMipmapsPriority = priority;
    }
    int32_t GetStreamingIndex() const { return m_StreamingIndex; }
    void SetStreamingIndex(int32_t index) { m_StreamingIndex = index; }

    // --- Pixel block ---
    const TextureData* GetTextureData() const { return m_TexData; }
    // Makes the block private (a copy under the label Texture) while anyone else holds it.
    void UnshareTextureData();
    // A writable view of one mip of one image; false without pixels or for compressed formats.
    bool GetWritableImageReference(ImageReference& image, int32_t imageIndex, int32_t mipLevel);
    // The bytes of one image with all its levels, the block made private first; null without pixels.
    uint8_t* GetWritableImageData(int32_t imageIndex);
    // Takes a reference on the block; false when the current block's layout differs.
    bool SetTextureData(TextureData* data);
    // Reports (once per texture and text) why scripts cannot read the pixels.
    bool CheckReadable() const;
    bool CanReadPixelBlock(int32_t width, int32_t height, int32_t mipLevel, int32_t imageIndex) const;

    // --- Script pixel operations ---
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorCount,
                   const ColorRGBAf* colors, int32_t mipLevel = 0, int32_t imageIndex = 0);
    ColorRGBAf GetPixel(int32_t imageIndex, int32_t x, int32_t y) const;
    ColorRGBAf GetPixelBilinear(int32_t imageIndex, float u, float v) const;
    bool GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mipLevel, ColorRGBAf* out,
                   int32_t imageIndex = 0) const;
    bool GetPixelBlock32(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mipLevel, ColorRGBA32* out,
                         int32_t imageIndex = 0) const;
    bool GetPixels32(int32_t mipLevel, ColorRGBA32* out, int32_t count) const;
    void SetPixels32(int32_t mipLevel, const ColorRGBA32* colors, int32_t count);
    void ReadPixels(int32_t imageIndex, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                    int32_t destY, bool flip, bool recalculateMipMaps);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);

    // --- Mip streaming ---
    bool QueueStreamingUpload(int32_t mipsToSkip);
    bool IsAsyncUploadDone() const;

    static void InitializeClass();
    static void CleanupClass();

protected:
    // Why a stored layout that passed the 2D checks cannot be loaded by this class; empty when it can.
    virtual core::string GetStoredLayoutRefusal(int32_t width, int32_t height, int32_t mipCount,
                                                int32_t imageCount) const;
    // Fresh layout and block, without the checks of InitTexture.
    void InitTextureInternal(int32_t width, int32_t height, TextureFormat format, uint64_t imageSize, uint32_t flags,
                             int32_t imageCount, int32_t mipCount);
    // The images the device gets: both are the pixel block when the device can use its size; else a
    // scaled copy at the device size and the source padded into that size. One reference each. False,
    // with neither made, when Crunch data that needs scaling does not decode.
    bool PrepareUploadImages(TextureData*& scaled, TextureData*& padded);
    void DestroyGfxTexture();
    void ReleaseTextureData();
    // The sampler settings for one of the two device textures.
    void ApplySettingsTo(TextureID id, bool isNonPowerOfTwo, bool hasMipMaps);
    int32_t GetGLSize(int32_t size, bool hasMipMaps, TextureFormat format) const;
    bool CanUseNPOTForFormat(TextureFormat format, bool hasMipMaps) const;
    template <class TransferFunction> void TransferImageData(TransferFunction& transfer, int32_t width,
                                                            int32_t height, int32_t imageSize, int32_t format,
                                                            int32_t mipCount, int32_t imageCount);

    TextureData* m_TexData;
    int32_t m_UpdateCount;
    int32_t m_TextureDimension;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_TextureFormat;
    int32_t m_CompleteImageSize;
    int32_t m_ImageCount;
    int32_t m_GLWidth;
    int32_t m_GLHeight;
    uint32_t m_CreationFlags;
    bool m_IsPowerOfTwo;
    bool m_IsUploaded;
    bool m_HasUnscaledTexture;
    bool m_IsReadable;
    bool m_StreamingMipmaps;
    int32_t m_StreamingMipmapsPriority;
    bool m_IsUnreloadable;
    TextureID m_UnscaledTexID;
    int32_t m_StreamingIndex;
};
