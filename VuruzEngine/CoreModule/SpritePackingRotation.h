#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SpritePackingRotation: how a packed sprite was turned to fit its atlas.
struct VuruzEngine_SpritePackingRotation
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SpritePackingRotation);
