// Render-node queue building per node: 10,000 visible renderers of one type whose job writer fills
// each node's common part, in jobs and on one thread, against memcpy of the same node bytes (the
// physical limit of writing the queue).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
constexpr int32_t kRendererCount = 10000;
constexpr uint32_t kType = 1;

// Implements just enough of BaseRenderer to be instantiated. AddAsRenderNode writes nothing and
// returns -1; the nodes come from the AddNodes callback registered for kType.
class BenchRenderer : public BaseRenderer
{
public:
    BenchRenderer() : BaseRenderer(kType) {}
    int32_t AddAsRenderNode(RenderNodeQueue&, const RenderNodeAddRequest&) override { return -1; }
    int32_t GetLayer() const override { return 0; }
};

// Consumes one run of equal-typed entries. It starts at context.position and leaves the position
// on the first entry of another type, or on context.end, so the caller can carry on from there.
void AddNodes(RenderNodeBuildContext& context)
{
    const uint32_t type = context.GetRendererType();
    // The end test comes first, so the type is not asked for once the position has passed the last
    // entry.
    while (context.position < context.end && context.GetRendererType() == type)
    {
        const RendererEntry& entry = context.GetEntry();
        // An entry awaiting removal uses up a position but no node slot. With three entries and
        // the middle one pending, position moves by 3 and writeIndex by 2, so the written nodes
        // stay contiguous.
        if ((entry.packed & RendererEntry::kRemovalPending) == 0)
        {
            RenderNode& node = context.nodes[context.writeIndex++];
            FillRenderNodeBasicData(*entry.renderer, node, 0.0f);
            node.lodMask = entry.lodMask;
        }
        ++context.position;
    }
}

// Owns the renderers and the arrays that lists and sources point into. Those views are raw
// pointers, so the vectors must not grow once the constructor has finished. Source kinds other
// than kSourceSceneRenderers stay zeroed.
struct Scene
{
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    std::vector<RendererEntry> entries;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices;
    VisibleIndexList lists[kVisibleListCount] = {};
    RendererSourceList sources[kVisibleListCount] = {};

    Scene()
    {
        for (int32_t i = 0; i < kRendererCount; ++i)
        {
            renderers.emplace_back(new BenchRenderer());
            RendererEntry entry = {};
            entry.renderer = renderers.back().get();
            entries.push_back(entry);
            bounds.push_back(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
            indices.push_back(i);
        }
        // Taken after the loop because push_back may reallocate and leave earlier data() pointers
        // dangling. The indices run 0, 1, 2 and so on, so every entry counts as visible.
        lists[kSourceSceneRenderers] = VisibleIndexList{indices.data(), kRendererCount, kRendererCount};
        sources[kSourceSceneRenderers] = RendererSourceList{bounds.data(), entries.data(), entries.size()};
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BuildQueue(benchmark::State& state)
{
    Scene& scene = GetScene();
    RenderNodeQueue queue(kMemTempJobAlloc);
    for (auto _ : state)
    {
        // The prepare result goes straight into the finish call, so an iteration covers the whole
        // build, including any wait for jobs.
        FinishPrepareRenderNodes(PrepareRenderNodes(queue, scene.lists, scene.sources, nullptr, 0, 0, nullptr),
                                 RenderNodeRequests{nullptr, 0});
        benchmark::DoNotOptimize(queue.GetNodes());
        // Empties the queue so the next iteration builds from the start. It sits inside the timed
        // loop, so its cost is part of the result.
        queue.Clear(true);
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
    state.SetBytesProcessed(state.iterations() * kRendererCount * static_cast<int64_t>(sizeof(RenderNode)));
}

// The job queue lives only for this call. Destroying it at the end keeps its workers from carrying
// over into BM_NodeQueueOneThread, which creates none.
void BM_NodeQueueJobs(benchmark::State& state)
{
    CreateJobQueue("Job", "Worker", -1);
    BuildQueue(state);
    DestroyJobQueue();
}

void BM_NodeQueueOneThread(benchmark::State& state)
{
    BuildQueue(state);
}

void BM_MemcpyNodeBytes(benchmark::State& state)
{
    std::vector<RenderNode> source(kRendererCount), destination(kRendererCount);
    std::memset(source.data(), 1, sizeof(RenderNode) * source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), sizeof(RenderNode) * source.size());
        benchmark::DoNotOptimize(destination.data());
        // Makes the compiler assume that memory is observed, so the repeated identical copies
        // cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
    state.SetBytesProcessed(state.iterations() * kRendererCount * static_cast<int64_t>(sizeof(RenderNode)));
}
} // namespace

namespace
{
// The renderer type's node callbacks, registered before its first run.
void RegisterCallbacks(const benchmark::State&)
{
    // The library calls Setup repeatedly, but a function-local static is initialised once, so the
    // callbacks are registered and the machine line printed a single time.
    static const bool registered = []
    {
        RegisterRendererNodeCallbacks(kType, &AddNodes, &AddNodes, nullptr, nullptr);
        std::printf("cores: %u, node bytes: %zu\n", std::thread::hardware_concurrency(), sizeof(RenderNode));
        return true;
    }();
    (void)registered;
}
} // namespace

// Wall-clock time is needed because CPU time of the main thread would leave out work done on job
// threads.
BENCHMARK(BM_NodeQueueJobs)->Setup(RegisterCallbacks)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeQueueOneThread)->Setup(RegisterCallbacks)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyNodeBytes)->Setup(RegisterCallbacks)->UseRealTime()->Unit(benchmark::kMicrosecond);
