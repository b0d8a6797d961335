/*
 * Lays a collider's outline or box out over the tiles of a sliced or tiled sprite, using jobs. For
 * outlines, the scheduling call cuts the paths into nine regions and computes the sections, the
 * for-each job tiles one section per index, and the completion joins the results. A box takes one
 * job instead, which tiles its two corners and builds rectangles between them. Both routes share
 * one heap record that carries inputs and results, and whichever function runs last frees it.
 * Sections must be computed before anything is tiled, because tiling reads its sizes and positions
 * from them.
 */
#include "Modules/Physics2D/ColliderOutlineTiling.h"
#include <algorithm>
#include <cmath>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
// Split points this close to the end or start of their path are the same point.
constexpr float kSplitWeldSqr = 1e-10f;
// Serves both as the distance at which a border line counts as lying on the sprite's edge and as
// the smallest middle span worth dividing by.
constexpr float kBoxEpsilon = 1e-6f;

// Squared, so callers compare it with squared limits and no square root is taken.
float SqrDistance(const Vector2f& a, const Vector2f& b)
{
    return SqrMagnitude(a - b);
}

// Where segment a-b meets the unbounded line through p along d. The segment may overshoot a little so
// that a crossing exactly at an end point still counts.
bool IntersectSegmentLine(const Vector2f& a, const Vector2f& b, const Vector2f& p, const Vector2f& d, Vector2f& out)
{
    // With the segment written as a + e * t, crossing both sides with d removes the unknown
    // position along the line and leaves t alone. For a = (0, 0), b = (4, 2) and the vertical line
    // x = 1, the denominator is 4, t is 0.25 and the result is (1, 0.5).
    const Vector2f e = b - a;
    const float denominator = e.x * d.y - e.y * d.x;
    // Near zero means the segment runs parallel to the line or is extremely short; either way
    // there is no usable crossing, and the division below would blow up.
    if (std::fabs(denominator) < 1e-6f)
        return false;
    const Vector2f ap = p - a;
    const float t = (ap.x * d.y - ap.y * d.x) / denominator;
    if (t < -1e-5f || t > 1.0f + 1e-5f)
        return false;
    out = a + e * t;
    return true;
}

// The record outlives the call that makes it, so the property is copied in, while the output is
// only pointed to and must stay alive until the work is done. The section count stays 0 until
// CalculateSections runs.
ColliderTilingJobData* NewTilingJob(const SpriteTilingProperty& property, Polygon2D& output, float tolerance,
                                    int32_t minimumPoints, bool boxMode)
{
    void* memory = MallocWithLabel(sizeof(ColliderTilingJobData), kMemTempJobAlloc, 8, __FILE__, __LINE__);
    ColliderTilingJobData* job = new (memory) ColliderTilingJobData();
    job->property = property;
    job->output = &output;
    job->tolerance = tolerance;
    job->minimumPoints = minimumPoints;
    job->sectionCount = 0;
    job->boxMode = boxMode;
    return job;
}

void FreeTilingJob(ColliderTilingJobData* job)
{
    // The record was built by placement new in labelled memory, so its vectors have to be
    // destroyed by hand before the raw block goes back under the same label.
    job->~ColliderTilingJobData();
    FreeWithLabel(job, kMemTempJobAlloc);
}

int32_t CalculateSections(ColliderTilingJobData& job)
{
    const SpriteTilingProperty& p = job.property;
    // The sprite's lower left corner relative to its pivot: a new size of (4, 2) with pivot (0.5,
    // 0.5) gives (-2, -1).
    const Vector2f corner(-(p.newSize.x * p.pivot.x), -(p.newSize.y * p.pivot.y));
    job.sectionCount = CalculateSpriteTilingSections(p.border, corner, p.newSize, p.oldSize, job.sections);
    return job.sectionCount;
}

