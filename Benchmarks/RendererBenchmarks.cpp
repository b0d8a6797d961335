// Bounds refresh of 1,000 to 100,000 sprite renderers (10,000 is the measured case) through the renderer
// update manager (the transform-change collection, the per-type batched jobs and the registry bounds)
// against a plain loop that builds each world matrix from its TRS and transforms the same local box.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <thread>
#include <vector>
#include "Benchmarks/Support/BenchmarkJobQueue.h"
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Shared by all runs and only ever grows. It holds plain pointers to renderers that belong to
// their game objects.
struct Scene
{
    std::vector<SpriteRenderer*> renderers;
};

// Holds at least count renderers; the engine starts up on the first call.
Scene& GetScene(int count)
{
    static Scene scene;
    // An empty list marks the first call, so the engine is started before any game object is
    // created.
    if (scene.renderers.empty())
    {
        StartBenchmarkEngine(EngineStart::kMessages);
    }
    // Starts at the current size, so only the missing renderers are created. After the run with
    // 10,000, a request for 1,000 adds none and the scene still holds 10,000; callers must
    // therefore loop to their own count, not to the list's size.
    for (int i = static_cast<int>(scene.renderers.size()); i < count; ++i)
    {
        GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        // Lays the sprites out in rows of 100, using integer division for the row: sprite 250
        // lands at (50, 2).
        transform.SetLocalPosition(Vector3f(static_cast<float>(i % 100), static_cast<float>(i / 100), 0));
        transform.SetLocalScale(Vector3f(1.5f, 1.5f, 1));
        SpriteRenderer& renderer = *gameObject.QueryComponent<SpriteRenderer>();
        renderer.localBounds = AABB(Vector3f(0.32f, 0.16f, 0), Vector3f(0.32f, 0.16f, 0.1f));
        scene.renderers.push_back(&renderer);
    }
    // New renderers start out changed: refresh them before the timing.
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    return scene;
}

void BM_RendererBoundsRefresh(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Scene& scene = GetScene(count);
    RendererUpdateManager& manager = GetRendererUpdateManager();
    for (auto _ : state)
    {
        // Marking is kept out of the timing but must be repeated each iteration, because the
        // previous refresh has already dealt with the earlier changes.
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            manager.MarkRendererChanged(*scene.renderers[i]);
        state.ResumeTiming();
        // The timed part. Just the first count renderers were marked, even when the scene holds
        // more.
        manager.ProcessAllTransformChanges(GetRendererRegistryPtr());
    }
    benchmark::DoNotOptimize(scene.renderers[0]->worldBounds);
    state.SetItemsProcessed(state.iterations() * count);
}

// Uses no engine objects, only flat arrays allocated before the loop, so the timing covers the
// arithmetic and memory traffic alone.
void BM_PlainAABBTransformLoop(benchmark::State& state)
{
    struct Entry
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        AABB local;
    };
    const int count = static_cast<int>(state.range(0));
    std::vector<Entry> entries(count);
    // Repeats the positions, scale and local box that GetScene gives its sprites, with an identity
    // rotation, so both benchmarks compute the same bounds.
    for (int i = 0; i < count; ++i)
        entries[i] = Entry{Vector3f(static_cast<float>(i % 100), static_cast<float>(i / 100), 0),
                           Quaternionf(0, 0, 0, 1), Vector3f(1.5f, 1.5f, 1),
                           AABB(Vector3f(0.32f, 0.16f, 0), Vector3f(0.32f, 0.16f, 0.1f))};
    std::vector<Matrix4x4f> matrices(count);
    std::vector<AABB> bounds(count);
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            // Rebuilt every iteration, since making the matrix is part of the work compared. For
            // entry 250 the box centre ends up at (50.48, 2.24, 0), as 50 + 1.5 * 0.32 and 2 + 1.5
            // * 0.16.
            matrices[i].SetTRS(entries[i].position, entries[i].rotation, entries[i].scale);
            bounds[i] = TransformRendererBounds(entries[i].local, matrices[i].GetPtr());
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bounds.data());
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

// The arguments run in the order given, so the 10,000 case comes first and the scene grows again
// for 100,000. Real time is used because the refresh also runs on job threads.
BENCHMARK(BM_RendererBoundsRefresh)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->Arg(10000)->Arg(1000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAABBTransformLoop)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->Arg(10000)->Arg(1000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);
