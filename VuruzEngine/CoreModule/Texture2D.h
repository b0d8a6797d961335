#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Texture.h"

// VuruzEngine.Texture2D: a 2D texture scripts can make, read and write. Pixel members check
// readability before the engine is asked; the array getters leave that check to the engine.
struct VuruzEngine_Texture2D
{
    VuruzEngine_Texture base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Texture2D);

// Format 4 (RGBA32) with a mip chain, in sRGB.
void Texture2D_ctor(VuruzEngine_Texture2D* self, int32_t width, int32_t height);
void Texture2D_ctor(VuruzEngine_Texture2D* self, int32_t width, int32_t height, int32_t textureFormat, bool mipChain,
                    bool linear = false, intptr_t nativeTexture = 0);

int32_t Texture2D_get_format(VuruzEngine_Texture2D* self);
VuruzEngine_Texture2D* Texture2D_get_whiteTexture();
VuruzEngine_Texture2D* Texture2D_get_blackTexture();

VuruzEngine_Color Texture2D_GetPixel(VuruzEngine_Texture2D* self, int32_t x, int32_t y);
VuruzEngine_Color Texture2D_GetPixelBilinear(VuruzEngine_Texture2D* self, float u, float v);
void Texture2D_SetPixels(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         ScriptingArray* colors, int32_t mipLevel);
// The whole level: its size is the texture's shifted right by the level, at least 1.
void Texture2D_SetPixels(VuruzEngine_Texture2D* self, ScriptingArray* colors, int32_t mipLevel);
void Texture2D_SetPixels(VuruzEngine_Texture2D* self, ScriptingArray* colors);
void Texture2D_SetPixels32(VuruzEngine_Texture2D* self, ScriptingArray* colors, int32_t mipLevel);
ScriptingArray* Texture2D_GetPixels(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                    int32_t blockHeight, int32_t mipLevel);
ScriptingArray* Texture2D_GetPixels(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                    int32_t blockHeight);
ScriptingArray* Texture2D_GetPixels32(VuruzEngine_Texture2D* self, int32_t mipLevel);
ScriptingArray* Texture2D_GetRawTextureData(VuruzEngine_Texture2D* self);
void Texture2D_Apply(VuruzEngine_Texture2D* self, bool updateMipmaps, bool makeNoLongerReadable);
void Texture2D_Apply(VuruzEngine_Texture2D* self);
void Texture2D_ReadPixels(VuruzEngine_Texture2D* self, VuruzEngine_Rect source, int32_t destX, int32_t destY,
                          bool recalculateMipMaps = true);
ScriptingArray* Texture2D_PackTextures(VuruzEngine_Texture2D* self, ScriptingArray* textures, int32_t padding,
                                       int32_t maximumAtlasSize, bool makeNoLongerReadable = false);
