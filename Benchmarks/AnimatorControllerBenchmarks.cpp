/*
 * Times the freeform blend-tree walk on its own, and then whole frames of 1,000 state-machine
 * layers that keep cross-fading between two states using that tree. The state machine drives a
 * small mixer through its interface, and the mixer passes each tree evaluation on to the real
 * walk. Constants, memory, workspaces and inputs come from a chained allocator that must outlive
 * them. The controller has to be complete before its memory is created, and each machine is
 * started once before frames are evaluated.
 */
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"
#include "Runtime/Animation/animcore/ControllerMemory.h"
#include "Runtime/Animation/animcore/StateMachineEvaluation.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Tests/Fixtures/Animation/ControllerTestSupport.h"

using namespace animcore;
using namespace animcore::statemachine;
using namespace controllertest;

namespace
{
constexpr uint32_t kLayerCount = 1000;
// ShareOfFrame is a rate that is then inverted, so it gives elapsed time / (iterations * 0.0167).
// A frame of all layers that takes 1.67 ms reports 0.1.
constexpr double kFrameBudgetSeconds = 0.0167;
// The same ids name the controller's parameters and the root's two blend inputs, and they must
// agree for the walk to find its values.
constexpr uint32_t kX = 0x100, kY = 0x200;

// Weights a state's clips through the real blend-tree walk, as the Animator's mixer does.
class WalkingMixer : public IStateMachineMixer
{
public:
    void SetInputWeight(MixerInput input, float weight) override { m_Weights[input] = weight; }
    // A connected tree counts as one motion, and a slot without a tree counts as none. The input
    // is 0 or 1, as the arrays have two entries.
    uint32_t CountWeightedMotionInputs(MixerInput state) const override { return m_Trees[state] != nullptr ? 1 : 0; }
    void ClearMotionInputWeights(MixerInput) override {}
    void ConnectBlendTree(MixerInput state, const BlendTreeConstant* tree) override { m_Trees[state] = tree; }
    float EvaluateBlendTree(MixerInput, const BlendTreeConstant& tree, const BlendTreeInput& input,
                            BlendTreeOutput& output, BlendTreeWorkspace& workspace, bool, float) override
    {
        // The qualifier is needed: inside the class the plain name finds this member function,
        // which hides the free function that does the walk.
        animcore::EvaluateBlendTree(tree, input, output, workspace, nullptr);
        return output.m_Duration;
    }
    bool SetMotionTime(MixerInput, const MotionTime&) override { return true; }
    void SetNoWriteDefaults(MixerInput, bool) override {}
    // Only slot 1 is emptied; slot 0 keeps its tree.
    void Reset() override { m_Trees[1] = nullptr; }
    void MoveCurrentMotionAside(bool, bool) override {}
    void MarkCurrentInterrupted() override {}
    bool CurrentCarriesNoMotion() const override { return false; }

