#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

// Influence records, one per vertex. Weights are used as given, without normalisation.
struct SkinInfluence1
{
    uint32_t boneIndex;
};
struct SkinInfluence2
{
    float weight[2];
    uint32_t boneIndex[2];
};
struct SkinInfluence4
{
    float weight[4];
    uint32_t boneIndex[4];
};

// Linear-blend skinning. Source and destination vertices are tightly packed with the same layout:
// P {position} 12 bytes, PN {position, normal} 24, PNT {position, normal, tangent} 40 (tangent w copied).
// B = sum of weight * bones[index]; position' = B * (position, 1); directions by B's 3x3, not renormalised.
// Destination and source must not overlap.
typedef void (*SkinVerticesFunc)(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                                 const void* influences, void* destination);

void SkinVertices1BoneP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                        const void* influences, void* destination);
void SkinVertices1BonePN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const void* influences, void* destination);
void SkinVertices1BonePNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const void* influences, void* destination);
void SkinVertices2BonesP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const void* influences, void* destination);
void SkinVertices2BonesPN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const void* influences, void* destination);
void SkinVertices2BonesPNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const void* influences, void* destination);
void SkinVertices4BonesP(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                         const void* influences, void* destination);
void SkinVertices4BonesPN(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                          const void* influences, void* destination);
void SkinVertices4BonesPNT(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                           const void* influences, void* destination);