void AppendPath(Polygon2D& output, const Polygon2D::Path& path)
{
    const size_t index = output.GetPathCount();
    output.SetPathCount(index + 1);
    output.SetPath(index, path);
}

void AppendSplitPoint(Polygon2D::Path& path, const Vector2f& point)
{
    // The front is checked as well as the back because the path is closed: a last point equal to
    // the first would add an edge of no length. Points in between are not compared.
    if (!path.empty() &&
        (SqrDistance(path.back(), point) < kSplitWeldSqr || SqrDistance(path.front(), point) < kSplitWeldSqr))
        return;
    path.push_back(point);
}

void AppendToRegion(ColliderTilingJobData& job, const TilingRegionGrid& grid, int32_t region, size_t pathIndex,
                    const Vector2f& point)
{
    // Pieces keep the index of the path they came from, so a region that misses path 0 but
    // receives path 1 holds an empty entry first. TileSectionOutline skips such entries.
    TilingPathList& list = job.regionInputs[region];
    if (list.size() < pathIndex + 1)
        list.resize(pathIndex + 1);
    AppendSplitPoint(list[pathIndex], point - grid.Origin(region));
}

// The comparison is strict, so a tolerance of 0 drops nothing, not even exact duplicates.
bool NearAny(const Polygon2D::Path& points, const Vector2f& point, float toleranceSqr)
{
    for (const Vector2f& q : points)
        if (SqrDistance(q, point) < toleranceSqr)
            return true;
    return false;
}

// Full tiles scale the section's image to the tile; what lies beyond an open outer edge keeps its size.
float FullTileOffset(float v, float texture, float half, float scale, bool lowEdgeOpen)
{
    // The result is measured from the tile's centre. With texture 4, half 2 and scale 0.5, v = 3
    // gives 0.5, inside the tile's half width of 1. v = 5 gives 1 + (3 - 2) = 2, so the overhang
    // of 1 is kept unscaled. v = -1 gives -2 if the low edge is open, otherwise it is scaled like
    // an inside point to -1.5.
    if (v <= texture && (v >= 0.0f || !lowEdgeOpen))
        return scale * (v - half);
    const float beyond = scale * half + (std::fabs(v - half) - half);
    return v < 0.0f ? -beyond : beyond;
}

// A cut tile of an outer section: overhang past the image stays overhang past the cut; what lies
// between the cut and the image's edge folds onto the cut.
float FoldIntoCutTile(float v, float texture, float drawn, float cut)
{
    // For a single tile with texture 4, drawn 3 and cut 3: v = 5 becomes 4, still 1 past the cut;
    // v = 3.5 lands on 3; v = 2 is unchanged.
    if (v > texture)
        return v - std::max(texture - drawn, 0.0f);
    return v > cut ? cut : v;
}

// An open side lies on the sprite's outer edge, where the outline may reach past the image. A
// closed side borders another section, so points are held back there to keep the pieces from
// overlapping.
struct SectionEdges
{
    bool left, bottom, right, top;
};
} // namespace

