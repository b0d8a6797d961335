#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// A texture of depth layers held in one owned pixel block (no sharing) and uploaded whole in one
// device call: the 2D arrays and the volumes. Each kind lays out, validates and uploads its block;
// the life cycle around that block is the same for both.
class LayeredTexture : public Texture
{
public:
    LayeredTexture(MemLabelId label, ObjectCreationMode mode);
    ~LayeredTexture() override;

    // --- Object ---
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void ResetFields() override;

    // --- Texture ---
    void ApplySettings() override;
    bool CanReloadData() const override { return m_Pixels.Data() != nullptr || CanReloadFromDisk(); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetDataDepth() const override { return m_Depth; }
    bool IsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                      int32_t imageIndex) const override;

    // --- LayeredTexture ---
    virtual void UploadTexture() = 0;
    virtual void RebuildMipMap() = 0;
    void Apply(bool updateMipmaps);

    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint8_t* GetData() { return m_Pixels.Data(); }
    const uint8_t* GetData() const { return m_Pixels.Data(); }
    uint64_t GetDataSize() const { return m_Pixels.Size(); }
    bool IsUploaded() const { return m_IsUploaded; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Keeps the layout and its size ("m_DataSize") but frees the pixels: for a texture whose pixels
    // come from a resource file ("m_StreamData").
    void DropPixelsKeepLayout() { m_Pixels.DropPixels(); }

protected:
    void FreeData() { m_Pixels.Free(); }
    void DestroyGfxTexture();
    // Stores a layout that passed validation.
    void SetLayout(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount);
    // Replaces the pixels and the device texture by a fresh block of the layout.
    void AdoptBlock(uint8_t* data, uint64_t dataSize, int32_t width, int32_t height, int32_t depth,
                    TextureFormat format, int32_t mipCount);
    // The sides and the format, as both kinds store them; the caller checks what was read.
    template <class TransferFunction>
    static void TransferLayoutSides(TransferFunction& transfer, int32_t& width, int32_t& height, int32_t& depth,
                                    int32_t& format)
    {
        transfer.Transfer(width, "m_Width", kNotEditableMetaFlag);
        transfer.Transfer(height, "m_Height", kNotEditableMetaFlag);
        transfer.Transfer(depth, "m_Depth", kNotEditableMetaFlag);
        transfer.Transfer(format, "m_Format");
    }

    static constexpr TransferMetaFlags kNotEditableMetaFlag = 0x10;

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Depth;
    int32_t m_Format;
    TexturePixelBuffer m_Pixels;
    bool m_IsUploaded;
    bool m_IsReadable;
};
