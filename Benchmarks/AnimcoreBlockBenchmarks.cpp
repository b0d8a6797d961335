/*
 * Measures the value-array operations and the controller blob copy against plain float loops and a
 * single memcpy that do comparable work. FloatBlend prepares the arrays for the mixing and
 * layering benchmarks, and BuildController makes the nested controller that both copy benchmarks
 * start from. Setup happens before the timed loops, and each benchmark builds its own data, so
 * none depends on another having run. The objects come from a chained allocator declared ahead of
 * them, which must live as long as they are used.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Runtime/Animation/animcore/InPlaceAllocator.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

namespace
{
constexpr uint32_t kValueCount = 1000;

// All the arrays are made from the same constant, so index i means the same value in each of them.
// The allocator owns them, and the raw pointers are valid only while this struct lives.
struct FloatBlend
{
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant;
    ValueArray* inputs[2];
    ValueArray* defaults;
    ValueArray* result;
    // Filled with ones, so no value is masked out and an operation handles all 1,000.
    ValueArrayMask* all;
    ValueArrayMask* written;
    // Collects the weight each value has received, which the completing step needs to know how
    // much of the default to add.
    ValueArrayWeight* weights;

    FloatBlend()
    {
        constant = CreateValueArrayConstantOfType(kFloatType, kValueCount, allocator);
        // The reference is what stores the new array in inputs; a plain pointer variable would
        // leave both entries unset.
        for (ValueArray*& input : inputs)
            input = CreateValueArray(constant, allocator);
        defaults = CreateValueArray(constant, allocator);
        result = CreateValueArray(constant, allocator);
        for (uint32_t i = 0; i < kValueCount; ++i)
        {
            // One input rises while the other falls, so value 250 is 0.25 in the first and 0.75 in
            // the second.
            inputs[0]->m_FloatValues[i] = 0.001f * i;
            inputs[1]->m_FloatValues[i] = 1.0f - 0.001f * i;
            defaults->m_FloatValues[i] = 0.5f;
        }
        all = CreateValueArrayMask(constant, allocator);
        ValueArrayMaskFill(*all, 1);
        written = CreateValueArrayMask(constant, allocator);
        weights = CreateValueArrayWeight(constant, allocator);
    }
};

// A mixer of two inputs over 1,000 floats: clear, two weighted adds, complete with defaults.
void BM_ValueArrayMixFloats(benchmark::State& state)
{
    FloatBlend blend;
    for (auto _ : state)
    {
        // Mask and weights are reset in each iteration. Otherwise the weights would carry over,
        // reaching 1.6 after the second pass, and the defaults would no longer be added.
        ValueArrayMaskClear(*blend.written);
        ValueArrayWeightFill(*blend.weights, 0.0f);
        ValueArrayWeightedAdd(*blend.inputs[0], *blend.all, *blend.result, *blend.written, *blend.weights, 0.3f);
        ValueArrayWeightedAdd(*blend.inputs[1], *blend.all, *blend.result, *blend.written, *blend.weights, 0.5f);
        ValueArrayCompleteWeight(blend.defaults, *blend.written, *blend.weights, *blend.result);
        benchmark::DoNotOptimize(blend.result->m_FloatValues[kValueCount - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}

// The same arithmetic as plain float loops over three arrays.
void BM_PlainLoopMixFloats(benchmark::State& state)
{
    // Same inputs, defaults and weights as in FloatBlend, so the two benchmarks calculate the same
    // mix.
    std::vector<float> a(kValueCount), b(kValueCount), d(kValueCount, 0.5f), out(kValueCount), weight(kValueCount);
    for (uint32_t i = 0; i < kValueCount; ++i)
    {
        a[i] = 0.001f * i;
        b[i] = 1.0f - 0.001f * i;
    }
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kValueCount; ++i)
        {
            weight[i] = 0.3f + 0.5f;
            out[i] = 0.3f * a[i] + 0.5f * b[i];
        }
        // The weights sum to 0.8, so the missing 0.2 comes from the defaults. For value 250 that
        // is 0.3 * 0.25 + 0.5 * 0.75 + 0.2 * 0.5 = 0.55. The test stays per value although it
        // succeeds for each one.
        for (uint32_t i = 0; i < kValueCount; ++i)
            if (weight[i] < 1.0f)
                out[i] += (1.0f - weight[i]) * d[i];
        benchmark::DoNotOptimize(out[kValueCount - 1]);
        // Makes the compiler assume memory is read here, so it has to finish the stores in each
        // iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}

// One partial layer over 1,000 floats.
void BM_ValueArrayLayerBlendFloats(benchmark::State& state)
{
    FloatBlend blend;
    for (auto _ : state)
    {
        // Cleared each time so that one iteration's mask does not carry over into the next.
        ValueArrayMaskClear(*blend.written);
        ValueArrayLayerBlend(*blend.defaults, *blend.inputs[0], *blend.all, false, *blend.result, *blend.written, 0.4f);
        benchmark::DoNotOptimize(blend.result->m_FloatValues[kValueCount - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}

void BM_PlainLoopLayerBlendFloats(benchmark::State& state)
{
    std::vector<float> s(kValueCount), d(kValueCount, 0.5f), out(kValueCount);
    for (uint32_t i = 0; i < kValueCount; ++i)
        s[i] = 0.001f * i;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kValueCount; ++i)
            out[i] = s[i] * 0.4f + (1.0f - 0.4f) * d[i];
        benchmark::DoNotOptimize(out[kValueCount - 1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}

// Sizes an array of offset pointers, gives each slot its own new object and returns the first, so
// the caller can go on filling that one. The other objects stay as constructed. n must be at least
// 1, since slot 0 is read at the end.
template <class T> T* Pointers(uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, uint32_t n, memory::ChainedAllocator& a)
{
    ResizeBlobArray(count, array, n, &a);
    for (uint32_t i = 0; i < n; ++i)
        array[i].Set(a.Construct<T>());
    return array[0].Get();
}

// A controller of 4 layers over 2 state machines of 16 states, each with 4 transitions of 2
// conditions and a 3-node blend tree, and 64 parameters.
ControllerConstant* BuildController(memory::ChainedAllocator& a)
{
    ControllerConstant* controller = a.Construct<ControllerConstant>();
    Pointers(controller->m_LayerCount, controller->m_LayerArray, 4, a);
    Pointers(controller->m_StateMachineCount, controller->m_StateMachineArray, 2, a);
    // The two machines hold 32 states, 128 transitions, 256 conditions and 96 tree nodes, each a
    // separate object. Following all those pointers is the work a blob copy has to do. The
    // controller is only copied here, not evaluated, so most fields keep their constructed values.
    for (uint32_t m = 0; m < 2; ++m)
    {
        StateMachineConstant& machine = *controller->m_StateMachineArray[m];
        Pointers(machine.m_StateConstantCount, machine.m_StateConstantArray, 16, a);
        for (uint32_t s = 0; s < 16; ++s)
        {
            StateConstant& state = *machine.m_StateConstantArray[s];
            state.m_NameID = s;
            Pointers(state.m_TransitionConstantCount, state.m_TransitionConstantArray, 4, a);
            for (uint32_t t = 0; t < 4; ++t)
                Pointers(state.m_TransitionConstantArray[t]->m_ConditionConstantCount,
                         state.m_TransitionConstantArray[t]->m_ConditionConstantArray, 2, a)
                    ->m_EventID = t;
            ResizeBlobArray(state.m_BlendTreeConstantIndexCount, state.m_BlendTreeConstantIndexArray, 1, &a);
            BlendTreeConstant* tree = Pointers(state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray, 1, a);
            BlendTreeNodeConstant* root = Pointers(tree->m_NodeCount, tree->m_NodeArray, 3, a);
            ResizeBlobArray(root->m_ChildCount, root->m_ChildIndices, 2, &a);
            root->m_Blend1dData.Set(a.Construct<Blend1dDataConstant>());
            ResizeBlobArray(root->m_Blend1dData->m_ChildCount, root->m_Blend1dData->m_ChildThresholdArray, 2, &a);
        }
    }
    // The default values are laid out from this constant, so it has to be set first.
    controller->m_Values.Set(CreateValueArrayConstantOfType(kFloatType, 64, a));
    controller->m_DefaultValues.Set(CreateValueArray(controller->m_Values.Get(), a));
    return controller;
}

void BM_CopyBlobController(benchmark::State& state)
{
    memory::ChainedAllocator source;
    ControllerConstant* controller = BuildController(source);
    // Passed to each CopyBlob call and read after the loop as the bytes of one copy.
    size_t size = 0;
    // The copies land in one buffer, as the memcpy below copies into one.
    std::vector<uint8_t> target(1 << 20);
    for (auto _ : state)
    {
        // A new allocator per iteration starts again at the front of the buffer, so the 1 MiB only
        // has to hold one copy.
        memory::InPlaceAllocator copies(target.data(), target.size());
        benchmark::DoNotOptimize(CopyBlob(*controller, copies, size));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The physical limit: one copy of the finished block.
void BM_MemcpyControllerBlock(benchmark::State& state)
{
    memory::ChainedAllocator source;
    ControllerConstant* controller = BuildController(source);
    dynamic_array<uint8_t> block(kMemTempAlloc);
    // Flattens the controller into one block before timing starts. The loop then moves bytes
    // without following a pointer, and the target has exactly the block's size.
    WriteBlob(*controller, block, false);
    std::vector<uint8_t> target(block.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), block.data(), block.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
} // namespace

// Each operation is registered directly before its plain counterpart, so the two stand next to
// each other in the report.
BENCHMARK(BM_ValueArrayMixFloats);
BENCHMARK(BM_PlainLoopMixFloats);
BENCHMARK(BM_ValueArrayLayerBlendFloats);
BENCHMARK(BM_PlainLoopLayerBlendFloats);
BENCHMARK(BM_CopyBlobController);
BENCHMARK(BM_MemcpyControllerBlock);
