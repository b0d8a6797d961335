#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture.h"

// VuruzEngine.Cubemap: six square faces. Made from a texture format it is always linear (non-sRGB).
struct VuruzEngine_Cubemap
{
    VuruzEngine_Texture base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Cubemap);

void Cubemap_ctor(VuruzEngine_Cubemap* self, int32_t size, int32_t graphicsFormat, int32_t flags);
void Cubemap_ctor(VuruzEngine_Cubemap* self, int32_t size, int32_t textureFormat, bool mipChain,
                  intptr_t nativeTexture = 0);
