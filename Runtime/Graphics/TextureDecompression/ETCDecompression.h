#pragma once
#include <cstdint>

// ETC1, ETC2 and EAC block decoders (the OpenGL ES 3.0 definitions). Each walks ceil(width / 4) x
// ceil(height / 4) blocks of the source and writes the top-left part of every decoded block that falls
// inside the dstWidth x dstHeight destination, rows dstWidth pixels apart. EAC R and RG keep the 8-bit
// alpha rule, not their 11-bit precision.
void DecompressETCToRGB565(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressETCToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressETC2PunchThroughToRGBA4444(const uint8_t* src, int width, int height, int dstWidth, int dstHeight,
                                          uint8_t* dst);
void DecompressETC2PunchThroughToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight,
                                        uint8_t* dst);
void DecompressETC2RGBAToRGBA4444(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressETC2RGBAToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressEACRToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressEACRGToRGBA32(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressEACRToR8(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);
void DecompressEACRGToRG16(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst);

// One block into 16 RGBA texels, row by row: the colour half (punchThrough: with its transparent texels),
// and an alpha or EAC half into the given channel.
void DecodeETCColorBlock(uint64_t block, bool punchThrough, uint8_t texels[16][4]);
void DecodeEACBlock(uint64_t block, uint8_t texels[16][4], int channel);
// The 8 bytes of a half-block as the big-endian word the standard numbers its bits in.
uint64_t ReadETCHalfBlock(const uint8_t* bytes);
