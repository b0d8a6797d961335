#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SpritePackingMode: how a packed sprite was laid into its atlas: along its outline or as its rectangle.
struct VuruzEngine_SpritePackingMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SpritePackingMode);
