/*
 * Checks the search for the light probe tetrahedron around a point, along with the barycentric
 * weights and probe set lookup it is used with. The search starts at a hint cell, steps to a
 * neighbour while the point lies outside, and writes back the cell and four weights. The tests
 * start from a unit tetrahedron whose weights can be read off the point's coordinates, then damage
 * indices or neighbours to see that the walk ends with a usable hint.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/LightProbeSearch.h"

namespace
{
// One unit tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1) with vertex 3 at the origin.
LightProbeData UnitTetrahedron()
{
    LightProbeData data;
    data.positions.push_back(Vector3f(1, 0, 0));
    data.positions.push_back(Vector3f(0, 1, 0));
    data.positions.push_back(Vector3f(0, 0, 1));
    data.positions.push_back(Vector3f(0, 0, 0));
    for (int i = 0; i < 4; ++i)
        data.hullRays.push_back(Vector3f(0, 0, 0));
    Tetrahedron t = {};
    for (int i = 0; i < 4; ++i)
    {
        t.indices[i] = i;
        // The cell is its own neighbour on every side; tests that need the walk to go elsewhere
        // overwrite these links.
        t.neighbors[i] = 0;
    }
    // Identity 3x3: P - q3 gives the weights of vertices 0, 1, 2 directly.
    t.matrix[0] = 1.0f;
    t.matrix[4] = 1.0f;
    t.matrix[8] = 1.0f;
    data.tetrahedra.push_back(t);
    return data;
}
} // namespace

TEST(LightProbeSearch, TriangleBarycentricsDropTheNormalsLargestAxis)
{
    // The normal lies along z, so z is dropped and the 5 has no effect. The first weight is the
    // rest: 1 - 0.25 - 0.25 = 0.5.
    const Vector3f w = TriangleBarycentrics(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0.25f, 0.25f, 5));
    EXPECT_FLOAT_EQ(0.5f, w.x);
    EXPECT_FLOAT_EQ(0.25f, w.y);
    EXPECT_FLOAT_EQ(0.25f, w.z);
    // Normal (1, 0, -1): equal x and z magnitudes drop x, so y and z carry the point.
    const Vector3f v = TriangleBarycentrics(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 1), Vector3f(9, 0.5f, 0.25f));
    // In y and z the corners are (0, 0), (1, 0) and (0, 1), so the point (0.5, 0.25) leaves 0.25
    // for the first corner.
    EXPECT_FLOAT_EQ(0.25f, v.x);
    EXPECT_FLOAT_EQ(0.5f, v.y);
    EXPECT_FLOAT_EQ(0.25f, v.z);
}

TEST(LightProbeSearch, InsideStopsAtOnceAndHintsAreClamped)
{
    LightProbeData data = UnitTetrahedron();
    for (int32_t start : {0, -5, 1, 7})
    {
        int32_t hint = start;
        // The 9s are markers no valid weight equals, so a weight that was never written shows up.
        float w[4] = {9, 9, 9, 9};
        EXPECT_TRUE(FindLightProbeTetrahedron(data, Vector3f(0.25f, 0.25f, 0.25f), hint, w)) << start;
        EXPECT_EQ(0, hint);
        EXPECT_FLOAT_EQ(0.25f, w[0]);
        EXPECT_FLOAT_EQ(0.25f, w[3]);
    }
    LightProbeData empty;
    int32_t hint = 3;
    float w[4] = {9, 9, 9, 9};
    // With no cells the hint is still brought to 0, but the weights keep their markers.
    EXPECT_FALSE(FindLightProbeTetrahedron(empty, Vector3f(0, 0, 0), hint, w));
    EXPECT_EQ(0, hint);
    EXPECT_EQ(9.0f, w[0]);
}

TEST(LightProbeSearch, BadIndicesEndAsNotFound)
{
    struct Case
    {
        const char* what;
        int field; // 0 index, 1 neighbour
        int32_t value;
    };
    const Case cases[] = {{"position index past the end", 0, 4}, {"negative position index", 0, -7},
                          {"neighbour past the end", 1, 12}, {"neighbour below -1", 1, -3}};
    for (const Case& c : cases)
    {
        LightProbeData data = UnitTetrahedron();
        // A second cell is needed for the bad position index: it sits in cell 1, so the walk has
        // to arrive there before meeting it.
        data.tetrahedra.push_back(data.tetrahedra[0]);
        if (c.field == 0)
            data.tetrahedra[1].indices[1] = c.value;
        else
            for (int i = 0; i < 4; ++i)
                data.tetrahedra[0].neighbors[i] = c.value;
        // Outside cell 0, so the walk leaves it for a neighbour.
        int32_t hint = 0;
        float w[4];
        if (c.field == 0)
        {
            // Links all four sides to cell 1, so the walk reaches the bad index whichever face it
            // leaves by.
            for (int i = 0; i < 4; ++i)
                data.tetrahedra[0].neighbors[i] = 1;
        }
        EXPECT_FALSE(FindLightProbeTetrahedron(data, Vector3f(2, 2, 2), hint, w)) << c.what;
        // Even a failed search must leave the hint inside the two cells, as the next search may
        // start from it.
        EXPECT_GE(hint, 0) << c.what;
        EXPECT_LT(hint, 2) << c.what;
    }
}

TEST(LightProbeSearch, OuterCellOnItsInnerSideAsksToMoveOn)
{
    LightProbeData data = UnitTetrahedron();
    Tetrahedron outer = {};
    outer.indices[0] = 0;
    outer.indices[1] = 1;
    outer.indices[2] = 2;
    outer.indices[3] = -1;
    float w[4];
    // (1, 1, 1) lies where (q2 - q0) x (q1 - q0) points away from: the inner side here.
    ASSERT_TRUE(GetOuterCellWeights(data, outer, Vector3f(1, 1, 1), w));
    // The cross product is (-1, -1, -1) and the point is (0, 1, 1) away from q0, so their dot
    // product is -2. The call still succeeds; the negative fourth weight carries the request to
    // move on.
    EXPECT_EQ(-1.0f, w[3]);
    outer.indices[2] = 40;
    EXPECT_FALSE(GetOuterCellWeights(data, outer, Vector3f(0, 0, 0), w));
}

TEST(LightProbeSearch, ProbeSetLookup)
{
    LightProbeData data;
    // The sets cover probes 10 to 12 and 0 to 9, and are added out of offset order to show that
    // lookup goes by hash.
    data.probeSets.push_back(ProbeSetIndex{{{5, 1}}, 10, 3});
    data.probeSets.push_back(ProbeSetIndex{{{2, 9}}, 0, 10});
    dynamic_array<ProbeSetLookupEntry> lookup(kMemTempAlloc);
    BuildProbeSetLookup(data, lookup);
    EXPECT_EQ(10, FindProbeSetOffset(lookup, ProbeSetHash{{5, 1}}));
    EXPECT_EQ(0, FindProbeSetOffset(lookup, ProbeSetHash{{2, 9}}));
    // The first word matches a stored set but the second does not, so both words must take part in
    // the comparison.
    EXPECT_EQ(-1, FindProbeSetOffset(lookup, ProbeSetHash{{5, 2}}));
}
