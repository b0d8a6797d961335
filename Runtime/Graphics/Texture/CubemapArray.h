#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"

// The device needs this shader capability bit for cube-map arrays.
constexpr uint32_t kShaderCapsCubeArray = 0x2000;

// An array of cube maps sharing one square face size, format and mip count, in one owned pixel block:
// element i is face i % 6 of cube i / 6, each element its whole mip chain. Uploaded as one device
// cube-map-array texture.
class CubemapArray : public Texture
{
public:
    CubemapArray(MemLabelId label, ObjectCreationMode mode);
    ~CubemapArray() override;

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
    bool CanReloadData() const override { return m_Pixels.Data() != nullptr || CanReloadFromDisk(); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Width; }
    int32_t GetDimension() const override { return kTexDimCubeArray; }
    bool IsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                      int32_t imageIndex) const override;

    // --- CubemapArray ---
    // Validates, then makes a fresh block of 0xFF bytes; false with the texture as it was on refusal.
    bool InitTexture(int32_t width, int32_t height, int32_t cubemapCount, TextureFormat format, bool mipMaps);
    void UploadTexture();
    void RebuildMipMaps();
    void Apply(bool rebuildMipMaps);
    void DeleteGPUTexture();

    int32_t GetImageCount() const { return m_CubemapCount * 6; }
    int32_t GetCubemapCount() const { return m_CubemapCount; }
    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint8_t* GetData() { return m_Pixels.Data(); }
    const uint8_t* GetData() const { return m_Pixels.Data(); }
    uint32_t GetDataSize() const { return static_cast<uint32_t>(m_Pixels.Size()); }
    uint32_t GetFaceSize() const { return m_FaceSize; }
    bool IsUploaded() const { return m_IsUploaded; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Keeps the layout and its size ("m_DataSize") but frees the pixels: for a texture whose pixels
    // come from a resource file ("m_StreamData").
    void DropPixelsKeepLayout() { m_Pixels.DropPixels(); }

    // The device's shader capabilities carry the cube-map-array bit.
    static bool IsSupported();

private:
    void FreeData() { m_Pixels.Free(); }

    int32_t m_Width;
    int32_t m_CubemapCount;
    int32_t m_Format;
    TexturePixelBuffer m_Pixels;
    uint32_t m_FaceSize;
    bool m_IsUploaded;
    bool m_IsReadable;
};
