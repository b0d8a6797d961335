#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// VuruzEngine.ImageConversion: encoding textures to PNG or JPEG bytes and decoding images into
// them. The engine checks the texture; null comes back for what it cannot encode.
struct VuruzEngine_ImageConversion
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ImageConversion);

constexpr int32_t kImageConversionDefaultJPGQuality = 75;

ScriptingArray* ImageConversion_EncodeToPNG(VuruzEngine_Texture2D* tex);
ScriptingArray* ImageConversion_EncodeToJPG(VuruzEngine_Texture2D* tex, int32_t quality);
ScriptingArray* ImageConversion_EncodeToJPG(VuruzEngine_Texture2D* tex);
// True when the data was decoded into the texture.
bool ImageConversion_LoadImage(VuruzEngine_Texture2D* tex, ScriptingArray* data, bool markNonReadable);
bool ImageConversion_LoadImage(VuruzEngine_Texture2D* tex, ScriptingArray* data);