void SplitOutlineBySpriteBorders(ColliderTilingJobData& job, const TilingPathList& paths)
{
    const TilingRegionGrid grid(job.property);
    struct Offer
    {
        Vector2f point;
        float distance;
    };
    // Collected per region for one edge at a time and emptied after it; only the vectors' capacity
    // carries over to the next edge.
    std::vector<Offer> offers[9];
    for (size_t k = 0; k < paths.size(); ++k)
    {
        const Polygon2D::Path& path = paths[k];
        for (size_t i = 0; i < path.size(); ++i)
        {
            // The first edge runs from the last point to the first, which closes the path.
            const Vector2f& start = path[i == 0 ? path.size() - 1 : i - 1];
            const Vector2f& end = path[i];
            const int32_t startRegion = grid.RegionOf(start);
            const int32_t endRegion = grid.RegionOf(end);
            // Only the start is added here. The end follows as the start of the next edge, after
            // this edge's crossings, so the points stay in outline order.
            AppendToRegion(job, grid, startRegion, k, start);
            if (endRegion == startRegion)
                continue;

            // Regions are numbered row * 3 + column from the lower left, so an edge from region 0
            // to region 8 spans rows 0 to 2 and columns 0 to 2 and is tested against all four
            // border lines.
            const int32_t lowRow = std::min(startRegion / 3, endRegion / 3),
                          highRow = std::max(startRegion / 3, endRegion / 3);
            const int32_t lowColumn = std::min(startRegion % 3, endRegion % 3);
            const int32_t highColumn = std::max(startRegion % 3, endRegion % 3);
            // Each border line crossed is offered to the six regions beside it, clamped into each.
            auto offer = [&](const Vector2f& linePoint, const Vector2f& direction, const int32_t* regions)
            {
                Vector2f crossing;
                if (!IntersectSegmentLine(start, end, linePoint, direction, crossing))
                    return;
                for (int32_t j = 0; j < 6; ++j)
                {
                    const int32_t region = regions[j];
                    // A region the crossing does not touch gets a clamped point on its own
                    // boundary instead. The distance is measured to that clamped point, since this
                    // is the point that is stored.
                    const Vector2f clamped = grid.ClampInto(region, crossing);
                    offers[region].push_back(Offer{clamped, SqrDistance(clamped, start)});
                }
            };
            // Rows follow the order of the tests below: y1, y2, x1, x2. The line y1, for example,
            // separates row 0 from row 1 and so has regions 0 to 5 beside it.
            static const int32_t kBesideLine[4][6] = {
                {0, 1, 2, 3, 4, 5}, {3, 4, 5, 6, 7, 8}, {0, 1, 3, 4, 6, 7}, {1, 2, 4, 5, 7, 8}};
            const Vector2f horizontal(1.0f, 0.0f), vertical(0.0f, 1.0f);
            if (lowRow == 0 && highRow >= 1)
                offer(Vector2f(0.0f, grid.y1), horizontal, kBesideLine[0]);
            if (lowRow <= 1 && highRow == 2)
                offer(Vector2f(0.0f, grid.y2), horizontal, kBesideLine[1]);
            if (lowColumn == 0 && highColumn >= 1)
                offer(Vector2f(grid.x1, 0.0f), vertical, kBesideLine[2]);
            if (lowColumn <= 1 && highColumn == 2)
                offer(Vector2f(grid.x2, 0.0f), vertical, kBesideLine[3]);

            for (int32_t region = 0; region < 9; ++region)
            {
                std::vector<Offer>& list = offers[region];
                // Border lines are tested in a fixed order, not in the order the edge meets them;
                // sorting by distance from the start restores the direction of travel. Without it
                // a piece could fold over itself.
                std::stable_sort(list.begin(), list.end(),
                                 [](const Offer& a, const Offer& b) { return a.distance < b.distance; });
                for (const Offer& o : list)
                    AppendToRegion(job, grid, region, k, o.point);
                list.clear();
            }
        }
    }
    // A region that only ever received single points holds no outline piece.
    for (TilingPathList& list : job.regionInputs)
    {
        const bool hasPiece =
            std::any_of(list.begin(), list.end(), [](const Polygon2D::Path& p) { return p.size() > 1; });
        if (!hasPiece)
            list.clear();
    }
}

