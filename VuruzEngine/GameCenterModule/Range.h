#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SocialPlatforms.Range: the first rank (1-based) and the number of entries of a load.
struct VuruzEngine_SocialPlatforms_Range
{
    int32_t from;
    int32_t count;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_Range);
