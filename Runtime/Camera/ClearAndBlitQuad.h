#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"

class GfxDevice;
class ShaderPassContext;
class MeshVertexFormat;

// Clear flags: 1 colour, 2 depth, 4 stencil.
// Clears the active target; a viewport that covers only part of it limits the clear with a scissor
// rectangle, and the previous scissor comes back afterwards.
void ClearActiveTarget(uint32_t clearFlags, const ColorRGBAf& color, int32_t stencil, ShaderPassContext& context,
                       float depth);

// Draws the clear as a quad at the far end of the depth range with the built-in clear shader's pass
// (flags & 7); silently nothing when that shader is missing or does not have its 8 passes.
void ClearByDrawing(uint32_t clearFlags, const ColorRGBAf& color, ShaderPassContext& context);

// True when the viewport covers the whole active target at that mip level of it (the device has no
// getter for its active mip level yet, so callers pass the level they set).
bool ViewportCoversTarget(GfxDevice& device, int32_t mipLevel = 0);

// Writes the one blit quad into the device's dynamic vertex buffer: position xyz and uv per vertex,
// uv spanning the source rectangle, v swapped when flipped. False when the buffer has no room.
bool WriteBlitQuad(GfxDevice& device, bool flipped, float x, float y, float width, float height);

// Draws the chunk WriteBlitQuad released, with the channels the applied pass asked for.
void DrawBlitQuadChunk(GfxDevice& device, uint32_t channelAssignment);
// The blit quad's vertex format: position and first texture coordinate, 20 bytes a vertex.
MeshVertexFormat& GetBlitQuadVertexFormat();
