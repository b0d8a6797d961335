#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.TextureCreationFlags: how a script-made texture is laid out.
struct VuruzEngine_Experimental_Rendering_TextureCreationFlags
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_TextureCreationFlags);
