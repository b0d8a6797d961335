#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

class Texture;
class Texture2D;
class Cubemap;

// The small textures the engine makes itself at graphics start-up so that shaders always have
// something to sample, and the device's built-in texture slots they are bound to.
enum
{
    kBuiltinTextureSlotCount = 23,
    kTextureDimensionCount = 7,
};

// One built-in slot: the shader property name, the texture id bound to it and its dimension.
struct BuiltinTextureSlot
{
    const char* name;
    TextureID texture;
    int32_t dimension;
};

// A texture binding record of one dimension's default texture.
struct DefaultTexEnv
{
    TextureID texture;
    int32_t dimension = 0;
    bool secondFlag = false;
};

// Starts the work of the textures that needs no device on a job, for InitializeBuiltinTextures to take.
void PrepareBuiltinTextureValues();
void InitializeBuiltinTextures();
void CleanupBuiltinTextures();
// Set by every slot binding; whoever uploads the slots to the device clears it.
bool IsBuiltinTextureStateDirty();
void ClearBuiltinTextureStateDirty();
const BuiltinTextureSlot& GetBuiltinTextureSlot(int32_t slot);

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
TextureID GetDefaultTextureIDForDimension(int32_t dimension);
const DefaultTexEnv& GetDefaultTexEnv(int32_t dimension, bool extraFlag);

// Called once per pixel of the top level with (texture, pixel address, x, y, width, height).
typedef void (*BuiltinPixelFunction)(Texture2D* texture, uint8_t* pixel, int32_t x, int32_t y, int32_t width,
                                     int32_t height);
Texture2D* CreateBuiltinTexture(const char* name, int32_t width, int32_t height, TextureFormat format,
                                BuiltinPixelFunction fill, int32_t colorSpace, bool withMips);
