/*
 * Checks the light volume meshes as plain geometry first and then as objects in a serialized file.
 * The parameterised tests run each shape through the same rules for counts, closed surface and
 * winding, while separate tests measure the spheres and the pyramid. The final test needs the
 * class registry, which its base fixture sets up.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include "Tests/Tools/DataTool/RegisteredClassesTest.h"
#include "Tools/DataTool/Meshes/LightVolumeMeshes.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
struct VolumeCase
{
    const char* name;
    LightVolumeGeometry (*make)();
    size_t corners;
    size_t indices;
    // A point inside the volume, which every face looks away from.
    Vector3f inside;
};

// Indices are three to a triangle: 60 make the 20 faces of the icosahedron. Splitting each face in
// four gives 80 faces and 240 indices, with one new corner on each of the 30 edges, so 12 + 30 =
// 42. The pyramid has four sides and two base triangles, 6 x 3 = 18.
const VolumeCase kVolumes[] = {
    {"Icosahedron", MakeIcosahedronGeometry, 12, 60, Vector3f(0, 0, 0)},
    {"Icosphere", MakeIcosphereGeometry, 42, 240, Vector3f(0, 0, 0)},
    {"Pyramid", MakePyramidGeometry, 5, 18, Vector3f(0, 0, 0.5f)},
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the case.
void PrintTo(const VolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LightVolumeGeometryTest : public ::testing::TestWithParam<VolumeCase>
{
};

TEST_P(LightVolumeGeometryTest, HasItsCornersAndTriangles)
{
    const LightVolumeGeometry g = GetParam().make();
    EXPECT_EQ(GetParam().corners, g.positions.size());
    ASSERT_EQ(GetParam().indices, g.indices.size());
    for (uint32_t index : g.indices)
        EXPECT_LT(index, g.positions.size());
}

// Each edge is walked once each way: no holes, no face turned against its neighbours.
TEST_P(LightVolumeGeometryTest, IsClosedAndWoundAlike)
{
    const LightVolumeGeometry g = GetParam().make();
    std::map<std::pair<uint32_t, uint32_t>, int> walked;
    // Counts directed edges; the remainder closes the loop, so triangle 0, 1, 2 gives 0-1, 1-2 and
    // 2-0.
    for (size_t i = 0; i < g.indices.size(); i += 3)
        for (size_t k = 0; k < 3; ++k)
            ++walked[std::make_pair(g.indices[i + k], g.indices[i + (k + 1) % 3])];
    for (const auto& edge : walked)
    {
        EXPECT_EQ(1, edge.second) << edge.first.first << "-" << edge.first.second;
        // The neighbour across an edge has to walk it backwards. A flipped face would walk it in
        // the same direction, giving a count of 2 and no way back.
        const auto back = walked.find(std::make_pair(edge.first.second, edge.first.first));
        EXPECT_TRUE(back != walked.end() && back->second == 1) << edge.first.first << "-" << edge.first.second;
    }
}

// (b - a) x (c - a) along the outward normal: clockwise seen from outside.
TEST_P(LightVolumeGeometryTest, EveryFaceLooksOutward)
{
    const LightVolumeGeometry g = GetParam().make();
    for (size_t i = 0; i < g.indices.size(); i += 3)
    {
        const Vector3f& a = g.positions[g.indices[i]];
        const Vector3f& b = g.positions[g.indices[i + 1]];
        const Vector3f& c = g.positions[g.indices[i + 2]];
        const Vector3f centre = (a + b + c) / 3.0f;
        // The pyramid uses (0, 0, 0.5) as its inside point because its apex is the origin: the
        // side faces pass through it, and measured from there their product would be 0.
        EXPECT_GT(Dot(Cross(b - a, c - a), centre - GetParam().inside), 0.0f) << "face " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, LightVolumeGeometryTest, ::testing::ValuesIn(kVolumes),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

// Scaled by the range, a sphere holds the light's whole reach and not much more.
TEST(LightVolumeGeometry, TheSpheresHoldTheUnitSphereTightly)
{
    for (const LightVolumeGeometry& g : {MakeIcosahedronGeometry(), MakeIcosphereGeometry()})
    {
        SCOPED_TRACE(g.positions.size());
        float nearest = 1e9f;
        for (size_t i = 0; i < g.indices.size(); i += 3)
        {
            const Vector3f& a = g.positions[g.indices[i]];
            const Vector3f& b = g.positions[g.indices[i + 1]];
            const Vector3f& c = g.positions[g.indices[i + 2]];
            // The unit normal dotted with a corner is the distance of the face's plane from the
            // origin. The smallest one is the radius of the largest sphere that fits inside, and
            // it has to be 1.
            nearest = std::min(nearest, Dot(Normalize(Cross(b - a, c - a)), a));
        }
        EXPECT_NEAR(1.0f, nearest, 1e-4f);
        for (const Vector3f& p : g.positions)
        {
            EXPECT_GT(Magnitude(p), 1.0f);
            // For a regular icosahedron the corners lie about 1.258 times as far out as the faces,
            // which is just below this bound.
            EXPECT_LT(Magnitude(p), 1.26f);
        }
    }
}

// The apex at the light, the base at the unit distance and as wide as the spot's unit cotangent.
TEST(LightVolumeGeometry, ThePyramidRunsFromTheLightToTheUnitBase)
{
    const LightVolumeGeometry g = MakePyramidGeometry();
    ASSERT_EQ(5u, g.positions.size());
    EXPECT_EQ(Vector3f(0, 0, 0), g.positions[0]);
    for (size_t i = 1; i < g.positions.size(); ++i)
    {
        EXPECT_EQ(1.0f, g.positions[i].z);
        EXPECT_EQ(1.0f, std::max(std::fabs(g.positions[i].x), std::fabs(g.positions[i].y)));
        // Together with the line above this forces both coordinates to be 1 or -1: a corner at (1,
        // 0.5) would pass the maximum but give 0.5 here.
        EXPECT_EQ(1.0f, std::fabs(g.positions[i].x * g.positions[i].y));
    }
}

class BuiltinLightVolumeMeshesTest : public RegisteredClassesTest
{
};

TEST_F(BuiltinLightVolumeMeshesTest, TheFileHoldsTheThreeMeshesUnderTheTablesIDs)
{
    SerializedFileWriter writer;
    std::string error;
    ASSERT_TRUE(AddBuiltinLightVolumeMeshes(writer, &error)) << error;
    std::vector<int64_t> ids;
    for (const SerializedObjectEntry& object : writer.objects)
    {
        ids.push_back(object.localID);
        EXPECT_EQ(43, writer.types[object.typeIndex].classID);
        EXPECT_FALSE(object.bytes.empty());
    }
    // Sorted so that the order of adding does not matter; comparing the whole list still catches a
    // missing, extra or repeated ID.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<int64_t>{10211, 10212, 10213}), ids);
}
} // namespace
