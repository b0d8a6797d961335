/*
 * Describes an animator controller as a tree of records: ControllerConstant points to layers and
 * state machines, a machine to its states, transitions and selectors, and a state to its blend
 * trees. Links across the tree are plain indices: a layer names its machine, a transition its
 * destination, a state its tree per layer slot. IsControllerConstantValid checks those indices
 * before play, and CreateControllerMemory and its siblings size the per-animator records from the
 * counts here. A record's Transfer lists its fields in stored order, and StateConstant alone also
 * converts older stored versions.
 */
#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/BlendTreeConstant.h"
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/HumanPoseMaskTransfer.h"
#include "Runtime/Animation/animcore/SkeletonMask.h"
#include "Runtime/Animation/animcore/ValueArray.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

// The controller's constant block: layers, state machines with their states, transitions and
// conditions, and the declaration and defaults of its parameters.

namespace animcore
{
// The smallest record: it has no arrays or pointers of its own. Both TransitionConstant and
// SelectorTransitionConstant reach it through an array of pointers, so a change to its fields
// alters the stored form of both.
struct ConditionConstant
{
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;

    static const char* GetTypeString() { return "ConditionConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_EventID, "m_EventID");
        transfer.Transfer(m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
    }
};

// Serves a state's own transitions and a machine's any-state list alike; validation runs the same
// TransitionsValid over both.
struct TransitionConstant
{
    // Destinations at or above this are selector states.
    static constexpr uint32_t kSelectorStateEncoder = 30000;

    // Count and array go together: validation accepts a null array when the count is 0, but with a
    // count of 2 the array and both of its entries must be present.
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    // One number covers two index spaces. 7 is entry 7 of the machine's states, while 30002 is
    // selector 2, since 30002 - 30000 = 2. Validation also accepts 0xFFFFFFFF, as no destination.
    uint32_t m_DestinationState = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    // Nonzero by default although m_HasExitTime starts false, so the flag, not this value, tells
    // whether there is an exit time.
    float m_ExitTime = 0.9f;
    bool m_HasExitTime = false;
    bool m_HasFixedDuration = false;
    int32_t m_InterruptionSource = 0;
    bool m_OrderedInterruption = true;
    bool m_CanTransitionToSelf = false;

    static const char* GetTypeString() { return "TransitionConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The count has no Transfer call of its own; it is handed over together with its array so
        // that the two stay in step.
        TransferBlobArray(transfer, m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray");
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_UserID, "m_UserID");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
        transfer.Transfer(m_HasExitTime, "m_HasExitTime");
        transfer.Transfer(m_HasFixedDuration, "m_HasFixedDuration");
        // The two flags above can leave the stream off the boundary the integer below needs.
        // Readers and writers share this function, so they align at the same place; dropping the
        // call would shift the later fields of data already stored.
        transfer.Align();
        transfer.Transfer(m_InterruptionSource, "m_InterruptionSource");
        transfer.Transfer(m_OrderedInterruption, "m_OrderedInterruption");
        transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.Align();
    }
};

// Carries just conditions and a destination, with none of the duration, offset or interruption
// fields of TransitionConstant.
struct SelectorTransitionConstant
{
    // Encoded like TransitionConstant::m_DestinationState, so a selector can lead on to another
    // selector (30000 and above) as well as to a state.
    uint32_t m_Destination = 0;
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;

    static const char* GetTypeString() { return "SelectorTransitionConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Destination, "m_Destination");
        TransferBlobArray(transfer, m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray");
    }
};

// An entry selector when m_IsEntry is set, else an exit selector.
struct SelectorStateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    bool m_IsEntry = false;

