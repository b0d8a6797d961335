#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture.h"

// VuruzEngine.Texture2DArray: slices of one size and format. Made from a texture format it is sRGB unless linear is asked for.
struct VuruzEngine_Texture2DArray
{
    VuruzEngine_Texture base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Texture2DArray);

void Texture2DArray_ctor(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                         int32_t graphicsFormat, int32_t flags);
void Texture2DArray_ctor(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                         int32_t textureFormat, bool mipChain, bool linear = false);
