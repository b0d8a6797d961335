// Strip building in vertices per second: a 10,000-point zig-zag line with and without rounded
// corners, and the ribbons of 1,000 lines of 64 points, each against memcpy of the same output bytes
// (the bandwidth bound of writing the strips).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/StripGeometry.h"

namespace
{
constexpr int kPoints = 10000;

// Packs three floats a point, x, y and z, the layout the strip builder is handed. Point 1 is (0.5,
// sin(0.7) = 0.644, 2).
std::vector<float> ZigZag()
{
    std::vector<float> positions;
    for (int i = 0; i < kPoints; ++i)
    {
        positions.push_back(static_cast<float>(i) * 0.5f);
        positions.push_back(std::sin(static_cast<float>(i) * 0.7f));
        positions.push_back(2.0f);
    }
    return positions;
}

// Builds one strip an iteration into a buffer allocated before the timed loop, so the allocation
// is not measured. The argument is the number of corner vertices.
void BM_BuildStrip(benchmark::State& state)
{
    LineParameters* parameters = new LineParameters();
    parameters->numCornerVertices = static_cast<int32_t>(state.range(0));
    parameters->widthMultiplier = 0.2f;
    const std::vector<float> positions = ZigZag();
    // Two vertices a point, and two more per corner vertex at each point but the first and last:
    // 20,000 for argument 0, and 20,000 + 8 * 9,998 = 99,984 for argument 4. The build call gets
    // no buffer size, so this count has to cover what it writes.
    const size_t vertices = 2 * kPoints + 2 * size_t(parameters->numCornerVertices) * (kPoints - 2);
    std::vector<uint8_t> out(vertices * kStripVertexSize);
    for (auto _ : state)
    {
        // Back to the start of the buffer, so every iteration writes over the same bytes.
        uint8_t* cursor = out.data();
        BuildStripGeometry(cursor, *parameters, Matrix4x4f::identity, Matrix4x4f::identity, positions.data(), nullptr,
                           kPoints, false, 0.0f);
        benchmark::DoNotOptimize(cursor);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(vertices));
    state.SetBytesProcessed(state.iterations() * int64_t(out.size()));
    parameters->Release();
}
// The build's work block comes from the temporary allocator, routed as in the player.
BENCHMARK(BM_BuildStrip)->Setup(RouteBenchmarkAllocators)->Arg(0)->Arg(4);

void BM_MemcpyStripBytes(benchmark::State& state)
{
    // The same count as in BM_BuildStrip, so equal arguments compare equal numbers of bytes; a
    // change to one formula belongs in both.
    const size_t vertices = 2 * kPoints + 2 * size_t(state.range(0)) * (kPoints - 2);
    // Both vectors are filled before the loop, so the timed copies do not include the first touch
    // of their memory.
    std::vector<uint8_t> in(vertices * kStripVertexSize, 7), out(in.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(vertices));
    state.SetBytesProcessed(state.iterations() * int64_t(out.size()));
}
BENCHMARK(BM_MemcpyStripBytes)->Setup(RouteBenchmarkAllocators)->Arg(0)->Arg(4);

constexpr int kRibbons = 1000;
constexpr int kRibbonPoints = 64;
// 1,000 * 2 * 64 = 128,000 vertices. There is no corner term, so the count fits only lines without
// corner vertices.
constexpr size_t kRibbonVertices = size_t(kRibbons) * 2 * kRibbonPoints;

void BM_BuildRibbons(benchmark::State& state)
{
    LineParameters* parameters = new LineParameters();
    parameters->widthMultiplier = 0.2f;
    // Lines of one shape at different places: every one is prepared and written on its own.
    std::vector<float> positions;
    for (int line = 0; line < kRibbons; ++line)
        for (int i = 0; i < kRibbonPoints; ++i)
        {
            positions.push_back(static_cast<float>(i) * 0.5f);
            positions.push_back(std::sin(static_cast<float>(i + line) * 0.7f) + static_cast<float>(line));
            positions.push_back(2.0f);
        }
    std::vector<uint8_t> out(kRibbonVertices * kStripVertexSize);
    for (auto _ : state)
    {
        // One cursor serves the 1,000 calls of a pass and goes back to the start only between
        // passes.
        uint8_t* cursor = out.data();
        for (int line = 0; line < kRibbons; ++line)
            BuildStripGeometry(cursor, *parameters, Matrix4x4f::identity, Matrix4x4f::identity,
                               positions.data() + size_t(line) * kRibbonPoints * 3, nullptr, kRibbonPoints, false,
                               0.0f);
        benchmark::DoNotOptimize(cursor);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kRibbonVertices));
    state.SetBytesProcessed(state.iterations() * int64_t(out.size()));
    parameters->Release();
}
BENCHMARK(BM_BuildRibbons)->Setup(RouteBenchmarkAllocators);

void BM_MemcpyRibbonBytes(benchmark::State& state)
{
    std::vector<uint8_t> in(kRibbonVertices * kStripVertexSize, 7), out(in.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kRibbonVertices));
    state.SetBytesProcessed(state.iterations() * int64_t(out.size()));
}
BENCHMARK(BM_MemcpyRibbonBytes)->Setup(RouteBenchmarkAllocators);
} // namespace
