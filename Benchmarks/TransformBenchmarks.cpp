/*
 * Times world queries, root moves, hierarchy rebuilds and the collection of changed nodes on
 * chains where each transform is the parent of the next. Apart from the mask reference, a
 * benchmark first makes sure the engine's types are started, then builds its chains, times one
 * operation and deletes them again. The two that involve change tracking also register a system
 * with the shared change dispatch, mark every node slot as of interest to it, and unregister it
 * once the trees are gone. Two reference loops give a floor to compare with: reading a ready
 * matrix, and scanning plain masks.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"

// World queries walk the parent chain, so their cost grows with depth; a local setter marks the
// whole subtree, so its cost grows with the subtree's size.
namespace
{
void EnsureClasses()
{
    static bool started = false;
    if (started)
        return;
    // Set before the start, so a later benchmark in the same run returns above and the engine is
    // started once.
    started = true;
    StartBenchmarkEngine(EngineStart::kTypes);
}

Transform* NewTransform()
{
    return static_cast<Transform*>(
        Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
}

// A chain of depth nodes; returns them root first, hierarchy built.
std::vector<Transform*> BuildChain(int depth)
{
    // The root keeps its default local values. A depth of 1 or less still gives this one node, so
    // chain[0] and chain.back() are valid for callers.
    std::vector<Transform*> chain = {NewTransform()};
    for (int i = 1; i < depth; ++i)
    {
        Transform* child = NewTransform();
        child->m_LocalPosition = Vector3f(1.0f, 0.5f, 0.25f);
        // A turn of about 0.2 radians around z: the last two parts are the sine and cosine of half
        // that angle, 0.1. With the offset and uneven scale, each level adds a real rotation,
        // scale and translation to the walk.
        child->m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0998f, 0.995f);
        child->m_LocalScale = Vector3f(1.01f, 1.0f, 0.99f);
        child->SetParentInternal(chain.back());
        // The link is written in both directions here, the parent on the child and the child in
        // the parent's list, before the hierarchy is built from the root.
        chain.back()->GetChildrenInternal().push_back(child);
        chain.push_back(child);
    }
    // Built once, after the last link, so that it takes in the whole chain.
    chain[0]->RebuildTransformHierarchy();
    return chain;
}

void DeleteTree(std::vector<Transform*>& nodes)
{
    for (Transform* t : nodes)
        DeleteObject(t);
    // The pointers are dead after the loop; clearing the vector keeps a caller from using them.
    nodes.clear();
}

void BM_GetPosition(benchmark::State& state)
{
    EnsureClasses();
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    // The leaf has one ancestor fewer than the argument: 16 nodes put 15 above it.
    Transform* leaf = chain.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->GetPosition());
    DeleteTree(chain);
}
BENCHMARK(BM_GetPosition)->Arg(4)->Arg(16)->Arg(64);

void BM_GetLocalToWorldMatrix(benchmark::State& state)
{
    EnsureClasses();
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    Transform* leaf = chain.back();
    Matrix4x4f m;
    for (auto _ : state)
    {
        leaf->GetLocalToWorldMatrix(m);
        benchmark::DoNotOptimize(m);
    }
    DeleteTree(chain);
}
BENCHMARK(BM_GetLocalToWorldMatrix)->Arg(4)->Arg(16)->Arg(64);

void BM_SetLocalPositionOfRoot(benchmark::State& state)
{
    EnsureClasses();
    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    int32_t system = dispatch.RegisterSystem("Bench", kTransformChangeWorldT);
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    TransformHierarchy& h = *chain[0]->GetTransformHierarchyNoSync();
    dispatch.CacheKindMasks(h);
    // Runs over the capacity, not the number of nodes, so each slot a node could occupy is
    // covered. The hierarchy exists only after BuildChain, and the system index only after
    // registration, hence the order above.
    for (uint32_t i = 0; i < h.capacity; ++i)
        dispatch.SetSystemInterested(h, i, system, true);
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        chain[0]->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
    DeleteTree(chain);
    dispatch.UnregisterSystem(system);
}
BENCHMARK(BM_SetLocalPositionOfRoot)->Arg(16)->Arg(256)->Arg(4096);

void BM_RebuildHierarchy(benchmark::State& state)
{
    EnsureClasses();
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    // BuildChain has already built the hierarchy once, so the timed calls rebuild an existing one
    // with unchanged links.
    for (auto _ : state)
        chain[0]->RebuildTransformHierarchy();
    DeleteTree(chain);
}
BENCHMARK(BM_RebuildHierarchy)->Arg(16)->Arg(256);
// World position of a node with the given number of ancestors (the root is at depth 0).
void BM_GetPositionAtDepth(benchmark::State& state)
{
    EnsureClasses();
    // One node more than the argument, for the root: Arg(8) builds 9 nodes and the last has 8
    // ancestors.
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)) + 1);
    Transform* node = chain.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(node->GetPosition());
    DeleteTree(chain);
}
BENCHMARK(BM_GetPositionAtDepth)->Arg(1)->Arg(8)->Arg(32);

// Reference: the translation of an already computed world matrix.
void BM_CachedMatrixTranslation(benchmark::State& state)
{
    EnsureClasses();
    // Nine nodes, the same chain as the depth 8 case above, so those two results can be compared
    // directly.
    std::vector<Transform*> chain = BuildChain(9);
    Matrix4x4f cached;
    chain.back()->GetLocalToWorldMatrix(cached);
    for (auto _ : state)
    {
        // Makes the compiler assume the matrix may have changed, so the translation is read on
        // each pass and not once before the loop.
        benchmark::DoNotOptimize(cached);
        benchmark::DoNotOptimize(cached.GetPosition());
    }
    DeleteTree(chain);
}
BENCHMARK(BM_CachedMatrixTranslation);

// Divides evenly by the hierarchy counts used below: 100 chains of 1,000 nodes or 1,000 chains of
// 100. With 3 chains only 99,999 nodes would exist and the final check would fail.
constexpr int kChangedNodeCount = 100000;

struct CollectCounter
{
    // Atomic because blocks may be counted on several job workers at once. Relaxed order is
    // enough, as only the total matters.
    std::atomic<uint64_t> nodes{0};
};

void CountCollected(void* userData, int32_t, const TransformAccess*, const uint64_t*, uint32_t count)
{
    static_cast<CollectCounter*>(userData)->nodes.fetch_add(count, std::memory_order_relaxed);
}

// Collection of 100,000 changed nodes split into range(0) hierarchies, with range(1) job workers
// (0: no queue, the blocks run on the calling thread). Marking happens outside the timed region.
void BM_CollectChangedTransforms(benchmark::State& state)
{
    EnsureClasses();
    const int hierarchyCount = static_cast<int>(state.range(0));
    const int32_t workers = static_cast<int32_t>(state.range(1));
    // A queue is created only if workers are wanted and none exists, and the same flag decides on
    // destroying it, so a queue set up elsewhere is left alone.
    const bool ownQueue = workers > 0 && !JobQueueIsCreated();
    if (ownQueue)
        CreateJobQueue("Job", "Worker", workers);

    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    int32_t system = dispatch.RegisterSystem("BenchCollect", kTransformChangeWorldT);
    // The system's index becomes its bit in the masks: index 3 gives 8. The 64-bit one is needed
    // for indices above 30.
    const uint64_t bit = uint64_t(1) << system;

    std::vector<std::vector<Transform*>> chains;
    std::vector<TransformHierarchy*> hierarchies;
    for (int i = 0; i < hierarchyCount; ++i)
    {
        chains.push_back(BuildChain(kChangedNodeCount / hierarchyCount));
        TransformHierarchy& h = *chains.back()[0]->GetTransformHierarchyNoSync();
        dispatch.CacheKindMasks(h);
        for (uint32_t n = 0; n < h.capacity; ++n)
            dispatch.SetSystemInterested(h, n, system, true);
        hierarchies.push_back(&h);
    }

    CollectCounter counter;
    uint64_t expected = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (TransformHierarchy* h : hierarchies)
        {
            // Marking node 0 with its descendants covers the whole chain. Each pass marks and
            // queues anew, so every collection starts with the full set of changes.
            MarkNodeAndDescendantsChanged(*h, 0, bit, bit);
            dispatch.QueueChangedHierarchy(*h);
        }
        expected += kChangedNodeCount;
        state.ResumeTiming();
        dispatch.GetChangedTransforms(bit, &CountCollected, &counter, nullptr);
    }
    // The counter runs over all passes: 3 passes must give 300,000 nodes. Fewer or more means the
    // timing does not describe the intended work.
    if (counter.nodes.load() != expected)
        state.SkipWithError("collection missed changed nodes");
    state.SetItemsProcessed(static_cast<int64_t>(expected));

    for (std::vector<Transform*>& chain : chains)
        DeleteTree(chain);
    dispatch.UnregisterSystem(system);
    if (ownQueue)
        DestroyJobQueue();
}
BENCHMARK(BM_CollectChangedTransforms)
    ->Args({100, 0})
    ->Args({100, 4})
    ->Args({1000, 0})
    ->Args({1000, 4})
    ->Unit(benchmark::kMicrosecond);

// Reference: read and clear as many change-mask elements (bytes, then the 64-bit masks the
// hierarchies actually hold), set outside the timed region.
template <typename Element> void BM_ReadAndClearMasks(benchmark::State& state)
{
    std::vector<Element> masks(kChangedNodeCount);
    uint64_t expected = 0;
    uint64_t seen = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::fill(masks.begin(), masks.end(), Element(1));
        expected += kChangedNodeCount;
        state.ResumeTiming();
        Element* data = masks.data();
        uint64_t found = 0;
        for (int i = 0; i < kChangedNodeCount; ++i)
        {
            found += data[i] != 0 ? 1 : 0;
            data[i] = 0;
        }
        // Using the count keeps the reads, and the clobber below keeps the zero writes, which the
        // compiler could otherwise drop.
        benchmark::DoNotOptimize(found);
        benchmark::ClobberMemory();
        seen += found;
    }
    if (seen != expected)
        state.SkipWithError("reference missed set masks");
    state.SetItemsProcessed(static_cast<int64_t>(expected));
}
BENCHMARK_TEMPLATE(BM_ReadAndClearMasks, uint8_t)->Unit(benchmark::kMicrosecond);
// The same number of elements but eight times the memory: 800,000 bytes against 100,000.
BENCHMARK_TEMPLATE(BM_ReadAndClearMasks, uint64_t)->Unit(benchmark::kMicrosecond);
} // namespace
