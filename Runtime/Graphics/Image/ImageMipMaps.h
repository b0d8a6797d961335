#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"

// floor(log2(max(width, height, depth))) + 1; 0 when all are 0.
int CalculateMipMapCount3D(int width, int height, int depth);
// The bytes of the first levelCount levels (each side halved per level, at least 1); 0 for an empty size.
int CalculateMipChainSize(int width, int height, TextureFormat format, int levelCount);
// Where level `level` starts in a chain: the bytes of the levels before it.
inline int CalculateMipOffset(int width, int height, TextureFormat format, int level)
{
    return CalculateMipChainSize(width, height, format, level);
}
// Every level down to 1 x 1.
int CalculateFullMipChainSize(int width, int height, TextureFormat format);
int CalculateMipLevelSize(int width, int height, TextureFormat format, int level);

// Fills levels 1 and up of a chain laid out level after level in one block (each level's slices one after
// another) from level 0. Depth is 1 for 2D images. Levels are bilinear reductions; volume levels average
// pairs of reduced slices (an odd last slice is dropped).
void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, TextureFormat format);
