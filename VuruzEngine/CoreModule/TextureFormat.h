#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.TextureFormat: the pixel layouts a texture's data may have.
struct VuruzEngine_TextureFormat
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TextureFormat);
