/*
 * Builds one texture showing a single kind of lighting data for a system or for the whole atlas it
 * belongs to. RunRuntimeTextureJob runs fixed steps: size and create the result, fill it, then
 * upload it, with a job struct carrying the size and texture between them. Filling copies a block
 * of the realtime output, texels held by the systems, or lit points requested from the kit, which
 * blocks until they arrive. A failed fill destroys the half-made texture, so callers get a
 * complete one or null.
 */
#include "Runtime/GI/Enlighten/GIRuntimeTextureJob.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoGuid.h"
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Platform/GIKit/UpdateManager.h"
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

uint8_t ToByte(float value)
{
    // Clamping comes before the cast because converting an out-of-range float to uint8_t is
    // undefined. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
    // cut to 255.
    return uint8_t(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// Point i's lit colour in texel i; texels past the points stay zero. Waits for the kit's worker to
// copy the lighting.
bool InputWorkspaceTexels(const RadiosityData& data, const Hash128& guid, Enlighten::UpdateManager* kit, size_t count,
                          ColorRGBA32* out)
{
    if (kit == nullptr || data.inputWorkspace == nullptr)
        return false;
    Enlighten::InputLightingBuffer* lighting = nullptr;
    kit->CopyInputLightingBuffer(Geo::GeoGuid::FromBytes(guid.u64), &lighting);
    // The request was given the address of a local, so the pointer may be read only after Flush
    // returns; still null then counts as failure.
    kit->Flush();
    if (lighting == nullptr)
        return false;
    // An atlas fill reuses one buffer for tile after tile, so clearing here keeps an earlier
    // tile's points out of this one.
    std::fill(out, out + count, ColorRGBA32(0, 0, 0, 0));
    const int32_t points = Enlighten::GetNumberOfPointsInInputWorkspace(data.inputWorkspace);
    // The second bound matters in an atlas: count follows from the size of the job's main system,
    // and another member may have more points.
    for (int32_t i = 0; i < points && size_t(i) < count; ++i)
    {
        Enlighten::InputWorkspaceDebugPoint point;
        if (Enlighten::GetInputWorkspaceLitDebugPoint(data.inputWorkspace, &point, i, lighting))
            out[i] = ColorRGBA32(ToByte(point.litColour[0]), ToByte(point.litColour[1]), ToByte(point.litColour[2]),
                                 ToByte(point.litColour[3]));
    }
    // The copied buffer is this function's to free, once the last point has been read.
    Geo::AlignedFree(lighting, "inputBuffer");
    return true;
}

// The w x h 32-bit texels of one system for kinds 1, 2 and 7; false without its data.
bool CreateEnlightenRuntimeTextureJob(int32_t kind, const RadiosityData* data, const Hash128& guid,
                                      Enlighten::UpdateManager* kit, int32_t w, int32_t h, ColorRGBA32* out)
{
    if (data == nullptr)
        return false;
    if (kind == kGITextureInputWorkspace)
        return InputWorkspaceTexels(*data, guid, kit, size_t(w) * size_t(h), out);
    if (kind != kGITextureAlbedo && kind != kGITextureEmissive)
        return false;
    const uint8_t* captured = CapturedTexels(*data, kind);
    if (captured == nullptr)
        return false;
    std::memcpy(out, captured, size_t(w) * size_t(h) * 4);
    return true;
}

// One texture of one kind being made: the system's size, then the result texture.
struct RuntimeTextureJob
{
    int32_t kind;
    // Held by reference, so the source has to outlive the job.
    const GIRuntimeTextureSource& source;
    int32_t w = 0;
    int32_t h = 0;
    // Null until CreateRuntimeTexture succeeds; RunRuntimeTextureJob then either returns it or
    // destroys it.
    Texture2D* result = nullptr;
};

// Sizes the job and makes its result covering the whole atlas.
GIRuntimeTextureResult CreateRuntimeTexture(RuntimeTextureJob& job)
{
    if (job.source.data == nullptr)
        return kGIRuntimeTextureNoSystem;
    if (!GetRuntimeTextureSize(*job.source.data, job.kind, job.w, job.h))
        return kGIRuntimeTextureNoSize;
    // Outputs of neighbouring tiles share their border texels.
    const bool shared = job.kind == kGITextureIrradiance || job.kind == kGITextureDirectionality;
    const GIRuntimeTextureSource& source = job.source;
    // Two tiles of 16 texels span 2 * 15 + 1 = 31 when the border is shared and 2 * 16 = 32 when
    // it is not. A single tile comes to job.w either way.
    const int32_t width = shared ? source.tilesX * (job.w - 1) + 1 : source.tilesX * job.w;
    const int32_t height = shared ? source.tilesY * (job.h - 1) + 1 : source.tilesY * job.h;
    job.result = BuildSystemTexture(width, height, job.kind);
    return job.result != nullptr ? kGIRuntimeTextureDone : kGIRuntimeTextureNoResult;
}

GIRuntimeTextureResult FillRuntimeTexture32(const RuntimeTextureJob& job)
{
    const GIRuntimeTextureSource& source = job.source;
    Texture2D& result = *job.result;
    const int32_t width = result.GetDataWidth();
    const int32_t height = result.GetDataHeight();
    const int32_t w = job.w;
    const int32_t h = job.h;
    // Starting from zero leaves the place of a skipped tile black and transparent.
    std::vector<ColorRGBA32> texels(size_t(width) * height, ColorRGBA32(0, 0, 0, 0));
    if (job.kind == kGITextureIrradiance || job.kind == kGITextureDirectionality)
    {
        // One block of the full result size is read from the output, so the tile list plays no
        // part for these kinds.
        if (source.output == nullptr ||
            !source.output->GetPixelBlock32(source.outputX, source.outputY, width, height, 0, texels.data()))
            return kGIRuntimeTextureNoSource;
    }
    else if (source.tiles.empty())
    {
        if (!CreateEnlightenRuntimeTextureJob(job.kind, source.data, source.guid, source.kit, w, h, texels.data()))
            return kGIRuntimeTextureNoData;
    }
    else
    {
        std::vector<ColorRGBA32> tileTexels(size_t(w) * h);
        for (const GIRuntimeTextureTile& tile : source.tiles)
        {
            // The zero test guards the divisions below. A member without data fails the whole
            // texture, unlike a misplaced one, which is merely skipped.
            if (tile.scaleOffset.x == 0.0f || tile.scaleOffset.y == 0.0f ||
                !CreateEnlightenRuntimeTextureJob(job.kind, tile.data, tile.guid, source.kit, w, h, tileTexels.data()))
                return kGIRuntimeTextureNoData;
            // Dividing offset by scale gives back the tile index: with four columns, column 3 has
            // offset 0.75 and scale 0.25, and 0.75 / 0.25 = 3. Rounding to nearest matters for
            // scales such as 1/3, where the quotient can land just below the whole number.
            const int32_t column = int32_t(std::floor(tile.scaleOffset.z / tile.scaleOffset.x + 0.5f));
            const int32_t row = int32_t(std::floor(tile.scaleOffset.w / tile.scaleOffset.y + 0.5f));
            // A member whose tile lies outside the atlas image would write past it.
            if (column < 0 || row < 0 || column >= source.tilesX || row >= source.tilesY)
                continue;
            // An atlas row can be wider than a tile, so the copy goes row by row. With 8 x 8 tiles
            // in four columns the image is 32 wide, and the tile at column 3, row 1 starts at
            // texel 8 * 32 + 24 = 280.
            for (int32_t y = 0; y < h; ++y)
                std::memcpy(&texels[size_t(row * h + y) * width + size_t(column) * w], &tileTexels[size_t(y) * w],
                            size_t(w) * 4);
        }
    }
    result.SetPixels32(0, texels.data(), int32_t(texels.size()));
    return kGIRuntimeTextureDone;
}

GIRuntimeTextureResult FillRuntimeTextureFloat(const RuntimeTextureJob& job)
{
    const GIRuntimeTextureSource& source = job.source;
    Texture2D& result = *job.result;
    if (job.kind == kGITextureIrradiance)
    {
        const int32_t width = result.GetDataWidth();
        const int32_t height = result.GetDataHeight();
        std::vector<ColorRGBAf> texels(size_t(width) * height);
        if (source.output == nullptr ||
            !source.output->GetPixels(source.outputX, source.outputY, width, height, 0, texels.data()))
            return kGIRuntimeTextureNoSource;
        result.SetPixels(0, 0, width, height, int32_t(texels.size()), texels.data());
        return kGIRuntimeTextureDone;
    }
    if (job.kind != kGITextureEmissive)
        return kGIRuntimeTextureNoData;
    // The captured emission is four half floats a texel; only the system's own block is filled.
    const uint16_t* halves = reinterpret_cast<const uint16_t*>(source.data->emissiveTextureData);
    if (halves == nullptr)
        return kGIRuntimeTextureNoData;
    std::vector<ColorRGBAf> texels(size_t(job.w) * job.h);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = ColorRGBAf(HalfToFloat(halves[i * 4]), HalfToFloat(halves[i * 4 + 1]),
                               HalfToFloat(halves[i * 4 + 2]), HalfToFloat(halves[i * 4 + 3]));
    result.SetPixels(0, 0, job.w, job.h, int32_t(texels.size()), texels.data());
    return kGIRuntimeTextureDone;
}

// Shared-exponent outputs hand out float texels for the captured emission and the irradiance.
GIRuntimeTextureResult FillRuntimeTexture(const RuntimeTextureJob& job)
{
    // Directionality stays on the 32-bit path even when floatOutput is set.
    if (job.source.floatOutput && (job.kind == kGITextureEmissive || job.kind == kGITextureIrradiance))
        return FillRuntimeTextureFloat(job);
    return FillRuntimeTexture32(job);
}
} // namespace

bool GetRuntimeTextureSize(const RadiosityData& data, int32_t kind, int32_t& width, int32_t& height)
{
    if (kind == kGITextureInputWorkspace)
    {
        const int32_t points = Enlighten::GetNumberOfPointsInInputWorkspace(data.inputWorkspace);
        if (points <= 0)
            return false;
        // The extra row makes room for the remainder: 10 points give width 3 and height 10 / 3 + 1
        // = 4, so 12 texels. A square count gets a spare row, 9 points also giving 3 x 4.
        width = std::max(1, int32_t(std::sqrt(double(points))));
        height = points / width + 1;
        return true;
    }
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
    RuntimeTextureJob job{kind, source};
    GIRuntimeTextureResult code = CreateRuntimeTexture(job);
    if (code == kGIRuntimeTextureDone)
        code = FillRuntimeTexture(job);
    Texture2D* texture = job.result;
    // Apply comes last, once the fill step has set the texels on the texture.
    if (code == kGIRuntimeTextureDone)
        texture->Apply(false, false);
    else if (texture != nullptr)
    {
        // A texture exists here only if filling failed; a job that failed earlier has none to
        // destroy.
        DestroySingleObject(texture);
        texture = nullptr;
    }
    if (result != nullptr)
        *result = code;
    return texture;
}
