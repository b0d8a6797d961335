#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// What the managed SystemInfo class reads of the graphics capability record.
namespace ScriptingGraphicsCaps
{
int32_t GetGraphicsMemorySize();
core::string GetGraphicsDeviceName();
int32_t GetCopyTextureSupport();
// RenderTextureFormat and TextureFormat values as the managed enums carry them.
bool HasRenderTexture(int32_t renderTextureFormat);
bool SupportsTextureFormat(int32_t textureFormat);
// GraphicsFormat and FormatUsage values; also checks that the format has a texture or render-texture
// equivalent for the usage asked about.
bool IsFormatSupported(int32_t graphicsFormat, int32_t usage);
} // namespace ScriptingGraphicsCaps
