/*
 * Checks how canvas elements become draw calls, from depth assignment and sorting through batching
 * and property sheets to the vertices and indices written. Most tests pass elements to Build,
 * which numbers them, has them ordered by depth, material, texture and arrival, and turns the
 * sorted list into batches, draw calls and copy orders. Depth assignment is also compared with
 * ModelDepths, a plain reference that reads every earlier entry of a cell. Later tests enter the
 * pipeline directly, filling instructions from render records or running the vertex writer on
 * orders made by hand. Tests that build more than once must empty or reset the batch data in
 * between.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasBatchVertices.h"
#include "Runtime/UI/UIStructs.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

namespace
{
// A flat element covering the rectangle, drawn with the material and texture.
CanvasInstruction Element(float x0, float y0, float x1, float y1, int32_t material, int32_t texture,
                          uint32_t vertices = 4)
{
    // Zeroed first, so whatever is not set below, such as clipping, the nested canvas mark and the
    // index, starts at 0.
    CanvasInstruction p{};
    p.materialID = material;
    p.textureID = texture;
    p.subMesh.vertexCount = vertices;
    // Quads take six indices for four vertices: 4 vertices give 6, and 30000 give 45000. The
    // vertex count should be a multiple of four.
    p.subMesh.indexCount = vertices / 4 * 6;
    p.matrix = Matrix4x4f::identity;
    // Rect A holds the minimum corner and the negated maximum; rect B holds the maximum and the
    // negated minimum. Two elements then overlap exactly when each component of one's rect B
    // exceeds the same component of the other's rect A. For squares 0 to 100 and 100 to 200 the
    // third test is -100 > -100, which fails, so touching edges do not overlap.
    p.rectA = Vector4f(x0, y0, -x1, -y1);
    p.rectB = Vector4f(x1, y1, -x0, -y0);
    p.canvasBounds = MinMaxAABB{Vector3f(x0, y0, 0), Vector3f(x1, y1, 0)};
    p.color = ColorRGBAf(1, 1, 1, 1);
    p.inheritedAlpha = 1;
    // Flat elements may share depths with others; clearing this flag turns the element into a
    // barrier.
    p.flat = 1;
    p.valid = 1;
    return p;
}

// Keeps the inputs and outputs of one build as members, so tests can inspect any stage after Build
// returns.
class CanvasBatchBuilderTest : public CanvasTest
{
protected:
    void TearDown() override
    {
        // Runs before the base teardown, so the batch data is emptied while what the base fixture
        // set up is still there.
        ClearCanvasBatchData(data);
        CanvasTest::TearDown();
    }

    // Orders the elements as given (hierarchy order) and batches them.
    void Build(std::vector<CanvasInstruction> elements, int32_t cellSize = 1000)
    {
        // Arrival position is the last sort key and keeps equal elements in hierarchy order. The
        // vector is taken by value, so the caller's elements stay unnumbered; tests that hand them
        // to the model number them again.
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i].index = static_cast<uint32_t>(i);
        // Starting from -1 makes a depth that was never written stand out, since real depths begin
        // at 0.
        depths.assign(elements.size(), -1);
        sorted.resize(elements.size());
        OrderCanvasInstructions(elements.data(), static_cast<uint32_t>(elements.size()), sorted.data(), cellSize,
                                depths.data());
        // The batch builder gets only a bare pointer here, so one slot for each element has to
        // exist before the call.
        copies.resize(elements.size());
        BuildCanvasBatches(data, sorted.data(), static_cast<uint32_t>(sorted.size()), copies.data(), false);
    }

    // A batch refers to its draw calls by position in the shared list. The offset k is not
    // checked, so callers first assert the batch's draw call count.
    const CanvasDrawCall& DrawCall(const CanvasBatch& batch, uint32_t k) const
    {
        return data.drawCalls[batch.firstDrawCall + k];
    }

    CanvasBatchData data;
    // Indexed by arrival order, unlike sorted, which is in draw order; the same position in the
    // two can mean different elements.
    std::vector<int32_t> depths;
    std::vector<CanvasInstruction> sorted;
    std::vector<CanvasVertexCopy> copies;
};
} // namespace

// T overlaps A with another material and takes depth 1; B overlaps T and takes depth 2. Depth
// sorts before material, so A and B can't be merged even though they match, and the text stays
// between them.
TEST_F(CanvasBatchBuilderTest, TextBetweenTwoImagesOfOneMaterialKeepsThemInSeparateBatches)
{
    // A, then T over A with another material, then B over T (touching A only at a corner) with A's.
    Build({Element(0, 0, 100, 100, 1, 10), Element(50, 50, 150, 150, 2, 20), Element(100, 100, 200, 200, 1, 10)});

    // All three lie within 200 units, so with the default cell size of 1000 they share a single
    // cell and meet one another there.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), depths);
    ASSERT_EQ(3u, data.batches.size());
    EXPECT_EQ(1u, data.batches[0].materialID);
    EXPECT_EQ(2u, data.batches[1].materialID);
    EXPECT_EQ(1u, data.batches[2].materialID);
    for (const CanvasBatch& batch : data.batches)
        EXPECT_EQ(1u, batch.drawCallCount);
}

// Overlap alone doesn't raise the depth: with equal material and texture the second element can
// follow the first within the same draw call, and index order keeps it on top.
TEST_F(CanvasBatchBuilderTest, OverlappingElementsOfOneMaterialAndTextureShareOneDrawCall)
{
    Build({Element(0, 0, 100, 100, 1, 10), Element(50, 50, 150, 150, 1, 10)});

    EXPECT_EQ((std::vector<int32_t>{0, 0}), depths);
    ASSERT_EQ(1u, data.batches.size());
    ASSERT_EQ(1u, data.batches[0].drawCallCount);
    ASSERT_EQ(1, data.usedDrawCalls);
    // The ranges of the two quads are joined: 4 + 4 vertices and 6 + 6 indices, starting at vertex
    // 0.
    const DrawBuffersRange& range = DrawCall(data.batches[0], 0).range;
    EXPECT_EQ(kPrimitiveTriangles, range.topology);
    EXPECT_EQ(0u, range.baseVertex);
    EXPECT_EQ(8u, range.vertexCount);
    EXPECT_EQ(12u, range.indexCount);
    EXPECT_EQ(0, copies[1].drawBaseVertex);
}

// Indices are 16-bit, so a draw call can address a limited number of vertices. Two elements reach
// 60000 and fit; the third would make 90000, so it opens a second draw call within the same batch.
TEST_F(CanvasBatchBuilderTest, DrawCallPast65535VerticesSplitsAtTheElementThatDoesNotFit)
{
    Build({Element(0, 0, 10, 10, 1, 10, 30000), Element(20, 0, 30, 10, 1, 10, 30000),
           Element(40, 0, 50, 10, 1, 10, 30000)});

    ASSERT_EQ(1u, data.batches.size());
    ASSERT_EQ(2u, data.batches[0].drawCallCount);
    const DrawBuffersRange& first = DrawCall(data.batches[0], 0).range;
    const DrawBuffersRange& second = DrawCall(data.batches[0], 1).range;
    EXPECT_EQ(60000u, first.vertexCount);
    EXPECT_EQ(60000u, second.baseVertex);
    EXPECT_EQ(30000u, second.vertexCount);
    // The offset is in bytes at two per index: the first call holds 90000 indices, so the second
    // begins at byte 180000.
    EXPECT_EQ(2u * first.indexCount, second.firstIndexByte);
    // The third element's copy order carries the base of its own draw call, which the vertex
    // writer subtracts so that its indices fit 16 bits again.
    EXPECT_EQ(60000, copies[2].drawBaseVertex);
}

// A tilted element may cover others in ways the flat rects don't show, so it takes a depth of its
// own and what follows starts on a new one, whether or not the rects overlap.
TEST_F(CanvasBatchBuilderTest, ElementOutOfThePlaneIsABarrierNothingCrosses)
{
    CanvasInstruction tilted = Element(500, 500, 600, 600, 3, 10);
    tilted.flat = 0;
    // Without the barrier the two material-2 elements would sort together after material 1.
    Build({Element(0, 0, 10, 10, 2, 10), tilted, Element(100, 100, 110, 110, 2, 10), Element(200, 0, 210, 10, 1, 10)});

    // The first element gets 0 and the tilted one 1; the run after it starts at 2, where material
    // 1 sorts ahead of material 2.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2}), depths);
    ASSERT_EQ(4u, data.batches.size());
    EXPECT_EQ(2u, data.batches[0].materialID);
    EXPECT_EQ(3u, data.batches[1].materialID);
    EXPECT_EQ(1u, data.batches[2].materialID);
    EXPECT_EQ(2u, data.batches[3].materialID);
}

// With no overlaps each depth is 0 and the remaining keys decide: material 3 comes first, then the
// two elements of material 7 by texture, 20 before 30.
TEST_F(CanvasBatchBuilderTest, SeparateElementsSortByMaterialThenTextureWhateverTheirOrder)
{
    Build({Element(0, 0, 10, 10, 7, 30), Element(20, 0, 30, 10, 3, 10), Element(40, 0, 50, 10, 7, 20)});

    EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), depths);
    ASSERT_EQ(2u, data.batches.size());
    EXPECT_EQ(3u, data.batches[0].materialID);
    EXPECT_EQ(7u, data.batches[1].materialID);
    // A change of texture splits the draw call but not the batch, which depends on the material
    // here.
    ASSERT_EQ(2u, data.batches[1].drawCallCount);
    EXPECT_EQ(20, sorted[1].textureID);
    EXPECT_EQ(30, sorted[2].textureID);
}

namespace
{
// The depth rule told plainly: per cell, every earlier element it overlaps, in arrival order.
std::vector<int32_t> ModelDepths(const std::vector<CanvasInstruction>& elements, float cell)
{
    // Maps a cell's coordinates to the elements that reached it, stored as element index and depth
    // within the current run, in arrival order.
    std::map<std::pair<int64_t, int64_t>, std::vector<std::pair<uint32_t, int32_t>>> cells;
    std::vector<int32_t> depths(elements.size());
    // maxDepth is the highest depth given out so far; base is the depth at which the current run
    // of flat elements starts.
    int32_t maxDepth = 0, base = 0;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const CanvasInstruction& p = elements[i];
        // Elements out of the plane and nested canvas markers are barriers: they ignore overlap
        // and take the next free depth. As the very first element, a barrier gets 1 and not 0.
        if (!p.flat || p.nestedCanvas)
        {
            depths[i] = ++maxDepth;
            // Only the last barrier before a flat element opens a new run; consecutive barriers
            // simply count up. Two barriers at the start followed by a flat element give depths 1,
            // 2 and 3.
            if (i + 1 < elements.size() && elements[i + 1].flat && !elements[i + 1].nestedCanvas)
            {
                // Forgetting the earlier elements keeps the new run from meeting anything behind
                // the barrier.
                cells.clear();
                base = ++maxDepth;
            }
            continue;
        }
        std::vector<std::pair<int64_t, int64_t>> touched;
        // The cell range comes from rect A, with the lower edge rounded down and the upper edge
        // rounded up and left out. With cells of 25, a span from 20 to 50 touches cells 0 and 1
        // but not 2. An inverted rect can yield an empty range, and the element then keeps local
        // depth 0.
        for (int64_t x = int64_t(std::floor(p.rectA.x / cell)); x < int64_t(std::ceil(-p.rectA.z / cell)); ++x)
            for (int64_t y = int64_t(std::floor(p.rectA.y / cell)); y < int64_t(std::ceil(-p.rectA.w / cell)); ++y)
                touched.emplace_back(x, y);
        int32_t local = 0;
        for (const auto& key : touched)
        {
            // Stays at -1 while nothing in this cell overlaps, which is not the same as
            // overlapping an element at depth 0.
            int32_t highest = -1;
            bool breaks = false;
            for (const auto& entry : cells[key])
            {
                const CanvasInstruction& e = elements[entry.first];
                // The newcomer's rect B is set against the earlier element's rect A, so the test
                // is not symmetric when the two rects of an element differ. Comparisons are
                // strict, and a NaN fails them.
                if (!(p.rectB.x > e.rectA.x && p.rectB.y > e.rectA.y && p.rectB.z > e.rectA.z && p.rectB.w > e.rectA.w))
                    continue;
                if (entry.second > highest)
                {
                    // A deeper element replaces what was found before, so the verdict reached at
                    // the lower depth no longer counts.
                    highest = entry.second;
                    breaks = false;
                }
                // Several elements may share the highest depth; one that can't be batched with the
                // newcomer is enough to push it up.
                if (entry.second == highest && !breaks)
                    breaks = CanvasInstructionBreaksBatch(e, p) != 0;
            }
            // Overlapping depth 2 gives 3 if the batch breaks and 2 otherwise, and the largest
            // answer over the touched cells wins.
            local = std::max(local, highest < 0 ? 0 : highest + (breaks ? 1 : 0));
        }
        // Entered only after all its cells were read, so the element can't meet itself. The stored
        // depth is relative to the run; base is added for the result alone.
        for (const auto& key : touched)
            cells[key].emplace_back(uint32_t(i), local);
        depths[i] = local + base;
        maxDepth = std::max(maxDepth, depths[i]);
    }
    return depths;
}
} // namespace

TEST_F(CanvasBatchBuilderTest, DepthsOnAFineGridFollowEveryCellEachElementTouches)
{
    // Elements span several cells, overlap in some and only share others, with barriers between runs;
    // on whole units, on eighths of one, and far out, where a corner over the cell size passes 2^23.
    const struct
    {
        // Floats near 3e8 are 32 apart, so small offsets vanish there and edges fall together,
        // which tests the rounding of cell ranges as well as overlap.
        float origin, unit;
    } placements[] = {{0.0f, 1.0f}, {0.0f, 0.125f}, {3e8f, 1.0f}, {-3e8f, 1.0f}};
    // A fixed seed with the origin and scene number in the message is enough to reproduce a
    // failing layout.
    std::mt19937 random(5);
    for (const auto& placement : placements)
        for (int scene = 0; scene < 40; ++scene)
        {
            std::vector<CanvasInstruction> elements;
            const int count = 1 + int(random() % 60);
            for (int i = 0; i < count; ++i)
            {
                const float x = placement.origin + (float(random() % 200) - 50) * placement.unit,
                            y = placement.origin + (float(random() % 200) - 50) * placement.unit;
                // Sizes run from 1 to 90 units, so at unit 1 an element can reach across up to
                // five cells of 25 on an axis.
                CanvasInstruction e = Element(x, y, x + float(1 + random() % 90) * placement.unit,
                                              y + float(1 + random() % 90) * placement.unit, int32_t(1 + random() % 3),
                                              int32_t(10 + random() % 2));
                // About one element in thirteen becomes a barrier, which cuts the scene into runs.
                e.flat = random() % 13 != 0;
                elements.push_back(e);
            }
            ClearCanvasBatchData(data);
            Build(elements, 25);
            // Build numbered its own copies; repeating that here gives the model the same
            // instructions the builder saw.
            for (size_t i = 0; i < elements.size(); ++i)
                elements[i].index = uint32_t(i);
            ASSERT_EQ(ModelDepths(elements, 25), depths) << "origin " << placement.origin << ", scene " << scene;
        }
}

// Runs of neighbours a few units apart, as rows of a menu are: many cover the cells of the element
// before, some of them reaching one cell further.
TEST_F(CanvasBatchBuilderTest, DepthsOfNeighboursCoveringTheSameCellsFollowTheModel)
{
    std::mt19937 random(8);
    for (int scene = 0; scene < 40; ++scene)
    {
        std::vector<CanvasInstruction> elements;
        const int count = 2 + int(random() % 60);
        float x = float(random() % 100) - 50, y = float(random() % 100) - 50;
        for (int i = 0; i < count; ++i)
        {
            // About one time in six the run jumps to a new place, so unrelated rows can meet in
            // the same cells.
            if (random() % 6 == 0)
            {
                x = float(random() % 100) - 50;
                y = float(random() % 100) - 50;
            }
            // A step of 0 to 3 is well under the width of 12, so within a run neighbours overlap,
            // and a step of 0 repeats the rect exactly.
            x += float(random() % 4);
            elements.push_back(Element(x, y, x + 12, y + 10, int32_t(1 + random() % 2), 10));
        }
        ClearCanvasBatchData(data);
        Build(elements, 25);
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i].index = uint32_t(i);
        ASSERT_EQ(ModelDepths(elements, 25), depths) << "scene " << scene;
    }
}

// A long menu: rows of overlapping quads over far more cells than a grid starts with room for, rows
// now within a band of their cells and now across two, quads now within a cell and now across its
// edge; in one scene an element covering every cell arrives part way through.
TEST_F(CanvasBatchBuilderTest, DepthsOfLongRowsOverManyCellsFollowTheModel)
{
    // A coveringAt of -1 never matches the loop counter, so those scenes have no covering element.
    const struct
    {
        int32_t cell;
        float rowStep;
        int coveringAt;
    } scenes[] = {{20, 6.0f, -1}, {24, 6.5f, -1}, {20, 6.0f, 1700}};
    std::mt19937 random(21);
    for (const auto& scene : scenes)
    {
        std::vector<CanvasInstruction> elements;
        for (int i = 0; i < 3000; ++i)
        {
            // Taking the place of quad 1700, it spans 300 by 300 cells of 20 and overlaps every
            // quad before and after it, so later quads must build on its depth.
            if (i == scene.coveringAt)
            {
                elements.push_back(Element(-3000, -3000, 3000, 3000, 1, 10));
                continue;
            }
            // Forty quads form a row at steps of 7 and are 10 wide, so each overlaps the next by
            // 3. A row reaches at most 5 units down including the random shift, less than either
            // row step, so rows never overlap.
            const float x = float(i % 40) * 7, y = float(i / 40) * scene.rowStep + float(random() % 2);
            elements.push_back(Element(x, y, x + 10, y + float(2 + random() % 3), int32_t(1 + random() % 2),
                                       int32_t(10 + random() % 3)));
        }
        ClearCanvasBatchData(data);
        Build(elements, scene.cell);
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i].index = uint32_t(i);
        ASSERT_EQ(ModelDepths(elements, float(scene.cell)), depths) << "cell " << scene.cell << ", covering at "
                                                                     << scene.coveringAt;
    }
}

// Rects A and B drawn apart from each other, some of them inverted, with corners on the quarters of a
// cell where its bands meet, and clip rects within and past the tolerance: the depths still follow the
// model, which reads every earlier entry of a cell.
TEST_F(CanvasBatchBuilderTest, DepthsFollowTheModelWhateverRectsAAndBAre)
{
    // Steps of 6.25 and 1.75 are a quarter of their cells, which puts many edges exactly on cell
    // borders; the other two grids fall between those quarters as well.
    const struct
    {
        int32_t cell;
        float step;
    } grids[] = {{25, 6.25f}, {25, 1.0f}, {7, 1.75f}, {16, 0.5f}};
    // The first two offsets lie within the clip tolerance of each other and the third lies outside
    // it, so some overlapping pairs break a batch on the clip rect alone.
    const float clipXs[] = {0.0f, 5e-7f, 3e-6f};
    std::mt19937 random(11);
    for (const auto& grid : grids)
        for (int scene = 0; scene < 60; ++scene)
        {
            // Gives -10 to 29 steps, so scenes reach into negative cells, where rounding down and
            // truncating differ.
            auto coordinate = [&] { return (float(random() % 40) - 10) * grid.step; };
            // Mostly lower then upper edge; one in six the other way round.
            auto edges = [&](float& lower, float& upper) {
                lower = coordinate();
                // An edge pair is 1 to 12 steps long before any swap, so it never has zero length.
                upper = lower + float(1 + random() % 12) * grid.step;
                if (random() % 6 == 0)
                    std::swap(lower, upper);
            };
            std::vector<CanvasInstruction> elements;
            const int count = 1 + int(random() % 80);
            for (int i = 0; i < count; ++i)
            {
                float x0, x1, y0, y1;
                edges(x0, x1);
                edges(y0, y1);
                CanvasInstruction e = Element(x0, y0, x1, y1, int32_t(1 + random() % 2), int32_t(10 + random() % 2));
                // About a third of the elements get a rect B unrelated to their rect A, so the
                // cells they are filed under no longer match the area they test with.
                if (random() % 3 == 0)
                {
                    edges(x0, x1);
                    edges(y0, y1);
                    e.rectB = Vector4f(x1, y1, -x0, -y0);
                }
                e.clipping = random() % 3 == 0;
                e.clipRect = Vector4f(clipXs[random() % 3], 0, 10, 10);
                e.alphaTextureFlag = random() % 5 == 0;
                e.flat = random() % 17 != 0;
                elements.push_back(e);
            }
            ClearCanvasBatchData(data);
            Build(elements, grid.cell);
            for (size_t i = 0; i < elements.size(); ++i)
                elements[i].index = uint32_t(i);
            ASSERT_EQ(ModelDepths(elements, float(grid.cell)), depths) << "cell " << grid.cell << ", scene " << scene;
        }
}

// An element whose rect A has a NaN corner (a degenerate transform) overlaps nothing: it takes the
// run's base depth and leaves the others' depths as they are without it.
TEST_F(CanvasBatchBuilderTest, ElementWithANaNCornerOverlapsNothing)
{
    // Comparisons with NaN are false, so an element carrying one in rect A can't pass the overlap
    // test when a later element looks at it.
    const float nan = std::nanf("");
    for (int corner = 0; corner < 4; ++corner)
    {
        std::vector<CanvasInstruction> elements = {Element(0, 0, 50, 50, 1, 10), Element(10, 10, 60, 60, 2, 10),
                                                   Element(20, 20, 70, 70, 1, 10)};
        ClearCanvasBatchData(data);
        Build(elements, 25);
        // The baseline is 0, 1, 2: materials alternate and each element overlaps the ones before
        // it.
        const std::vector<int32_t> without = depths;
        // Rect B stays intact and does overlap the first element, which has another material, so
        // depth 1 would result if the NaN corner were overlooked.
        CanvasInstruction odd = Element(5, 5, 55, 55, 2, 11);
        (&odd.rectA.x)[corner] = nan;
        elements.insert(elements.begin() + 1, odd);
        ClearCanvasBatchData(data);
        Build(elements, 25);
        EXPECT_EQ(0, depths[1]) << "corner " << corner;
        // With the odd element's own entry left out, the remaining three must match the baseline.
        EXPECT_EQ(without, (std::vector<int32_t>{depths[0], depths[2], depths[3]})) << "corner " << corner;
    }
}

// Corners far out (a quotient over the cell size past 2^63 and past the cells' 32-bit coordinates):
// a rect reaching over the whole grid meets every element its rect B overlaps, whichever cells they
// are in, and one lying wholly out there meets none; the elements in between keep their depths, and
// one with a NaN corner (no cell) still meets nothing.
TEST_F(CanvasBatchBuilderTest, ElementWithFarOutCornersMeetsWhatItOverlapsWherever)
{
    const float far = 1e30f;
    const struct
    {
        float x0, y0, x1, y1;
        // Expected depths in arrival order: a near element, the far-reaching one, a second near
        // element, one at 500, and the one with the NaN corner. In the first row the rect covers
        // everything, so the far one takes 1 and both later flat elements 2. In the second it ends
        // at x = 25, short of 500, so the fourth element stays at 0.
        std::vector<int32_t> depths;
    } cases[] = {
        {-far, -far, far, far, {0, 1, 2, 2, 0}},
        {-far, 0, 25, 50, {0, 1, 2, 0, 0}},
        {0, -far, far, 30, {0, 1, 2, 0, 0}},
        {far, far, 2 * far, 2 * far, {0, 0, 0, 0, 0}},
        {-2 * far, 0, -far, 50, {0, 0, 0, 0, 0}},
        {-3e38f, -3e38f, 3e38f, 3e38f, {0, 1, 2, 2, 0}},
        {-INFINITY, -INFINITY, INFINITY, INFINITY, {0, 1, 2, 2, 0}},
    };
    for (const auto& c : cases)
    {
        CanvasInstruction noCell = Element(5, 5, 55, 55, 2, 11);
        noCell.rectA.x = std::nanf("");
        ClearCanvasBatchData(data);
        Build({Element(0, 0, 50, 50, 1, 10), Element(c.x0, c.y0, c.x1, c.y1, 2, 10), Element(20, 20, 70, 70, 1, 10),
               Element(500, 500, 520, 520, 1, 10), noCell},
              25);
        EXPECT_EQ(c.depths, depths) << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
    }
}

// Runs the record sorter against std::sort on the same keys. The key order is depth, material,
// texture, index, and equal records are identical in all four fields, so the order among them
// can't matter.
TEST(CanvasSortTest, ManyRecordsComeOutInTheComparisonOrder)
{
    // Signed keys on both sides of zero, wide values, ties down to the index, records out of index order.
    std::mt19937 random(11);
    // Unshuffled records arrive in rising runs of depth; shuffled ones arrive in no order.
    for (const bool shuffled : {false, true})
        for (const uint32_t count : {255u, 256u, 3000u})
        {
            // Depths cycle through 700 values from -350, so with 3000 records each depth occurs at
            // least four times and the later keys have to decide.
            std::vector<CanvasSortRecord> records(count);
            for (uint32_t i = 0; i < count; ++i)
                records[i] = CanvasSortRecord{int32_t(i % 700) - 350, int32_t(random() % 5) - 2,
                                              int32_t(random() % 3 == 0 ? random() : random() % 4) - 2,
                                              random() % 2 == 0 ? uint32_t(random()) : uint32_t(random() % 3)};
            if (shuffled)
                std::shuffle(records.begin(), records.end(), random);
            // Copied before the sort below, which works in place.
            std::vector<CanvasSortRecord> expected = records;
            std::sort(expected.begin(), expected.end(), [](const CanvasSortRecord& a, const CanvasSortRecord& b) {
                return std::make_tuple(a.depth, a.materialID, a.textureID, a.index) <
                       std::make_tuple(b.depth, b.materialID, b.textureID, b.index);
            });
            SortCanvasInstructions(records.data(), records.data() + records.size());
            for (uint32_t i = 0; i < count; ++i)
            {
                ASSERT_EQ(expected[i].index, records[i].index) << count << " " << shuffled << " at " << i;
                ASSERT_EQ(expected[i].depth, records[i].depth);
                ASSERT_EQ(expected[i].materialID, records[i].materialID);
                ASSERT_EQ(expected[i].textureID, records[i].textureID);
            }
        }
}

// Checks the overload that writes positions instead of sorted instructions. Expected positions use
// the depths the call itself returned, so this test covers the ordering only and leaves the depth
// rule to the model tests.
TEST(CanvasSortTest, LongRunsOfInstructionsComeOutInTheComparisonOrderOfTheirDepths)
{
    // Keys of a few bits (one counting pass, taking bits of the depth, the material and the texture), of
    // many, and all alike; rows of overlapping elements.
    std::mt19937 random(5);
    struct Keys
    {
        // Number of different material and texture IDs drawn; firstMaterial shifts the materials,
        // so -1 with two of them gives -1 and 0, on both sides of zero.
        uint32_t materials, textures;
        bool overlap;
        int32_t firstMaterial;
    };
    for (const Keys keys : {Keys{2, 4, true, -1}, Keys{3, 4, true, 40}, Keys{0x7FFFFFFFu, 3, true, -1},
                            Keys{1, 1, false, -1}})
        for (const uint32_t count : {256u, 2500u})
        {
            std::vector<CanvasInstruction> elements;
            for (uint32_t i = 0; i < count; ++i)
            {
                // Quads are 10 wide: a step of 8 makes neighbours overlap by 2, while 12 leaves a
                // gap of 2 and thus no overlap at all.
                const float x = float(i % 40) * (keys.overlap ? 8.0f : 12.0f), y = float(i / 40) * 12.0f;
                elements.push_back(Element(x, y, x + 10, y + 10, int32_t(random() % keys.materials) + keys.firstMaterial,
                                           int32_t(random() % keys.textures)));
                // Build is not used here, so the arrival index has to be set by hand.
                elements.back().index = i;
            }
            std::vector<uint32_t> order(count);
            std::vector<int32_t> depths(count);
            OrderCanvasInstructions(elements.data(), count, order.data(), 100, depths.data());
            std::vector<uint32_t> expected(count);
            for (uint32_t i = 0; i < count; ++i)
                expected[i] = i;
            // Position breaks the last ties and equals the arrival index, so the order is total
            // and just one result is right. Texture IDs are not negative here, so viewing them as
            // unsigned doesn't change their order.
            std::sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                return std::make_tuple(depths[a], elements[a].materialID, uint32_t(elements[a].textureID), a) <
                       std::make_tuple(depths[b], elements[b].materialID, uint32_t(elements[b].textureID), b);
            });
            ASSERT_EQ(expected, order) << keys.materials << " " << count;
        }
}

// A nested canvas marker acts as a barrier between two elements that would otherwise share a draw
// call. Its batch holds no draw calls, and its copy order is left invalid because it has no
// vertices to write.
TEST_F(CanvasBatchBuilderTest, NestedCanvasMarkerGetsABatchOfItsOwn)
{
    CanvasInstruction marker = Element(0, 0, 10, 10, 0, 0);
    marker.nestedCanvas = 1;
    Build({Element(0, 0, 10, 10, 1, 10), marker, Element(0, 0, 10, 10, 1, 10)});

    ASSERT_EQ(3u, data.batches.size());
    EXPECT_EQ(1, data.batches[1].nestedCanvas);
    EXPECT_EQ(0u, data.batches[1].drawCallCount);
    EXPECT_EQ(0, copies[1].valid);
    EXPECT_EQ(1, copies[2].valid);
}

// Clip rects are compared with a tolerance: a difference of 5e-7 still shares a draw call and 2e-6
// does not. As with textures, the difference splits the draw call and leaves the batch whole.
TEST_F(CanvasBatchBuilderTest, ClipRectsShareADrawCallOnlyWithinTolerance)
{
    struct Case
    {
        float offset;
        uint32_t drawCalls;
    };
    for (const Case& c : {Case{5e-7f, 1u}, Case{2e-6f, 2u}})
    {
        CanvasInstruction a = Element(0, 0, 10, 10, 1, 10), b = Element(20, 0, 30, 10, 1, 10);
        a.clipping = b.clipping = 1;
        // Floats near 0.5 are about 6e-8 apart, fine enough for both offsets to survive the
        // addition.
        a.clipRect = Vector4f(0.5f, 0, 100, 100);
        b.clipRect = Vector4f(0.5f + c.offset, 0, 100, 100);
        ClearCanvasBatchData(data);
        Build({a, b});
        ASSERT_EQ(1u, data.batches.size()) << c.offset;
        EXPECT_EQ(c.drawCalls, data.batches[0].drawCallCount) << c.offset;
    }
}

TEST_F(CanvasBatchBuilderTest, SheetsCarryTheTexturesAndTheClipRect)
{
    CanvasInstruction clipped = Element(0, 0, 10, 10, 1, 10);
    clipped.clipping = 1;
    clipped.clipRect = Vector4f(1, 2, 30, 40);
    Build({clipped});

    ASSERT_EQ(1, data.usedDrawCalls);
    const ShaderPropertySheet& sheet = *data.drawCalls[0].sheet;
    const int clip = sheet.FindPropertyIndex(FastPropertyName("_ClipRect"), kSheetVector);
    const int use = sheet.FindPropertyIndex(FastPropertyName("_UseClipRect"), kSheetFloat);
    ASSERT_GE(clip, 0);
    ASSERT_GE(use, 0);
    EXPECT_EQ(1.0f, sheet.GetFloat(use));
    const Vector4f rect = sheet.GetVector(clip);
    // The element's clip rect is position and size, while the sheet stores minimum and maximum
    // corners: 1 + 30 = 31 and 2 + 40 = 42.
    EXPECT_EQ(Vector4f(1, 2, 31, 42), rect);
    EXPECT_GE(sheet.FindTexture(FastPropertyName("_MainTex")), 0);
}

// Between rebuilds a draw call keeps its sheet, which may be overwritten only while nobody else
// holds a reference to it.
TEST_F(CanvasBatchBuilderTest, SheetIsReusedUntilSomethingElseHoldsIt)
{
    Build({Element(0, 0, 10, 10, 1, 10)});
    ShaderPropertySheet* first = data.drawCalls[0].sheet;
    // Looked up once and used again after the rebuilds, to read the same texture slot of the old
    // sheet.
    const int main = first->FindTexture(FastPropertyName("_MainTex"));
    // Resetting the batches and the used count leaves the draw calls and their sheets in place,
    // ready for the next build.
    data.batches.clear();
    data.usedDrawCalls = 0;
    Build({Element(0, 0, 10, 10, 1, 11)});
    ASSERT_EQ(first, data.drawCalls[0].sheet);

    // A render node still draws with it: the rebuild must leave it as it was.
    first->AddRef();
    data.batches.clear();
    data.usedDrawCalls = 0;
    Build({Element(0, 0, 10, 10, 1, 99)});
    // With an extra reference on the old sheet the build must take another one, and texture 11
    // from the second build stays in the old.
    EXPECT_NE(first, data.drawCalls[0].sheet);
    EXPECT_EQ(11u, first->GetTextureEntry(main).textureID);
    // The count of 1 is this test's own reference, so the batch data has let go of the sheet; the
    // Release below drops the last one.
    EXPECT_EQ(1, first->GetRefCount());
    first->Release();
}

namespace
{
// Turns a sheet into bytes so that two can be compared bit for bit; unlike a float comparison,
// this tells -0.0 from 0.0.
std::vector<uint8_t> Flattened(const ShaderPropertySheet& sheet)
{
    std::vector<uint8_t> bytes(sheet.GetFlattenedSize());
    sheet.Flatten(bytes.data());
    return bytes;
}
} // namespace

// A rebuild keeps the sheet it fills: whatever of the element the sheet is made from changes, the
// kept sheet comes out as a sheet filled from nothing would.
TEST_F(CanvasBatchBuilderTest, KeptSheetHoldsWhatAFreshSheetWouldAfterAnyChange)
{
    CanvasInstruction base = Element(0, 0, 10, 10, 1, 10);
    base.alphaTextureID = 5;
    // The x of 0 matters for the sign case below: changing it to -0.0 compares equal as a float
    // but alters the bytes, so a refill skipped on float equality would show.
    base.texelSize = Vector4f(0, 0.25f, 2, 4);
    base.clipping = 1;
    base.clipRect = Vector4f(1, 2, 30, 40);
    const struct
    {
        const char* change;
        // Captureless lambdas convert to plain function pointers, so each row can hold its own
        // edit of the element.
        void (*apply)(CanvasInstruction&);
    } changes[] = {
        {"nothing", [](CanvasInstruction&) {}},
        {"texture", [](CanvasInstruction& e) { e.textureID = 11; }},
        {"alpha texture", [](CanvasInstruction& e) { e.alphaTextureID = 6; }},
        {"texel size", [](CanvasInstruction& e) { e.texelSize.w = 8; }},
        {"texel size sign", [](CanvasInstruction& e) { e.texelSize.x = -0.0f; }},
        {"alpha texture flag", [](CanvasInstruction& e) { e.alphaTextureFlag = 1; }},
        {"clipping off", [](CanvasInstruction& e) { e.clipping = 0; }},
        {"clip rect", [](CanvasInstruction& e) { e.clipRect.z = 31; }},
    };
    for (const auto& c : changes)
    {
        CanvasInstruction changed = base;
        c.apply(changed);
        // Separate batch data has no sheet to reuse, so this one is filled from nothing and serves
        // as the reference.
        CanvasBatchData fresh;
        std::vector<CanvasVertexCopy> freshCopies(1);
        BuildCanvasBatches(fresh, &changed, 1, freshCopies.data(), false);

        // Start from a clean state, build the base element, then reset just the counts so that the
        // second build finds the base's sheet.
        ClearCanvasBatchData(data);
        Build({base});
        const ShaderPropertySheet* kept = data.drawCalls[0].sheet;
        data.batches.clear();
        data.usedDrawCalls = 0;
        Build({changed});
        // Checked first, because the comparison of contents says something about reuse only if the
        // same sheet was refilled.
        ASSERT_EQ(kept, data.drawCalls[0].sheet) << c.change;
        EXPECT_EQ(Flattened(*fresh.drawCalls[0].sheet), Flattened(*kept)) << c.change;
    }
}

// 65535 vertices is the largest element accepted; one more can't fit any draw call, so the fill
// reports failure and logs the reason.
TEST_F(CanvasBatchBuilderTest, ElementOf65536VerticesIsSkippedWithAWarning)
{
    Material& material = *static_cast<Material*>(
        Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    CanvasRenderRecord record = MakeEmptyCanvasRenderRecord();
    SetCanvasRecordMesh(record, mesh.AcquireSharedMeshData());
    // The record holds a reference of its own, so the one acquired for the call is given back
    // here. Setting the record's mesh to null at the end drops the other.
    record.meshData->Release();
    record.instructionCount = 1;
    record.materialIDs[0] = material.GetInstanceID();
    record.subMeshes[0].indexCount = 6;
    record.rectA = Vector4f(0, 0, -10, -10);
    record.rectB = Vector4f(10, 10, 0, 0);

    CanvasInstruction out;
    record.subMeshes[0].vertexCount = 65535;
    ASSERT_TRUE(FillCanvasInstruction(record, 0, true, out));
    // A successful fill leaves a mesh reference in the instruction that the caller must release;
    // the failing call further down leaves none.
    out.meshData->Release();
    record.subMeshes[0].vertexCount = 65536;
    // Created after the accepted fill, so the single entry expected below comes from the rejected
    // one.
    TestLogRecorder log;
    EXPECT_FALSE(FillCanvasInstruction(record, 0, true, out));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("A canvas element of 65536 vertices fits no draw call (at most 65535) and is not drawn.",
              log.Entries()[0].message);
    SetCanvasRecordMesh(record, nullptr);
}

// Starts from a record that draws and changes one thing at a time, so a refusal can be traced to
// that change.
TEST_F(CanvasBatchBuilderTest, RecordsThatDrawNothingGiveNoInstruction)
{
    Material& material = *static_cast<Material*>(
        Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    // Alpha 0 in the vertices doesn't stop the base record from drawing; that takes the second
    // cull flag as well, which one of the cases sets.
    const ColorRGBA32 clear[4] = {{255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}};
    mesh.SetColors32(clear, 4);

    CanvasRenderRecord base = MakeEmptyCanvasRenderRecord();
    SetCanvasRecordMesh(base, mesh.AcquireSharedMeshData());
    base.meshData->Release();
    base.instructionCount = 1;
    base.materialIDs[0] = material.GetInstanceID();
    base.subMeshes[0].vertexCount = 4;
    base.subMeshes[0].indexCount = 6;
    base.rectA = Vector4f(0, 0, -10, -10);
    base.rectB = Vector4f(10, 10, 0, 0);

    struct Case
    {
        const char* what;
        void (*change)(CanvasRenderRecord&);
        // Result expected when the third argument of the fill is false; with true, each case must
        // be refused.
        bool worldSpaceDraws;
    };
    // The zero width case moves the right edge onto the left in both rects, changing the maximum
    // in B and the negated maximum in A. It is the one case that still draws with the third
    // argument false.
    const Case cases[] = {
        {"culled", [](CanvasRenderRecord& r) { r.cull[0] = 1; }, false},
        {"group alpha 0", [](CanvasRenderRecord& r) { r.inheritedAlpha = 0; }, false},
        {"colour alpha 0", [](CanvasRenderRecord& r) { r.color.a = 0; }, false},
        {"transparent vertices, culled", [](CanvasRenderRecord& r) { r.cull[1] = 1; }, false},
        {"material not loaded", [](CanvasRenderRecord& r) { r.materialIDs[0] = 123456; }, false},
        {"no indices", [](CanvasRenderRecord& r) { r.subMeshes[0].indexCount = 0; }, false},
        {"zero width", [](CanvasRenderRecord& r) { r.rectB.x = r.rectA.x; r.rectA.z = r.rectB.z; }, true},
    };
    CanvasInstruction out;
    ASSERT_TRUE(FillCanvasInstruction(base, 0, true, out));
    out.meshData->Release();
    // A job's remembered material answers only for that material; its empty slots answer for none,
    // not even for the ID 0 they hold.
    CanvasLoadedMaterial lookup;
    CanvasRenderRecord unloaded = base;
    unloaded.materialIDs[0] = 123456;
    CanvasRenderRecord noMaterial = base;
    noMaterial.materialIDs[0] = 0;
    // The order mixes hits and changes of material: the lookup is first asked with empty slots,
    // then for a loaded material, then for one that isn't loaded, and back again. An answer
    // remembered for one material must not leak to another.
    for (const CanvasRenderRecord* r : {&noMaterial, &base, &unloaded, &base, &unloaded, &noMaterial})
    {
        const bool drawn = FillCanvasInstruction(*r, 0, true, out, &lookup);
        EXPECT_EQ(r == &base, drawn);
        if (drawn)
            out.meshData->Release();
    }
    for (const Case& c : cases)
    {
        CanvasRenderRecord r = base;
        // Each case edits a fresh copy of the record, so changes don't pile up.
        c.change(r);
        EXPECT_FALSE(FillCanvasInstruction(r, 0, true, out)) << c.what;
        const bool drawn = FillCanvasInstruction(r, 0, false, out);
        EXPECT_EQ(c.worldSpaceDraws, drawn) << c.what;
        if (drawn)
            out.meshData->Release();
    }
    SetCanvasRecordMesh(base, nullptr);
}

// Writes two elements from one shared mesh and checks index pinning, placement and tint in the raw
// output.
TEST_F(CanvasBatchBuilderTest, VertexJobPlacesTintsAndRebasesEachElement)
{
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    const ColorRGBA32 colors[4] = {{188, 255, 0, 255}, {188, 255, 0, 255}, {188, 255, 0, 255}, {188, 255, 0, 255}};
    mesh.SetColors32(colors, 4);
    // The last index points past the mesh: it is pinned instead of reaching another element.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 9};
    mesh.SetIndexBuffer(indices, sizeof(indices));
    SharedMeshData* shared = mesh.AcquireSharedMeshData();

    CanvasVertexCopy orders[2] = {};
    for (int k = 0; k < 2; ++k)
    {
        orders[k].meshData = shared;
        orders[k].vertexCount = 4;
        orders[k].indexCount = 6;
        orders[k].matrix.SetTranslate(Vector3f(10.0f * static_cast<float>(k), 0, 0));
        orders[k].color = ColorRGBAf(1, 1, 1, 0.5f);
        orders[k].valid = 1;
    }
    // The second element opens a draw call of its own at base vertex 4.
    orders[1].drawBaseVertex = 4;
    const uint32_t stride = GetCanvasVertexStride(0);
    std::vector<uint8_t> vertices(8 * stride);
    std::vector<uint16_t> out(12);
    WriteCanvasBatchVertices(orders, 2, vertices.data(), out.data(), 0, true);

    // Both elements give the same indices. The second one's vertices start at 4 in the output, and
    // subtracting its base vertex of 4 brings them back to 0. The stray index 9 becomes 0, the
    // element's first vertex.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 0, 0, 1, 2, 0, 2, 0}), out);
    Vector3f p;
    // Output vertex 6 is vertex 2 of the second element: (1, 1, 0) moved by 10 along x.
    std::memcpy(&p, vertices.data() + 6 * stride, sizeof(p));
    EXPECT_EQ(Vector3f(11, 1, 0), p);
    ColorRGBA32 c;
    // The colour sits behind the 12 bytes of the position.
    std::memcpy(&c, vertices.data() + 12, 4);
    // 188 is about 0.503 once linear; alpha halves.
    EXPECT_EQ(ColorRGBA32::FromFloat(CanvasVertexColorComponent(188, true)), c.r);
    EXPECT_EQ(128, ColorRGBA32::FromFloat(0.503f));
    EXPECT_EQ(255, c.g);
    // 255 times the tint's alpha of 0.5 is 127.5, stored as 128.
    EXPECT_EQ(128, c.a);
    shared->Release();
}

// Elements with uv0 and byte colours, the usual canvas vertex: every vertex's placed position, its
// own tinted colour and its uv, for elements that start past the mesh's first vertex.
TEST_F(CanvasBatchBuilderTest, VertexJobWritesPositionColourAndUVOfEveryVertex)
{
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    Vector3f positions[8];
    ColorRGBA32 colors[8];
    Vector2f uvs[8];
    for (int v = 0; v < 8; ++v)
    {
        // Each vertex gets its own position, colour and uv, so one copied from the wrong place
        // can't go unnoticed.
        positions[v] = Vector3f(static_cast<float>(v), static_cast<float>(v % 3), 0.5f * static_cast<float>(v));
        colors[v] = ColorRGBA32(static_cast<uint8_t>(30 * v), 200, static_cast<uint8_t>(255 - v), v < 4 ? 255 : 64);
        uvs[v] = Vector2f(0.125f * static_cast<float>(v), 1.0f - 0.25f * static_cast<float>(v));
    }
    mesh.SetVertices(positions, 8);
    mesh.SetColors32(colors, 8);
    mesh.SetUVs(0, uvs, 2, 8);
    const uint16_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh.SetIndexBuffer(indices, sizeof(indices));
    SharedMeshData* shared = mesh.AcquireSharedMeshData();

    const ColorRGBAf tints[2] = {ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0.5f, 1, 0.25f, 0.5f)};
    CanvasVertexCopy orders[2] = {};
    for (int k = 0; k < 2; ++k)
    {
        orders[k].meshData = shared;
        // The second element reads vertices 4 to 7 and starts at index byte 12, that is, after six
        // two-byte indices.
        orders[k].firstVertex = 4 * static_cast<uint32_t>(k);
        orders[k].vertexCount = 4;
        orders[k].firstIndexByte = 12 * static_cast<uint32_t>(k);
        orders[k].indexCount = 6;
        orders[k].matrix.SetTRS(Vector3f(3.0f * static_cast<float>(k + 1), -2, 1), Quaternionf::identity(),
                                Vector3f(2, 1, 1));
        orders[k].color = tints[k];
        orders[k].valid = 1;
    }
    // The same orders run with and without conversion to linear colour. Positions, uvs and indices
    // must come out the same both times.
    for (const bool linear : {false, true})
    {
        const uint32_t stride = GetCanvasVertexStride(0);
        std::vector<uint8_t> vertices(8 * stride);
        std::vector<uint16_t> out(12);
        WriteCanvasBatchVertices(orders, 2, vertices.data(), out.data(), 0, linear);
        // Indices 4 to 7 become 0 to 3 relative to the second element, then gain its output start
        // of 4, so with base vertex 0 they end where they began.
        EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), out);
        for (int v = 0; v < 8; ++v)
        {
            const uint8_t* vertex = vertices.data() + size_t(v) * stride;
            Vector3f p;
            std::memcpy(&p, vertex, sizeof(p));
            EXPECT_EQ(orders[v / 4].matrix.MultiplyPoint3(positions[v]), p) << "vertex " << v;
            const ColorRGBAf& tint = tints[v / 4];
            // Colour channels follow the linear setting, but alpha is passed with false because it
            // is never converted.
            const ColorRGBA32 expected(ColorRGBAf(CanvasVertexColorComponent(colors[v].r, linear) * tint.r,
                                                  CanvasVertexColorComponent(colors[v].g, linear) * tint.g,
                                                  CanvasVertexColorComponent(colors[v].b, linear) * tint.b,
                                                  CanvasVertexColorComponent(colors[v].a, false) * tint.a));
            ColorRGBA32 c;
            std::memcpy(&c, vertex + 12, 4);
            EXPECT_EQ(expected, c) << "vertex " << v << (linear ? " linear" : " gamma");
            Vector2f uv;
            // The uv follows the position and the colour: 12 + 4 = 16 bytes in.
            std::memcpy(&uv, vertex + 16, sizeof(uv));
            EXPECT_EQ(uvs[v], uv) << "vertex " << v;
        }
    }
    shared->Release();
}

// Covers a writer that might carry work over from one element to the next: repeated, changed and
// returning tints must each apply to their own four vertices.
TEST_F(CanvasBatchBuilderTest, VertexJobTintsEachElementWithItsOwnColour)
{
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    const ColorRGBA32 white(255, 255, 255, 255);
    const ColorRGBA32 colors[4] = {white, white, white, white};
    mesh.SetColors32(colors, 4);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetIndexBuffer(indices, sizeof(indices));
    SharedMeshData* shared = mesh.AcquireSharedMeshData();

    // Runs of one tint, then a change, then the first tint again; and a tint that only differs in sign.
    const ColorRGBAf tints[5] = {ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0.5f, 0.25f, 1, 1),
                                 ColorRGBAf(1, 1, 1, 1), ColorRGBAf(-0.0f, 0, 0, 1)};
    CanvasVertexCopy orders[5] = {};
    for (int k = 0; k < 5; ++k)
    {
        orders[k].meshData = shared;
        orders[k].vertexCount = 4;
        orders[k].indexCount = 6;
        orders[k].matrix = Matrix4x4f::identity;
        orders[k].color = tints[k];
        orders[k].valid = 1;
    }
    const uint32_t stride = GetCanvasVertexStride(0);
    std::vector<uint8_t> vertices(20 * stride);
    std::vector<uint16_t> out(30);
    WriteCanvasBatchVertices(orders, 5, vertices.data(), out.data(), 0, false);
    for (int k = 0; k < 5; ++k)
        for (int v = 0; v < 4; ++v)
        {
            ColorRGBA32 c;
            std::memcpy(&c, vertices.data() + size_t(4 * k + v) * stride + 12, 4);
            // The mesh is white, so multiplying by the tint leaves the tint itself as the expected
            // colour.
            EXPECT_EQ(ColorRGBA32(tints[k]), c) << "element " << k << " vertex " << v;
        }
    shared->Release();
}

// Index runs of every length the writer takes apart (one quad, whole blocks of eight and a tail),
// with indices below, inside and past the element's vertices: the inside ones become relative to the
// draw call, the others its first vertex, all modulo 2^16.
TEST_F(CanvasBatchBuilderTest, VertexJobPinsIndicesOutsideTheElementInRunsOfAnyLength)
{
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions(12, Vector3f(0, 0, 0));
    mesh.SetVertices(positions.data(), 12);
    // The order covers vertices 4 to 7, so the list mixes values inside that range with smaller
    // ones, larger ones and the 16-bit maximum.
    const uint16_t indices[19] = {4, 5, 6, 3, 8, 11, 7, 0, 4, 9, 6, 5, 65535, 2, 7, 4, 1, 6, 5};
    mesh.SetIndexBuffer(indices, sizeof(indices));
    SharedMeshData* shared = mesh.AcquireSharedMeshData();

    // Lengths of six, one block of eight, a block plus five, and two blocks plus three.
    const uint32_t counts[] = {6, 8, 13, 19};
    // Shifts past 16 bits both ways wrap as the scalar sum does.
    const int32_t bases[] = {0, -3, 70000};
    for (const uint32_t count : counts)
        for (const int32_t base : bases)
        {
            CanvasVertexCopy order = {};
            order.meshData = shared;
            order.firstVertex = 4;
            order.vertexCount = 4;
            order.indexCount = count;
            order.matrix = Matrix4x4f::identity;
            order.color = ColorRGBAf(1, 1, 1, 1);
            order.drawBaseVertex = base;
            order.valid = 1;
            std::vector<uint8_t> vertices(4 * GetCanvasVertexStride(0));
            std::vector<uint16_t> out(count);
            WriteCanvasBatchVertices(&order, 1, vertices.data(), out.data(), 0, false);
            std::vector<uint16_t> expected(count);
            for (uint32_t j = 0; j < count; ++j)
            {
                // With base 0 the first six indices 4, 5, 6, 3, 8, 11 become 0, 1, 2, 0, 0, 0: an
                // outside index falls back to the element's first vertex.
                const int32_t relative = indices[j] >= 4 && indices[j] < 8 ? indices[j] - 4 : 0;
                // The base is subtracted after pinning, so pinned indices shift too. The cast
                // keeps the low 16 bits: 0 - 70000 comes out as 61072, and a base of -3 adds 3.
                expected[j] = static_cast<uint16_t>(relative - base);
            }
            EXPECT_EQ(expected, out) << count << " indices, base vertex " << base;
        }
    shared->Release();
}

// Every extra channel asked for: position, normal and tangent placed, the tangent's w kept, colour,
// uv0 and uv1 from the mesh and the absent uv2 and uv3 as zeros, each in its place of the vertex.
TEST_F(CanvasBatchBuilderTest, VertexJobWritesEveryExtraChannelInItsPlace)
{
    Mesh& mesh = *static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    Vector3f positions[4], normals[4];
    Vector4f tangents[4];
    ColorRGBA32 colors[4];
    Vector2f uv0[4], uv1[4];
    for (int v = 0; v < 4; ++v)
    {
        const float f = static_cast<float>(v);
        positions[v] = Vector3f(f, 2 * f, 3 + f);
        normals[v] = Vector3f(0, f, 1);
        // The sign in w alternates between vertices, so a w that was transformed, dropped or set
        // to a constant would be caught.
        tangents[v] = Vector4f(1, 0, f, v % 2 == 0 ? 1.0f : -1.0f);
        colors[v] = ColorRGBA32(static_cast<uint8_t>(60 * v), 255, 9, 255);
        uv0[v] = Vector2f(0.25f * f, 1);
        uv1[v] = Vector2f(7, -f);
    }
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetTangents(tangents, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetUVs(0, uv0, 2, 4);
    mesh.SetUVs(1, uv1, 2, 4);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetIndexBuffer(indices, sizeof(indices));
    SharedMeshData* shared = mesh.AcquireSharedMeshData();

    CanvasVertexCopy order = {};
    order.meshData = shared;
    order.vertexCount = 4;
    order.indexCount = 6;
    // Unequal scales show that normals and tangents go through the matrix as they are and are not
    // normalised again: normal (0, 1, 1) becomes (0, 3, 1).
    order.matrix.SetTRS(Vector3f(5, -1, 2), Quaternionf::identity(), Vector3f(2, 3, 1));
    order.color = ColorRGBAf(1, 1, 1, 1);
    order.valid = 1;
    const int32_t channels = kCanvasChannelNormal | kCanvasChannelTangent | kCanvasChannelTexCoord1 |
                             kCanvasChannelTexCoord2 | kCanvasChannelTexCoord3;
    const uint32_t stride = GetCanvasVertexStride(channels);
    // Position 12, normal 12, tangent 16, colour 4 and four uv sets of 8 bytes make 76.
    ASSERT_EQ(76u, stride);
    // Filled with a non-zero byte, so a channel that was skipped can't pass for the zeros expected
    // in uv2 and uv3.
    std::vector<uint8_t> vertices(4 * stride, 0xCD);
    std::vector<uint16_t> out(6);
    WriteCanvasBatchVertices(&order, 1, vertices.data(), out.data(), channels, false);
    for (int v = 0; v < 4; ++v)
    {
        // Nineteen floats cover the full stride of 76 bytes, so the comparison below reaches each
        // field at its exact place.
        float got[19];
        std::memcpy(got, vertices.data() + size_t(v) * stride, sizeof(got));
        // Positions take the translation; normals and the tangent's direction are vectors and do
        // not.
        const Vector3f p = order.matrix.MultiplyPoint3(positions[v]);
        const Vector3f n = order.matrix.MultiplyVector3(normals[v]);
        const Vector3f t = order.matrix.MultiplyVector3(Vector3f(tangents[v].x, tangents[v].y, tangents[v].z));
        const float expected[19] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, t.z, tangents[v].w, 0,
                                    uv0[v].x, uv0[v].y, uv1[v].x, uv1[v].y, 0, 0, 0, 0};
        // Float 10 holds the colour's bytes.
        for (int k = 0; k < 19; ++k)
        {
            if (k == 10)
                continue;
            EXPECT_EQ(expected[k], got[k]) << "vertex " << v << " float " << k;
        }
        ColorRGBA32 c;
        // Byte 40 is float 10, right after the tangent. The colour is read as bytes here because
        // viewing it as a float would mean nothing.
        std::memcpy(&c, vertices.data() + size_t(v) * stride + 40, 4);
        const ColorRGBA32 tinted(ColorRGBAf(CanvasVertexColorComponent(colors[v].r, false),
                                            CanvasVertexColorComponent(colors[v].g, false),
                                            CanvasVertexColorComponent(colors[v].b, false),
                                            CanvasVertexColorComponent(colors[v].a, false)));
        EXPECT_EQ(tinted, c) << "vertex " << v;
    }
    shared->Release();
}
