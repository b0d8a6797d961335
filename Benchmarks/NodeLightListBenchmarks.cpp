// Per-node light lists for 10,000 render nodes and 64 visible point lights: the list jobs against a
// single-threaded double loop (every node against every light, then the node's entries sorted).
// The ideal for the machine is the double-loop time divided by the cores; compare the job figure
// with BM_NodeLightDoubleLoop / cores from the same run.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>
#include "Benchmarks/Support/BenchmarkJobQueue.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
constexpr int32_t kNodeCount = 10000;
constexpr int32_t kLightCount = 64;

// The input both benchmarks read. It is filled once by the constructor and not changed by the
// timed loops; states keeps the light pointers so that the destructor can release them.
struct Scene
{
    RenderNodeQueue queue{kMemTempAlloc};
    VisibleLightSet lights;
    std::vector<SharedLightState*> states;

    Scene()
    {
        uint32_t seed = 11u;
        auto next = [&seed]() {
            // The state wraps modulo 2^32, and its top 24 bits divided by 2^24 give a value in [0,
            // 1). From seed 11 the first state is 1,032,213,998, which yields about 0.2403, or a
            // coordinate of about -25.97 after the scaling below.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        queue.ResizeNodes(kNodeCount);
        queue.rendererNodeCount = kNodeCount;
        for (int32_t i = 0; i < kNodeCount; ++i)
        {
            RenderNode& node = queue.GetNodes()[i];
            node = RenderNode{};
            const Vector3f c((next() - 0.5f) * 100.0f, (next() - 0.5f) * 100.0f, (next() - 0.5f) * 100.0f);
            node.worldMatrix.SetTranslate(c);
            // Both boxes carry the same 0.5 extents, one around c and one around the origin, to
            // agree with the translation in worldMatrix. The double loop tests a light against
            // both, so they have to describe the same place.
            node.worldAABB = AABB(c, Vector3f(0.5f, 0.5f, 0.5f));
            node.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            node.lightmapIndex = 0xFFFF;
        }
        LightCullingPlane plane = {Vector3f(0, 0, -1), 0.0f, 1000.0f, true, 0xFFFFFFFFu};
        LightCullingInfo info = {};
        info.farDistance = 1000.0f;
        const LightScreenRect rects[2] = {{0, 0, 1, 1}, {0, 0, 0, 0}};
        for (int32_t i = 0; i < kLightCount; ++i)
        {
            SharedLightState* light = VZ_NEW_ALIGNED(SharedLightState, kMemTempAlloc, 16)(kMemTempAlloc);
            light->m_Range = 15.0f;
            light->m_LocalToWorld.SetTranslate(
                Vector3f((next() - 0.5f) * 100.0f, (next() - 0.5f) * 100.0f, (next() - 0.5f) * 100.0f));
            // Range and transform are set before this call and before MakeLocalLightData, which is
            // given the position and range read back from the light.
            light->Precalc();
            VisibleLightData record;
            MakeLocalLightData(plane, info, *light, light->m_LocalToWorld.GetPosition(), light->m_Range, rects, false,
                               true, 1.0f, record);
            lights.Append(record);
            states.push_back(light);
        }
        // Has to equal the number of records appended above, since this scene holds point lights
        // and no other kind.
        lights.pointCount = kLightCount;
    }
    ~Scene()
    {
        lights.Clear();
        for (SharedLightState* light : states)
            light->Release();
    }
};

// Built on the first call, which both benchmarks make ahead of their timed loop, so the set-up
// stays out of the figures.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_NodeLightJobs(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        PerNodeLightLists lists;
        JobFence fence;
        ScheduleNodeLightCulling(1, scene.queue, scene.lights, NodeLightCullingHooks{8, nullptr}, lists, fence);
        // The jobs fill lists, so the fence must be waited on before the entries are read and
        // before lists is destroyed at the end of the iteration.
        SyncFence(fence);
        benchmark::DoNotOptimize(lists.entries.size());
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount * kLightCount);
}

void BM_NodeLightDoubleLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        std::vector<PerNodeLightEntry> entries;
        // Node n owns the entries from offsets[n] up to offsets[n + 1], hence one slot more than
        // there are nodes. If node 0 has three lights and node 1 none, the offsets begin 0, 3, 3.
        std::vector<uint32_t> offsets(kNodeCount + 1);
        for (int32_t n = 0; n < kNodeCount; ++n)
        {
            const RenderNode& node = scene.queue.GetNode(n);
            // Kept as an index, not an iterator, because push_back may reallocate entries while
            // the node's lights are gathered.
            const size_t start = entries.size();
            offsets[n] = static_cast<uint32_t>(start);
            for (int32_t l = 0; l < kLightCount; ++l)
            {
                const VisibleLightData& light = scene.lights.records[l];
                // The world box is tested first; a light that misses it is skipped without the
                // transformed test.
                if (!IntersectAABBSphere(node.worldAABB, light.cullSphereCenter, light.cullSphereRadius) ||
                    !IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, node.transformType,
                                                    light.cullSphereCenter, light.cullSphereRadius))
                    continue;
                const float d2 = SqrMagnitude(node.worldAABB.center - light.position);
                // Importance falls with squared distance relative to range: full luminance at the
                // light's centre, luminance / 7.25 at half the range and luminance / 26 at the
                // range itself.
                entries.push_back(PerNodeLightEntry{l, light.luminance / (1.0f + 25.0f * d2 / (light.range * light.range))});
            }
            // Sorts just this node's tail, brightest first; starting at begin() would mix in the
            // entries of earlier nodes and break their offsets.
            std::sort(entries.begin() + start, entries.end(),
                      [](const PerNodeLightEntry& a, const PerNodeLightEntry& b) { return a.importance > b.importance; });
        }
        offsets[kNodeCount] = static_cast<uint32_t>(entries.size());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount * kLightCount);
}
} // namespace

// Measured in wall-clock time, since the main thread's CPU time would miss work done on job
// threads. The double loop uses the same clock so that the two figures can be compared.
BENCHMARK(BM_NodeLightJobs)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeLightDoubleLoop)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);