    float m_Weights[2] = {0, 0};

private:
    const BlendTreeConstant* m_Trees[2] = {nullptr, nullptr};
};

// Presents a usable context that has no behaviours, so the timed frames contain no behaviour work.
// A message that is sent all the same is dropped.
class AlwaysValid : public IStateMachineBehaviourContext
{
public:
    bool IsValid() const override { return true; }
    bool IsReadyForMessages() const override { return true; }
    bool HasStateMachineBehaviours() const override { return false; }
    void SendStateMachineMessage(uint32_t, bool, int32_t, StateMachineMessageKind) override {}
};

// A root over nine clips on a 3 x 3 grid, blended freeform (cartesian) by two parameters.
BlendTreeConstant* GridTree(ChainedAllocator& allocator)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    BlendTreeNodeConstant* root = Append(tree->m_NodeCount, tree->m_NodeArray, allocator);
    root->m_BlendType = kBlendTreeFreeformCartesian2D;
    root->m_BlendEventID = kX;
    root->m_BlendEventYID = kY;
    constexpr uint32_t n = 9;
    ResizeBlobArray(root->m_ChildCount, root->m_ChildIndices, n, &allocator);
    root->m_Blend2dData.Set(allocator.Construct<Blend2dDataConstant>());
    Blend2dDataConstant& data = *root->m_Blend2dData;
    ResizeBlobArray(data.m_ChildPositionCount, data.m_ChildPositionArray, n, &allocator);
    ResizeBlobArray(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, n * n, &allocator);
    ResizeBlobArray(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, n * n, &allocator);
    ResizeBlobArray(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, n, &allocator);
    for (uint32_t i = 0; i < n; ++i)
    {
        // The root is node 0 and the leaves are appended after it, so child i is node i + 1. The
        // integer division below picks the row: child 5 lands at (1, 0) and child 4 at the centre.
        root->m_ChildIndices[i] = i + 1;
        data.m_ChildPositionArray[i] = Vector2f(static_cast<float>(i % 3) - 1.0f, static_cast<float>(i / 3) - 1.0f);
        BlendTreeNodeConstant* leaf = Append(tree->m_NodeCount, tree->m_NodeArray, allocator);
        leaf->m_ClipID = i;
        leaf->m_Duration = 1.0f;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        MotionNeighborList& list = data.m_ChildNeighborListArray[i];
        // Every other clip is listed as a neighbour, eight for each, so no pair is left out of the
        // walk to save time.
        ResizeBlobArray(list.m_Count, list.m_NeighborArray, n - 1, &allocator);
        uint32_t e = 0;
        for (uint32_t j = 0; j < n; ++j)
        {
            const Vector2f v(data.m_ChildPositionArray[j].x - data.m_ChildPositionArray[i].x,
                             data.m_ChildPositionArray[j].y - data.m_ChildPositionArray[i].y);
            // Row j, column i holds the vector from child i to child j. From child 4 at (0, 0) to
            // child 5 at (1, 0) it is (1, 0), stored at 5 * 9 + 4 = 49.
            data.m_ChildPairVectorArray[j * n + i] = v;
            const float square = v.x * v.x + v.y * v.y;
            // Stores one over the squared length, so (1, 1) gives 0.5. The diagonal has length
            // zero and gets 0 instead of a division by zero.
            data.m_ChildPairAvgMagInvArray[j * n + i] = square > 0 ? 1.0f / square : 0.0f;
            if (j != i)
                list.m_NeighborArray[e++] = j;
        }
    }
    return tree;
}

void BM_BlendTreeWalk(benchmark::State& state)
{
    ChainedAllocator allocator;
    ControllerConstant controller;
    SetParameters(controller, {{kX, kFloatType}, {kY, kFloatType}}, allocator);
    BlendTreeConstant* tree = GridTree(allocator);
    ValueArray* values = CreateValueArray(controller.m_Values.Get(), allocator);
    BlendTreeInput input{controller.m_Values.Get(), values};
    // The output is sized by the nine leaves, the workspace by all ten nodes.
    BlendTreeOutput* output = CreateBlendTreeOutput(GetBlendTreeLeafCount(*tree), allocator);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree->m_NodeCount, allocator);
    float angle = 0.0f;
    for (auto _ : state)
    {
        // The blend point circles at radius 0.8, inside the grid, and needs about 628 iterations
        // for a full turn. The weights therefore change from one iteration to the next. Float
        // values 0 and 1 are kX and kY, in the order given to SetParameters.
        angle += 0.01f;
        values->m_FloatValues[0] = 0.8f * std::cos(angle);
        values->m_FloatValues[1] = 0.8f * std::sin(angle);
        EvaluateBlendTree(*tree, input, *output, *workspace, nullptr);
        benchmark::DoNotOptimize(output->m_Duration);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlendTreeWalk);

// Every layer plays A and B on the grid tree and cross-fades between them on exit times.
struct CrossFadingLayers
{
    // Declared first and so destroyed last. The pointers below refer to memory it owns, which is
    // why nothing here deletes them.
    ChainedAllocator allocator;
    ControllerConstant controller;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
    ControllerInput* input = nullptr;
    // Given its full size at once because pointers holds the addresses of the elements, and
    // growing the vector would move them.
    std::vector<WalkingMixer> mixers = std::vector<WalkingMixer>(kLayerCount);
    std::vector<IStateMachineMixer*> pointers;
    AlwaysValid context;
    float weight = 1.0f;

