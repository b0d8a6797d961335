#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

class Texture2D;

// The kinds of GI texture, numbered as the debug views and the atlases ask for them.
enum GITextureType : int32_t
{
    kGITextureCharting = 0,
    kGITextureAlbedo = 1,
    kGITextureEmissive = 2,
    kGITextureIrradiance = 3,
    kGITextureDirectionality = 4,
    kGITextureBaked = 5,
    kGITextureBakedDirectional = 6,
    kGITextureInputWorkspace = 7,
    kGITextureBakedAlbedo = 9,
    kGITextureBakedEmissive = 10,
    kGITextureBakedCharting = 11,
    kGITextureBakedTexelValidity = 12,
    kGITextureBakedUVOverlap = 13,
    kGITextureBakedLightmapCulling = 14,
};

// A clamped texture named "Vuruz GI (WxH)" with the kind's suffix, format, colour space and
// filtering, all its pixels zero and uploaded; null when the texture class refuses the size or
// format. Without a label the base-object label is used.
Texture2D* BuildSystemTexture(int32_t width, int32_t height, int32_t type, const MemLabelId* label = nullptr);
