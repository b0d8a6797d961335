#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture.h"

// VuruzEngine.CubemapArray: cube maps of one size and format. Made from a texture format it is sRGB unless linear is asked for.
struct VuruzEngine_CubemapArray
{
    VuruzEngine_Texture base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CubemapArray);

void CubemapArray_ctor(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount, int32_t graphicsFormat,
                       int32_t flags);
void CubemapArray_ctor(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount, int32_t textureFormat,
                       bool mipChain, bool linear = false);
