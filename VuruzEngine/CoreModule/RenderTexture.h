#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/RenderTextureDescriptor.h"
#include "VuruzEngine/CoreModule/Texture.h"

// VuruzEngine.RenderTexture: a texture the GPU draws into. Its size has its own calls; whether it
// reads and writes through sRGB follows the format, the asked mode or the project's colour space.
struct VuruzEngine_RenderTexture
{
    VuruzEngine_Texture base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RenderTexture);

// Makes no engine object.
void RenderTexture_ctor(VuruzEngine_RenderTexture* self);
// An invalid descriptor throws ArgumentException before any engine object is made.
void RenderTexture_ctor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTextureDescriptor desc);
// A null or destroyed source throws ArgumentNullException.
void RenderTexture_ctor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTexture* textureToCopy);
void RenderTexture_ctor_GraphicsFormat(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth,
                                       int32_t graphicsFormat);
constexpr int32_t kDefaultRenderTextureFormat = 7;
// Read/write mode 0 follows the project: sRGB when it renders in linear space.
void RenderTexture_ctor(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth,
                        int32_t renderTextureFormat = kDefaultRenderTextureFormat, int32_t readWrite = 0);

int32_t RenderTexture_get_width(VuruzEngine_RenderTexture* self);
void RenderTexture_set_width(VuruzEngine_RenderTexture* self, int32_t value);
int32_t RenderTexture_get_height(VuruzEngine_RenderTexture* self);
void RenderTexture_set_height(VuruzEngine_RenderTexture* self, int32_t value);
VuruzEngine_RenderTexture* RenderTexture_get_active();
// Null selects the back buffer.
void RenderTexture_set_active(VuruzEngine_RenderTexture* value);
VuruzEngine_RenderTextureDescriptor RenderTexture_get_descriptor(VuruzEngine_RenderTexture* self);
void RenderTexture_SetRenderTextureDescriptor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTextureDescriptor desc);
bool RenderTexture_Create(VuruzEngine_RenderTexture* self);
// Positive sizes and depth, 1, 2, 4 or 8 samples and 0, 16 or 24 depth bits; else ArgumentException.
void RenderTexture_ValidateRenderTextureDesc(VuruzEngine_RenderTextureDescriptor desc);
