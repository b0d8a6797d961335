#include "Runtime/Misc/VertexWelding.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& values)
{
    return std::vector<uint32_t>(values.begin(), values.end());
}

dynamic_array<Vector3f> Positions(const std::vector<Vector3f>& values)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    positions.assign(values.data(), values.data() + values.size());
    return positions;
}

dynamic_array<uint32_t> Indices(const std::vector<uint32_t>& values)
{
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    indices.assign(values.data(), values.data() + values.size());
    return indices;
}

WeldVertexAttributes Attributes(float first, float last)
{
    return WeldVertexAttributes{{first, 0.0f, 1.0f, 1.0f, last, 0.5f, 0.0f, 0.0f}};
}
} // namespace

TEST(VertexWelding, KeepsTheFirstOfEachPositionInOrder)
{
    const Vector3f a(1.0f, 2.0f, 3.0f), b(-1.0f, 0.5f, 7.0f), c(0.0f, 0.0f, 1.0f);
    dynamic_array<Vector3f> positions = Positions({a, b, a, c, b});
    dynamic_array<uint32_t> indices = Indices({0, 1, 2, 3, 4, 2, 9});
    dynamic_array<uint32_t> remap(kMemTempAlloc);
    EXPECT_TRUE(WeldVertices(positions, nullptr, indices, &remap));
    ASSERT_EQ(3u, positions.size());
    EXPECT_EQ(a, positions[0]);
    EXPECT_EQ(b, positions[1]);
    EXPECT_EQ(c, positions[2]);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0, 2, 1}), ToVector(remap));
    // An index naming no vertex stays as it was.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0, 2, 1, 0, 9}), ToVector(indices));
}

TEST(VertexWelding, NothingMergedLeavesTheMeshAsItWas)
{
    dynamic_array<Vector3f> positions = Positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    dynamic_array<uint32_t> indices = Indices({2, 1, 0});
    EXPECT_FALSE(WeldVertices(positions, nullptr, indices));
    EXPECT_EQ(3u, positions.size());
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 0}), ToVector(indices));

    dynamic_array<Vector3f> none(kMemTempAlloc);
    dynamic_array<uint32_t> noIndices(kMemTempAlloc);
    EXPECT_FALSE(WeldVertices(none, nullptr, noIndices));
}

// The sign bit is cleared before bucketing, so positions that compare equal meet in one bucket.
TEST(VertexWelding, SignedZerosAreOnePosition)
{
    dynamic_array<Vector3f> positions = Positions({{0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {-0.0f, 0.0f, 0.0f}});
    dynamic_array<uint32_t> indices = Indices({0, 1, 2});
    EXPECT_TRUE(WeldVertices(positions, nullptr, indices));
    EXPECT_EQ(1u, positions.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0}), ToVector(indices));
}

TEST(VertexWelding, AttributesMatchWithinToleranceThenExactly)
{
    const struct
    {
        const char* name;
        WeldVertexAttributes second;
        bool merged;
    } kCases[] = {
        {"identical", Attributes(0.25f, 0.75f), true},
        {"first four within 1e-6", Attributes(0.25f + 5e-7f, 0.75f), true},
        {"first four beyond 1e-6", Attributes(0.25f + 1e-5f, 0.75f), false},
        {"last four one bit apart", Attributes(0.25f, std::nextafter(0.75f, 1.0f)), false},
        {"last four signed zero", WeldVertexAttributes{{0.25f, 0, 1, 1, 0.75f, 0.5f, -0.0f, 0}}, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<Vector3f> positions = Positions({{1, 1, 1}, {1, 1, 1}});
        dynamic_array<WeldVertexAttributes> attributes(kMemTempAlloc);
        attributes.push_back(Attributes(0.25f, 0.75f));
        attributes.push_back(c.second);
        dynamic_array<uint32_t> indices = Indices({1, 0});
        EXPECT_EQ(c.merged, WeldVertices(positions, &attributes, indices));
        EXPECT_EQ(c.merged ? 1u : 2u, positions.size());
        EXPECT_EQ(positions.size(), attributes.size());
        const std::vector<uint32_t> expected = c.merged ? std::vector<uint32_t>{0, 0} : std::vector<uint32_t>{1, 0};
        EXPECT_EQ(expected, ToVector(indices));
    }
}

// Enough vertices that buckets hold chains: each of the three copies finds its original.
TEST(VertexWelding, ManyDuplicatesAcrossBuckets)
{
    std::vector<Vector3f> grid;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z)
                grid.push_back(Vector3f(x * 0.5f, y * 0.25f, z * -2.0f));
    std::vector<Vector3f> all;
    for (int copy = 0; copy < 3; ++copy)
        all.insert(all.end(), grid.begin(), grid.end());
    dynamic_array<Vector3f> positions = Positions(all);
    std::vector<uint32_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    dynamic_array<uint32_t> indices = Indices(order);
    EXPECT_TRUE(WeldVertices(positions, nullptr, indices));
    ASSERT_EQ(grid.size(), positions.size());
    for (size_t i = 0; i < grid.size(); ++i)
        ASSERT_EQ(grid[i], positions[i]) << i;
    for (size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(i % grid.size(), indices[i]) << i;
}
