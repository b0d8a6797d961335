#include "Runtime/Animation/Director/ClipSampleSharing.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"

using namespace animcore;

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

AnimationCurve Curve(float shift)
{
    AnimationCurve curve;
    const float times[4] = {0.0f, 0.4f, 1.1f, 2.0f};
    const float values[4] = {1.0f, -2.0f, 0.5f, 3.0f};
    for (int i = 0; i < 4; ++i)
    {
        Keyframe key(times[i], values[i] + shift);
        key.inSlope = key.outSlope = static_cast<float>(i) - shift;
        curve.AddKey(key);
    }
    return curve;
}

enum ClipKind
{
    kStreamedOnly,
    kStreamedDenseConstants,
    // The first frame lacks a piece of the second curve: its pieces depend on what was read before.
    kFirstFrameLacksCurve,
};

Clip* MakeClip(ClipKind kind, memory::RuntimeBaseAllocator& allocator)
{
    Clip* clip = CreateClip(allocator);
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(2, 0);
    AnimationCurve a = Curve(0.0f), b = Curve(0.5f);
    AddFloatCurve(*builder, 0, a);
    AddFloatCurve(*builder, 1, b);
    BuildStreamedClip(*builder, clip->m_StreamedClip, allocator);
    DestroyStreamedClipBuilder(builder);
    if (kind == kFirstFrameLacksCurve)
        clip->m_StreamedClip.data[2 + 5] = 7; // the second key of the first frame names no curve
    if (kind == kStreamedDenseConstants)
    {
        InitDenseClip(clip->m_DenseClip, 1, allocator, 0.0f, 2.0f, 10.0f);
        for (uint32_t i = 0; i < clip->m_DenseClip.m_SampleArraySize; ++i)
            clip->m_DenseClip.m_SampleArray[i] = static_cast<float>(i * i);
        CreateFloatBlobArray(clip->m_ConstantClip.curveCount, clip->m_ConstantClip.data, 2, allocator);
        clip->m_ConstantClip.data[0] = 4.0f;
        clip->m_ConstantClip.data[1] = -4.0f;
    }
    return clip;
}

// One sampling step of the playable under test: in a batch after another playable sampled the
// same time there, or alone as outside a batch.
struct Step
{
    float time;
    bool alone;
};

class ClipSampleSharingTest : public ::testing::Test
{
protected:
    memory::ChainedAllocator m_Allocator;
};

