#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Experimental.Rendering.GraphicsFormatUtility: format questions answered by the
// engine's format tables.
struct VuruzEngine_Experimental_Rendering_GraphicsFormatUtility
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Rendering_GraphicsFormatUtility);

int32_t GraphicsFormatUtility_GetGraphicsFormat(int32_t textureFormat, bool sRGB);
bool GraphicsFormatUtility_IsSRGBFormat(int32_t graphicsFormat);
int32_t GraphicsFormatUtility_GetRenderTextureFormat(int32_t graphicsFormat);
bool GraphicsFormatUtility_IsCompressedTextureFormat(int32_t textureFormat);
// No crunched format is decoded on this platform's path: always false.
bool GraphicsFormatUtility_IsCrunchFormat(int32_t textureFormat);