// Works in the section's image space with its lower left at zero, then moves each result to the
// tile's origin. Full tiles only scale the points, while cut tiles also clip them at the closed
// sides. Each tile and input path gives at most one output path, in tile order row by row from the
// bottom, which TileBoxCorner relies on.
void TileSectionOutline(const ColliderTilingJobData& job, int32_t sectionIndex, const TilingPathList& input,
                        TilingPathList& output)
{
    const SpriteTilingSection& section = job.sections[sectionIndex];
    const int32_t column = section.index % 3, row = section.index / 3;
    const SectionEdges open{column == 0, row == 0, column == 2, row == 2};
    const SpriteTilingProperty& p = job.property;
    const bool tiled = p.drawMode == kSpriteDrawModeTiled;
    // Both axes get the tile count, the tile size and the share of each tile that is drawn from
    // the same helper; TileBoxCorner repeats these calls to learn the same layout.
    const SpriteTilingAxis ax = ComputeSpriteTilingAxis(section.drawSize.x, section.textureSize.x, tiled,
                                                        p.adaptiveTiling, p.adaptiveTilingThreshold);
    const SpriteTilingAxis ay = ComputeSpriteTilingAxis(section.drawSize.y, section.textureSize.y, tiled,
                                                        p.adaptiveTiling, p.adaptiveTilingThreshold);
    const Vector2f texture = section.textureSize;
    const Vector2f half = texture * 0.5f;
    const Vector2f tile(ax.tileSize, ay.tileSize);
    const Vector2f scale(tile.x / texture.x, tile.y / texture.y);
    const float toleranceSqr = job.tolerance * job.tolerance;

    for (int32_t r = 0; r < ay.count; ++r)
    {
        for (int32_t c = 0; c < ax.count; ++c)
        {
            const Vector2f origin = section.drawPosition + Vector2f(float(c) * tile.x, float(r) * tile.y);
            // The cut positions inside this tile. A tile 4 wide of which half is drawn has G = 2;
            // in a full tile they equal the tile's size.
            const float G = tile.x * ax.Fraction(c), H = tile.y * ay.Fraction(r);
            // A tile cut along one axis only still takes the cut route for both axes; the uncut
            // axis then simply has its limit at the full tile size.
            const bool fullTile = ax.Fraction(c) >= 1.0f && ay.Fraction(r) >= 1.0f;
            for (const Polygon2D::Path& path : input)
            {
                if (path.empty())
                    continue;
                Polygon2D::Path working;
                Polygon2D::Path scratch;
                // Starting from the last point makes the closing edge get clipped like the others.
                Vector2f previous = path.back();
                for (const Vector2f& point : path)
                {
                    if (fullTile)
                    {
                        const Vector2f offset(FullTileOffset(point.x, texture.x, half.x, scale.x, open.left),
                                              FullTileOffset(point.y, texture.y, half.y, scale.y, open.bottom));
                        const Vector2f mapped = origin + tile * 0.5f + offset;
                        // Compared with all points placed so far, not just the last, so a path
                        // that returns to an earlier spot loses the repeat.
                        if (!NearAny(working, mapped, toleranceSqr))
                            working.push_back(mapped);
                        previous = point;
                        continue;
                    }
                    // The cut tile: the point itself when it lies inside, then the box clamp or the
                    // crossings of the cut lines, all sorted along the edge from the previous point.
                    scratch.clear();
                    Vector2f from = previous;
                    const bool outerOpen = open.right || open.top;
                    if (outerOpen)
                        from = Vector2f(FoldIntoCutTile(previous.x, texture.x, section.drawSize.x, G),
                                        FoldIntoCutTile(previous.y, texture.y, section.drawSize.y, H));
                    // Only the upper limits decide whether the point is inside. A negative
                    // coordinate is overhang on an open low side and is pulled up to 0 on a closed
                    // one.
                    if (point.x <= G && point.y <= H)
                    {
                        const Vector2f q(open.left ? point.x : std::max(point.x, 0.0f),
                                         open.bottom ? point.y : std::max(point.y, 0.0f));
                        if (!NearAny(working, origin + q, toleranceSqr))
                            scratch.push_back(origin + q);
                    }
                    else if (outerOpen)
                    {
                        const Vector2f q(FoldIntoCutTile(point.x, texture.x, section.drawSize.x, G),
                                         FoldIntoCutTile(point.y, texture.y, section.drawSize.y, H));
                        if (!NearAny(working, origin + q, toleranceSqr))
                            scratch.push_back(origin + q);
                    }
                    // Closed high sides clamp the point to the cut, and open ones let it through.
                    // Checking scratch too keeps a crossing at the cut's corner from being added
                    // twice, once for each line.
                    auto addClipped = [&](Vector2f q)
                    {
                        if (!open.right)
                            q.x = std::min(q.x, G);
                        if (!open.top)
                            q.y = std::min(q.y, H);
                        const Vector2f placed = origin + q;
                        if (!NearAny(working, placed, toleranceSqr) && !NearAny(scratch, placed, toleranceSqr))
                            scratch.push_back(placed);
                    };
                    // A box corner arrives as a path of one point, which has no edge that could
                    // cross a cut line, so the point itself is clamped into the tile.
                    if (job.boxMode)
                    {
                        Vector2f q = point;
                        if (!open.left)
                            q.x = std::max(q.x, 0.0f);
                        if (!open.bottom)
                            q.y = std::max(q.y, 0.0f);
                        addClipped(q);
                    }
                    else
                    {
                        Vector2f crossing;
                        // An open side is not intersected, because the fold above has already
                        // moved its overhang.
                        if (!open.right &&
                            IntersectSegmentLine(from, point, Vector2f(G, 0.0f), Vector2f(0.0f, 1.0f), crossing))
                            addClipped(crossing);
                        if (!open.top &&
                            IntersectSegmentLine(from, point, Vector2f(0.0f, H), Vector2f(1.0f, 0.0f), crossing))
                            addClipped(crossing);
                    }
                    const Vector2f placedFrom = origin + from;
                    // The point itself went in before the crossings, although the edge reaches
                    // them first when it enters the tile. Sorting from the edge's start puts them
                    // in walking order.
                    std::stable_sort(scratch.begin(), scratch.end(),
                                     [&](const Vector2f& a, const Vector2f& b)
                                     { return SqrDistance(a, placedFrom) < SqrDistance(b, placedFrom); });
                    working.insert(working.end(), scratch.begin(), scratch.end());
                    // The unfolded point is kept, since the next pass applies the fold itself;
                    // folding twice would shift the overhang again.
                    previous = point;
                }
                // Clipping and merging can leave a remnant with too few points to form a shape,
                // and it is dropped here.
                if (int32_t(working.size()) >= job.minimumPoints)
                    output.push_back(std::move(working));
            }
        }
    }
}

