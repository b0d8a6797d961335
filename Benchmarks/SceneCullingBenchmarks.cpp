// Scene culling of 100,000 registry entries against six frustum planes: the culling jobs against a
// single-threaded brute-force loop (every entry's masks, layer plane and six planes tested one plane
// at a time). The ideal for the machine is the brute-force time divided by the cores; compare the
// job figure with BM_BruteForceCull / cores from the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <thread>
#include <vector>
#include "Benchmarks/Support/BenchmarkJobQueue.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
constexpr int32_t kEntryCount = 100000;
// Only its address matters: it gives the entries a non-null renderer pointer, which the null test
// in the brute-force loop requires. It is not a BaseRenderer and must not be dereferenced as one.
int s_RendererStandIn;

struct Scene
{
    CullingParameters parameters;
    std::vector<RendererEntry> entries;
    std::vector<AABB> bounds;

    Scene()
    {
        parameters = CullingParameters{};
        Matrix4x4f clip;
        clip.SetPerspective(60.0f, 1.5f, 0.3f, 500.0f);
        // The planes come from the projection alone, with no view matrix, so the camera sits at
        // the origin looking down negative z. That is why the boxes below get negative z values.
        ExtractFrustumPlanes(clip, parameters.cullingPlanes);
        parameters.cullingPlaneCount = kPlaneFrustumCount;
        parameters.cullingMask = 0xFFFFFFFFu;
        parameters.sceneCullingMask = kDefaultSceneCullingMask;
        parameters.layerCull = 1;
        // Each layer gets the projection's own far distance, so the layer test costs time without
        // narrowing the result.
        for (float& d : parameters.layerCullDistances)
            d = 500.0f;
        // A fixed seed makes the scene the same in every run, which keeps timings comparable.
        uint32_t seed = 7u;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2 to the
            // power of 24 then gives a value from 0 up to but not including 1.
            return (seed >> 8) / 16777216.0f;
        };
        for (int32_t i = 0; i < kEntryCount; ++i)
        {
            RendererEntry e = {};
            e.sceneCullingMask = kDefaultSceneCullingMask;
            e.renderer = reinterpret_cast<BaseRenderer*>(&s_RendererStandIn);
            // Truncation gives layers 0 to 7: a draw of 0.99 becomes 7.92 and then 7.
            e.layer = static_cast<int32_t>(next() * 8.0f);
            entries.push_back(e);
            // Centres spread over -400 to 400 in x and y and down to -600 in z, past the far plane
            // at 500, so some boxes fail on every side.
            bounds.push_back(AABB(Vector3f((next() - 0.5f) * 800.0f, (next() - 0.5f) * 800.0f, -next() * 600.0f),
                                  Vector3f(1.0f, 1.0f, 1.0f)));
        }
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_SceneCullingJobs(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // Made anew for each iteration, so setting up, allocating and releasing the results are
        // timed along with the culling.
        CullResults results;
        results.cullingParameters = scene.parameters;
        results.sources[kSourceSceneRenderers] =
            RendererSourceList{scene.bounds.data(), scene.entries.data(), scene.entries.size()};
        // Must come before scheduling, because the jobs write their visible indices into these
        // lists.
        results.AllocateVisibleIndices();
        ScheduleSceneCulling(results.rendererCullingFence, results, results.visibleIndices);
        // The wait has to finish before the size is read and before results goes out of scope,
        // since the jobs work on its memory.
        SyncFence(results.rendererCullingFence);
        benchmark::DoNotOptimize(results.visibleIndices[kSourceSceneRenderers].size);
    }
    state.SetItemsProcessed(state.iterations() * kEntryCount);
}

void BM_BruteForceCull(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Sized for every entry being visible, so the writes through count need no bounds check.
    std::vector<int32_t> visible(kEntryCount);
    const CullingParameters& p = scene.parameters;
    for (auto _ : state)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < kEntryCount; ++i)
        {
            const RendererEntry& e = scene.entries[i];
            // The cheap mask and flag tests come first, so rejected entries skip the plane tests.
            // Masking the layer with 31 keeps the shift within the 32-bit mask.
            if ((p.cullingMask & (1u << (e.layer & 31))) == 0 || (e.sceneCullingMask & p.sceneCullingMask) == 0 ||
                e.renderer == nullptr || (e.packed & RendererEntry::kRemovalPending) != 0)
                continue;
            // Takes the far plane's direction but the layer's own distance. This works as a
            // distance from the camera because the camera is at the origin.
            const Plane layerPlane = {p.cullingPlanes[kPlaneFrustumFar].normal, p.layerCullDistances[e.layer]};
            if (!IntersectAABBPlanes(scene.bounds[i], &layerPlane, 1) ||
                !IntersectAABBPlanes(scene.bounds[i], p.cullingPlanes, kPlaneFrustumCount))
                continue;
            visible[count++] = i;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kEntryCount);
}
} // namespace

BENCHMARK(BM_SceneCullingJobs)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Runs on the calling thread alone, but shares the set-up and the wall clock with the job version,
// so the two figures can be divided directly.
BENCHMARK(BM_BruteForceCull)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);
