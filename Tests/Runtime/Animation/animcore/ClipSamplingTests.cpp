#include "Runtime/Animation/animcore/ClipSampling.h"
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"

using namespace animcore;

namespace
{
const float kLowest = -std::numeric_limits<float>::max();

float WordFloat(uint32_t w)
{
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

AnimationCurve FiveKeyCurve()
{
    AnimationCurve curve;
    const float times[5] = {0.0f, 0.3f, 0.9f, 1.4f, 2.0f};
    const float values[5] = {1.0f, -2.0f, 0.5f, 3.0f, -1.0f};
    const float slopes[5] = {0.0f, 4.0f, -1.5f, 0.25f, 2.0f};
    for (int i = 0; i < 5; ++i)
    {
        Keyframe key(times[i], values[i]);
        key.inSlope = slopes[i];
        key.outSlope = i == 2 ? -3.0f : slopes[i]; // one broken tangent
        curve.AddKey(key);
    }
    return curve;
}

class ClipSamplingTest : public ::testing::Test
{
protected:
    memory::ChainedAllocator m_Allocator;
};

TEST_F(ClipSamplingTest, DenseClipFramesAndInterpolation)
{
    DenseClip dense;
    InitDenseClip(dense, 1, m_Allocator, 0.0f, 1.0f, 30.0f);
    EXPECT_EQ(31, dense.m_FrameCount);
    ASSERT_EQ(31u, dense.m_SampleArraySize);
    AnimationCurve line;
    line.AddKey(Keyframe(0.0f, 0.0f));
    line.AddKey(Keyframe(1.0f, 30.0f));
    line.SetAllLinearSlopes();
    SampleFloatCurve(dense, 0, line);
    EXPECT_FLOAT_EQ(30.0f, dense.m_SampleArray[30]); // the last frame is sampled at 1.0

    // Replace the samples by frame numbers squared so that interpolation and clamping are visible.
    for (int f = 0; f < 31; ++f)
        dense.m_SampleArray[f] = static_cast<float>(f * f);
    struct Case
    {
        float time;
        float expected;
    };
    const Case cases[] = {
        {0.05f, 2.5f},        // halfway between frames 1 and 2
        {-0.1f, 0.0f},        // earlier than one period before the start: frame 0
        {-1.0f / 60.0f, -0.5f}, // within one period before the start: extrapolated from frames 0 and 1
        {2.0f, 900.0f},       // beyond the end: the last frame
        {1e30f, 900.0f},
        {-1e30f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases)
    {
        float out = -1.0f;
        SampleDenseClip(dense, c.time, &out);
        EXPECT_NEAR(c.expected, out, 1e-3f) << c.time;
    }

    DenseClip flat;
    InitDenseClip(flat, 2, m_Allocator, 0.5f, 0.5f, 30.0f);
    EXPECT_EQ(2, flat.m_FrameCount);
    DenseClip none;
    InitDenseClip(none, 0, m_Allocator, 0.0f, 1.0f, 30.0f);
    EXPECT_TRUE(none.m_SampleArray.IsNull());
}

TEST_F(ClipSamplingTest, StreamedClipMatchesCurveForwardAndAfterJumpBack)
{
    AnimationCurve curve = FiveKeyCurve();
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(1, 0);
    AddFloatCurve(*builder, 0, curve);
    Clip* clip = CreateClip(m_Allocator);
    BuildStreamedClip(*builder, clip->m_StreamedClip, m_Allocator);
    DestroyStreamedClipBuilder(builder);
    ASSERT_TRUE(IsClipSampleable(*clip));

    ClipMemory* memory = CreateClipMemory(*clip, m_Allocator);
    ClipOutput* output = CreateClipOutput(*clip, m_Allocator);
    ASSERT_NE(nullptr, memory);
    ASSERT_NE(nullptr, output);
    for (int i = 0; i < 1000; ++i)
    {
        const float t = -0.2f + 2.5f * static_cast<float>(i) / 1000.0f;
        EvaluateClip(*clip, t, *memory, *output);
        ASSERT_NEAR(curve.EvaluateClamp(t), output->m_Values[0], 1e-5f) << t;
    }
    for (float t : {0.35f, 0.1f, 1.9f, 0.0f})
    {
        EvaluateClip(*clip, t, *memory, *output);
        EXPECT_NEAR(curve.EvaluateClamp(t), output->m_Values[0], 1e-5f) << t;
    }
    DestroyClipOutput(output, m_Allocator);
    DestroyClipMemory(memory, m_Allocator);
}

TEST_F(ClipSamplingTest, CursorReadsEachFrameOnceAndRestartsWhenTimeGoesBack)
{
    AnimationCurve curve = FiveKeyCurve();
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(1, 0);
    AddFloatCurve(*builder, 0, curve);
    Clip* clip = CreateClip(m_Allocator);
    BuildStreamedClip(*builder, clip->m_StreamedClip, m_Allocator);
    DestroyStreamedClipBuilder(builder);
    ClipMemory* memory = CreateClipMemory(*clip, m_Allocator);
    float out = 0.0f;

    SampleStreamedClip(clip->m_StreamedClip, 1.0f, *memory, &out);
    const uint32_t cursor = memory->m_Cursor;
    EXPECT_GT(cursor, 0u);
    // Corrupting the frames already read shows that the same time reads none of them again.
    clip->m_StreamedClip.data[2 + 4] += 1; // the constant term of the leading piece
    SampleStreamedClip(clip->m_StreamedClip, 1.0f, *memory, &out);
    EXPECT_EQ(cursor, memory->m_Cursor);
    EXPECT_NEAR(curve.EvaluateClamp(1.0f), out, 1e-5f);
    clip->m_StreamedClip.data[2 + 4] -= 1;

    SampleStreamedClip(clip->m_StreamedClip, 0.5f, *memory, &out);
    EXPECT_LT(memory->m_Cursor, cursor);
    EXPECT_NEAR(curve.EvaluateClamp(0.5f), out, 1e-5f);
    // +infinity stops at the end frame instead of reading past it.
    SampleStreamedClip(clip->m_StreamedClip, std::numeric_limits<float>::infinity(), *memory, &out);
    EXPECT_EQ((clip->m_StreamedClip.dataSize - 2) * 4, memory->m_Cursor);
}

TEST_F(ClipSamplingTest, StreamLayout)
{
    // An empty builder: only the end frame.
    {
        StreamedClipBuilder* builder = CreateStreamedClipBuilder(0, 0);
        StreamedClip streamed;
        BuildStreamedClip(*builder, streamed, m_Allocator);
        DestroyStreamedClipBuilder(builder);
        ASSERT_EQ(2u, streamed.dataSize);
        EXPECT_EQ(0x7F800000u, streamed.data[0]);
        EXPECT_EQ(0u, streamed.data[1]);
    }
    // One key at 0 on curve 1, a two-key curve 0 from 0: leading keys share the lowest-time frame and
    // the keys at time 0 share one frame, lower curve index first.
    AnimationCurve single;
    single.AddKey(Keyframe(0.0f, 7.0f));
    AnimationCurve pair;
    pair.AddKey(Keyframe(0.0f, 1.0f));
    pair.AddKey(Keyframe(1.0f, 2.0f));
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(2, 6);
    AddFloatCurve(*builder, 1, single);
    AddFloatCurve(*builder, 0, pair);
    StreamedClip streamed;
    BuildStreamedClip(*builder, streamed, m_Allocator);
    DestroyStreamedClipBuilder(builder);
    const uint32_t* w = streamed.data.Get();
    // Frame 1: lowest time, keys of curve 0 and curve 1, both constant.
    EXPECT_EQ(kLowest, WordFloat(w[0]));
    ASSERT_EQ(2u, w[1]);
    EXPECT_EQ(0u, w[2]);
    EXPECT_EQ(1.0f, WordFloat(w[6]));
    EXPECT_EQ(1u, w[7]);
    EXPECT_EQ(7.0f, WordFloat(w[11]));
    // Frame 2: time 0, the segment of curve 0 and the trailing key of curve 1.
    EXPECT_EQ(0.0f, WordFloat(w[12]));
    ASSERT_EQ(2u, w[13]);
    EXPECT_EQ(0u, w[14]);
    EXPECT_EQ(1u, w[19]);
    // Frame 3: time 1, the trailing key of curve 0; then the end frame.
    EXPECT_EQ(1.0f, WordFloat(w[24]));
    EXPECT_EQ(1u, w[25]);
    EXPECT_EQ(2.0f, WordFloat(w[30]));
    ASSERT_EQ(33u, streamed.dataSize);
    EXPECT_EQ(0x7F800000u, w[31]);
    EXPECT_EQ(0u, w[32]);

    // A first key already at the lowest time gets no leading key; constant keys are a step curve.
    AnimationCurve early;
    early.AddKey(Keyframe(kLowest, 3.0f));
    builder = CreateStreamedClipBuilder(2, 0);
    AddFloatCurve(*builder, 0, early);
    const float times[2] = {5.0f, 0.5f};
    const float values[2] = {4.0f, 6.0f};
    AddConstantKeys(*builder, 1, times, values, 2);
    EXPECT_EQ(3u, builder->keys.size());
    EXPECT_EQ(kLowest, builder->keys[1].time);
    EXPECT_EQ(0.5f, builder->keys[2].time);
    Clip* clip = CreateClip(m_Allocator);
    BuildStreamedClip(*builder, clip->m_StreamedClip, m_Allocator);
    DestroyStreamedClipBuilder(builder);
    ClipMemory* memory = CreateClipMemory(*clip, m_Allocator);
    float out[2];
    SampleStreamedClip(clip->m_StreamedClip, 0.0f, *memory, out);
    EXPECT_EQ(3.0f, out[0]);
    EXPECT_EQ(4.0f, out[1]);
    SampleStreamedClip(clip->m_StreamedClip, 0.75f, *memory, out);
    EXPECT_EQ(6.0f, out[1]);
}

TEST_F(ClipSamplingTest, EvaluateClipWritesStreamedDenseThenConstants)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 2.0f));
    Clip* clip = CreateClip(m_Allocator);
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(1, 0);
    AddFloatCurve(*builder, 0, curve);
    BuildStreamedClip(*builder, clip->m_StreamedClip, m_Allocator);
    DestroyStreamedClipBuilder(builder);
    InitDenseClip(clip->m_DenseClip, 1, m_Allocator, 0.0f, 1.0f, 10.0f);
    for (uint32_t i = 0; i < clip->m_DenseClip.m_SampleArraySize; ++i)
        clip->m_DenseClip.m_SampleArray[i] = 5.0f;
    CreateFloatBlobArray(clip->m_ConstantClip.curveCount, clip->m_ConstantClip.data, 3, m_Allocator);
    for (int i = 0; i < 3; ++i)
        clip->m_ConstantClip.data[i] = 10.0f + i;
    ASSERT_EQ(5u, ClipCurveCount(*clip));

    ClipOutput* output = CreateClipOutput(*clip, m_Allocator);
    ClipMemory* all = CreateClipMemory(*clip, m_Allocator);
    EvaluateClip(*clip, 0.5f, *all, *output);
    const float expected[5] = {2.0f, 5.0f, 10.0f, 11.0f, 12.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], output->m_Values[i]) << i;

    // A memory for 3 curves outputs only the first constant; one for more never reads past the data.
    for (int32_t total : {3, 9})
    {
        ClearClipOutput(*output, 5);
        ClipMemory* some = CreateClipMemoryForCurveCount(*clip, total, m_Allocator);
        EvaluateClip(*clip, 0.5f, *some, *output);
        EXPECT_EQ(10.0f, output->m_Values[2]);
        EXPECT_EQ(total == 3 ? 0.0f : 11.0f, output->m_Values[3]);
        DestroyClipMemory(some, m_Allocator);
    }
}
} // namespace
