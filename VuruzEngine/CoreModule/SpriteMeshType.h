#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SpriteMeshType: a quad over the whole rectangle, or a mesh that follows the opaque pixels.
struct VuruzEngine_SpriteMeshType
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SpriteMeshType);