// Runs after the section jobs, on one thread, because appending resizes the shared output polygon.
// Walking the sections in order makes the path order independent of which job finished first. The
// record must not be touched after this.
void CollectTiledColliderPaths(void* jobData)
{
    ColliderTilingJobData* job = static_cast<ColliderTilingJobData*>(jobData);
    for (int32_t i = 0; i < job->sectionCount; ++i)
        for (const Polygon2D::Path& path : job->regionOutputs[job->sections[i].index])
            if (!path.empty())
                AppendPath(*job->output, path);
    FreeTilingJob(job);
}

// With the sprite from 0 to 10 and lines at 2 and 8, a value of 1 gives 0, 5 gives 1 and 9 gives
// 2. With the upper line at 10, a value of 10 gives 1, because there is no high span. With the
// lower line at 0, a value of -1 also gives 1.
int32_t ClassifyBoxCorner(const TilingRegionGrid& grid, const Vector2f& corner, float epsilon)
{
    auto classify = [epsilon](float v, float line1, float line2, float spriteLow, float spriteHigh)
    {
        if (v >= line2 && std::fabs(line2 - spriteHigh) > epsilon)
            return 2;
        // If the lower line sits on the sprite's high edge, the low span fills the whole sprite,
        // and a corner on or past that edge still counts as low.
        if (v >= line1 && std::fabs(line1 - spriteHigh) > epsilon)
            return 1;
        // A zero low border leaves no low column or row: the middle reaches the sprite's edge.
        if (line1 < spriteLow || std::fabs(line1 - spriteLow) <= epsilon)
            return 1;
        return 0;
    };
    const int32_t row = classify(corner.y, grid.y1, grid.y2, grid.spriteMin.y, grid.spriteMax.y);
    const int32_t column = classify(corner.x, grid.x1, grid.x2, grid.spriteMin.x, grid.spriteMax.x);
    return column + 3 * row;
}

