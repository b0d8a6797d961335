#pragma once
#include <cstdint>

// The format stored in texture assets and understood by the image code. Values are the stored ones.
enum TextureFormat : int32_t
{
#define TEXTURE_FORMAT(value, name, bytes, linear, srgb, flags, minMip) kTexFormat##name = value,
#include "Runtime/Graphics/Format/TextureFormatTable.inc"
#undef TEXTURE_FORMAT
    kTexFormatTotalCount = 68,
    // Internal layouts of the image code only; never stored.
    kTexFormatABGR32 = 1000,   // bytes A, B, G, R
    kTexFormatL8 = 1001,       // one luminance byte
    kTexFormatARGB1555 = 1002, // 16-bit A1 R5 G5 B5
};

// The colour format of a render texture; 29 means no equivalent and is also the count.
enum RenderTextureFormat : int32_t
{
#define RENDER_TEXTURE_FORMAT(value, name, linear, srgb, flags) kRTFormat##name = value,
#include "Runtime/Graphics/Format/RenderTextureFormatTable.inc"
#undef RENDER_TEXTURE_FORMAT
    kRTFormatCount = 29,
};

// Class flags of the texture-format table.
enum TextureFormatClassFlags : uint32_t
{
    kTFAlpha = 1 << 0,        // carries alpha (HasAlphaTextureFormat)
    kTFHDR = 1 << 1,          // half, float, shared-exponent and BC6H formats
    kTFCompressed = 1 << 2,   // block-compressed and crunched formats
    kTFBlock4 = 1 << 3,       // device sizes and data sizes align to 4 (DXT, BC4-BC7, Crunch, ETC, EAC, ETC2)
    kTFValidTexture = 1 << 4, // textures may be created in it
    kTFValidImage = 1 << 5,   // the image code reads and writes it pixel by pixel
    kTFReadPixels = 1 << 6,   // a read-back target on every renderer
    kTFHalf = 1 << 7,         // 16-bit float components
    kTFFloat = 1 << 8,        // 32-bit float components
};

enum RenderTextureFormatClassFlags : uint32_t
{
    kRTFDepth = 1 << 0,
    kRTFFloat = 1 << 1,
};

int GetBytesPerPixel(TextureFormat format);
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);
// Bytes one image level of the format takes; 0 for an empty size and for formats that measure nothing
// (the crunched formats, 60 and 61).
int CalculateImageSize(int width, int height, TextureFormat format);
// 0 for block formats, else the bytes per pixel: room kept after texture data for vector code.
int GetTextureDataPadding(TextureFormat format);

bool HasAlphaTextureFormat(TextureFormat format);
bool IsHDRTextureFormat(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
bool IsValidTextureFormat(TextureFormat format);
bool IsValidImageFormat(int width, int height, TextureFormat format);
bool IsHalfTextureFormat(TextureFormat format);
bool IsFloatTextureFormat(TextureFormat format);
int GetTextureFormatBlockAlignment(TextureFormat format);
int GetTextureFormatMinimumMipSize(TextureFormat format);
// rendererType is the device's renderer type; 8, 11 and 16 can also read back into format 7.
bool IsReadPixelsCompatibleFormat(TextureFormat format, int rendererType);
// The format crunched data of the format decodes to; other formats are returned unchanged.
TextureFormat GetCrunchBaseFormat(TextureFormat format);

bool IsDepthRenderTextureFormat(RenderTextureFormat format);
bool IsFloatRenderTextureFormat(RenderTextureFormat format);
