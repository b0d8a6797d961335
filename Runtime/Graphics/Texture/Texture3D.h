#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/LayeredTexture.h"
#include "Runtime/Math/ColorRGBAf.h"

// The largest side of a volume texture.
constexpr int32_t kMaxTextureSize3D = 2048;

// A volume texture: one owned pixel block (no sharing), the levels one after the other, each level
// all its slices, then one pixel of padding (GetDataSize leaves it out). Uploaded whole in one device
// call.
class Texture3D : public LayeredTexture
{
public:
    Texture3D(MemLabelId label, ObjectCreationMode mode);

    // --- Object ---
    bool FillAsyncUploadCommand(AsyncTextureUploadRequest& request) override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // --- Texture ---
    int32_t GetDimension() const override { return kTexDim3D; }

    // --- Texture3D ---
    // Validates, then makes a fresh block of 0xCD bytes; false with the texture as it was on refusal.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipChain);
    void UploadTexture() override;
    void RebuildMipMap() override;
    // Every pixel of one level as float colours.
    bool GetPixels(ColorRGBAf* out, int32_t mipLevel) const;
};
