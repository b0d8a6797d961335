#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Utilities/DynamicArray.h"

// A cube map: six square faces of one size, format and mip count, kept as a 2D texture whose pixel
// block holds six images. Always sampled with clamped wrapping.
class Cubemap : public Texture2D
{
public:
    Cubemap(MemLabelId label, ObjectCreationMode mode);
    ~Cubemap() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    int32_t GetDimension() const override { return kTexDimCube; }
    // The image count argument is ignored: a cube map always has six.
    bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags = 0, int32_t imageCount = 6,
                     int32_t mipCount = -1, intptr_t nativeTexture = 0) override;
    void UploadTexture() override;
    bool FillAsyncUploadCommand(AsyncTextureUploadRequest& request) override;
    void RebuildMipMap() override;

    // The face textures an importer built the cube map from; only carried.
    const dynamic_array<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

protected:
    core::string GetStoredLayoutRefusal(int32_t width, int32_t height, int32_t mipCount,
                                        int32_t imageCount) const override;

private:
    // The NPOT and square-face checks of InitTexture; empty when the size is allowed.
    static core::string GetSizeRefusal(int32_t width, int32_t height, int32_t mipCount);

    dynamic_array<PPtr<Texture2D>> m_SourceTextures;
};
