#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Hash128.h"

struct RadiosityData;
class Texture2D;
namespace Enlighten
{
class UpdateManager;
}

// One atlas member of a system shown as a texture: its data and its tile's scale-offset
// (1 / tilesX, 1 / tilesY, column / tilesX, row / tilesY).
struct GIRuntimeTextureTile
{
    const RadiosityData* data;
    Vector4f scaleOffset;
    // The member's system GUID, for kind 7.
    Hash128 guid;
};

// What a texture of one kind of a system is made from.
struct GIRuntimeTextureSource
{
    const RadiosityData* data = nullptr;
    // Kind 7 asks the kit for the system's input lighting: its update manager and the system's GUID.
    Enlighten::UpdateManager* kit = nullptr;
    Hash128 guid;
    // Kinds 3 and 4: the realtime output the system's texels sit in, at (outputX, outputY).
    Texture2D* output = nullptr;
    int32_t outputX = 0;
    int32_t outputY = 0;
    // Float texels rather than 32-bit ones (shared-exponent outputs): the output's for kind 3, the
    // captured half floats for kind 2.
    bool floatOutput = false;
    // An atlas of tilesX x tilesY systems; its members, empty outside one.
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    std::vector<GIRuntimeTextureTile> tiles;
};

enum GIRuntimeTextureResult : int32_t
{
    kGIRuntimeTextureDone = 0,
    kGIRuntimeTextureNoSize = 2,
    kGIRuntimeTextureNoSystem = 3,
    kGIRuntimeTextureNoSource = 4,
    kGIRuntimeTextureNoData = 5,
    kGIRuntimeTextureNoResult = 6,
};

// Kinds 1 and 2 are the captured albedo and emission at half the output size; kinds 0, 3 and 4 the
// output size; kind 7 a near-square of the input workspace's points, a texel each.
bool GetRuntimeTextureSize(const RadiosityData& data, int32_t kind, int32_t& width, int32_t& height);
// The texture of that kind covering the whole atlas, uploaded; null, with the reason in result when
// given, when it cannot be made or filled. Tiles outside the atlas image are skipped.
Texture2D* RunRuntimeTextureJob(int32_t kind, const GIRuntimeTextureSource& source,
                                GIRuntimeTextureResult* result = nullptr);
