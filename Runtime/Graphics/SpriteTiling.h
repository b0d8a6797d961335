#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class SharedMeshData;
class Sprite;

extern const char* const kSpriteTilingTooBigMessage;
extern const char* const kSpriteTilingOverrunMessage;

enum SpriteDrawMode : int32_t
{
    kSpriteDrawModeSimple = 0,
    kSpriteDrawModeSliced = 1,
    kSpriteDrawModeTiled = 2,
};

// One section of the 3 x 3 nine-slice grid, in units.
struct SpriteTilingSection
{
    int32_t index;
    Vector2f textureOrigin;
    Vector2f textureSize;
    Vector2f drawPosition;
    Vector2f drawSize;
};

// What 2D colliders read of a sprite renderer's tiling: border in units (left, bottom, right, top),
// normalised pivot, the sprite's own size and the drawn size.
struct SpriteTilingProperty
{
    Vector4f border;
    Vector2f pivot;
    Vector2f oldSize;
    Vector2f newSize;
    int32_t drawMode;
    bool adaptiveTiling;
    float adaptiveTilingThreshold;
};

// The tiles of one section along one axis. Sliced drawing is one stretched tile; tiled drawing repeats
// the section's image, cutting the last tile short (continuous) or stretching whole tiles (adaptive).
struct SpriteTilingAxis
{
    int32_t count;
    float tileSize;
    // Whole tiles only: every fraction is 1.
    bool adaptive;
    float n;

    // The covered part of tile k, 1 for all but a cut last tile.
    float Fraction(int32_t k) const
    {
        if (adaptive)
            return 1;
        const float r = n - float(k);
        return r < 1 ? r : 1;
    }
};
SpriteTilingAxis ComputeSpriteTilingAxis(float drawSize, float textureSize, bool tiled, bool adaptive, float threshold);

struct SpriteTilingJobData
{
    SharedMeshData* mesh = nullptr;
    SpriteTilingSection sections[9];
    // Left u, bottom v, right u, top v.
    Vector4f outerUV = Vector4f(0, 0, 0, 0);
    Vector2f spriteSize = Vector2f(0, 0);
    Vector4f adaptiveThreshold = Vector4f(0, 0, 0, 0);
    int32_t drawMode = 0;
    int32_t sectionCount = 0;
    bool adaptive = false;
};

// border: left, bottom, right, top in units; corner: lower-left of the drawn rectangle.
int32_t CalculateSpriteTilingSections(const Vector4f& border, const Vector2f& corner, const Vector2f& drawSize,
                                      const Vector2f& spriteSize, SpriteTilingSection* sections);
void CountSpriteTilingGeometry(float threshold, int32_t drawMode, bool adaptive, const SpriteTilingSection* sections,
                               int32_t sectionCount, uint32_t& outIndexCount, uint32_t& outVertexCount);

// Main thread. Takes over one reference on mesh. True: the mesh is sized and a fill is needed (the
// reference now lives in jobData). False: the fallback quad was written and the reference released.
bool Generate9Slice(SharedMeshData* mesh, const Vector2f& drawSize, int32_t drawMode, bool adaptive,
                    const Sprite& sprite, SpriteTilingJobData& jobData, float threshold);
// Writes positions, texture coordinates and indices into the presized mesh of the record.
void GenerateTiled(const SpriteTilingJobData& jobData);
// Copies the record (with its own mesh reference) and fills it on a worker; wait on the fence.
void ScheduleSpriteTilingJob(JobFence& fence, int32_t drawMode, const SpriteTilingJobData& jobData);
