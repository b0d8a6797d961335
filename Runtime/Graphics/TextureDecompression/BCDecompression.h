#pragma once
#include <cstdint>

// DXT (BC1-BC3), BC4, BC5, BC6H (unsigned) and BC7 block decoders, after the published block layouts. Each
// walks ceil(width / 4) x ceil(height / 4) blocks of the source and writes the top-left part of every decoded
// block that falls inside the dstWidth x dstHeight destination, rows dstWidth pixels apart.
void DecompressDXT1ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressDXT3ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressDXT5ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
// BC4 and BC5 write like EAC R and RG: one or two bytes per pixel, or RGBA32 as (r, 0, 0, 255) and (r, g, 0, 255).
void DecompressBC4ToR8(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressBC4ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressBC5ToRG16(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressBC5ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressBC7ToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
// BC6H texels are half floats with alpha 1: stored as they are (RGBA half), widened (RGBA float), or clamped
// to 0..1 and rounded to bytes (RGBA32).
void DecompressBC6HToRGBAHalf(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressBC6HToRGBAFloat(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressBC6HToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
