#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture.h"

// VuruzEngine.Texture3D: a volume texture. Made from a texture format it is always linear (non-sRGB).
struct VuruzEngine_Texture3D
{
    VuruzEngine_Texture base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Texture3D);

void Texture3D_ctor(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth, int32_t graphicsFormat,
                    int32_t flags);
void Texture3D_ctor(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth, int32_t textureFormat,
                    bool mipChain);
