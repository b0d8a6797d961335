#pragma once
#include <cstdint>
#include "Runtime/UI/CanvasBatchData.h"

// The body of the canvas vertex job: every valid order's vertices in the canvas vertex layout of the
// channels (position, normal, tangent, colour, uv0, uv1 to uv3, as present) and its indices made
// relative to the order's draw call. Vertex colours are multiplied by the order's colour, in linear
// space when asked. An index outside its submesh's vertices is pinned to the submesh's first vertex,
// so a 16-bit index never wraps into another element. Writes as many vertices and indices as the
// orders hold; mesh references are left to the caller.
void WriteCanvasBatchVertices(const CanvasVertexCopy* copies, uint32_t count, uint8_t* vertexOut, uint16_t* indexOut,
                              int32_t additionalShaderChannels, bool linearColorSpace);
