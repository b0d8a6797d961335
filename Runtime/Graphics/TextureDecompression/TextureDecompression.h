#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

// Whether the device can sample a graphics format, as the graphics capability record answers it (usage 0,
// without walking the fallback chain). The record belongs to the graphics device layer; it installs the
// query when it exists. Without one, every format counts as sampleable.
typedef bool (*GraphicsFormatSampleQuery)(GraphicsFormat format);
void SetGraphicsFormatSampleQuery(GraphicsFormatSampleQuery query);

// True for formats of a software decoder family (DXT, BC4-BC7, PVRTC, ETC, EAC, ETC2, ASTC and the crunched
// ones) whose graphics format the device cannot sample.
bool NeedsSoftwareDecompression(TextureFormat format, bool sRGB);
// The format a software-decoded texture is uploaded in: RGBA half for BC6H where the device samples RGBA16
// SFloat, else RGBA32.
TextureFormat GetDecompressedTextureFormat(TextureFormat format);
// One console line ("WARNING: ... texture format is not supported, decompressing texture") by family.
void PrintDecompressionWarning(TextureFormat format);
// "WARNING: %s format is not supported, decompressing texture" with the format's display name.
void WarnFormatNotSupportedDecompressing(GraphicsFormat format);

// Decodes one level of srcFormat (width x height; the source holds CalculateImageSize bytes) into a
// dstWidth x dstHeight destination of dstFormat, rows dstWidth pixels apart. Destinations are the source
// size or enlarged to whole blocks. Returns whether the level was decoded: false, with the destination
// untouched, for a format without decoder and for a destination format its decoder does not write.
//   PVRTC (30-33), ASTC (48-59), DXT (10-12), BC7 (25): RGBA32.   ETC, ETC2 RGB (34, 45): RGB565 or RGBA32.
//   ETC2 punch-through and RGBA8 (46, 47): RGBA4444 or RGBA32.
//   EAC R (41), BC4 (26): R8 or RGBA32 (r, 0, 0, 255).   EAC RG (43), BC5 (27): RG16 or RGBA32 (r, g, 0, 255).
//   BC6H (24): RGBA half, RGBA float or RGBA32 (clamped to 0..1).   Crunch formats go through the Crunch loader.
bool DecompressNativeTextureFormat(TextureFormat srcFormat, TextureFormat dstFormat, int width, int height,
                                   const void* srcData, int dstWidth, int dstHeight, void* dstData);
// The same, with the arguments in the order of the texture code's image extraction (the level is unused).
bool DecompressTextureImage(TextureFormat format, TextureFormat decompressedFormat, int width, int height, int level,
                            const void* pixels, int paddedWidth, int paddedHeight, void* out);

// Converts imageCount images between graphics formats (compressed sources: one decode of the full size).
void ConvertGraphicsFormatImages(GraphicsFormat srcFormat, const void* srcData, GraphicsFormat dstFormat, void* dstData,
                                 uint32_t dstRowBytes, int width, int height, int imageCount);
void ConvertGraphicsFormatImagesDefaultPitch(GraphicsFormat srcFormat, const void* srcData, GraphicsFormat dstFormat,
                                             void* dstData, int width, int height, int imageCount);
