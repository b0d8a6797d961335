#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Utilities/CoreString.h"

// The device-level format: one fixed description row each (GetGraphicsFormatDesc).
enum GraphicsFormat : uint32_t
{
#define GRAPHICS_FORMAT(value, name, ...) kFormat##name = value,
#include "Runtime/Graphics/Format/GraphicsFormatTable.inc"
#undef GRAPHICS_FORMAT
    kGraphicsFormatCount = 147,
};

enum FormatSwizzle : uint32_t
{
    kFormatSwizzleR = 0,
    kFormatSwizzleG = 1,
    kFormatSwizzleB = 2,
    kFormatSwizzleA = 3,
    kFormatSwizzle0 = 4, // constant zero
    kFormatSwizzle1 = 5, // constant one
};

enum FormatPropertyFlags : uint32_t
{
    kFormatPropertyCompressed = 1 << 0,
    kFormatPropertyPacked = 1 << 1, // channels share a word
    kFormatPropertySRGB = 1 << 2,
    kFormatPropertyNormalized = 1 << 3,
    kFormatPropertyUnsigned = 1 << 4,
    kFormatPropertySigned = 1 << 5,
    kFormatPropertyInteger = 1 << 6,
    kFormatPropertyFloat = 1 << 7,
    kFormatPropertyDepth = 1 << 8,
    kFormatPropertyStencil = 1 << 9,
    kFormatPropertyBlockSizeMinimum = 1 << 10, // a level is never smaller than one block
    kFormatPropertyRenderReadback = 1 << 12,

    // The type words, by the bits that define them.
    kFormatTypeSRGB = kFormatPropertySRGB | kFormatPropertyNormalized | kFormatPropertyUnsigned,
    kFormatTypeUNorm = kFormatPropertyNormalized | kFormatPropertyUnsigned,
    kFormatTypeSNorm = kFormatPropertyNormalized | kFormatPropertySigned,
    kFormatTypeUInt = kFormatPropertyUnsigned | kFormatPropertyInteger,
    kFormatTypeSInt = kFormatPropertySigned | kFormatPropertyInteger,
    kFormatTypeUFloat = kFormatPropertyUnsigned | kFormatPropertyFloat,
    kFormatTypeSFloat = kFormatPropertySigned | kFormatPropertyFloat,
};

struct GraphicsFormatDesc
{
    uint8_t blockSize; // bytes per block (per pixel for plain formats)
    uint8_t blockWidth;
    uint8_t blockHeight;
    uint8_t blockDepth;
    FormatSwizzle swizzle[4]; // sources of the R, G, B and A outputs
    GraphicsFormat fallbackFormat;
    GraphicsFormat alphaFormat;
    TextureFormat textureFormat;
    RenderTextureFormat renderTextureFormat;
    uint8_t colorComponents;
    uint8_t alphaComponents;
    const char* name;
    uint32_t flags;
};

// Out-of-range values read row 0 (None).
const GraphicsFormatDesc& GetGraphicsFormatDesc(GraphicsFormat format);

uint32_t GetGraphicsFormatBlockSize(GraphicsFormat format);
uint32_t GetGraphicsFormatColorComponents(GraphicsFormat format);
uint32_t GetGraphicsFormatAlphaComponents(GraphicsFormat format);
TextureFormat GetGraphicsFormatTextureFormat(GraphicsFormat format);
RenderTextureFormat GetGraphicsFormatRenderTextureFormat(GraphicsFormat format);
bool IsCompressedGraphicsFormat(GraphicsFormat format);
bool IsSRGBGraphicsFormat(GraphicsFormat format);
bool IsIntegerGraphicsFormat(GraphicsFormat format);
bool IsFloatGraphicsFormat(GraphicsFormat format);
bool IsDepthGraphicsFormat(GraphicsFormat format);
bool IsStencilGraphicsFormat(GraphicsFormat format);
bool IsFloat32GraphicsFormat(GraphicsFormat format);
bool IsHalfFloatGraphicsFormat(GraphicsFormat format);
bool IsPacked16BitColorGraphicsFormat(GraphicsFormat format);

// Bytes of one row of pixels, or of one row of blocks for block formats.
uint32_t ComputeGraphicsFormatRowBytes(uint32_t width, GraphicsFormat format);
uint32_t GetGraphicsFormatMinimumMipSize(GraphicsFormat format);
// Bytes of one level. ETC, ETC2 and EAC levels are measured in whole blocks, as their decoders read
// them (a 6x6 ETC level is 32 bytes).
uint32_t ComputeGraphicsFormatMipSize(int width, int height, GraphicsFormat format);
uint32_t ComputeGraphicsFormatMipSize3D(int width, int height, int depth, GraphicsFormat format);

core::string GetGraphicsFormatName(GraphicsFormat format);

// The linear graphics format of a texture or render-texture format, or the sRGB one when asked for and
// the format has one.
GraphicsFormat GetGraphicsFormatFromTextureFormat(TextureFormat format, bool sRGB);
GraphicsFormat GetGraphicsFormatFromRenderTextureFormat(RenderTextureFormat format, bool sRGB);

// The multisample table: {usage, sample count} for 1, 2, 4 and 8 samples.
int GetMSAASampleCountIndex(int samples);
int GetMSAAFormatUsage(int index);
int GetMSAASampleCount(int index);
