#include <gtest/gtest.h>
#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/BlendShapeSampling.h"

namespace
{
// Channel 0: one frame (shape 0, full weight 100). Channel 1: three in-between frames (shapes 1 to 3,
// full weights 25, 50, 100). Shape i moves vertex 2 by (i + 1) along x, and vertex 5 along y.
BlendShapeData MakeShapes()
{
    BlendShapeData data;
    for (uint32_t s = 0; s < 4; ++s)
    {
        MeshBlendShape shape;
        shape.firstVertex = static_cast<uint32_t>(data.vertices.size());
        shape.vertexCount = 2;
        shape.hasNormals = s != 3;
        data.shapes.push_back(shape);
        BlendShapeVertex a;
        a.index = 2;
        a.vertex = Vector3f(float(s + 1), 0, 0);
        a.normal = Vector3f(0, 0, float(s + 1));
        a.tangent = Vector3f(7, 7, 7);
        BlendShapeVertex b;
        b.index = 5;
        b.vertex = Vector3f(0, float(s + 1), 0);
        data.vertices.push_back(a);
        data.vertices.push_back(b);
    }
    const float full[4] = {100, 25, 50, 100};
    for (float f : full)
        data.fullWeights.push_back(f);
    MeshBlendShapeChannel single;
    single.frameIndex = 0;
    single.frameCount = 1;
    MeshBlendShapeChannel inBetween;
    inBetween.frameIndex = 1;
    inBetween.frameCount = 3;
    data.channels.push_back(single);
    data.channels.push_back(inBetween);
    return data;
}

struct FrameCase
{
    float weights[2];
    std::vector<std::pair<uint32_t, float>> frames;
};
} // namespace

TEST(BlendShapeSamplingTest, ChannelWeightsBecomeFrameWeights)
{
    const BlendShapeData data = MakeShapes();
    const FrameCase cases[] = {
        // A middle frame's own full weight applies it alone.
        {{0, 50}, {{2, 1.0f}}},
        // Halfway between two in-between frames applies both with one half.
        {{0, 75}, {{2, 0.5f}, {3, 0.5f}}},
        // Below the first full weight: a fraction of the first frame.
        {{50, 10}, {{0, 0.5f}, {1, 0.4f}}},
        // Negative weights are first raised to the minimum, which here drops them.
        {{-30, -5}, {}},
        // Past the last frame the weight is capped at the maximum.
        {{300, 200}, {{0, 2.0f}, {3, 2.0f}}},
    };
    for (const FrameCase& c : cases)
    {
        dynamic_array<BlendShapeFrameWeight> frames(kMemTempAlloc);
        ComputeBlendShapeFrameWeights(data, c.weights, 2, 0.0f, 2.0f, frames);
        ASSERT_EQ(c.frames.size(), frames.size()) << c.weights[0] << " " << c.weights[1];
        for (size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_EQ(c.frames[i].first, frames[i].shape) << c.weights[1];
            EXPECT_FLOAT_EQ(c.frames[i].second, frames[i].weight) << c.weights[1];
        }
    }
}

TEST(BlendShapeSamplingTest, OffsetsReachOnlyTheNamedSampledVertices)
{
    const BlendShapeData data = MakeShapes();
    const float weights[2] = {50, 75};
    const uint32_t sampled[4] = {2, 3, 5, 0};
    float positions[12] = {0, 0, 0, 0, 10, 10, 10, 10, 0, 0, 0, 0};
    float normals[12] = {};
    ApplyBlendShapesToSampledVertices(data, weights, 2, 0.0f, 1.0f, true, sampled, positions, normals);
    // Vertex 2: shape 0 at 0.5 (+0.5), shapes 2 and 3 at 0.5 (+1.5, +2); normals only from shapes with normals.
    EXPECT_FLOAT_EQ(4.0f, positions[0]);
    EXPECT_FLOAT_EQ(0.5f + 1.5f, normals[8]);
    // Vertex 5 moves along y by the same weights.
    EXPECT_FLOAT_EQ(14.0f, positions[4 + 2]);
    EXPECT_FLOAT_EQ(0.0f, positions[2]);
    // Vertices 3 and 0 are named by no shape.
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_EQ(axis == 1 ? 10.0f : 0.0f, positions[4 * axis + 1]);
        EXPECT_EQ(axis == 1 ? 10.0f : 0.0f, positions[4 * axis + 3]);
    }

    float plain[12] = {};
    float untouched[12] = {};
    ApplyBlendShapesToSampledVertices(data, weights, 2, 0.0f, 1.0f, false, sampled, plain, untouched);
    for (float n : untouched)
        EXPECT_EQ(0.0f, n);
}

TEST(BlendShapeSamplingTest, ShapesNamingVerticesPastTheArrayAddNothing)
{
    BlendShapeData data = MakeShapes();
    data.shapes[0].vertexCount = 1000;
    data.channels[1].frameCount = 50;
    const float weights[2] = {100, 100};
    const uint32_t sampled[4] = {2, 2, 2, 2};
    float positions[12] = {};
    ApplyBlendShapesToSampledVertices(data, weights, 2, 0.0f, 1.0f, false, sampled, positions, nullptr);
    for (float p : positions)
        EXPECT_EQ(0.0f, p);
}
