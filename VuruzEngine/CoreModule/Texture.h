#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.Texture: the base of every texture wrapper. Its size and readability members are
// virtual (render textures answer with their own calls); the sampler settings are the engine's.
struct VuruzEngine_Texture
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Texture);

void Texture_ctor(VuruzEngine_Texture* self);

// Called the way a callvirt would: through the receiver's method table.
int32_t Texture_VirtualGetWidth(VuruzEngine_Texture* self);
int32_t Texture_VirtualGetHeight(VuruzEngine_Texture* self);
void Texture_VirtualSetWidth(VuruzEngine_Texture* self, int32_t value);
void Texture_VirtualSetHeight(VuruzEngine_Texture* self, int32_t value);
bool Texture_VirtualIsReadable(VuruzEngine_Texture* self);

int32_t Texture_get_wrapMode(VuruzEngine_Texture* self);
int32_t Texture_get_filterMode(VuruzEngine_Texture* self);
void Texture_set_filterMode(VuruzEngine_Texture* self, int32_t mode);
int32_t Texture_get_anisoLevel(VuruzEngine_Texture* self);
void Texture_set_anisoLevel(VuruzEngine_Texture* self, int32_t level);
void Texture_set_mipMapBias(VuruzEngine_Texture* self, float bias);
VuruzEngine_Vector2 Texture_get_texelSize(VuruzEngine_Texture* self);

// The constructors' format checks: true to go on. A refusal is logged with the texture as context.
bool Texture_ValidateFormat(VuruzEngine_Texture* self, int32_t textureFormat);
bool Texture_ValidateGraphicsFormat(VuruzEngine_Texture* self, int32_t graphicsFormat, int32_t usage);
bool Texture_ValidateRenderTextureFormat(VuruzEngine_Texture* self, int32_t renderTextureFormat);

ScriptingObject* Texture_CreateNonReadableException(VuruzEngine_Texture* texture);
// Pixel access needs CPU data: throws the non-readable exception for a texture scripts may not read.
void Texture_RequireReadable(VuruzEngine_Texture* self);

// The receiver as the binding wrappers take it.
inline ScriptingObject* TextureSelf(VuruzEngine_Texture* self)
{
    return &self->base.header;
}
