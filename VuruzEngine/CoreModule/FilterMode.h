#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.FilterMode: how texels are filtered.
struct VuruzEngine_FilterMode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FilterMode);