namespace
{
// Sections are stored packed, so a region's number is not its position in the array; -1 means the
// region has no section.
int32_t FindSectionOfRegion(const ColliderTilingJobData& job, int32_t region)
{
    for (int32_t i = 0; i < job.sectionCount; ++i)
        if (job.sections[i].index == region)
            return i;
    return -1;
}

// A corner whose region has no section borrows a neighbour that shares its row or column.
int32_t FindBoxCornerSection(const ColliderTilingJobData& job, int32_t region)
{
    const int32_t own = FindSectionOfRegion(job, region);
    if (own >= 0)
        return own;
    // Tried from left to right until -1 or the end of the row; the first region that has a section
    // wins. The four corner regions have no substitutes.
    static const int32_t kSubstitutes[9][4] = {{-1, -1, -1, -1}, {0, 2, -1, -1}, {-1, -1, -1, -1},
                                               {6, 0, -1, -1},   {1, 3, 5, 7},   {8, 2, -1, -1},
                                               {-1, -1, -1, -1}, {8, 6, -1, -1}, {-1, -1, -1, -1}};
    for (int32_t substitute : kSubstitutes[region])
    {
        if (substitute < 0)
            break;
        const int32_t found = FindSectionOfRegion(job, substitute);
        if (found >= 0)
            return found;
    }
    return -1;
}

struct TiledCorner
{
    // One position per tile, row by row from the bottom.
    std::vector<Vector2f> positions;
    // Also the stride into positions: the tile in row u and column v is at u * columns + v.
    int32_t columns;
    int32_t rows;
    Vector2f drawPosition;
    Vector2f tileSize;
};

// Sends one corner through TileSectionOutline as a path of a single point and reads back where it
// lands in each tile. This needs the job's minimum of one point, since a higher one would drop
// these paths.
TiledCorner TileBoxCorner(ColliderTilingJobData& job, const TilingRegionGrid& grid, int32_t sectionIndex,
                          Vector2f corner)
{
    const SpriteTilingSection& section = job.sections[sectionIndex];
    const int32_t region = section.index;
    // In a middle span a corner beyond the border lines is first brought back onto them; otherwise
    // a full tile would keep the excess as overhang and reach into its neighbour.
    if (region % 3 == 1)
        corner.x = std::max(grid.x1, std::min(corner.x, grid.x2));
    if (region / 3 == 1)
        corner.y = std::max(grid.y1, std::min(corner.y, grid.y2));
    const TilingPathList input(1, Polygon2D::Path(1, corner - grid.Origin(region)));
    TilingPathList tiles;
    TileSectionOutline(job, sectionIndex, input, tiles);

    const bool tiled = job.property.drawMode == kSpriteDrawModeTiled;
    const SpriteTilingAxis ax =
        ComputeSpriteTilingAxis(section.drawSize.x, section.textureSize.x, tiled, job.property.adaptiveTiling,
                                job.property.adaptiveTilingThreshold);
    const SpriteTilingAxis ay =
        ComputeSpriteTilingAxis(section.drawSize.y, section.textureSize.y, tiled, job.property.adaptiveTiling,
                                job.property.adaptiveTilingThreshold);
    TiledCorner result{{}, ax.count, ay.count, section.drawPosition, Vector2f(ax.tileSize, ay.tileSize)};
    // A cut tile may yield a second, clipped point; the front one is nearest to the corner after
    // sorting.
    for (const Polygon2D::Path& path : tiles)
        result.positions.push_back(path.front());
    return result;
}

void WriteBox(Polygon2D& output, float x0, float y0, float x1, float y1)
{
    AppendPath(output, Polygon2D::Path{Vector2f(x0, y0), Vector2f(x0, y1), Vector2f(x1, y1), Vector2f(x1, y0)});
}

// The part of the middle span from the lower edge to v (or from v to the upper edge); 0 outside it.
float MiddleFraction(float v, float low, float high, bool fromLow)
{
    // For a span from 2 to 8, v = 5 gives 0.5 from either side. An empty span gives 0, which also
    // avoids dividing by zero.
    if (high - low < kBoxEpsilon || v < low || v > high)
        return 0.0f;
    return fromLow ? (v - low) / (high - low) : (high - v) / (high - low);
}

// Tiles the lower left and upper right corners separately, then pairs them up tile by tile. The
// early returns leave the output without boxes, and TileBoxOutline still frees the record
// afterwards.
void TileBox(ColliderTilingJobData& job)
{
    const TilingRegionGrid grid(job.property);
    CalculateSections(job);
    if (job.regionInputs[0].empty() || job.regionInputs[0][0].size() < 2)
        return;
    const Vector2f lowerLeft = job.regionInputs[0][0][0];
    const Vector2f upperRight = job.regionInputs[0][0][1];
    job.regionInputs[0].clear();
    // The shares of the middle span left uncovered to the left, right, bottom and top of the box.
    // 0 means the box reaches that edge of the middle or goes past it.
    const float E = MiddleFraction(lowerLeft.x, grid.x1, grid.x2, true);
    const float D = MiddleFraction(upperRight.x, grid.x1, grid.x2, false);
    const float G = MiddleFraction(lowerLeft.y, grid.y1, grid.y2, true);
    const float F = MiddleFraction(upperRight.y, grid.y1, grid.y2, false);

    const int32_t lowRegion = ClassifyBoxCorner(grid, lowerLeft, kBoxEpsilon);
    const int32_t highRegion = ClassifyBoxCorner(grid, upperRight, kBoxEpsilon);
    // With zero borders a corner outside the sprite also counts as middle. A box lying wholly
    // below or above the middle would otherwise be clamped to a flat sliver on its edge.
    if (lowRegion / 3 == 1 && highRegion / 3 == 1 && (upperRight.y < grid.y1 || lowerLeft.y > grid.y2))
        return;
    if (lowRegion % 3 == 1 && highRegion % 3 == 1 && (upperRight.x < grid.x1 || lowerLeft.x > grid.x2))
        return;
    int32_t lowSection = FindBoxCornerSection(job, lowRegion);
    int32_t highSection = FindBoxCornerSection(job, highRegion);
    // If just one corner has a section, that section stands in for both; if neither has one, there
    // is nothing to lay out.
    if (lowSection < 0)
        lowSection = highSection;
    if (highSection < 0)
        highSection = lowSection;
    if (lowSection < 0)
        return;

    const TiledCorner a = TileBoxCorner(job, grid, lowSection, lowerLeft);
    const TiledCorner b = TileBoxCorner(job, grid, highSection, upperRight);
    if (a.positions.empty() || b.positions.empty())
        return;
    Polygon2D& output = *job.output;
    // When no gap is left inside the middle, the boxes of neighbouring tiles would touch, so one
    // box from the first tile's low corner to the last tile's high corner replaces them.
    if (job.property.drawMode != kSpriteDrawModeTiled || (E == 0.0f && D == 0.0f && G == 0.0f && F == 0.0f))
    {
        WriteBox(output, a.positions.front().x, a.positions.front().y, b.positions.back().x, b.positions.back().y);
        return;
    }
    // The corners may lie in sections with different tile counts, so the loop covers the larger
    // grid and the indices below are held at the last row and column of the smaller one.
    const int32_t rows = std::max(a.rows, b.rows), columns = std::max(a.columns, b.columns);
    for (int32_t u = 0; u < rows; ++u)
    {
        for (int32_t v = 0; v < columns; ++v)
        {
            const size_t iA = size_t(std::min(u, a.rows - 1) * a.columns + std::min(v, a.columns - 1));
            const size_t iB = size_t(std::min(u, b.rows - 1) * b.columns + std::min(v, b.columns - 1));
            const Vector2f& pa = a.positions[std::min(iA, a.positions.size() - 1)];
            // Past the low corner's own tiles the box starts at the edge of the high corner's tile
            // instead.
            const float x0 = v < a.columns ? pa.x : b.drawPosition.x + float(v) * b.tileSize.x;
            const float y0 = u < a.rows ? pa.y : b.drawPosition.y + float(u) * b.tileSize.y;
            const Vector2f farEdge(a.drawPosition.x + float(v + 1) * a.tileSize.x,
                                   a.drawPosition.y + float(u + 1) * a.tileSize.y);
            const Vector2f back = iB < b.positions.size() ? b.positions[iB] : farEdge;
            // If the box reaches the middle's right edge, tiles before the last are filled up to
            // their boundary; otherwise each box ends where the upper right corner falls in its
            // tile, leaving the gap. The same holds upwards with F.
            const float x1 = D <= 0.0f && v < a.columns - 1 ? farEdge.x : back.x;
            const float y1 = F <= 0.0f && u < a.rows - 1 ? farEdge.y : back.y;
            WriteBox(output, x0, y0, x1, y1);
        }
    }
}

// The index counts sections, while inputs and outputs are stored by region, hence the lookup.
void TileSectionJob(void* jobData, unsigned index)
{
    ColliderTilingJobData& job = *static_cast<ColliderTilingJobData*>(jobData);
    const int32_t region = job.sections[index].index;
    TileSectionOutline(job, int32_t(index), job.regionInputs[region], job.regionOutputs[region]);
}
} // namespace

