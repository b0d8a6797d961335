#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.TextureWrapMode: how coordinates outside [0, 1] sample.
struct VuruzEngine_TextureWrapMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TextureWrapMode);
