#pragma once
#include <cstdint>

#include "Runtime/GfxDevice/GfxDrawTypes.h"

class GfxBuffer;
class VertexDeclaration;
struct GfxTextureBinding;

// One draw of a batched draw. Its texture groups are read in order from the record's texture array:
// fragment textures bound before the draw's pass is prepared, then its vertex and fragment textures
// bound with its per-draw data.
struct GfxBatchedDrawHeader
{
    enum Flags : uint8_t
    {
        kHasPerDrawBuffer = 1,
        kStartsNextPass = 2,
        kFlippedWinding = 4,
    };
    GfxBuffer* perDrawBuffer;
    uint8_t flags;
    uint8_t rangeCount;
    uint8_t firstFragmentTextureCount;
    uint8_t vertexTextureCount;
    uint8_t fragmentTextureCount;
};

// The geometry a run of draws shares; the first draw starts the first pass.
struct GfxBatchedDrawPass
{
    GfxBuffer* indexBuffer;
    int32_t streamCount;
    VertexStreamSource streams[4];
    VertexDeclaration* declaration;
};

// A batched draw, copied whole through the threaded command stream. The headers are the start of the
// producer's one temporary-job allocation (kMemTempJobAlloc), which the device frees after drawing.
// The per-draw data holds drawCount blocks of perDrawSize bytes back to back. A binding word selects
// shader types 1 to 3 by bits 25 to 27 and gives each one's buffer slot in the 4-bit field at bit
// 4 × type.
struct GfxBatchedDraw
{
    uint32_t drawCount;
    GfxBatchedDrawHeader* headers;
    const DrawBuffersRange* ranges;
    const GfxTextureBinding* textures;
    const GfxBatchedDrawPass* passes;
    const uint8_t* perDrawData;
    uint32_t perDrawBufferBinding;
    uint32_t perDrawDataBinding;
    uint32_t perDrawSize;
    uint32_t extraSize;
};
static_assert(sizeof(GfxBatchedDraw) == 64, "the command stream carries the record as a 64-byte block");