    CrossFadingLayers()
    {
        SetParameters(controller, {{kX, kFloatType}, {kY, kFloatType}}, allocator);
        // All 2,000 states share this one tree; what changes per layer lives in the memory and the
        // workspace.
        BlendTreeConstant* tree = GridTree(allocator);
        for (uint32_t l = 0; l < kLayerCount; ++l)
        {
            StateMachineConstant* machine = AddLayerWithMachine(controller, allocator);
            StateConstant* a = AddState(*machine, 1, 0, allocator);
            StateConstant* b = AddState(*machine, 2, 1, allocator);
            a->m_BlendTreeConstantArray[0].Set(tree);
            b->m_BlendTreeConstantArray[0].Set(tree);
            for (StateConstant* from : {a, b})
            {
                // A leads to state 1 and B back to state 0, so the layers keep alternating for as
                // long as frames are evaluated.
                TransitionConstant* t = AddTransition(*from, from == a ? 1 : 0, allocator);
                t->m_HasExitTime = true;
                t->m_ExitTime = 0.5f;
                t->m_TransitionDuration = 1.0f;
            }
        }
        // These three are made from the controller, so they must follow the loop that adds the
        // layers.
        memory = CreateControllerMemory(controller, allocator);
        workspace = CreateControllerWorkspace(controller, allocator);
        input = CreateControllerInput(controller, allocator);
        for (WalkingMixer& mixer : mixers)
            pointers.push_back(&mixer);
        for (uint32_t l = 0; l < kLayerCount; ++l)
        {
            StateMachineOutput& output = *workspace->m_StateMachineOutput[l];
            // Points into the pointers vector, which is complete by now. Adding to it later, or
            // copying this struct, would leave the outputs with wrong addresses.
            output.m_Mixers = &pointers[l];
            output.m_MixerCount = 1;
            // Staggered so that the layers do not all switch in the same frame.
            memory->m_StateMachineMemory[l]->m_CurrentStatePreviousTime = static_cast<float>(l) / kLayerCount;
            StateMachineInput frame = Frame(l);
            StartStateMachine(*controller.m_StateMachineArray[l], frame, output, *memory->m_StateMachineMemory[l],
                              *workspace->m_StateMachineWorkspace[l]);
        }
    }

    // Describes one 1/60 s step for a layer. The result points at members of this object, so it
    // must not outlive it. Nothing here changes kX or kY, so the layers share one blend point.
    StateMachineInput Frame(uint32_t layer)
    {
        StateMachineInput frame{};
        frame.m_DeltaTime = 1.0f / 60.0f;
        frame.m_ControllerSpeed = 1.0f;
        frame.m_Values = memory->m_Values.Get();
        frame.m_SynchronizedLayerWeights = &weight;
        frame.m_Jump = &input->m_Jumps[layer];
        frame.m_BehaviourContext = &context;
        frame.m_Mode = 1;
        frame.m_LayerIndex = static_cast<int32_t>(layer);
        return frame;
    }

    // Advances each layer by one step on the calling thread and returns how many are in a
    // transition afterwards.
    uint32_t EvaluateFrame()
    {
        uint32_t fading = 0;
        for (uint32_t l = 0; l < kLayerCount; ++l)
        {
            const StateMachineInput frame = Frame(l);
            StateMachineMemory& state = *memory->m_StateMachineMemory[l];
            EvaluateStateMachine(*controller.m_StateMachineArray[l], frame, *workspace->m_StateMachineOutput[l], state,
                                 *workspace->m_StateMachineWorkspace[l]);
            fading += state.m_InTransition ? 1 : 0;
        }
        return fading;
    }
};

void BM_CrossFadingLayersPerFrame(benchmark::State& state)
{
    CrossFadingLayers layers;
    uint64_t fading = 0;
    for (auto _ : state)
        fading += layers.EvaluateFrame();
    state.SetItemsProcessed(state.iterations() * kLayerCount);
    // The mean share of layers that were fading: 7,000 over 10 frames of 1,000 layers gives 0.7.
    // It shows how much of the measured work is cross-fading.
    state.counters["FadingShare"] =
        static_cast<double>(fading) / (static_cast<double>(state.iterations()) * kLayerCount);
    // The time of one frame of all layers over the 16.7 ms frame.
    state.counters["ShareOfFrame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrossFadingLayersPerFrame)->Unit(benchmark::kMicrosecond);
} // namespace
