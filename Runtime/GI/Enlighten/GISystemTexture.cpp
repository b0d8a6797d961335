/*
 * Builds the zero-filled textures of the GI system from a table of per-type settings.
 * BuildSystemTexture takes one row from GetKind, and all that differs between types comes from
 * that row, so a new type needs a case there and nothing else here. The irradiance row also
 * depends on what the graphics device can sample.
 */
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include <cstdio>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
struct GITextureKind
{
    const char* suffix;
    TextureFormat format;
    // Handed as it is to SetUsageMode; nonzero just for the RGBM irradiance and the baked lightmap
    // rows.
    int32_t lightmapFormat;
    bool linear;
    bool point;
    uint32_t extraFlags;
};

GITextureKind GetKind(int32_t type)
{
    switch (type)
    {
        case kGITextureCharting: return {" Charting", kTexFormatRGBA32, 0, false, true, 0};
        case kGITextureAlbedo: return {" Albedo", kTexFormatRGBA32, 0, false, true, 0};
        case kGITextureEmissive: return {" Emissive fp16", kTexFormatRGBAHalf, 0, true, true, 0};
        case kGITextureIrradiance:
            // The RGBA32 fallback stores its values differently and carries usage mode 9, so code
            // that touches the texels must not assume one layout for this type.
            if (GetGraphicsCaps().IsFormatSupported(GraphicsFormat(73), GraphicsCaps::kFormatUsageSample, false))
                return {" Irradiance RGB9e5", kTexFormatRGB9e5Float, 0, true, false, 0};
            return {" Irradiance RGBM", kTexFormatRGBA32, 9, true, false, 0};
        case kGITextureDirectionality: return {" Realtime Directionality", kTexFormatRGBA32, 0, true, false, 0};
        case kGITextureBaked: return {" Baked", kTexFormatRGBA32, 2, false, false, 32};
        case kGITextureBakedDirectional: return {" Baked Dir", kTexFormatRGBA32, 0, false, false, 32};
        case kGITextureInputWorkspace: return {" Input Workspace", kTexFormatRGBA32, 0, false, true, 0};
        case kGITextureBakedAlbedo: return {" Baked Albedo", kTexFormatARGB32, 0, false, true, 0};
        case kGITextureBakedEmissive: return {" Baked Emissive fp16", kTexFormatRGBAHalf, 0, true, true, 0};
        case kGITextureBakedCharting: return {" Baked Charting", kTexFormatRGBA32, 0, false, true, 0};
        case kGITextureBakedTexelValidity: return {" Baked Texel Validity", kTexFormatRGBA32, 0, false, true, 0};
        case kGITextureBakedUVOverlap: return {" Baked UV Overlap", kTexFormatRGBA32, 0, false, true, 0};
        case kGITextureBakedLightmapCulling: return {" Baked Lightmap Culling", kTexFormatRGBA32, 0, false, true, 0};
        // An unlisted number, such as 8, logs an error but still gives a row, so the caller gets
        // an RGBA32 texture without a suffix, not null.
        default:
            ErrorString("Explicitly handle all the GI texture types in BuildSystemTexture.");
            return {"", kTexFormatRGBA32, 0, false, false, 0};
    }
}
} // namespace

Texture2D* BuildSystemTexture(int32_t width, int32_t height, int32_t type, const MemLabelId* label)
{
    const GITextureKind kind = GetKind(type);
    Texture2D* texture = static_cast<Texture2D*>(Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0,
                                                         label != nullptr ? *label : kMemBaseObject,
                                                         kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->ResetFields();
    texture->SetHideFlags(61);
    // A caller's label also adds 0x10 to the flags: a baked lightmap with a label gets 32 | 16 =
    // 48, without one 32.
    const uint32_t flags = kind.extraFlags | (label != nullptr ? 0x10u : 0u);
    if (!texture->InitTexture(width, height, kind.format, flags, 1, 1, 0))
    {
        // The object already exists at this point, so it is destroyed here; the caller gets null
        // and has nothing to free.
        DestroySingleObject(texture);
        return nullptr;
    }
    char name[96];
    // Type 1 at 64 x 32 gives "Vuruz GI (64x32) Albedo". Even the widest numbers with the longest
    // suffix stay well below 96 characters.
    std::snprintf(name, sizeof(name), "Vuruz GI (%dx%d)%s", width, height, kind.suffix);
    texture->SetName(name);
    texture->SetUsageMode(kind.lightmapFormat);
    texture->SetWrapMode(1);
    texture->SetColorSpace(kind.linear ? 0 : 1);
    if (kind.point)
        texture->SetFilterMode(0);
    texture->UnshareTextureData();
    if (uint8_t* pixels = texture->GetWritableImageData(0))
        std::memset(pixels, 0, texture->GetTextureData()->GetDataSize());
    // Must follow the clearing, or the upload would miss the zeroes.
    texture->Apply(false, false);
    return texture;
}
