/*
 * Checks how a sprite's collider outline is cut along the sprite's borders into nine regions and
 * rebuilt at the drawn size, as free paths and as boxes. Whole runs go through TilePaths or
 * TileBox, which schedule the tiling, wait for its fence and return the finished paths. Two tests
 * call SplitOutlineBySpriteBorders alone to see the pieces before they are scaled or repeated, and
 * one asks ClassifyBoxCorner directly. Regions count from 0 at the lower left, along x first, so 4
 * is the middle and 8 the upper right.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Modules/Physics2D/ColliderOutlineTiling.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
typedef Polygon2D::Path Path;

const float kTolerance = 0.0025f;

// A 1 x 1 unit sprite with its pivot in the centre.
SpriteTilingProperty Property(int32_t drawMode, const Vector2f& newSize, const Vector4f& border = Vector4f(0, 0, 0, 0))
{
    SpriteTilingProperty property{};
    // The third border component belongs to the right edge and the fourth to the top edge; the
    // zero border cases below depend on that order.
    property.border = border;
    property.pivot = Vector2f(0.5f, 0.5f);
    property.oldSize = Vector2f(1.0f, 1.0f);
    property.newSize = newSize;
    property.drawMode = drawMode;
    property.adaptiveTilingThreshold = 0.5f;
    return property;
}

// Goes counter-clockwise from the lower left, so the last point is the upper left (x0, y1). The
// splitter begins with that last point, which is why expected outputs start at the upper left and
// not at the first point given here.
Path Rect(float x0, float y0, float x1, float y1)
{
    return Path{Vector2f(x0, y0), Vector2f(x1, y0), Vector2f(x1, y1), Vector2f(x0, y1)};
}

std::vector<Path> TilePaths(const SpriteTilingProperty& property, const std::vector<Path>& paths,
                            int32_t minimumPoints = 3)
{
    Polygon2D output;
    JobFence fence;
    ScheduleColliderPathTiling(fence, property, minimumPoints, paths, output, kTolerance);
    // The result is written by scheduled work into a local, so the fence has to be synced before
    // the paths are read and before output goes out of scope.
    SyncFence(fence);
    return output.GetPaths();
}

std::vector<Path> TileBox(const SpriteTilingProperty& property, const Vector2f& lowerLeft, const Vector2f& upperRight)
{
    Polygon2D output;
    JobFence fence;
    ScheduleBoxColliderTiling(fence, property, lowerLeft, upperRight, output, kTolerance);
    SyncFence(fence);
    return output.GetPaths();
}

void ExpectPath(const Path& expected, const Path& actual)
{
    // A failed ASSERT leaves only this helper, which keeps the loop from indexing past the shorter
    // path; the calling test carries on. Points are matched by index, so a different starting
    // point or winding fails even when the shape is the same.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-5f) << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-5f) << i;
    }
}

// A box as the tiling writes it: lower left, upper left, upper right, lower right.
Path Box(float x0, float y0, float x1, float y1)
{
    return Path{Vector2f(x0, y0), Vector2f(x0, y1), Vector2f(x1, y1), Vector2f(x1, y0)};
}

TEST(ColliderOutlineTiling, APathInsideOneRegionIsSplitIntoThatRegionOnly)
{
    // Borders of a quarter unit: the middle region spans [-0.25, 0.25] on both axes.
    struct Case
    {
        Path path;
        int32_t region;
        Vector2f firstRelative;
    };
    // firstRelative is the path's upper left point measured from the lower left corner of its
    // region. For the first case (-0.2, 0.2) less (-0.25, -0.25) gives (0.05, 0.45); for region 5,
    // whose corner is (0.25, -0.25), (0.3, 0.1) gives (0.05, 0.35). The last path reaches x = 0.9,
    // past the sprite's edge at 0.5, and still stays whole because the right border is not zero.
    const Case cases[] = {
        {Rect(-0.2f, -0.2f, 0.2f, 0.2f), 4, Vector2f(0.05f, 0.45f)},
        {Rect(-0.45f, -0.45f, -0.3f, -0.3f), 0, Vector2f(0.05f, 0.2f)},
        {Rect(0.3f, -0.1f, 0.9f, 0.1f), 5, Vector2f(0.05f, 0.35f)},
    };
    for (const Case& c : cases)
    {
        // A fresh job for each case, so that pieces from the previous path cannot be counted
        // again.
        ColliderTilingJobData job{};
        job.property = Property(kSpriteDrawModeSliced, Vector2f(1, 1), Vector4f(0.25f, 0.25f, 0.25f, 0.25f));
        SplitOutlineBySpriteBorders(job, {c.path});
        for (int32_t region = 0; region < 9; ++region)
            EXPECT_EQ(region == c.region ? 1u : 0u, job.regionInputs[region].size()) << region;
        // Guards the indexing below and shows that no crossing point was added to a path that
        // stays within one region.
        ASSERT_EQ(4u, job.regionInputs[c.region][0].size());
        // The walk starts with the edge from the last point, so the last point comes first.
        EXPECT_NEAR(c.firstRelative.x, job.regionInputs[c.region][0][0].x, 1e-6f) << c.region;
        EXPECT_NEAR(c.firstRelative.y, job.regionInputs[c.region][0][0].y, 1e-6f) << c.region;
    }
}

TEST(ColliderOutlineTiling, AnEdgeCrossingABorderLineGivesBothRegionsTheCrossing)
{
    ColliderTilingJobData job{};
    job.property = Property(kSpriteDrawModeSliced, Vector2f(1, 1), Vector4f(0.25f, 0.25f, 0.25f, 0.25f));
    SplitOutlineBySpriteBorders(job, {Rect(-0.4f, -0.1f, 0.1f, 0.1f)});
    ASSERT_EQ(1u, job.regionInputs[3].size());
    ASSERT_EQ(1u, job.regionInputs[4].size());
    // Left piece: x from 0.1 to the border at 0.25 (relative to the left column's origin at -0.5).
    const Path& left = job.regionInputs[3][0];
    const Path& middle = job.regionInputs[4][0];
    const auto maxX = [](const Path& p)
    { return std::max_element(p.begin(), p.end(), [](Vector2f a, Vector2f b) { return a.x < b.x; })->x; };
    const auto minX = [](const Path& p)
    { return std::min_element(p.begin(), p.end(), [](Vector2f a, Vector2f b) { return a.x < b.x; })->x; };
    EXPECT_EQ(4u, left.size());
    EXPECT_NEAR(0.25f, maxX(left), 1e-6f);
    EXPECT_NEAR(0.1f, minX(left), 1e-6f);
    EXPECT_EQ(4u, middle.size());
    // The middle column starts at -0.25, so the crossing there is 0 and the path's right side at
    // 0.1 becomes 0.35. Both pieces hold the same crossing, each in its own region's coordinates.
    EXPECT_NEAR(0.0f, minX(middle), 1e-6f);
    EXPECT_NEAR(0.35f, maxX(middle), 1e-6f);
    // The corners of the grid collect at most single clamped points and are dropped.
    for (int32_t region : {0, 1, 2, 5, 6, 7, 8})
        EXPECT_TRUE(job.regionInputs[region].empty()) << region;
}

TEST(ColliderOutlineTiling, SlicedWithoutBorderScalesAnInnerOutlineAboutTheCentre)
{
    // With no border the whole sprite is the middle region and is stretched from 1 to 2 units, so
    // each coordinate doubles: (-0.3, 0.1) becomes (-0.6, 0.2).
    const std::vector<Path> tiled =
        TilePaths(Property(kSpriteDrawModeSliced, Vector2f(2, 2)), {Rect(-0.3f, -0.2f, 0.4f, 0.1f)});
    ASSERT_EQ(1u, tiled.size());
    // The walk starts with the last point.
    ExpectPath(Path{Vector2f(-0.6f, 0.2f), Vector2f(-0.6f, -0.4f), Vector2f(0.8f, -0.4f), Vector2f(0.8f, 0.2f)},
               tiled[0]);
}

TEST(ColliderOutlineTiling, ContinuousTilingCutsTheLastCopyAtTheTileFraction)
{
    // Middle section 0.5 x 0.5, drawn 1.25 wide: two whole tiles and a half.
    const SpriteTilingProperty property =
        Property(kSpriteDrawModeTiled, Vector2f(1.75f, 1.0f), Vector4f(0.25f, 0.25f, 0.25f, 0.25f));
    // The drawn middle runs from -0.625 to 0.625, so copies start at -0.625, -0.125 and 0.375. The
    // path begins 0.05 into its tile, which gives -0.575, -0.075 and 0.425. The third copy would
    // end at 0.825 and is cut at 0.625.
    const std::vector<Path> tiled = TilePaths(property, {Rect(-0.2f, -0.2f, 0.2f, 0.2f)});
    ASSERT_EQ(3u, tiled.size());
    ExpectPath(
        Path{Vector2f(-0.575f, 0.2f), Vector2f(-0.575f, -0.2f), Vector2f(-0.175f, -0.2f), Vector2f(-0.175f, 0.2f)},
        tiled[0]);
    ExpectPath(Path{Vector2f(-0.075f, 0.2f), Vector2f(-0.075f, -0.2f), Vector2f(0.325f, -0.2f), Vector2f(0.325f, 0.2f)},
               tiled[1]);
    // The cut copy ends at the cut: the crossings of its horizontal edges come in along each edge.
    ExpectPath(Path{Vector2f(0.625f, 0.2f), Vector2f(0.425f, 0.2f), Vector2f(0.425f, -0.2f), Vector2f(0.625f, -0.2f)},
               tiled[2]);
}

TEST(ColliderOutlineTiling, PointsPastAZeroBorderEdgeAreNotCarried)
{
    struct Case
    {
        Vector4f border;
        Path outside;
        Path inside;
    };
    // The first case has no right border, the second no top border. The middle region then reaches
    // the sprite's edge at 0.5, and a path lying from 0.5 to 0.8 has no region to go to, while one
    // from 0.3 to 0.45 is kept.
    const Case cases[] = {
        {Vector4f(0.25f, 0.25f, 0.0f, 0.25f), Rect(0.5f, -0.1f, 0.8f, 0.1f), Rect(0.3f, -0.1f, 0.45f, 0.1f)},
        {Vector4f(0.25f, 0.25f, 0.25f, 0.0f), Rect(-0.1f, 0.5f, 0.1f, 0.8f), Rect(-0.1f, 0.3f, 0.1f, 0.45f)},
    };
    for (const Case& c : cases)
    {
        const SpriteTilingProperty property = Property(kSpriteDrawModeSliced, Vector2f(2, 2), c.border);
        EXPECT_TRUE(TilePaths(property, {c.outside}).empty());
        EXPECT_EQ(1u, TilePaths(property, {c.inside}).size());
    }
}

TEST(ColliderOutlineTiling, ClosePointsAreDroppedAndShortPathsWithThem)
{
    const SpriteTilingProperty property = Property(kSpriteDrawModeSliced, Vector2f(1, 1));
    struct Case
    {
        Path path;
        int32_t minimumPoints;
        size_t paths;
        size_t points;
    };
    // The second point lies 0.001 or 0.003 from the first, on either side of the tolerance. In the
    // last two cases three points shrink to two, which is too few for a minimum of 3 but enough
    // for a minimum of 1.
    const Case cases[] = {
        {Path{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(0.2f, 0), Vector2f(0.2f, 0.2f)}, 3, 1, 3},
        {Path{Vector2f(0, 0), Vector2f(0.003f, 0), Vector2f(0.2f, 0), Vector2f(0.2f, 0.2f)}, 3, 1, 4},
        {Path{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(0.2f, 0.2f)}, 3, 0, 0},
        {Path{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(0.2f, 0.2f)}, 1, 1, 2},
    };
    for (const Case& c : cases)
    {
        const std::vector<Path> tiled = TilePaths(property, {c.path}, c.minimumPoints);
        ASSERT_EQ(c.paths, tiled.size());
        if (c.paths > 0)
        {
            EXPECT_EQ(c.points, tiled[0].size());
        }
    }
}

TEST(ColliderOutlineTiling, BoxCornersTakeTheMiddleWhereABorderIsZero)
{
    const TilingRegionGrid framed(
        Property(kSpriteDrawModeSliced, Vector2f(1, 1), Vector4f(0.25f, 0.25f, 0.25f, 0.25f)));
    const TilingRegionGrid bare(Property(kSpriteDrawModeSliced, Vector2f(1, 1)));
    struct Case
    {
        const TilingRegionGrid* grid;
        Vector2f corner;
        int32_t region;
    };
    // The framed grid has its lines at -0.25 and 0.25, so (0.3, -0.3) falls in the right column of
    // the bottom row, region 2. The bare grid has no outer regions, so even (-2, 3), far outside
    // the sprite, counts as the middle.
    const Case cases[] = {
        {&framed, Vector2f(-0.5f, -0.5f), 0}, {&framed, Vector2f(0.0f, 0.0f), 4}, {&framed, Vector2f(0.5f, 0.5f), 8},
        {&framed, Vector2f(0.3f, -0.3f), 2},  {&bare, Vector2f(-0.5f, -0.5f), 4}, {&bare, Vector2f(0.5f, 0.5f), 4},
        {&bare, Vector2f(-2.0f, 3.0f), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.region, ClassifyBoxCorner(*c.grid, c.corner, 1e-6f)) << c.corner.x << ", " << c.corner.y;
}

TEST(ColliderOutlineTiling, BoxesFollowTheDrawnTiles)
{
    struct Case
    {
        const char* name;
        SpriteTilingProperty property;
        Vector2f lowerLeft, upperRight;
        std::vector<Path> boxes;
    };
    // A box as wide as the tile gives copies that touch, and these come out as one box from -1.25
    // to 1.25. The strip leaves gaps and stays apart: tiles start at -1.25, -0.25 and 0.75, the
    // strip begins 0.25 into each, and the third, due to end at 1.5, is cut at 1.25.
    const Case cases[] = {
        {"sliced twice the size",
         Property(kSpriteDrawModeSliced, Vector2f(2, 2)),
         Vector2f(-0.5f, -0.5f),
         Vector2f(0.5f, 0.5f),
         {Box(-1, -1, 1, 1)}},
        {"whole sprite tiled 2.5 across",
         Property(kSpriteDrawModeTiled, Vector2f(2.5f, 1)),
         Vector2f(-0.5f, -0.5f),
         Vector2f(0.5f, 0.5f),
         {Box(-1.25f, -0.5f, 1.25f, 0.5f)}},
        {"middle strip tiled 2.5 across",
         Property(kSpriteDrawModeTiled, Vector2f(2.5f, 1)),
         Vector2f(-0.25f, -0.5f),
         Vector2f(0.25f, 0.5f),
         {Box(-1.0f, -0.5f, -0.5f, 0.5f), Box(0.0f, -0.5f, 0.5f, 0.5f), Box(1.0f, -0.5f, 1.25f, 0.5f)}},
        {"below a zero bottom border",
         Property(kSpriteDrawModeSliced, Vector2f(2, 2)),
         Vector2f(-0.2f, -2.0f),
         Vector2f(0.2f, -1.0f),
         {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Path> boxes = TileBox(c.property, c.lowerLeft, c.upperRight);
        // Has to stop the test on a mismatch, since the loop indexes the expected boxes by the
        // actual count.
        ASSERT_EQ(c.boxes.size(), boxes.size()) << c.name;
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // Adds the case name to failures raised inside ExpectPath, which does not know which
            // case it is checking.
            SCOPED_TRACE(c.name);
            ExpectPath(c.boxes[i], boxes[i]);
        }
    }
}

// Nine sections of an outline that crosses every border line, tiled on workers.
class ColliderTilingJobs : public ::testing::Test
{
protected:
    static SpriteTilingProperty NineSections()
    {
        // Four different borders and sizes that do not divide evenly: the middle is 0.5 wide and
        // drawn 1.8 wide, which makes 3.6 copies, so cut copies are part of the comparison too.
        return Property(kSpriteDrawModeTiled, Vector2f(2.3f, 1.8f), Vector4f(0.2f, 0.25f, 0.3f, 0.15f));
    }
    static std::vector<Path> Outline()
    {
        // The five-point outline has corners in regions 0, 2, 8, 4 and 6, and the small square
        // lies wholly in the middle, so the middle region receives more than one path.
        return {Path{Vector2f(-0.45f, -0.45f), Vector2f(0.45f, -0.4f), Vector2f(0.4f, 0.45f), Vector2f(-0.1f, 0.3f),
                     Vector2f(-0.45f, 0.4f)},
                Rect(-0.1f, -0.1f, 0.1f, 0.1f)};
    }
};

TEST_F(ColliderTilingJobs, WorkersGiveTheSamePathsAsTheCallingThread)
{
    const std::vector<Path> inline_ = TilePaths(NineSections(), Outline());
    const std::vector<Path> boxes = TileBox(NineSections(), Vector2f(-0.4f, -0.35f), Vector2f(0.45f, 0.4f));
    // The reference results are taken before the job queue is created. These checks keep the
    // comparison from passing on empty or trivial output.
    ASSERT_GT(inline_.size(), 9u) << inline_.size();
    ASSERT_FALSE(boxes.empty());
    CreateJobQueue("Job", "Worker", 3);
    // Repeated because the order in which workers finish can differ from run to run. The loop uses
    // EXPECT, not ASSERT, so a mismatch still reaches DestroyJobQueue and leaves no workers behind
    // for later tests.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(inline_, TilePaths(NineSections(), Outline()));
        EXPECT_EQ(boxes, TileBox(NineSections(), Vector2f(-0.4f, -0.35f), Vector2f(0.45f, 0.4f)));
    }
    DestroyJobQueue();
}
} // namespace
