// Shadow caster sorting against std::sort and a radix sort of the same keys, and one light's caster
// culling of 100,000 nodes in jobs against the same culling on one thread.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// Each sort benchmark copies one unsorted source array into a work array on every iteration and
// sorts the copy; the source comes from a fixed seed, so a given count yields the same keys for
// all three. The two culling benchmarks build the same CasterScene and time Cull, which schedules
// the work, waits on its fence and returns the size of one result list. What separates them is
// whether a job queue exists at that moment, so creating and destroying the queue must stay inside
// the benchmark that uses it.
std::vector<ShadowDrawItem> MakeItems(size_t count)
{
    std::mt19937_64 random(1234);
    std::vector<ShadowDrawItem> items(count);
    for (size_t i = 0; i < count; ++i)
        items[i] = ShadowDrawItem{random(), static_cast<uint32_t>(i), 0};
    return items;
}

// Sorts the 64-bit keys by one byte per pass, lowest byte first. Each pass is stable, so the order
// set by lower bytes survives among items that share a higher byte.
void RadixSort(std::vector<ShadowDrawItem>& items, std::vector<ShadowDrawItem>& scratch)
{
    scratch.resize(items.size());
    ShadowDrawItem* from = items.data();
    ShadowDrawItem* to = scratch.data();
    for (int pass = 0; pass < 8; ++pass)
    {
        const int shift = pass * 8;
        // Counts are stored one slot up so that the running sum turns them into start positions.
        // For digits 0, 0, 2 the slots 1 and 3 hold 2 and 1; after the sum, slot 0 is 0 and slot 2
        // is 2, which is where digit 2 begins.
        size_t counts[257] = {};
        for (size_t i = 0; i < items.size(); ++i)
            ++counts[((from[i].key >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b)
            counts[b + 1] += counts[b];
        // Walking forward while advancing each start position keeps items with equal digits in
        // order; the later passes depend on that.
        for (size_t i = 0; i < items.size(); ++i)
            to[counts[(from[i].key >> shift) & 0xFF]++] = from[i];
        // Eight passes mean eight swaps, so the last one writes into the caller's array. An odd
        // number of passes would leave the result in scratch.
        std::swap(from, to);
    }
}

void BM_SortShadowCasterDrawItems(benchmark::State& state)
{
    const std::vector<ShadowDrawItem> source = MakeItems(static_cast<size_t>(state.range(0)));
    std::vector<ShadowDrawItem> items;
    for (auto _ : state)
    {
        // The sort works in place, so without a fresh copy later iterations would get sorted
        // input. The copy is timed, here and in the other two sorts alike.
        items = source;
        SortShadowCasterDrawItems(items.data(), items.data() + items.size(), static_cast<int64_t>(items.size()));
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdSortShadowKeys(benchmark::State& state)
{
    const std::vector<ShadowDrawItem> source = MakeItems(static_cast<size_t>(state.range(0)));
    std::vector<ShadowDrawItem> items;
    for (auto _ : state)
    {
        items = source;
        std::sort(items.begin(), items.end(),
                  [](const ShadowDrawItem& a, const ShadowDrawItem& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RadixSortShadowKeys(benchmark::State& state)
{
    const std::vector<ShadowDrawItem> source = MakeItems(static_cast<size_t>(state.range(0)));
    // Scratch lives outside the loop, so only the first iteration pays for its allocation.
    std::vector<ShadowDrawItem> items, scratch;
    for (auto _ : state)
    {
        items = source;
        RadixSort(items, scratch);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SortShadowCasterDrawItems)->Arg(128)->Arg(2048)->Arg(65536);
BENCHMARK(BM_StdSortShadowKeys)->Arg(128)->Arg(2048)->Arg(65536);
BENCHMARK(BM_RadixSortShadowKeys)->Arg(128)->Arg(2048)->Arg(65536);

// 100,000 boxes in and around a camera's view, one directional light.
struct CasterScene
{
    // The source and candidate lists below hold raw pointers into these three vectors, so they
    // must not be resized once the constructor has taken their addresses.
    std::vector<AABB> bounds;
    std::vector<RendererEntry> entries;
    std::vector<int32_t> indices;
    RendererSourceList sources[kRendererSourceCount];
    VisibleIndexList candidates[kRendererSourceCount];
    ShadowCullData cullData;
    SharedLightState light{kMemDefault};

    explicit CasterScene(int32_t count)
    {
        std::mt19937 random(99);
        std::uniform_real_distribution<float> spread(-150.0f, 150.0f);
        bounds.resize(count);
        entries.resize(count);
        indices.resize(count);
        for (int32_t i = 0; i < count; ++i)
        {
            // Centres span -150 to 150 in x, -15 to 15 in y and -250 to 50 in z. The camera looks
            // down -z as far as 150, so some boxes lie behind it and some beyond its far plane.
            bounds[i] = AABB(Vector3f(spread(random), spread(random) * 0.1f, spread(random) - 100.0f),
                             Vector3f(0.5f, 0.5f, 0.5f));
            entries[i] = RendererEntry{};
            entries[i].packed = 1u << RendererEntry::kShadowCastingShift;
            indices[i] = i;
        }
        // All sources start empty; only the scene renderers are then filled in.
        for (int32_t j = 0; j < kRendererSourceCount; ++j)
        {
            sources[j] = RendererSourceList{nullptr, nullptr, 0};
            candidates[j] = VisibleIndexList{nullptr, 0, 0};
        }
        sources[kSourceSceneRenderers] = RendererSourceList{bounds.data(), entries.data(), uint64_t(count)};
        candidates[kSourceSceneRenderers] = VisibleIndexList{indices.data(), count, count};
        CullingSetup setup = {};
        Matrix4x4f worldToClip;
        // The matrix is a bare projection with no view transform, which puts the camera at the
        // origin. The near, far and field of view values set below repeat the numbers used here
        // and have to change with them.
        worldToClip.SetPerspective(60.0f, 1.5f, 0.3f, 150.0f);
        ExtractFrustumPlanes(worldToClip, setup.cameraCullPlanes);
        InvertMatrix4x4Full(worldToClip, setup.clipToWorld);
        setup.viewDirection = Vector3f(0, 0, -1);
        setup.cameraNear = 0.3f;
        setup.cameraFar = 150.0f;
        setup.parameters.lodParameters.fieldOfView = 60.0f;
        SetupShadowCullData(setup, true, 150.0f, cullData);
        light.m_Type = kLightDirectional;
        light.m_CullingMask = ~0u;
        Matrix4x4f rotation;
        rotation.SetBasis(Vector3f(1, 0, 0), Vector3f(0, 0.6f, 0.8f), Vector3f(0.3f, -0.8f, -0.52f));
        light.m_LocalToWorld = rotation;
    }

    int32_t Cull()
    {
        ShadowCasterCullRecord set;
        ShadowCasterCullingContext context = {sources, candidates, &cullData, ~0u, false};
        const SharedLightState* lights[1] = {&light};
        ShadowCasterCullRecord* sets[1] = {&set};
        ScheduleShadowCasterCulling(lights, sets, 1, context);
        // The record, the context and both pointer arrays are locals, and the list size is a
        // result of the scheduled work, so the wait has to come before the read and the return.
        SyncFence(set.fence);
        return set.lists[kSourceSceneRenderers].size;
    }
};

void BM_CasterCullingJobs(benchmark::State& state)
{
    // Queue and scene are set up before the loop, so starting the workers and filling the arrays
    // is not timed.
    CreateJobQueue("Job", "Worker", -1);
    CasterScene scene(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Cull());
    state.counters["workers"] = GetJobQueueWorkerCount();
    state.SetItemsProcessed(state.iterations() * 100000);
    // Without this the single-threaded benchmark, registered after this one, would find a queue
    // still running.
    DestroyJobQueue();
}

// The same culling without a job queue: one range, on this thread.
void BM_CasterCullingSingleThread(benchmark::State& state)
{
    CasterScene scene(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Cull());
    // Reports the hardware threads of the machine, not the number used here.
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.SetItemsProcessed(state.iterations() * 100000);
}

// Work done on worker threads does not show in the main thread's CPU time, so both benchmarks are
// measured by wall clock.
BENCHMARK(BM_CasterCullingJobs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CasterCullingSingleThread)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
