// Reads one input as the stored body of an animator controller, then plays what was read: the
// first byte picks the reader and the bytes (the rest of the input as it is, or a data-tool
// controller with the (offset, value) byte pairs after it written over it; odd first bytes read
// through the stored type tree). A constant that survives reading must hold together: its memory,
// workspace and a few evaluations of every state machine stay inside their records.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"
#include "Runtime/Animation/animcore/ControllerMemory.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Animation/animcore/StateMachineEvaluation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Fuzz/AnimatorControllerFuzzInput.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/PatchedObjectBody.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
using namespace animcore;
using namespace animcore::statemachine;
// The first call sets up the type system and makes the bodies; later calls return the same list.
// The setup has to come first because the bodies are made from registered classes.
const std::vector<ObjectBody>& Start()
{
    static const std::vector<ObjectBody> bodies = []
    {
        StartFuzzTypeSystem();
        return AnimatorControllerFuzzBases();
    }();
    return bodies;
}

// Weights a state's clips as the Animator's mixer would, through the real blend-tree walk.
class Mixer : public IStateMachineMixer
{
public:
    // The table is borrowed, not owned, and may be null when the controller has no bindings.
    explicit Mixer(const AnimationSetClipTable* table) : m_Table(table) {}
    void SetInputWeight(MixerInput, float) override {}
    uint32_t CountWeightedMotionInputs(MixerInput state) const override { return m_Trees[state] != nullptr ? 1 : 0; }
    void ClearMotionInputWeights(MixerInput) override {}
    // Keeps the tree pointer for this state, which makes CountWeightedMotionInputs answer 1 for
    // it; connecting null brings the answer back to 0.
    void ConnectBlendTree(MixerInput state, const BlendTreeConstant* tree) override { m_Trees[state] = tree; }
    float EvaluateBlendTree(MixerInput, const BlendTreeConstant& tree, const BlendTreeInput& input,
                            BlendTreeOutput& output, BlendTreeWorkspace& workspace, bool, float) override
    {
        // The namespace is spelled out because the member of the same name would otherwise hide
        // the free function.
        animcore::EvaluateBlendTree(tree, input, output, workspace, m_Table);
        return output.m_Duration;
    }
    bool SetMotionTime(MixerInput, const MotionTime&) override { return true; }
    void SetNoWriteDefaults(MixerInput, bool) override {}
    // Clears slot 1 only; the tree in slot 0 stays until ConnectBlendTree replaces it.
    void Reset() override { m_Trees[1] = nullptr; }
    void MoveCurrentMotionAside(bool, bool) override {}
    void MarkCurrentInterrupted() override {}
    bool CurrentCarriesNoMotion() const override { return false; }

private:
    const AnimationSetClipTable* m_Table;
    // Indexed directly by the MixerInput value, so only 0 and 1 have a slot.
    const BlendTreeConstant* m_Trees[2] = {nullptr, nullptr};
};

// Answers yes to each question about behaviours, so callers that ask first still go on to send
// their messages, which are then dropped.
class Context : public IStateMachineBehaviourContext
{
public:
    bool IsValid() const override { return true; }
    bool IsReadyForMessages() const override { return true; }
    bool HasStateMachineBehaviours() const override { return true; }
    void SendStateMachineMessage(uint32_t, bool, int32_t, StateMachineMessageKind) override {}
};

// Starts every state machine of the constant and evaluates each one eight times. The memory,
// workspace and input come from one local allocator and are given back to it at the end.
void Play(AnimatorController& controller)
{
    const ControllerConstant* constant = controller.GetControllerConstant(true);
    if (constant == nullptr)
        return;
    AnimationSetBindings* bindings = controller.GetAnimationSetBindings();
    const AnimationSetClipTable* table = bindings != nullptr ? bindings->clipTable : nullptr;
    memory::HeapAllocator allocator;
    ControllerMemory* memory = CreateControllerMemory(*constant, allocator);
    ControllerWorkspace* workspace = CreateControllerWorkspace(*constant, allocator);
    ControllerInput* input = CreateControllerInput(*constant, allocator);
    if (memory != nullptr && workspace != nullptr && input != nullptr)
    {
        Context context;
        for (uint32_t m = 0; m < constant->m_StateMachineCount; ++m)
        {
            const StateMachineConstant& machine = *constant->m_StateMachineArray[m];
            std::vector<Mixer> mixers(machine.m_SynchronizedLayerCount, Mixer(table));
            std::vector<IStateMachineMixer*> pointers;
            // Addresses are taken only after the vector has its full size, since growing it would
            // move the mixers.
            for (Mixer& mixer : mixers)
                pointers.push_back(&mixer);
            std::vector<float> weights(machine.m_SynchronizedLayerCount, 1.0f);
            StateMachineOutput& output = *workspace->m_StateMachineOutput[m];
            output.m_Mixers = pointers.data();
            output.m_MixerCount = static_cast<uint32_t>(pointers.size());
            StateMachineInput frame{};
            frame.m_DeltaTime = 0.1f;
            frame.m_ControllerSpeed = 1.0f;
            // The same array the step loop writes to, so the frame sees new parameter values
            // without being filled again.
            frame.m_Values = memory->m_Values.Get();
            frame.m_SynchronizedLayerWeights = weights.data();
            // State machines and layers are counted separately, so a machine index beyond the
            // layers gets no jump.
            frame.m_Jump = m < input->m_LayerCount ? &input->m_Jumps[m] : nullptr;
            frame.m_BehaviourContext = &context;
            frame.m_Mode = 1;
            StateMachineMemory& state = *memory->m_StateMachineMemory[m];
            StartStateMachine(machine, frame, output, state, *workspace->m_StateMachineWorkspace[m]);
            // Output, state and workspace carry over from step to step, so each evaluation
            // continues from the last. Eight steps of 0.1 cover 0.8 in all, longer than the 0.25
            // transition of the base bodies.
            for (int step = 0; step < 8; ++step)
            {
                ValueArray& values = *memory->m_Values;
                // Bools are false on even steps and true on odd ones, so conditions on them see
                // both values.
                for (uint32_t b = 0; b < values.m_BoolCount; ++b)
                    values.m_BoolValues[b] = (step & 1) != 0;
                for (uint32_t f = 0; f < values.m_FloatCount; ++f)
                    values.m_FloatValues[f] = 0.3f * step;
                EvaluateStateMachine(machine, frame, output, state, *workspace->m_StateMachineWorkspace[m]);
                ResetConsumedTriggers(*workspace, values);
            }
            // The mixers and their pointer list end with this pass of the loop while the workspace
            // lives on, so the output must not keep pointing at them.
            output.m_Mixers = nullptr;
            output.m_MixerCount = 0;
        }
    }
    DestroyControllerInput(input, allocator);
    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerMemory(memory, allocator);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::vector<ObjectBody>& bodies = Start();
    AnimatorController* read = ReadPatchedObjectBody<AnimatorController>(bodies, data, size, kMemAnimation);
    // No object was made from these bytes, so there is nothing to play or delete.
    if (read == nullptr)
        return 0;
    AnimatorController& controller = *read;
    // Comes before Play, which asks the controller for its constant and bindings.
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    Play(controller);
    // Deleted only after Play has returned, as the constant and clip table used there are reached
    // through the controller.
    DeleteObject(&controller);
    return 0;
}
