#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

// Request bits of TransformVerticesForBatching; the upper 32 bits of the request carry the colour.
enum BatchVertexFlags : uint32_t
{
    kBatchTransformNormal = 0x1,
    kBatchTransformTangent = 0x2,
    // The source has a normal that is not written; a source tangent then follows it.
    kBatchSkipSourceNormal = 0x4,
    kBatchGenerateNormal = 0x8,
    kBatchWriteColour = 0x10,
    kBatchWriteZeros = 0x20,
    kBatchGenerateTangent = 0x40,
    // Normals by the inverse transpose (non-uniform scale).
    kBatchInverseTransposeNormals = 0x80,
    kBatchMirrored = 0x100,
    kBatchMirrorX = 0x200,
    kBatchMirrorY = 0x400,
};

inline uint64_t MakeBatchVertexRequest(uint32_t flags, uint32_t colour)
{
    return uint64_t(flags) | (uint64_t(colour) << 32);
}

// Transforms one run of source vertices (position first, then a normal and a tangent when the flags
// say so) into packed destination vertices: position, [normal], [tangent], [colour], the copied bytes
// (copySize / 4 words from copySource, which advances by copyStride) and [8 zero bytes]. Picks a
// four-wide kernel where the layout allows one; every road gives the same bits.
void TransformVerticesForBatching(void* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                                  const void* source, uint32_t sourceStride, const void* copySource,
                                  uint32_t copyStride, uint32_t copySize, uint64_t request);

// Bytes per destination vertex of a request.
uint32_t GetBatchVertexDestinationStride(uint32_t flags, bool hasCopySource, uint32_t copySize);
