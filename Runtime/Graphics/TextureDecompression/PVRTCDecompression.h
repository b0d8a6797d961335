#pragma once
#include <cstdint>

// PVRTC 2 and 4 bits per pixel into RGBA32. The block grid is max(width / blockWidth, 2) x
// max(height / 4, 2) blocks (8 x 4 pixels at 2 bpp, 4 x 4 at 4 bpp), rounded down to powers of two as the
// format requires; blocks are 8 bytes (modulation word, then colour word) in twiddled order. Pixels of the
// decoded area that fall inside the dstWidth x dstHeight destination are written, rows dstWidth x 4 bytes
// apart. The source holds the blocks of that grid (never more than CalculateImageSize measures).
void DecompressPVRTC(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst,
                     bool twoBitsPerPixel);
// The index of block (x, y) in a grid of blocksX x blocksY (powers of two): Morton order with y in the
// lowest bit, the longer side's remaining bits above.
uint32_t PVRTCTwiddleIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY);
