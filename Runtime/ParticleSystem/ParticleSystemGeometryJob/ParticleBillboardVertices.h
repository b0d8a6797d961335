#pragma once
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamBlock.h"

class Matrix4x4f;
class UVModule;
struct ParticleGeometryParams;

// Bytes of a vertex of the default layout: position, normal, colour, uv.
constexpr uint32_t kParticleDefaultVertexSize = 36;

// The texture coordinates of a quad's corners (0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left): the first channel, and the next sheet frame's corners with the blend fraction and
// the raw frame for the second.
struct ParticleQuadUVs
{
    Vector2f uv[4];
    Vector2f nextUV[4];
    float blend;
    float frame;
};

// The corners in their default texture coordinates: (0, 1), (1, 1), (1, 0), (0, 0).
void ResetParticleQuadUVs(ParticleQuadUVs& uvs);

// The sheet cell of frame value frame (sheet position times the frame count) for the channels of
// the mask: bit 0 the current frame, bit 1 (custom layout only) the next one. A NaN or out-of-range
// frame takes the nearest frame the sheet has, never a sprite past the table.
void ComputeSheetUVs(const ParticleGeometryParams& params, float frame, uint32_t channelMask, const UVModule& uv,
                     bool fixedLayout, ParticleQuadUVs& uvs);

// Which corner's texture coordinate each corner takes: flips of u and v drawn from the particle's
// seed against the renderer's flip probabilities.
void ComputeFlipPermutation(uint32_t seed, const Vector3f& flip, uint8_t permutation[4]);

// One particle's quad as the generators leave it for the writer.
struct ParticleQuadCorners
{
    Vector3f corner[4];
    // Offsets of corners 0 and 1 from the centre, for the normals.
    Vector3f offset0;
    Vector3f offset1;
    Vector3f center;
    Vector3f velocity;
};

// How a generator writes: the layout and where the custom streams go.
struct ParticleBillboardWriter
{
    bool fixedLayout;
    const ParticleStreamDestinations* destinations;
    uint8_t* block;
    uint32_t blockStride;
    const Matrix4x4f* systemMatrix;
    Vector3f normalBend;
    float normalCornerFactor;
};

inline Vector3f NormalizedOrZeroVector(const Vector3f& v)
{
    const float squared = SqrMagnitude(v);
    return squared > 1e-30f ? v * (1.0f / std::sqrt(squared)) : Vector3f(0, 0, 0);
}

// Corners 0 and 1 lean out along their offsets, 2 and 3 opposite them, around the bend.
inline void ComputeQuadNormals(const ParticleQuadCorners& quad, const Vector3f& bend, float cornerFactor,
                               Vector3f normals[4])
{
    const Vector3f n0 = NormalizedOrZeroVector(quad.offset0) * cornerFactor;
    const Vector3f n1 = NormalizedOrZeroVector(quad.offset1) * cornerFactor;
    normals[0] = bend + n0;
    normals[1] = bend + n1;
    normals[2] = bend - n0;
    normals[3] = bend - n1;
}

// The default layout, inline so that a generator's loop keeps the quad in registers; answers the
// cursor past the quad (taken by value: a cursor held in memory would be reloaded after every store).
inline uint8_t* WriteDefaultLayoutQuad(const ParticleQuadCorners& quad, uint32_t color, const ParticleQuadUVs& uvs,
                                       const uint8_t permutation[4], const Vector3f& bend, float cornerFactor,
                                       uint8_t* cursor)
{
    Vector3f normals[4];
    ComputeQuadNormals(quad, bend, cornerFactor, normals);
    for (int c = 0; c < 4; ++c)
    {
        std::memcpy(cursor, &quad.corner[c].x, 12);
        std::memcpy(cursor + 12, &normals[c].x, 12);
        std::memcpy(cursor + 24, &color, 4);
        std::memcpy(cursor + 28, &uvs.uv[permutation[c]].x, 8);
        cursor += kParticleDefaultVertexSize;
    }
    return cursor;
}

// Writes the four vertices of particle index (its block row) and advances the cursor.
void WriteBillboardVertices(const ParticleBillboardWriter& writer, size_t index, const ParticleQuadCorners& quad,
                            uint32_t color, const ParticleQuadUVs& uvs, const uint8_t permutation[4], uint8_t*& cursor);
