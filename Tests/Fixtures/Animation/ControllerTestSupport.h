/*
 * Controller records are built in memory from a ChainedAllocator: Append adds a record to a
 * counted pointer array, Fill sets a counted value array, and the Add functions rest on these two.
 * AddLayerWithMachine gives the machine that AddState needs, a state takes transitions, and a
 * transition takes conditions. Nothing here frees a record, so the allocator must outlive the
 * controller. On the other side, RecordingMixer and RecordingContext keep what they are told in
 * public members, some of which a test sets beforehand to steer their answers.
 */
#pragma once
// Builds controller constants record by record for the evaluation tests, and stands in for the
// Animator's state-machine mixers and behaviour context while recording what the state machine
// asks of them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/StateMachineMixer.h"

namespace controllertest
{
using animcore::OffsetPtr;
using animcore::memory::ChainedAllocator;

// A new default record at the end of a pointer array (the old storage stays with the allocator).
template <class T> T* Append(uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, ChainedAllocator& allocator)
{
    // Only the pointer array is replaced; the records stay where they are, so pointers returned by
    // earlier calls remain usable. With two records an array of three is allocated, two pointers
    // are carried over, the new record goes into slot 2 and the count becomes 3.
    OffsetPtr<T>* old = array.Get();
    const uint32_t oldCount = count;
    auto* grown = static_cast<OffsetPtr<T>*>(allocator.Allocate(sizeof(OffsetPtr<T>) * (oldCount + 1), 8));
    // The allocated storage is raw, so each pointer is constructed before Set is called on it.
    for (uint32_t i = 0; i <= oldCount; ++i)
        new (grown + i) OffsetPtr<T>();
    for (uint32_t i = 0; i < oldCount; ++i)
        grown[i].Set(old[i].Get());
    T* record = allocator.Construct<T>();
    grown[oldCount].Set(record);
    array.Set(grown);
    count = oldCount + 1;
    return record;
}

// Replaces the contents rather than adding to them: the array takes the size of the list and is
// written from index 0, so {0} leaves one element of value 0.
template <class T>
void Fill(uint32_t& count, OffsetPtr<T>& array, std::initializer_list<T> values, ChainedAllocator& allocator)
{
    animcore::ResizeBlobArray(count, array, values.size(), &allocator);
    uint32_t i = 0;
    for (const T& value : values)
        array[i++] = value;
}

// Declares the parameters (ids with their types, slots numbered per type) with zero defaults.
inline void SetParameters(animcore::ControllerConstant& controller,
                          std::initializer_list<std::pair<uint32_t, uint32_t>> parameters, ChainedAllocator& allocator)
{
    using namespace animcore;
    // Fresh records on each call, so a second call replaces the earlier parameters; pass all of
    // them in one list.
    controller.m_Values.Set(allocator.Construct<ValueArrayConstant>());
    controller.m_DefaultValues.Set(allocator.Construct<ValueArray>());
    ValueArrayConstant& values = *controller.m_Values;
    ResizeBlobArray(values.m_Count, values.m_ValueArray, parameters.size(), &allocator);
    uint32_t floats = 0, ints = 0, bools = 0, i = 0;
    for (const auto& parameter : parameters)
    {
        const uint32_t type = parameter.second;
        // A reference, so that slot++ below advances the counter of that type. Float, int, float,
        // bool get slots 0, 0, 1, 0. A type that is neither float nor int shares the bool counter.
        uint32_t& slot = type == kFloatType ? floats : type == kIntType ? ints : bools;
        values.m_ValueArray[i++] = ValueConstant{parameter.first, type, slot++};
    }
    ValueArray& defaults = *controller.m_DefaultValues;
    // The counters have now reached the number of parameters of each type, which is why the
    // default arrays are sized after the loop: 2, 1 and 1 in the example above.
    ResizeBlobArray(defaults.m_FloatCount, defaults.m_FloatValues, floats, &allocator);
    ResizeBlobArray(defaults.m_IntCount, defaults.m_IntValues, ints, &allocator);
    ResizeBlobArray(defaults.m_BoolCount, defaults.m_BoolValues, bools, &allocator);
}

// A tree of one leaf node playing the clip.
inline animcore::BlendTreeConstant* LeafTree(uint32_t clip, ChainedAllocator& allocator)
{
    // Belongs to no state, unlike the tree AddState builds; the caller decides where to use it.
    animcore::BlendTreeConstant* tree = allocator.Construct<animcore::BlendTreeConstant>();
    animcore::BlendTreeNodeConstant* leaf = Append(tree->m_NodeCount, tree->m_NodeArray, allocator);
    leaf->m_ClipID = clip;
    leaf->m_Duration = 1.0f;
    return tree;
}

// A state with the name id that plays the clip in motion set 0.
inline animcore::StateConstant* AddState(animcore::StateMachineConstant& machine, uint32_t nameID, uint32_t clip,
                                         ChainedAllocator& allocator)
{
    animcore::StateConstant* state = Append(machine.m_StateConstantCount, machine.m_StateConstantArray, allocator);
    state->m_NameID = nameID;
    // Offsets keep the three ids of a state apart, so a test can tell which one it was given: name
    // 5 has path 1005 and full path 2005. Name ids below 1000 also keep different states from
    // colliding.
    state->m_PathID = nameID + 1000;
    state->m_FullPathID = nameID + 2000;
    // The one entry maps motion set 0 to tree 0, the tree appended next.
    Fill<int32_t>(state->m_BlendTreeConstantIndexCount, state->m_BlendTreeConstantIndexArray, {0}, allocator);
    animcore::BlendTreeConstant* tree =
        Append(state->m_BlendTreeConstantCount, state->m_BlendTreeConstantArray, allocator);
    animcore::BlendTreeNodeConstant* leaf = Append(tree->m_NodeCount, tree->m_NodeArray, allocator);
    leaf->m_ClipID = clip;
    leaf->m_Duration = 1.0f;
    return state;
}

// Sets the destination alone; the other fields keep their constructed defaults until the caller
// changes them through the returned pointer.
inline animcore::TransitionConstant* AddTransition(animcore::StateConstant& state, uint32_t destination,
                                                   ChainedAllocator& allocator)
{
    animcore::TransitionConstant* transition =
        Append(state.m_TransitionConstantCount, state.m_TransitionConstantArray, allocator);
    transition->m_DestinationState = destination;
    return transition;
}

// Each call adds one more condition to the transition. The id is stored as given, without a check
// that SetParameters declared it.
inline void AddCondition(animcore::TransitionConstant& transition, uint32_t mode, uint32_t id, float threshold,
                         ChainedAllocator& allocator)
{
    animcore::ConditionConstant* condition =
        Append(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray, allocator);
    condition->m_ConditionMode = mode;
    condition->m_EventID = id;
    condition->m_EventThreshold = threshold;
}

// One layer of weight 1 over one state machine with one motion set.
inline animcore::StateMachineConstant* AddLayerWithMachine(animcore::ControllerConstant& controller,
                                                           ChainedAllocator& allocator)
{
    animcore::LayerConstant* layer = Append(controller.m_LayerCount, controller.m_LayerArray, allocator);
    // Read before the machine is appended, while the count still equals the index the machine will
    // get: 0 for the first layer, 1 for the second.
    layer->m_StateMachineIndex = controller.m_StateMachineCount;
    layer->m_DefaultWeight = 1.0f;
    animcore::StateMachineConstant* machine =
        Append(controller.m_StateMachineCount, controller.m_StateMachineArray, allocator);
    // Matches the single tree index AddState gives each state.
    machine->m_SynchronizedLayerCount = 1;
    return machine;
}

// Input 0 and 1 hold what was connected; a state has motion while a tree is connected to it.
class RecordingMixer : public animcore::statemachine::IStateMachineMixer
{
public:
    using MixerInput = animcore::statemachine::MixerInput;

