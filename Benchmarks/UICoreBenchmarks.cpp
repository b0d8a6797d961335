/*
 * Two parts of the UI core are timed, each next to a loop that shows the least it could cost. The
 * engine benchmarks start the managed runtime themselves and skip with its message if that fails;
 * the two plain loops need no runtime. The fill and the copy take the same quad counts, 250 and
 * 4,000, and report bytes by the same record size, so their rates compare row by row. Managed
 * objects built for a run are held by handles, because the benchmark itself has only raw pointers
 * to them.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/VertexHelper.h"
#include "VuruzEngine/CoreModule/Mesh.h"

// The canvas update registry's frame pass with nothing queued against an empty loop (the pass's
// fixed cost), and the vertex helper's FillMesh against a memcpy of the same vertices as 76-byte
// records (the copy floor).
namespace
{
// The benchmark's objects live in static roots' place: a strong handle each.
template <typename T> T* Kept(T* object)
{
    scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(object), true);
    return object;
}

void BM_RegistryPassNothingDirty(benchmark::State& state)
{
    if (const char* failure = StartManagedBenchmarkRuntime())
        return state.SkipWithError(failure);
    VuruzEngine_UI_CanvasUpdateRegistry* registry = CanvasUpdateRegistry_get_instance();
    for (auto _ : state)
    {
        CanvasUpdateRegistry_PerformUpdate(registry);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RegistryPassNothingDirty);

void BM_EmptyLoop(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::ClobberMemory();
}
BENCHMARK(BM_EmptyLoop);

void BM_FillMesh(benchmark::State& state)
{
    if (const char* failure = StartManagedBenchmarkRuntime())
        return state.SkipWithError(failure);
    const int32_t quads = static_cast<int32_t>(state.range(0));
    VuruzEngine_UI_VertexHelper* vh = Kept(VertexHelper_New());
    for (int32_t q = 0; q < quads; ++q)
    {
        // Read before the four corners are added, so the triangles index this quad's own vertices.
        // For quad 3 it is 12, and the triangles are 12, 13, 14 and 14, 15, 12, sharing one
        // diagonal.
        const int32_t start = VertexHelper_get_currentVertexCount(vh);
        for (int32_t corner = 0; corner < 4; ++corner)
            VertexHelper_AddVert(vh, VuruzEngine_Vector3{static_cast<float>(q), static_cast<float>(corner), 0.0f},
                                 VuruzEngine_Color32{255, 255, 255, 255}, VuruzEngine_Vector2{0.5f, 0.5f});
        VertexHelper_AddTriangle(vh, start, start + 1, start + 2);
        VertexHelper_AddTriangle(vh, start + 2, start + 3, start);
    }
    VuruzEngine_Mesh* mesh = Kept(reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh))));
    // Allocation and construction are separate steps here, so the constructor must be called
    // before the first fill.
    Mesh_ctor(mesh);
    for (auto _ : state)
        VertexHelper_FillMesh(vh, mesh);
    state.SetBytesProcessed(state.iterations() * quads * 4 * static_cast<int64_t>(sizeof(VuruzEngine_UIVertex)));
    // Checked after the timing: 250 quads must leave 1,000 vertices in the mesh, or the time is
    // reported as an error.
    if (Mesh_get_vertexCount(mesh) != quads * 4)
        state.SkipWithError("the mesh was not filled");
}
BENCHMARK(BM_FillMesh)->Arg(250)->Arg(4000);

void BM_MemcpyUIVertices(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0)) * 4 * sizeof(VuruzEngine_UIVertex);
    std::vector<char> source(bytes, 1), target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyUIVertices)->Arg(250)->Arg(4000);
} // namespace
