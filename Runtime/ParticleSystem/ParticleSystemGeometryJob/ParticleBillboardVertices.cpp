/*
 * Picks the texture coordinates of a particle's quad and writes its four vertices as bytes.
 * Coordinates start from the defaults, are replaced by a sheet cell or sprite rectangle where one
 * applies, and reach the corners through a flip permutation, so positions and normals never move.
 * The writer then emits either the default layout or a custom one, whose vertices end with a copy
 * of the particle's block row. The cursor moves past what was written, so successive quads pack
 * without gaps.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardVertices.h"
#include <cmath>
#include <cstring>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"

namespace
{
// Separate offsets give the u and v flips different seeds; the unsigned sum may wrap harmlessly.
const uint32_t kFlipUOffset = 693089735u;
const uint32_t kFlipVOffset = 13945730u;

const Vector2f kDefaultUVs[4] = {Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0), Vector2f(0, 0)};

// Indexed by flip bits: 1 swaps left and right, 2 swaps top and bottom, 3 does both. With 1,
// corner 0 reads the coordinate of corner 1.
const uint8_t kFlipPermutations[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};

void SetRect(Vector2f uv[4], float uMin, float vMin, float uMax, float vMax)
{
    uv[0] = Vector2f(uMin, vMax);
    uv[1] = Vector2f(uMax, vMax);
    uv[2] = Vector2f(uMax, vMin);
    uv[3] = Vector2f(uMin, vMin);
}

void SetGridCell(Vector2f uv[4], int32_t tile, int32_t tilesX, int32_t tilesY)
{
    // Tiles count along rows from the top, while v grows upwards. In a 4 by 2 sheet tile 5 is row
    // 1, column 1, so uMin is 0.25 and vMin is 1 - 0.5 - 0.5 = 0.
    const int32_t row = tile / tilesX;
    const float width = 1.0f / float(tilesX);
    const float height = 1.0f / float(tilesY);
    const float uMin = float(tile - row * tilesX) * width;
    const float vMin = 1.0f - height - float(row) * height;
    SetRect(uv, uMin, vMin, uMin + width, vMin + height);
}

void SetSprite(Vector2f uv[4], const dynamic_array<SpriteUVTable>& table, int32_t tile)
{
    const SpriteUVTable& sprite = table[size_t(tile)];
    SetRect(uv, sprite.uMin, sprite.vMin, sprite.uMax, sprite.vMax);
}

void Put(uint8_t*& cursor, const Vector3f& v)
{
    std::memcpy(cursor, &v.x, 12);
    cursor += 12;
}

void Put(uint8_t*& cursor, const void* data, size_t bytes)
{
    std::memcpy(cursor, data, bytes);
    cursor += bytes;
}

void PutAt(uint8_t* block, int32_t offset, const void* data, size_t bytes)
{
    // A negative offset marks a stream the layout lacks.
    if (offset >= 0)
        std::memcpy(block + offset, data, bytes);
}
} // namespace

void ResetParticleQuadUVs(ParticleQuadUVs& uvs)
{
    for (int c = 0; c < 4; ++c)
        uvs.uv[c] = uvs.nextUV[c] = kDefaultUVs[c];
    uvs.blend = uvs.frame = 0.0f;
}

void ComputeSheetUVs(const ParticleGeometryParams& params, float frame, uint32_t channelMask, const UVModule& uv,
                     bool fixedLayout, ParticleQuadUVs& uvs)
{
    const bool sprites = uv.mode == UVAnimationMode::kSprites;
    const dynamic_array<SpriteUVTable>& table = uv.GetSpriteUVTable();
    const int32_t tilesX = params.GetTilesX() > 0 ? params.GetTilesX() : 1;
    const int32_t tilesY = params.GetTilesY() > 0 ? params.GetTilesY() : 1;
    const int32_t frameCount = sprites ? int32_t(table.size()) : tilesX * tilesY;
    // An empty sprite table leaves uvs as passed in, so it must be reset beforehand.
    if (frameCount <= 0)
        return;
    // The comparison form keeps NaN at frame 0.
    const float floored = std::floor(frame);
    // Range is tested before the cast, since converting an unrepresentable float to int is
    // undefined. With 8 frames, 7.9 and 8.0 both give 7, and -0.5 gives 0.
    int32_t tile = floored >= 0.0f ? (floored < float(frameCount) ? int32_t(floored) : frameCount - 1) : 0;
    if ((channelMask & 1u) != 0)
    {
        if (sprites)
            SetSprite(uvs.uv, table, tile);
        else
            SetGridCell(uvs.uv, tile, tilesX, tilesY);
    }
    if ((channelMask & 2u) != 0 && !fixedLayout)
    {
        int32_t next = tile + 1;
        // The last sprite blends towards the first; indexing with next there would read past the
        // table.
        if (sprites)
            SetSprite(uvs.nextUV, table, next >= frameCount ? 0 : next);
        else
            SetGridCell(uvs.nextUV, next, tilesX, tilesY);
        uvs.blend = frame == frame ? frame - floored : 0.0f;
        uvs.frame = frame;
    }
}

void ComputeFlipPermutation(uint32_t seed, const Vector3f& flip, uint8_t permutation[4])
{
    const int flipU = flip.x > RandomFromSeed(seed + kFlipUOffset) ? 1 : 0;
    const int flipV = flip.y > RandomFromSeed(seed + kFlipVOffset) ? 2 : 0;
    std::memcpy(permutation, kFlipPermutations[flipU | flipV], 4);
}

void WriteBillboardVertices(const ParticleBillboardWriter& writer, size_t index, const ParticleQuadCorners& quad,
                            uint32_t color, const ParticleQuadUVs& uvs, const uint8_t permutation[4], uint8_t*& cursor)
{
    // This path returns before destinations or block are read.
    if (writer.fixedLayout)
    {
        cursor = WriteDefaultLayoutQuad(quad, color, uvs, permutation, writer.normalBend, writer.normalCornerFactor,
                                        cursor);
        return;
    }
    Vector3f normals[4];
    ComputeQuadNormals(quad, writer.normalBend, writer.normalCornerFactor, normals);
    const ParticleStreamDestinations& at = *writer.destinations;
    uint8_t* row = writer.block != nullptr ? writer.block + index * writer.blockStride : nullptr;
    if (row != nullptr)
    {
        PutAt(row, at.center, &quad.center.x, 12);
        PutAt(row, at.velocity, &quad.velocity.x, 12);
        const float speed = Magnitude(quad.velocity);
        PutAt(row, at.speed, &speed, 4);
    }
    // Runs along the top edge, and is zero when that edge has no length.
    const Vector3f tangent = NormalizedOrZeroVector(quad.corner[1] - quad.corner[0]);
    const float tangentW = -1.0f;
    for (int c = 0; c < 4; ++c)
    {
        Put(cursor, quad.corner[c]);
        if (at.hasNormal)
            Put(cursor, normals[c]);
        if (at.hasTangent)
        {
            Put(cursor, tangent);
            Put(cursor, &tangentW, 4);
        }
        if (at.hasColor)
            Put(cursor, &color, 4);
        if (row == nullptr)
            continue;
        // The row is reused for all four corners: these fields are overwritten each time, while
        // centre, velocity and speed stay from above.
        PutAt(row, at.uv, &uvs.uv[permutation[c]].x, 8);
        PutAt(row, at.uv2, &uvs.nextUV[permutation[c]].x, 8);
        const float vertexID = float(c);
        PutAt(row, at.vertexID, &vertexID, 4);
        // Must follow the patches above, or the vertex would carry the previous corner's values.
        Put(cursor, row, writer.blockStride);
    }
}
