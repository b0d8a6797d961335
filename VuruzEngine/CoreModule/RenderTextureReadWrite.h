#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RenderTextureReadWrite: whether a render texture reads and writes through sRGB conversion.
struct VuruzEngine_RenderTextureReadWrite
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RenderTextureReadWrite);
