#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.FormatUsage: what a format is asked to support.
struct VuruzEngine_Experimental_Rendering_FormatUsage
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_FormatUsage);
