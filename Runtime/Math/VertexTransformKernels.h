#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

// Strided transform: one source vertex per sourceStride bytes from sourceBegin to sourceEnd. Positions
// (and normals, tangents) are transformed by the matrix, then extra bytes are copied verbatim from
// extraSource, which advances by the same stride. The destination is tightly packed: 12, 24 or 40 bytes
// plus the extra bytes per vertex. Directions are not renormalised. Returns sourceEnd.
// Nothing is read outside the source vertices and nothing written outside the destination vertices;
// destination and source must not overlap.
typedef const void* (*TransformVerticesStridedFunc)(const void* sourceBegin, const void* sourceEnd,
                                                    const void* extraSource, const Matrix4x4f& matrix,
                                                    void* destination, int sourceStride);

enum
{
    kTransformVerticesMaxExtraWords = 6
};

// Indexed by extra bytes / 4 (0, 4, ... 20 bytes).
extern const TransformVerticesStridedFunc kTransformVerticesStridedP[kTransformVerticesMaxExtraWords];
extern const TransformVerticesStridedFunc kTransformVerticesStridedPN[kTransformVerticesMaxExtraWords];
extern const TransformVerticesStridedFunc kTransformVerticesStridedPNT[kTransformVerticesMaxExtraWords];

// Sprite vertices of 20 bytes {position, UV} become, per vertex:
// P   {position', colour, UV}                                     24 bytes
// PN  {position', -column2, colour, UV}                           36 bytes
// PNT {position', -column2, (column0.xyz, -1), colour, UV}        52 bytes
void TransformSpriteVerticesP(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                              void* destination, uint32_t colour);
void TransformSpriteVerticesPN(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                               void* destination, uint32_t colour);
void TransformSpriteVerticesPNT(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                void* destination, uint32_t colour);
