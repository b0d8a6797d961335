#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/LayeredTexture.h"

// A stack of equally sized 2D slices in one owned pixel block (no sharing): slice after slice, each
// its whole mip chain, no padding. Uploaded whole in one device call.
class Texture2DArray : public LayeredTexture
{
public:
    Texture2DArray(MemLabelId label, ObjectCreationMode mode);

    // --- Object ---
    bool FillAsyncUploadCommand(AsyncTextureUploadRequest& request) override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // --- Texture ---
    int32_t GetDimension() const override { return kTexDim2DArray; }

    // --- Texture2DArray ---
    // Validates, then makes a fresh block of 0xFF bytes; false with the texture as it was on refusal.
    // Block-compressed formats are allowed.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipChain);
    void UploadTexture() override;
    void RebuildMipMap() override;

    uint64_t GetSliceSize() const { return m_SliceSize; }

    // Devices report one slice when they have no 2D arrays.
    static bool IsSupported();

private:
    uint64_t m_SliceSize;
};