// Whatever each memory read before, a copied sample (or one read where it is kept) and every later
// own sample are the values the playable's own cache gives for the same times, to the bit.
TEST_F(ClipSampleSharingTest, CopiedSamplesAndLaterOwnSamplesMatchOwnSampling)
{
    const std::vector<Step> forward = {{0.1f, false}, {0.3f, false}, {0.3f, true},  {0.9f, false},
                                       {1.5f, true},  {1.7f, false}, {2.5f, false}, {0.2f, true}};
    const std::vector<Step> backward = {{1.9f, false}, {0.2f, false}, {0.05f, false}, {1.2f, true},
                                        {0.6f, false}, {0.6f, false}, {0.0f, true},   {-0.3f, false}};
    // A NaN time leaves the cursor behind a later time: the next earlier time keeps its pieces.
    const std::vector<Step> nan = {{1.5f, false}, {kNaN, false}, {0.2f, false}, {0.3f, true},
                                   {kNaN, true},  {0.1f, false}, {-kInf, false}, {0.4f, false}};
    // Shared and own samples in turns, so that deferred reads meet jumps both ways.
    const std::vector<Step> mixed = {{0.7f, true},  {1.8f, false}, {0.1f, true}, {0.5f, false},
                                     {0.2f, false}, {1.6f, true},  {kInf, false}, {0.8f, false}};
    for (ClipKind kind : {kStreamedOnly, kStreamedDenseConstants, kFirstFrameLacksCurve})
        for (const std::vector<Step>* steps : {&forward, &backward, &nan, &mixed})
            for (float leaderStart : {-1.0f, 1.95f})
            {
                Clip* clip = MakeClip(kind, m_Allocator);
                const uint32_t count = ClipCurveCount(*clip);
                ClipMemory* own = CreateClipMemory(*clip, m_Allocator);
                ClipMemory* shared = CreateClipMemory(*clip, m_Allocator);
                ClipMemory* leader = CreateClipMemory(*clip, m_Allocator);
                ClipMemory* reader = CreateClipMemory(*clip, m_Allocator);
                ClipOutput* ownOut = CreateClipOutput(*clip, m_Allocator);
                ClipOutput* sharedOut = CreateClipOutput(*clip, m_Allocator);
                ClipOutput* leaderOut = CreateClipOutput(*clip, m_Allocator);
                ClipOutput* readerOut = CreateClipOutput(*clip, m_Allocator);
                // The leader's cache has a history of its own.
                EvaluateClip(*clip, leaderStart, *leader, *leaderOut);
                for (size_t s = 0; s < steps->size(); ++s)
                {
                    const Step& step = (*steps)[s];
                    EvaluateClip(*clip, step.time, *own, *ownOut);
                    const float* read = readerOut->m_Values;
                    if (step.alone)
                    {
                        EvaluateClip(*clip, step.time, *shared, *sharedOut);
                        EvaluateClip(*clip, step.time, *reader, *readerOut);
                    }
                    else
                    {
                        ClipSampleSharing sharing;
                        ClipSampleSharing::Evaluate(*clip, step.time, *leader, *leaderOut);
                        ClipSampleSharing::Evaluate(*clip, step.time, *shared, *sharedOut);
                        read = ClipSampleSharing::SampleValues(*clip, step.time, *reader, *readerOut);
                    }
                    ASSERT_EQ(0, std::memcmp(ownOut->m_Values, sharedOut->m_Values, count * sizeof(float)))
                        << "clip " << kind << " step " << s << " time " << step.time << " leader " << leaderStart
                        << ": " << ownOut->m_Values[1] << " != " << sharedOut->m_Values[1];
                    ASSERT_EQ(0, std::memcmp(ownOut->m_Values, read, count * sizeof(float)))
                        << "read where kept: clip " << kind << " step " << s << " time " << step.time;
                }
                for (ClipOutput* output : {ownOut, sharedOut, leaderOut, readerOut})
                    DestroyClipOutput(output, m_Allocator);
                for (ClipMemory* memory : {own, shared, leader, reader})
                    DestroyClipMemory(memory, m_Allocator);
                DestroyClip(clip, m_Allocator);
            }
}

// A sample of an earlier batch is never handed out: the clip at the same address may be another.
TEST_F(ClipSampleSharingTest, ACopyComesFromTheSameBatchOnly)
{
    Clip* clip = MakeClip(kStreamedOnly, m_Allocator);
    const uint32_t count = ClipCurveCount(*clip);
    ClipMemory* first = CreateClipMemory(*clip, m_Allocator);
    ClipMemory* second = CreateClipMemory(*clip, m_Allocator);
    ClipOutput* output = CreateClipOutput(*clip, m_Allocator);
    {
        ClipSampleSharing sharing;
        ClipSampleSharing::Evaluate(*clip, 0.5f, *first, *output);
    }
    // The same clip record with other pieces, as a rebuilt clip in its place would have.
    uint32_t* words = clip->m_StreamedClip.data.Get();
    for (uint32_t at = 0; at + 2 <= clip->m_StreamedClip.dataSize && words[at + 1] != 0; at += 2 + 5 * words[at + 1])
        for (uint32_t k = 0; k < words[at + 1]; ++k)
            for (uint32_t c = 0; c < 4; ++c)
            {
                uint32_t& word = words[at + 2 + 5 * k + 1 + c];
                float value;
                std::memcpy(&value, &word, 4);
                value += 1.0f;
                std::memcpy(&word, &value, 4);
            }
    ClipMemory* reference = CreateClipMemory(*clip, m_Allocator);
    ClipOutput* expected = CreateClipOutput(*clip, m_Allocator);
    EvaluateClip(*clip, 0.5f, *reference, *expected);
    {
        ClipSampleSharing sharing;
        ClipSampleSharing::Evaluate(*clip, 0.5f, *second, *output);
    }
    EXPECT_EQ(0, std::memcmp(expected->m_Values, output->m_Values, count * sizeof(float)));
    DestroyClipOutput(expected, m_Allocator);
    DestroyClipOutput(output, m_Allocator);
    for (ClipMemory* memory : {first, second, reference})
        DestroyClipMemory(memory, m_Allocator);
    DestroyClip(clip, m_Allocator);
}
} // namespace
