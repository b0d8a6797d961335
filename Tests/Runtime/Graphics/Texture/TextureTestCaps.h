#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"

// Capabilities under which every texture kind and format can be made: each format samples (also
// linearly), any size up to 16384, 3D textures, cube arrays and non-power-of-two sizes.
inline void GrantTextureTestCaps()
{
    ResetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    for (uint32_t& usage : caps.formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
    caps.npotSupport = 2;
    caps.maxTextureSize = 16384;
    caps.maxCubemapSize = 16384;
    caps.maxTextureArraySlices = 2048;
    caps.has3DTextures = true;
    caps.shaderCaps |= kShaderCapsCubeArray;
}
