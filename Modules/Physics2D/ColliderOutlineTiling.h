#pragma once
#include <cstdint>
#include <vector>
#include "Modules/Physics2D/Polygon2D.h"
#include "Modules/Physics2D/TilingRegionGrid.h"
#include "Runtime/Graphics/SpriteTiling.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector2.h"

// Collider outlines laid out like a sliced or tiled sprite's mesh: the outline is cut along the sprite's
// border lines into the nine regions of the 3 x 3 grid, and each region's pieces are repeated once per
// tile of its section.

typedef std::vector<Polygon2D::Path> TilingPathList;

// One conversion: written on the main thread, then each section job writes only its own region's output.
struct ColliderTilingJobData
{
    SpriteTilingSection sections[9];
    // Per region, the outline's pieces relative to the region's origin.
    TilingPathList regionInputs[9];
    SpriteTilingProperty property;
    Polygon2D* output;
    // New points closer than this to a point already in the working path are dropped.
    float tolerance;
    int32_t minimumPoints;
    int32_t sectionCount;
    TilingPathList regionOutputs[9];
    bool boxMode;
};

// Fills the region inputs from the collider's paths (each taken as closed).
void SplitOutlineBySpriteBorders(ColliderTilingJobData& job, const TilingPathList& paths);
// Lays the input paths of section sectionIndex's region out over its tiles into output; paths left
// with fewer than the job's minimum points are dropped.
void TileSectionOutline(const ColliderTilingJobData& job, int32_t sectionIndex, const TilingPathList& input,
                        TilingPathList& output);
// Appends the region outputs to the output polygon, section by section, and frees the record.
void CollectTiledColliderPaths(void* jobData);
// The region a box corner counts in: a zero border puts its side into the middle span.
int32_t ClassifyBoxCorner(const TilingRegionGrid& grid, const Vector2f& corner, float epsilon);
// The box job: the corners of region input 0 become boxes in the output, then the record is freed.
void TileBoxOutline(void* jobData);

// Main thread. The output polygon receives the tiled paths; wait on the fence before reading it.
void ScheduleColliderPathTiling(JobFence& fence, const SpriteTilingProperty& property, int32_t minimumPoints,
                                const TilingPathList& paths, Polygon2D& output, float tolerance);
// Main thread. The box from lowerLeft to upperRight becomes boxes of four points in the output.
void ScheduleBoxColliderTiling(JobFence& fence, const SpriteTilingProperty& property, const Vector2f& lowerLeft,
                               const Vector2f& upperRight, Polygon2D& output, float tolerance);
