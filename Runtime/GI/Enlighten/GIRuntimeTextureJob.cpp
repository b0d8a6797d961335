#include "Runtime/GI/Enlighten/GIRuntimeTextureJob.h"
#include <cmath>
#include <cstring>
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
const uint8_t* CapturedTexels(const RadiosityData& data, int32_t kind)
{
    return kind == kGITextureAlbedo ? data.albedoTextureData : data.emissiveTextureData;
}

GIRuntimeTextureResult Fill(int32_t kind, const GIRuntimeTextureSource& source, Texture2D& result, int32_t w, int32_t h)
{
    const int32_t width = result.GetDataWidth();
    const int32_t height = result.GetDataHeight();
    if (kind == kGITextureIrradiance || kind == kGITextureDirectionality)
    {
        if (source.output == nullptr)
            return kGIRuntimeTextureNoSource;
        if (source.floatOutput && kind == kGITextureIrradiance)
        {
            std::vector<ColorRGBAf> texels(size_t(width) * height);
            if (!source.output->GetPixels(source.outputX, source.outputY, width, height, 0, texels.data()))
                return kGIRuntimeTextureNoSource;
            result.SetPixels(0, 0, width, height, int32_t(texels.size()), texels.data());
            return kGIRuntimeTextureDone;
        }
        std::vector<ColorRGBA32> texels(size_t(width) * height);
        if (!source.output->GetPixelBlock32(source.outputX, source.outputY, width, height, 0, texels.data()))
            return kGIRuntimeTextureNoSource;
        result.SetPixels32(0, texels.data(), int32_t(texels.size()));
        return kGIRuntimeTextureDone;
    }
    if (kind != kGITextureAlbedo && kind != kGITextureEmissive)
        return kGIRuntimeTextureNoData;
    if (source.floatOutput && kind == kGITextureEmissive)
    {
        // The captured emission is four half floats a texel; only the system's own block is filled.
        const uint16_t* halves = reinterpret_cast<const uint16_t*>(source.data->emissiveTextureData);
        if (halves == nullptr)
            return kGIRuntimeTextureNoData;
        std::vector<ColorRGBAf> texels(size_t(w) * h);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = ColorRGBAf(HalfToFloat(halves[i * 4]), HalfToFloat(halves[i * 4 + 1]),
                                   HalfToFloat(halves[i * 4 + 2]), HalfToFloat(halves[i * 4 + 3]));
        result.SetPixels(0, 0, w, h, int32_t(texels.size()), texels.data());
        return kGIRuntimeTextureDone;
    }
    std::vector<ColorRGBA32> texels(size_t(width) * height, ColorRGBA32(0, 0, 0, 0));
    if (source.tiles.empty())
    {
        const uint8_t* captured = CapturedTexels(*source.data, kind);
        if (captured == nullptr)
            return kGIRuntimeTextureNoData;
        std::memcpy(texels.data(), captured, size_t(w) * h * 4);
    }
    for (const GIRuntimeTextureTile& tile : source.tiles)
    {
        const uint8_t* captured = tile.data != nullptr ? CapturedTexels(*tile.data, kind) : nullptr;
        if (captured == nullptr || tile.scaleOffset.x == 0.0f || tile.scaleOffset.y == 0.0f)
            return kGIRuntimeTextureNoData;
        const int32_t column = int32_t(std::floor(tile.scaleOffset.z / tile.scaleOffset.x + 0.5f));
        const int32_t row = int32_t(std::floor(tile.scaleOffset.w / tile.scaleOffset.y + 0.5f));
        // A member whose tile lies outside the atlas image would write past it.
        if (column < 0 || row < 0 || column >= source.tilesX || row >= source.tilesY)
            continue;
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(&texels[size_t(row * h + y) * width + size_t(column) * w], captured + size_t(y) * w * 4,
                        size_t(w) * 4);
    }
    result.SetPixels32(0, texels.data(), int32_t(texels.size()));
    return kGIRuntimeTextureDone;
}
} // namespace

bool GetRuntimeTextureSize(const RadiosityData& data, int32_t kind, int32_t& width, int32_t& height)
{
    if (data.systemCore == nullptr)
        return false;
    switch (kind)
    {
        case kGITextureAlbedo:
            return data.albedoTextureData != nullptr && data.GetOutputSize(width, height);
        case kGITextureEmissive:
            return data.emissiveTextureData != nullptr && data.GetOutputSize(width, height);
        case kGITextureCharting:
        case kGITextureIrradiance:
        case kGITextureDirectionality:
            return Enlighten::GetTextureSize(data.systemCore, 0, width, height);
        default:
            return false;
    }
}

Texture2D* RunRuntimeTextureJob(int32_t kind, const GIRuntimeTextureSource& source, GIRuntimeTextureResult* result)
{
    GIRuntimeTextureResult code = kGIRuntimeTextureNoSystem;
    Texture2D* texture = nullptr;
    int32_t w = 0;
    int32_t h = 0;
    if (source.data != nullptr)
        code = GetRuntimeTextureSize(*source.data, kind, w, h) ? kGIRuntimeTextureDone : kGIRuntimeTextureNoSize;
    if (code == kGIRuntimeTextureDone)
    {
        // Outputs of neighbouring tiles share their border texels.
        const bool shared = kind == kGITextureIrradiance || kind == kGITextureDirectionality;
        const int32_t width = shared ? source.tilesX * (w - 1) + 1 : source.tilesX * w;
        const int32_t height = shared ? source.tilesY * (h - 1) + 1 : source.tilesY * h;
        texture = BuildSystemTexture(width, height, kind);
        code = texture != nullptr ? Fill(kind, source, *texture, w, h) : kGIRuntimeTextureNoResult;
    }
    if (code == kGIRuntimeTextureDone)
        texture->Apply(false, false);
    else if (texture != nullptr)
    {
        DestroySingleObject(texture);
        texture = nullptr;
    }
    if (result != nullptr)
        *result = code;
    return texture;
}
