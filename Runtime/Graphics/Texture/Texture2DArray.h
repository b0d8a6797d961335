#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"

// A stack of equally sized 2D slices in one owned pixel block (no sharing): slice after slice, each
// its whole mip chain, no padding. Uploaded whole in one device call.
class Texture2DArray : public Texture
{
public:
    Texture2DArray(MemLabelId label, ObjectCreationMode mode);
    ~Texture2DArray() override;

    // --- Object ---
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    bool FillAsyncUploadCommand(AsyncTextureUploadRequest& request) override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // --- Texture ---
    void ApplySettings() override;
    bool CanReloadData() const override { return m_Pixels.Data() != nullptr || CanReloadFromDisk(); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetDataDepth() const override { return m_Depth; }
    int32_t GetDimension() const override { return kTexDim2DArray; }
    bool IsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                      int32_t imageIndex) const override;

    // --- Texture2DArray ---
    // Validates, then makes a fresh block of 0xFF bytes; false with the texture as it was on refusal.
    // Block-compressed formats are allowed.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipChain);
    void UploadTexture();
    void RebuildMipMap();
    void Apply(bool updateMipmaps);

    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint8_t* GetData() { return m_Pixels.Data(); }
    const uint8_t* GetData() const { return m_Pixels.Data(); }
    uint64_t GetDataSize() const { return m_Pixels.Size(); }
    uint64_t GetSliceSize() const { return m_SliceSize; }
    bool IsUploaded() const { return m_IsUploaded; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Keeps the layout and its size ("m_DataSize") but frees the pixels: for a texture whose pixels
    // come from a resource file ("m_StreamData").
    void DropPixelsKeepLayout() { m_Pixels.DropPixels(); }

    // Devices report one slice when they have no 2D arrays.
    static bool IsSupported();

private:
    void FreeData() { m_Pixels.Free(); }
    void DestroyGfxTexture();

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Depth;
    int32_t m_Format;
    TexturePixelBuffer m_Pixels;
    uint64_t m_SliceSize;
    bool m_IsUploaded;
    bool m_IsReadable;
};
