#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/DynamicArray.h"

class Texture2D;

// The native side of the scripts' pixel calls on 2D textures. A texture scripts may not read goes to
// the raiseTextureNotReadable hook (logged without it) and the call gives no array.
namespace Texture2DScripting
{
void SetAllPixels32(Texture2D& texture, const ColorRGBA32* colors, int32_t count, int32_t mipLevel);
// As many bytes as one image of the pixel block, filled only when the block has pixels.
dynamic_array<uint8_t> GetRawTextureData(Texture2D& texture);
// False (no array) for an unreadable texture or a block size that overflows.
bool GetPixels(Texture2D& texture, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mipLevel,
               dynamic_array<ColorRGBAf>& out);
// False (no array) for an unreadable texture or a mip level outside the chain.
bool GetPixels32(Texture2D& texture, int32_t mipLevel, dynamic_array<ColorRGBA32>& out);
// The colour count of that level, or -1 on the refusals above; the caller then fills its own buffer
// with Texture2D::GetPixels32.
int32_t GetPixels32Count(Texture2D& texture, int32_t mipLevel);
} // namespace Texture2DScripting
