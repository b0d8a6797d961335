#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"

class GfxDevice;
class ShaderPassContext;

// Clear flags: 1 colour, 2 depth, 4 stencil.
// Clears the active target; a viewport that covers only part of it limits the clear with a scissor
// rectangle, and the previous scissor comes back afterwards.
void ClearActiveTarget(uint32_t clearFlags, const ColorRGBAf& color, int32_t stencil, ShaderPassContext& context,
                       float depth);

// True when the viewport covers the whole active target (at mip level 0).
bool ViewportCoversTarget(GfxDevice& device);

// Writes the one blit quad into the device's dynamic vertex buffer: position xyz and uv per vertex,
// uv spanning the source rectangle, v swapped when flipped. False when the buffer has no room.
bool WriteBlitQuad(GfxDevice& device, bool flipped, float x, float y, float width, float height);
