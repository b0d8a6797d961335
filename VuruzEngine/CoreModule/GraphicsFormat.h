#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.GraphicsFormat: the device-level formats, sRGB and linear apart.
struct VuruzEngine_Experimental_Rendering_GraphicsFormat
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_GraphicsFormat);