    static const char* GetTypeString() { return "SelectorStateConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_IsEntry, "m_IsEntry");
        transfer.Align();
    }
};

// Only in stored states of version 2 or lower: the clip IDs whose clip indices start at m_IndexOffset.
struct LeafInfoConstant
{
    uint32_t m_Count = 0;
    // Entry i belongs to clip index m_IndexOffset + i: with an offset of 4, three IDs stand for
    // clip indices 4, 5 and 6.
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_IDArray, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};

// Old states named blend-tree leaves by clip ID; they now hold clip indices (the last match wins).
struct StateConstant;
void RemapLeafClipIDsToIndices(StateConstant& state, const LeafInfoConstant* infos, uint32_t infoCount);

// Holds what one state plays and how it is left. Its motions are found in two steps: the layer
// slot picks an entry of m_BlendTreeConstantIndexArray, and that entry picks the tree.
struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // Per synchronized-layer slot, the index into m_BlendTreeConstantArray; -1: no motion.
    uint32_t m_BlendTreeConstantIndexCount = 0;
    // With the entries 0, -1, 1, the machine's own layer plays tree 0, the first synchronized
    // layer has no motion and the second plays tree 1. Entries other than -1 must be below
    // m_BlendTreeConstantCount.
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    uint32_t m_SpeedParamID = 0;
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    uint32_t m_TimeParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "StateConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Comes before the fields because the branches below compare the stored version with 1 and
        // 2. A layout change that old data must survive needs a higher number here and a branch of
        // its own.
        transfer.SetVersion(3);
        TransferBlobArray(transfer, m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray");
        TransferBlobArray(transfer, m_BlendTreeConstantIndexCount, m_BlendTreeConstantIndexArray,
                          "m_BlendTreeConstantIndexArray");
        TransferBlobArray(transfer, m_BlendTreeConstantCount, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(m_TimeParamID, "m_TimeParamID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        // The comparison is made at compile time, so only ConvertingReadTransfer needs to offer
        // IsVersionAtMost; for other transfer types the branch is not instantiated.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // The stored value is read above and then dropped: a version 1 state stored with an
            // offset of 0.25 loads with 0, while a version 2 state keeps its 0.25.
            if (transfer.IsVersionAtMost(1))
                m_CycleOffset = 0.0f;
        }
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Has to follow the read of m_BlendTreeConstantArray, because the remap rewrites the
            // leaves of those trees. Version 3 leaves already hold clip indices, and remapping
            // them would take an index for an ID.
            if (transfer.IsVersionAtMost(2))
            {
                // Read into the block's allocator; the infos stay there unreferenced.
                uint32_t infoCount = 0;
                OffsetPtr<LeafInfoConstant> infos;
                TransferBlobArray(transfer, infoCount, infos, "m_LeafInfoArray");
                RemapLeafClipIDsToIndices(*this, infos.Get(), infoCount);
            }
        }
        transfer.Align();
    }
};

// States, transitions and selectors refer to each other by position in this machine's arrays, so
// reordering the states or selectors means rewriting the destinations and m_DefaultState too.
struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    // Position i in this array is reached through the destination 30000 + i, so selectors are
    // numbered apart from the states.
    uint32_t m_SelectorStateConstantCount = 0;
    OffsetPtr<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    // An index into m_StateConstantArray. It must be below the state count once there is a state;
    // a machine without states has nothing for it to name, and validation then ignores it.
    uint32_t m_DefaultState = 0;
    // The state machine's own layer and the layers synchronized to it; each state has one motion per slot.
    uint32_t m_SynchronizedLayerCount = 0;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray");
        TransferBlobArray(transfer, m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray,
                          "m_AnyStateTransitionConstantArray");
        TransferBlobArray(transfer, m_SelectorStateConstantCount, m_SelectorStateConstantArray,
                          "m_SelectorStateConstantArray");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_SynchronizedLayerCount, "m_SynchronizedLayerCount");
    }
};

// Connects a layer to the machine it plays. Layers may share a machine by using the same
// m_StateMachineIndex with different slots, which pick different motions from the same states.
struct LayerConstant
{
    // Marks a layer without a machine. Validation skips such a layer before looking at its slot,
    // so m_StateMachineSynchronizedLayerIndex then has no range to keep.
    static constexpr uint32_t kNoStateMachine = 0xFFFFFFFF;

    uint32_t m_StateMachineIndex = kNoStateMachine;
    // 0 for the state machine's own layer, above 0 for a layer synchronized to it.
    uint32_t m_StateMachineSynchronizedLayerIndex = 0;
    HumanPoseMask m_BodyMask{};
    // Validation does not require a mask, so code that reads it has to allow for null.
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    // Copied into ControllerMemory::m_LayerWeights when the memory is created; an existing memory
    // does not follow later changes to it.
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineSynchronizedLayerIndex, "m_StateMachineSynchronizedLayerIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The stored name includes the cast text and so differs from the member's name. It has to
        // stay as it is, because the converting read goes by field names.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

// The root of the tree. The layer and machine arrays may be empty, but both value records are
// required: validation fails and CreateControllerMemory returns null without them.
struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    // Gives each parameter a type and a slot among the values of that type; m_DefaultValues holds
    // the starting contents of those slots.
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_LayerCount, m_LayerArray, "m_LayerArray");
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
};

// Gives back the two pointer arrays and the record itself (null pointers skipped); the caller gives
// back the layers, state machines and value records first.
void DestroyControllerConstantRecord(ControllerConstant* constant, memory::RuntimeBaseAllocator& allocator);

// The earlier field names of stored controller data, for the converting read; run at module start-up.
void RegisterControllerConstantFieldRenames();
} // namespace animcore