void TileBoxOutline(void* jobData)
{
    ColliderTilingJobData* job = static_cast<ColliderTilingJobData*>(jobData);
    TileBox(*job);
    FreeTilingJob(job);
}

// The split happens before this returns, so the paths need not outlive the call, but the output
// must live until the fence is done.
void ScheduleColliderPathTiling(JobFence& fence, const SpriteTilingProperty& property, int32_t minimumPoints,
                                const TilingPathList& paths, Polygon2D& output, float tolerance)
{
    ColliderTilingJobData* job = NewTilingJob(property, output, tolerance, minimumPoints, false);
    SplitOutlineBySpriteBorders(*job, paths);
    if (CalculateSections(*job) == 0)
    {
        // Nothing to tile: no jobs, and a for-each of none would run no completion to free the record.
        SyncFence(fence);
        // With a section count of 0 this appends nothing and only frees the record.
        CollectTiledColliderPaths(job);
        return;
    }
    // From here on the record belongs to the jobs, and the completion frees it, so nothing may
    // read it after this call.
    ScheduleJobForEach(fence, &TileSectionJob, job, job->sectionCount, &CollectTiledColliderPaths);
}

void ScheduleBoxColliderTiling(JobFence& fence, const SpriteTilingProperty& property, const Vector2f& lowerLeft,
                               const Vector2f& upperRight, Polygon2D& output, float tolerance)
{
    // A minimum of 1 keeps the single-point paths that TileBoxCorner lays out.
    ColliderTilingJobData* job = NewTilingJob(property, output, tolerance, 1, true);
    // Slot 0 merely carries the two corners to the job, whatever regions they lie in; TileBox
    // takes them out before tiling.
    job->regionInputs[0].assign(1, Polygon2D::Path{lowerLeft, upperRight});
    ScheduleJob(fence, &TileBoxOutline, job);
}
