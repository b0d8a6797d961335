// The paint mask on the OpenGL ES device (Mesa, llvmpipe): a painting frame's brush stroke into the
// mask (16 stamps, synchronised by the meter's one-pixel read-back, the one read-back such a frame
// makes) against memset of the bytes those stamps cover; that read-back alone, as a frame pays it; and
// the progress measurement of a 512 x 512 RGBA8 mask against a plain read loop over its 1 MB.
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Tests/Game/GLES/RevealScene.h"

namespace
{
// The scene outside a test: set up and torn down by hand.
class RevealBenchScene : public RevealScene
{
public:
    explicit RevealBenchScene(float surfaceSize)
    {
        m_SurfaceWidth = m_SurfaceHeight = surfaceSize;
    }
    void Begin() { SetUp(); }
    void End() { TearDown(); }
    void TestBody() override {}
    Game_PaintMaskCanvas* Mask() const { return m_Mask; }
    Game_RevealProgressMeter* Meter() const { return m_Meter; }
    void Finger(int32_t phase, float x, float y) { Touch(0, phase, x, y); }
    void Paint() { Frame(); }
};

const float kStrokePixels = 32.0f; // 16 stamps at the default spacing of 2
const size_t kStampBytes = 4 * 4 * 4; // an 8-pixel brush is 4 x 4 mask texels of RGBA8

void BM_PaintingFrameStroke(benchmark::State& state)
{
    RevealBenchScene scene(0.0f);
    scene.Begin();
    // A stroke's segments join the samples (1, 2), (3, 1), (3, 4), (5, 3) ...: odd samples alternate
    // between two points a stroke apart, each even one lies a stroke above the sample before, so
    // every frame draws one segment of kStrokePixels.
    const float left = 16.0f, right = left + kStrokePixels, bottom = 24.0f;
    scene.Finger(kTouchBegan, left, bottom);
    scene.Paint();
    scene.Finger(kTouchMoved, left, bottom);
    scene.Paint();
    float x = left;
    int sample = 2;
    for (auto _ : state)
    {
        if (sample % 2 == 0)
            scene.Finger(kTouchMoved, x, bottom + kStrokePixels);
        else
        {
            x = sample % 4 == 1 ? left : right;
            scene.Finger(kTouchMoved, x, bottom);
        }
        scene.Paint();
        ++sample;
    }
    state.counters["stamps/frame"] = kStrokePixels / 2.0f;
    scene.End();
}
BENCHMARK(BM_PaintingFrameStroke)->Unit(benchmark::kMicrosecond);

// The meter's measurement of the same scene's mask with nothing painted in between: the draw into its
// one-pixel target and the read-back of that pixel.
void BM_PaintingFrameReadBack(benchmark::State& state)
{
    RevealBenchScene scene(0.0f);
    scene.Begin();
    for (auto _ : state)
        RevealProgressMeter_Measure(scene.Meter());
    scene.End();
}
BENCHMARK(BM_PaintingFrameReadBack)->Unit(benchmark::kMicrosecond);

void BM_MemsetStrokeBytes(benchmark::State& state)
{
    std::vector<uint8_t> mask(64 * 48 * 4);
    const size_t bytes = size_t(kStrokePixels / 2.0f) * kStampBytes;
    for (auto _ : state)
    {
        std::memset(mask.data(), 255, bytes);
        benchmark::DoNotOptimize(mask.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemsetStrokeBytes);

void BM_ProgressOf512Mask(benchmark::State& state)
{
    // A 1024-pixel surface at the default divisor: a 512 x 512 mask.
    RevealBenchScene scene(1024.0f);
    scene.Begin();
    PaintMaskCanvas_FillMask(scene.Mask());
    for (auto _ : state)
        RevealProgressMeter_Measure(scene.Meter());
    state.counters["revealed"] = RevealProgressMeter_get_Revealed(scene.Meter());
    state.SetBytesProcessed(int64_t(state.iterations()) * 512 * 512 * 4);
    scene.End();
}
BENCHMARK(BM_ProgressOf512Mask)->Unit(benchmark::kMicrosecond);

void BM_ReadLoopOver1MB(benchmark::State& state)
{
    std::vector<uint8_t> mask(512 * 512 * 4, 255);
    for (auto _ : state)
    {
        uint32_t red = 0;
        for (size_t i = 0; i < mask.size(); i += 4)
            red += mask[i];
        benchmark::DoNotOptimize(red);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mask.size()));
}
BENCHMARK(BM_ReadLoopOver1MB)->Unit(benchmark::kMicrosecond);
} // namespace
