// Forward playback of 200 streamed curves at 60 Hz: the streamed clip's cached sampling against
// evaluating the same curves through AnimationCurve::Evaluate, and against memcpy of the stream bytes
// the sampling reads (the physical limit of reading the stream once).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Runtime/Math/AnimationCurve.h"

namespace
{
// Plays the same 600 frames three ways over one shared Fixture. The fixture creates the curves,
// packs them into a streamed clip and makes one untimed forward pass to record how many bytes each
// frame consumes. The first two benchmarks sample the clip and the original curves at identical
// times, and the third copies the recorded byte ranges in frame order. Each counts 600 * 200 =
// 120,000 items per iteration, so their rates compare directly.
constexpr int kCurves = 200;
constexpr int kKeys = 30;
constexpr float kLength = 10.0f;
constexpr int kFrames = 600; // 10 s at 60 Hz

struct Fixture
{
    std::vector<AnimationCurve> curves;
    animcore::memory::ChainedAllocator allocator;
    animcore::Clip* clip = nullptr;
    std::vector<uint32_t> bytesPerFrame;

    Fixture()
    {
        curves.resize(kCurves);
        animcore::StreamedClipBuilder* builder = animcore::CreateStreamedClipBuilder(kCurves, 0);
        for (int c = 0; c < kCurves; ++c)
        {
            for (int k = 0; k < kKeys; ++k)
            {
                // Keys at times that differ per curve, so that frames hold few keys each.
                const float t = kLength * (static_cast<float>(k) + 0.37f * static_cast<float>(c % 7) / 7.0f) / kKeys;
                // Curves fall into seven groups by c % 7: key 0 of curve 3 lands at 10 * 0.1586 /
                // 30 = 0.053 s. The last keys lie between 9.67 and 9.77 s, before the final frame
                // at 9.98 s.
                Keyframe key(t, std::sin(0.3f * static_cast<float>(c) + t));
                key.inSlope = key.outSlope = std::cos(t);
                curves[c].AddKey(key);
            }
            animcore::AddFloatCurve(*builder, c, curves[c]);
        }
        clip = animcore::CreateClip(allocator);
        animcore::BuildStreamedClip(*builder, clip->m_StreamedClip, allocator);
        animcore::DestroyStreamedClipBuilder(builder);
        // The bytes each frame's seek reads.
        animcore::ClipMemory* memory = animcore::CreateClipMemory(*clip, allocator);
        std::vector<float> out(kCurves);
        uint32_t cursor = 0;
        for (int f = 0; f < kFrames; ++f)
        {
            animcore::SampleStreamedClip(clip->m_StreamedClip, static_cast<float>(f) / 60.0f, *memory, out.data());
            // The bytes a frame used are the distance the cursor moved: from 480 to 640 is 160.
            // The subtraction is unsigned, so the frames must be sampled in rising time order for
            // the cursor not to fall back.
            bytesPerFrame.push_back(memory->m_Cursor - cursor);
            cursor = memory->m_Cursor;
        }
        animcore::DestroyClipMemory(memory, allocator);
    }
};

Fixture& GetFixture()
{
    static Fixture s_Fixture;
    return s_Fixture;
}

void BM_StreamedClipForward(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // Kept across iterations, so from the second one on, frame 0 steps back from 9.98 s to 0 and
    // the timing includes that rewind.
    animcore::ClipMemory* memory = animcore::CreateClipMemory(*fixture.clip, fixture.allocator);
    animcore::ClipOutput* output = animcore::CreateClipOutput(*fixture.clip, fixture.allocator);
    for (auto _ : state)
    {
        for (int f = 0; f < kFrames; ++f)
        {
            animcore::EvaluateClip(*fixture.clip, static_cast<float>(f) / 60.0f, *memory, *output);
            benchmark::DoNotOptimize(output->m_Values[kCurves - 1]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kCurves);
}
BENCHMARK(BM_StreamedClipForward);

void BM_AnimationCurveEvaluateForward(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<float> out(kCurves);
    for (auto _ : state)
    {
        for (int f = 0; f < kFrames; ++f)
        {
            const float t = static_cast<float>(f) / 60.0f;
            for (int c = 0; c < kCurves; ++c)
                out[c] = fixture.curves[c].Evaluate(t);
            benchmark::DoNotOptimize(out[kCurves - 1]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kCurves);
}
BENCHMARK(BM_AnimationCurveEvaluateForward);

void BM_MemcpyStreamBytesRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const uint8_t* stream = reinterpret_cast<const uint8_t*>(fixture.clip->m_StreamedClip.data.Get());
    // dataSize counts 4-byte units, while the copies below work in bytes.
    std::vector<uint8_t> destination(fixture.clip->m_StreamedClip.dataSize * 4);
    for (auto _ : state)
    {
        // Starts again at the head of the stream in each iteration. Frame f begins where frame f -
        // 1 ended, because the recorded sizes are successive cursor distances.
        size_t at = 0;
        for (int f = 0; f < kFrames; ++f)
        {
            const uint32_t bytes = fixture.bytesPerFrame[f];
            std::memcpy(destination.data() + at, stream + at, bytes);
            at += bytes;
            benchmark::DoNotOptimize(destination.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kCurves);
}
BENCHMARK(BM_MemcpyStreamBytesRead);
} // namespace