    void SetInputWeight(MixerInput input, float weight) override { weights[input] = weight; }
    // Depends on the connected tree alone; the recorded weights play no part.
    uint32_t CountWeightedMotionInputs(MixerInput state) const override { return connected[state] != nullptr ? 1 : 0; }
    void ClearMotionInputWeights(MixerInput) override {}
    void ConnectBlendTree(MixerInput state, const animcore::BlendTreeConstant* tree) override
    {
        // A null tree disconnects the input and is logged like any other connection.
        connected[state] = tree;
        calls.push_back(state == animcore::statemachine::kNextStateInput ? "connect next" : "connect current");
    }
    float EvaluateBlendTree(MixerInput, const animcore::BlendTreeConstant&, const animcore::BlendTreeInput&,
                            animcore::BlendTreeOutput&, animcore::BlendTreeWorkspace&, bool, float) override
    {
        // The output and workspace are left untouched; a test sets treeDuration to choose the
        // length reported for both inputs.
        return treeDuration;
    }
    bool SetMotionTime(MixerInput state, const animcore::statemachine::MotionTime& time) override
    {
        times[state] = time;
        return true;
    }
    void SetNoWriteDefaults(MixerInput, bool) override {}
    void Reset() override
    {
        // Input 0 keeps its tree, and the recorded weights and times stay as they were.
        connected[1] = nullptr;
        calls.push_back("reset");
    }
    // Logged only: the connected trees do not move.
    void MoveCurrentMotionAside(bool, bool) override { calls.push_back("move aside"); }
    void MarkCurrentInterrupted() override { calls.push_back("interrupted"); }
    bool CurrentCarriesNoMotion() const override { return false; }

    // Borrowed pointers, indexed by input like the two arrays below; an input above 1 would run
    // past their end.
    const animcore::BlendTreeConstant* connected[2] = {nullptr, nullptr};
    float weights[2] = {0.0f, 0.0f};
    animcore::statemachine::MotionTime times[2] = {};
    float treeDuration = 1.0f;
    // Connections, resets, moves aside and interruptions in the order they came; weights and times
    // are not logged here.
    std::vector<std::string> calls;
};

// Keeps every message in order, and can turn invalid in the middle of a run as if a behaviour had
// ended its own context.
class RecordingContext : public animcore::statemachine::IStateMachineBehaviourContext
{
public:
    struct Message
    {
        uint32_t fullPathID;
        bool entry;
        int32_t layer;
        int32_t kind;
    };

    bool IsValid() const override { return valid; }
    bool IsReadyForMessages() const override { return true; }
    bool HasStateMachineBehaviours() const override { return true; }
    void SendStateMachineMessage(uint32_t fullPathID, bool entry, int32_t layerIndex,
                                 animcore::statemachine::StateMachineMessageKind kind) override
    {
        // Stored before valid changes, so the message that invalidates the context is in the list
        // too. Later ones would still be recorded, which shows a test whether sending went on.
        messages.push_back(Message{fullPathID, entry, layerIndex, kind});
        if (invalidateOnMessage)
            valid = false;
    }

    bool valid = true;
    bool invalidateOnMessage = false;
    std::vector<Message> messages;
};
} // namespace controllertest
