/*
 * Times director work next to a plain C++ counterpart: preparing playable graphs against a
 * recursive walk over bare nodes, pooled handles against a vector behind a mutex, and bound float
 * writes against stores through raw pointers. The graph run builds its trees through a helper
 * object before the timed loop and gives them up in its destructor, so neither is timed. The two
 * handle runs use four threads on static state that thread 0 sets up before the loop. The graph
 * and float pairs count the same items per iteration, so their rates can be compared within a
 * pair.
 */
#include <benchmark/benchmark.h>
#include <mutex>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Director/Core/PlayableOutput.h"

namespace
{
// An output that asks for no evaluation callbacks and ignores source changes, so the graph has an
// output with a source while the work measured stays in the playables.
class BenchOutput : public PlayableOutput
{
public:
    explicit BenchOutput(PlayableGraph* graph) : PlayableOutput(0, graph) {}
    int32_t GetAcceptedPlayableKind() const override { return 0; }
    void GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>&) const override {}
    void OnSourceChanged() override {}
};

// Owns the graphs of one run. Every graph is a flat tree: with nodes = 8, one root and seven
// children connected straight to it, plus one output that reads the root.
struct Graphs
{
    std::vector<PlayableGraph*> graphs;
    Graphs(int count, int nodes)
    {
        for (int g = 0; g < count; ++g)
        {
            PlayableGraph* graph = PlayableGraph::Create("Bench");
            Playable* root = VZ_NEW(Playable, kMemDirector)(kPlayableKindAny);
            graph->AddPlayable(root);
            // Starts at 1 because the root already counts as a node.
            for (int n = 1; n < nodes; ++n)
            {
                Playable* child = VZ_NEW(Playable, kMemDirector)(kPlayableKindAny);
                graph->AddPlayable(child);
                Playable::Connect(child, 0, root, -1);
            }
            BenchOutput* output = VZ_NEW(BenchOutput, kMemDirector)(graph);
            graph->AddOutput(output);
            output->SetSourcePlayable(root);
            graphs.push_back(graph);
        }
    }
    ~Graphs()
    {
        for (PlayableGraph* graph : graphs)
            PlayableGraph::Destroy(graph->GetHandle());
        GetDirectorManager().PrepareGraphs();
    }
};

// The reference: the same time updates through a plain recursive walk.
struct PlainNode
{
    double time = 0.0;
    double speed = 1.0;
    std::vector<PlainNode*> inputs;
};
// The delta goes down unchanged while the speeds multiply along the path. With a delta of 0.016, a
// root of speed 2 moves by 0.032 and its child of speed 0.5 by 0.016 * 2 * 0.5 = 0.016.
void PlainWalk(PlainNode& node, double delta, double speed)
{
    node.time += delta * speed * node.speed;
    for (PlainNode* input : node.inputs)
        PlainWalk(*input, delta, speed * node.speed);
}

void BM_PrepareGraphs(benchmark::State& state)
{
    Graphs graphs(1000, 8);
    for (auto _ : state)
        for (PlayableGraph* graph : graphs.graphs)
        {
            // Every pass gives the graph a new frame id first, so no two passes prepare it under
            // the same one.
            graph->IncrementFrameId();
            graph->PrepareFrame(kPlayableEvaluationUpdate, 0, 0, false, 0.016);
        }
    // An item is a graph, not a node: one iteration covers 1000 graphs of 8 playables. The plain
    // walk counts its trees the same way.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PrepareGraphs);

void BM_PlainRecursiveWalk(benchmark::State& state)
{
    // The inner vectors get their full size here because the roots keep pointers to their
    // elements; resizing one later would leave those pointers dangling.
    std::vector<std::vector<PlainNode>> trees(1000, std::vector<PlainNode>(8));
    for (auto& tree : trees)
        for (size_t n = 1; n < tree.size(); ++n)
            tree[0].inputs.push_back(&tree[n]);
    for (auto _ : state)
        for (auto& tree : trees)
            PlainWalk(tree[0], 0.016, 1.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlainRecursiveWalk);

void BM_HandlePoolTakeRelease(benchmark::State& state)
{
    // Shared by the four threads. Google Benchmark holds the threads at the loop's start until all
    // have arrived, and again at its end, so thread 0 has made the pool before the first Take and
    // deletes it after the last Release.
    static DirectorHandlePool* pool = nullptr;
    if (state.thread_index() == 0)
        pool = new DirectorHandlePool();
    for (auto _ : state)
    {
        DirectorHandleNode* node = pool->Take();
        benchmark::DoNotOptimize(node);
        pool->Release(node);
    }
    if (state.thread_index() == 0)
    {
        delete pool;
        pool = nullptr;
    }
}
BENCHMARK(BM_HandlePoolTakeRelease)->Threads(4);

void BM_MutexVectorTakeRelease(benchmark::State& state)
{
    static std::mutex mutex;
    static std::vector<int*> free;
    static int storage[64];
    if (state.thread_index() == 0)
    {
        // The list is static and outlives a run, and the function is called more than once while
        // the iteration count is being found. Without the clear, each call would add the 64 slots
        // again.
        free.clear();
        for (int& slot : storage)
            free.push_back(&slot);
    }
    for (auto _ : state)
    {
        int* node = nullptr;
        {
            // Two short locks per iteration, one to take and one to give back. Each thread holds
            // at most one slot, so at least 60 of the 64 stay in the list.
            std::lock_guard<std::mutex> lock(mutex);
            if (!free.empty())
            {
                node = free.back();
                free.pop_back();
            }
        }
        benchmark::DoNotOptimize(node);
        if (node != nullptr)
        {
            std::lock_guard<std::mutex> lock(mutex);
            free.push_back(node);
        }
    }
}
BENCHMARK(BM_MutexVectorTakeRelease)->Threads(4);

void BM_SetFloatValue(benchmark::State& state)
{
    std::vector<float> values(10000, 0.0f);
    std::vector<BoundCurve> bound(values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        bound[i].bindType = kBindFloat;
        // Points into the vector's storage, so values must not grow once the bindings are made.
        bound[i].targetPtr = &values[i];
    }
    float value = 0.0f;
    for (auto _ : state)
    {
        value += 1.0f;
        for (const BoundCurve& b : bound)
            GenericAnimationBindingCache::SetFloatValue(b, value);
        // Makes the compiler treat the stores as read. Otherwise it could drop them, since the
        // next iteration overwrites the same floats.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SetFloatValue);

void BM_PlainFloatStores(benchmark::State& state)
{
    std::vector<float> values(10000, 0.0f);
    // The stores go through a list of pointers rather than straight over the array, so this loop
    // also loads a target address per write, as the bound curves do.
    std::vector<float*> targets(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        targets[i] = &values[i];
    float value = 0.0f;
    for (auto _ : state)
    {
        value += 1.0f;
        for (float* target : targets)
            *target = value;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainFloatStores);
} // namespace
