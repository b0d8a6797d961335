// An outline over 1,000 quads (6,000 stream vertices, 30,000 out) against a memcpy of the bytes it
// writes: five times the stream's vertices.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Effects/Outline.h"

namespace
{
constexpr int32_t kQuads = 1000;
// A quad is two triangles, and the stream repeats the corners they share, so it holds six vertices
// for a quad instead of four.
constexpr int32_t kStreamVertices = kQuads * 6;

// The outline, on an object of its own, and the helper it rewrites.
VuruzEngine_UI_Outline* s_Outline = nullptr;
VuruzEngine_UI_VertexHelper* s_Helper = nullptr;

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};

// The initializer of the static runs once and its result is kept, so a failed start is not tried
// again and later calls return the same answer. Play mode is switched on and the messages are
// finalized before the game object is created.
bool EnsureOutline()
{
    static const bool ready = []
    {
        if (StartManagedBenchmarkRuntime("VuruzEngine.UI.dll") != nullptr)
            return false;
        SetIsPlaying(true);
        FinalizeEngineMessages();
        // The closing nullptr ends the list of component names.
        GameObject& gameObject = CreateGameObject("Outlined", "RectTransform", "CanvasRenderer", nullptr);
        s_Outline = reinterpret_cast<VuruzEngine_UI_Outline*>(
            AddBenchmarkScript(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Outline)));
        s_Helper = VertexHelper_New();
        return s_Outline != nullptr;
    }();
    return ready;
}

// The clear matters: the outline rewrites the helper in place, so without it the next pass would
// outline the previous result.
void FillQuads(VuruzEngine_UI_VertexHelper* vh)
{
    VertexHelper_Clear(vh);
    const VuruzEngine_Color32 white{255, 255, 255, 255};
    for (int32_t q = 0; q < kQuads; ++q)
    {
        // Forty quads to a row, 10 units apart and 8 wide: q = 41 lands at x = 10, y = 10.
        const float x = static_cast<float>(q % 40) * 10.0f, y = static_cast<float>(q / 40) * 10.0f;
        VertexHelper_AddVert(vh, VuruzEngine_Vector3{x, y, 0}, white, VuruzEngine_Vector2{0, 0});
        VertexHelper_AddVert(vh, VuruzEngine_Vector3{x, y + 8, 0}, white, VuruzEngine_Vector2{0, 1});
        VertexHelper_AddVert(vh, VuruzEngine_Vector3{x + 8, y + 8, 0}, white, VuruzEngine_Vector2{1, 1});
        VertexHelper_AddVert(vh, VuruzEngine_Vector3{x + 8, y, 0}, white, VuruzEngine_Vector2{1, 0});
        // For q = 1 the triangles are 4, 5, 6 and 6, 7, 4, which share the diagonal from 4 to 6
        // and wind the same way.
        VertexHelper_AddTriangle(vh, q * 4, q * 4 + 1, q * 4 + 2);
        VertexHelper_AddTriangle(vh, q * 4 + 2, q * 4 + 3, q * 4);
    }
}

void BM_OutlineThousandQuads(benchmark::State& state)
{
    if (!EnsureOutline())
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
    {
        // Refilling is kept out of the timing, because it must happen before each pass but is not
        // part of the effect.
        state.PauseTiming();
        FillQuads(s_Helper);
        state.ResumeTiming();
        Outline_ModifyMesh(s_Outline, s_Helper);
        benchmark::ClobberMemory();
    }
    // A helper the outline never touched would still hold the 4,000 vertices from FillQuads, not
    // 30,000.
    if (VertexHelper_get_currentVertexCount(s_Helper) != 5 * kStreamVertices)
        state.SkipWithError("the outline did not run");
    state.SetBytesProcessed(state.iterations() * 5 * kStreamVertices * static_cast<int64_t>(sizeof(VuruzEngine_UIVertex)));
}
BENCHMARK(BM_OutlineThousandQuads);

void BM_MemcpyFiveTimesTheVertexBytes(benchmark::State& state)
{
    // The same byte count that the outline reports for one pass.
    const size_t bytes = 5u * kStreamVertices * sizeof(VuruzEngine_UIVertex);
    std::vector<char> source(bytes, 1), target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyFiveTimesTheVertexBytes);
} // namespace
