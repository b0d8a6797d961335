/*
 * Checks a controller constant from the root down and stops at the first index out of range or
 * required pointer that is null. Presence is tested before range at each level, because the loops
 * that follow dereference the entries directly. Machines are checked before layers, since a
 * layer's slot is compared with the count of the machine it names. Nothing is modified and no
 * state is kept between calls.
 */
#include "Runtime/Animation/animcore/ControllerConstantValidation.h"
#include <algorithm>

namespace animcore
{
namespace
{
constexpr uint32_t kNoDestination = 0xFFFFFFFF;

// An empty list passes even with a null array; a count of 3 with a null second entry fails.
// Callers dereference entries without a further test, so this has to run before their loops.
template <class T> bool AllPresent(const OffsetPtr<OffsetPtr<T>>& array, uint32_t count)
{
    if (count != 0 && array.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (array[i].IsNull())
            return false;
    return true;
}

// Works in two passes: the first totals the parameters of each type, the second requires each
// index to be below its type's total. With two floats and one int, the floats may use slots 0 and
// 1 and the int only slot 0.
bool ValuesValid(const ValueArrayConstant& values)
{
    uint32_t counts[kLastType] = {};
    for (uint32_t i = 0; i < values.m_Count; ++i)
    {
        const uint32_t type = values.m_ValueArray[i].m_Type;
        // The range test keeps a stored type from indexing past counts. Triggers are added to the
        // bools because they share slots: two bools and one trigger make slots 0 to 2.
        if (type < kLastType)
            ++counts[type == kTriggerType ? kBoolType : type];
    }
    // Needs the finished totals, since slots need not follow declaration order: the first float
    // listed may have slot 1.
    for (uint32_t i = 0; i < values.m_Count; ++i)
    {
        const ValueConstant& value = values.m_ValueArray[i];
        switch (value.m_Type)
        {
        case kFloatType:
        case kIntType:
        case kBoolType:
        case kPositionType:
        case kQuaternionType:
        case kScaleType:
            if (value.m_Index >= counts[value.m_Type])
                return false;
            break;
        case kTriggerType:
            // Compares with the bool total because counts[kTriggerType] stays 0, and a test
            // against that would reject every trigger.
            if (value.m_Index >= counts[kBoolType])
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// With 4 states and 2 selectors, 3 and 30001 pass while 4 and 30002 fail.
bool DestinationValid(uint32_t destination, uint32_t states, uint32_t selectors)
{
    // Tested first because 0xFFFFFFFF also lies above kSelectorStateEncoder and would otherwise be
    // rejected as a huge selector index.
    if (destination == kNoDestination)
        return true;
    if (destination < TransitionConstant::kSelectorStateEncoder)
        return destination < states;
    // Cannot wrap below zero: smaller destinations have returned already.
    return destination - TransitionConstant::kSelectorStateEncoder < selectors;
}

bool TransitionsValid(const OffsetPtr<OffsetPtr<TransitionConstant>>& list, uint32_t count, uint32_t states,
                      uint32_t selectors)
{
    if (!AllPresent(list, count))
        return false;
    for (uint32_t t = 0; t < count; ++t)
    {
        const TransitionConstant& transition = *list[t];
        if (!DestinationValid(transition.m_DestinationState, states, selectors) ||
            !AllPresent(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount))
            return false;
    }
    return true;
}

bool NodeValid(const BlendTreeNodeConstant& node, uint32_t nodeCount, uint32_t clipCount)
{
    // kNoClip is exempt from the range, so with a clipCount of 0 only nodes without a clip pass.
    if (node.m_ClipID != BlendTreeNodeConstant::kNoClip && node.m_ClipID >= clipCount)
        return false;
    if (node.m_ChildCount != 0 && node.m_ChildIndices.IsNull())
        return false;
    // Children are positions in the node array of the same tree, hence the bound is that tree's
    // own node count.
    for (uint32_t c = 0; c < node.m_ChildCount; ++c)
        if (node.m_ChildIndices[c] >= nodeCount)
            return false;
    // Nodes without 2D data skip this part. Neighbours are positions among the node's children, so
    // with n = 4 the entries must be 0 to 3.
    if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
    {
        const uint32_t n = data->m_ChildPositionCount;
        for (uint32_t i = 0; i < data->m_ChildNeighborListCount; ++i)
        {
            const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
            for (uint32_t e = 0; e < list.m_Count; ++e)
                if (list.m_NeighborArray[e] >= n)
                    return false;
        }
    }
    return true;
}

bool TreeValid(const BlendTreeConstant& tree, uint32_t clipCount)
{
    if (!AllPresent(tree.m_NodeArray, tree.m_NodeCount))
        return false;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (!NodeValid(*tree.m_NodeArray[i], tree.m_NodeCount, clipCount))
            return false;
    return true;
}

bool StateValid(const StateConstant& state, uint32_t states, uint32_t selectors, uint32_t clipCount)
{
    if (!TransitionsValid(state.m_TransitionConstantArray, state.m_TransitionConstantCount, states, selectors))
        return false;
    if (!AllPresent(state.m_BlendTreeConstantArray, state.m_BlendTreeConstantCount))
        return false;
    for (uint32_t i = 0; i < state.m_BlendTreeConstantIndexCount; ++i)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray[i];
        // -1 is a slot without motion. Other negative values are refused before the cast, so the
        // unsigned comparison sees only real indices.
        if (index != -1 && (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeConstantCount))
            return false;
    }
    for (uint32_t i = 0; i < state.m_BlendTreeConstantCount; ++i)
        if (!TreeValid(*state.m_BlendTreeConstantArray[i], clipCount))
            return false;
    return true;
}

// The state and selector counts are taken once and passed down, because destinations at any depth
// refer to this machine's own arrays.
bool MachineValid(const StateMachineConstant& machine, uint32_t clipCount)
{
    const uint32_t states = machine.m_StateConstantCount;
    const uint32_t selectors = machine.m_SelectorStateConstantCount;
    if (states != 0 && machine.m_DefaultState >= states)
        return false;
    if (!AllPresent(machine.m_StateConstantArray, states) ||
        !AllPresent(machine.m_SelectorStateConstantArray, selectors))
        return false;
    for (uint32_t s = 0; s < states; ++s)
        if (!StateValid(*machine.m_StateConstantArray[s], states, selectors, clipCount))
            return false;
    if (!TransitionsValid(machine.m_AnyStateTransitionConstantArray, machine.m_AnyStateTransitionConstantCount, states,
                          selectors))
        return false;
    // Selector transitions are a different type from the one TransitionsValid takes, so their
    // conditions and destinations are checked here by the same rules.
    for (uint32_t s = 0; s < selectors; ++s)
    {
        const SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[s];
        if (!AllPresent(selector.m_TransitionConstantArray, selector.m_TransitionConstantCount))
            return false;
        for (uint32_t t = 0; t < selector.m_TransitionConstantCount; ++t)
        {
            const SelectorTransitionConstant& transition = *selector.m_TransitionConstantArray[t];
            if (!DestinationValid(transition.m_Destination, states, selectors) ||
                !AllPresent(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount))
                return false;
        }
    }
    return true;
}
} // namespace

bool IsControllerConstantValid(const ControllerConstant& constant, uint32_t clipCount)
{
    // The null tests come first so that ValuesValid is given a record that exists.
    if (constant.m_Values.IsNull() || constant.m_DefaultValues.IsNull() || !ValuesValid(*constant.m_Values))
        return false;
    if (!AllPresent(constant.m_LayerArray, constant.m_LayerCount) ||
        !AllPresent(constant.m_StateMachineArray, constant.m_StateMachineCount))
        return false;
    // The limit on slots is the layer count but at least 1: three layers allow up to 3 slots, and
    // a controller without layers still allows 1.
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[m];
        // Each motion set is a layer playing the machine; the count sizes per-set records and is
        // not backed by stored elements.
        if (machine.m_SynchronizedLayerCount > std::max<uint32_t>(1, constant.m_LayerCount) ||
            !MachineValid(machine, clipCount))
            return false;
    }
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *constant.m_LayerArray[l];
        if (layer.m_StateMachineIndex == LayerConstant::kNoStateMachine)
            continue;
        // Guards the array access below, so it must stay ahead of it.
        if (layer.m_StateMachineIndex >= constant.m_StateMachineCount)
            return false;
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer.m_StateMachineIndex];
        // Slots start at 0: a machine with a count of 2 accepts 0 and 1, and one with a count of 0
        // cannot be used by a layer.
        if (layer.m_StateMachineSynchronizedLayerIndex >= machine.m_SynchronizedLayerCount)
            return false;
    }
    return true;
}
} // namespace animcore
