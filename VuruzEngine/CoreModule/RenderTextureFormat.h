#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RenderTextureFormat: the colour formats of render textures.
struct VuruzEngine_RenderTextureFormat
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RenderTextureFormat);
