#pragma once
#include "Platform/Metal/MetalTypes.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

#include <cstdint>

// Fixed translations between the engine's format numbers and Metal's pixel, vertex and data-type
// numbers. Numbers outside a table give Metal's invalid value (0), never a read past it.

// The pixel format a texture of `format` is created in; `uploadFormat` receives the format the data must
// be converted to first (the input format when no conversion is needed).
MTLPixelFormat GetMetalPixelFormatForTextureFormat(TextureFormat format, bool sRGB, TextureFormat* uploadFormat);
MTLPixelFormat GetMetalPixelFormatForRenderTextureFormat(RenderTextureFormat format, bool sRGB);
MTLPixelFormat GetMetalDepthPixelFormat(int depthFormat);
MTLPixelFormat GetMetalStencilPixelFormat(int depthFormat);
int GetDepthFormatFromMetalPixelFormat(MTLPixelFormat format);
RenderTextureFormat GetRenderTextureFormatFromMetalPixelFormat(MTLPixelFormat format);
TextureFormat GetTextureFormatFromMetalPixelFormat(MTLPixelFormat format);
// The texture format whose texels have exactly the pixel format's bytes, for writing converted pixels
// into a texture; kTexFormatNone when the image code has none.
TextureFormat GetTextureFormatWithMetalPixelLayout(MTLPixelFormat format);

uint32_t GetMetalPixelFormatBytesPerPixel(MTLPixelFormat format);
uint32_t GetMetalPixelFormatBlockWidth(MTLPixelFormat format);
bool IsMetalCopyCompatiblePixelFormat(MTLPixelFormat format);
bool IsMetalBlendablePixelFormat(MTLPixelFormat format);

// A vertex channel's format (the engine's VertexFormat, 0 to 12) and dimension (1 to 4).
uint32_t GetMetalVertexFormat(uint32_t vertexFormat, uint32_t dimension);
uint32_t GetMetalVertexFormatForDataType(uint32_t dataType);
// Size of a value of a Metal data type, rounded up to a power of two; `vertexFormat` receives the
// matching vertex format (0 for matrices and booleans).
uint32_t GetMetalDataTypeSizeAndFormat(uint32_t dataType, uint32_t* vertexFormat);
