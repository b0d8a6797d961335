#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"
#include "Runtime/Math/ColorRGBAf.h"

// The largest side of a volume texture.
constexpr int32_t kMaxTextureSize3D = 2048;

// A volume texture: one owned pixel block (no sharing), the levels one after the other, each level
// all its slices, then one pixel of padding. Uploaded whole in one device call.
class Texture3D : public Texture
{
public:
    Texture3D(MemLabelId label, ObjectCreationMode mode);
    ~Texture3D() override;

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
    int32_t GetDimension() const override { return kTexDim3D; }
    bool IsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                      int32_t imageIndex) const override;

    // --- Texture3D ---
    // Validates, then makes a fresh block of 0xCD bytes; false with the texture as it was on refusal.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipChain);
    void UploadTexture();
    void RebuildMipMap();
    void Apply(bool updateMipmaps);
    // Every pixel of one level as float colours.
    bool GetPixels(ColorRGBAf* out, int32_t mipLevel) const;

    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint8_t* GetData() { return m_Pixels.Data(); }
    const uint8_t* GetData() const { return m_Pixels.Data(); }
    // Bytes of all levels, padding excluded.
    uint64_t GetDataSize() const { return m_Pixels.Size(); }
    bool IsUploaded() const { return m_IsUploaded; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Keeps the layout and its size ("m_DataSize") but frees the pixels: for a texture whose pixels
    // come from a resource file ("m_StreamData").
    void DropPixelsKeepLayout() { m_Pixels.DropPixels(); }

private:
    void FreeData() { m_Pixels.Free(); }
    void DestroyGfxTexture();

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Depth;
    int32_t m_Format;
    TexturePixelBuffer m_Pixels;
    bool m_IsUploaded;
    bool m_IsReadable;
};
