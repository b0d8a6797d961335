#pragma once
#include <cstdint>

// One texture bound to a shader stage, as the parameter block carries it.
struct GfxTextureBinding
{
    int32_t textureUnit;
    int32_t samplerUnit;
    int32_t multisampled;
    uint32_t textureID;
};
static_assert(sizeof(GfxTextureBinding) == 16, "a texture binding is 16 bytes");
