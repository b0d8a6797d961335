/*
 * Turns input bytes into a controller constant, builds a well-filled one for seeds, and checks the
 * result of a read. GenerateControllerTree makes the type tree that a converting read follows;
 * ReadControllerConstantInput uses it or falls back to the binary read. The caller picks the tree,
 * because the reader does not look at the old-tree flag itself. Constants are built in the
 * caller's ChainedAllocator, which must outlive them. CheckReadControllerConstant takes the
 * constant after the read, along with the data size its counts are held against.
 */
#pragma once
// The form of a ControllerConstantFuzzer input, shared by the fuzzer, its seed writer and the
// regular tests that keep the inputs it found.
//
// Input: byte 0 holds the flags below, then the stored bytes of a controller constant up to the end.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

// 0x00 is the binary read, 0x01 the converting read and 0x03 the converting read on the old tree.
// 0x02 alone still reads binary, as the reader tests just the converting bit.
enum : uint8_t
{
    // Read against this build's type tree; else the binary read.
    kControllerFuzzConverting = 0x01,
    // The tree as older data stored it: earlier field names, a version-1 state.
    kControllerFuzzOldTree = 0x02,
};

// Runs a default constant through the generating transfer to record the fields, then edits the
// recorded nodes in place when the older form is wanted.
inline void GenerateControllerTree(TypeTree& tree, bool oldNames)
{
    animcore::ControllerConstant standIn;
    TypeTreeGenerateTransfer generate(tree, kNoTransferInstructionFlags);
    generate.Transfer(standIn, "Base");
    if (!oldNames)
        return;
    // Each pair is the current name and the older one. No older name appears in the first column,
    // so a node is renamed once at most, whatever the order of the pairs.
    static const char* const kRenames[][2] = {{"m_LayerArray", "m_HumanLayerArray"},
                                              {"m_StateMachineSynchronizedLayerIndex", "m_StateMachineMotionSetIndex"},
                                              {"m_SynchronizedLayerCount", "m_MotionSetCount"},
                                              {"m_PathID", "m_ID"}};
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        for (const auto& rename : kRenames)
            if (std::strcmp(node.Name(), rename[0]) == 0)
                tree.AssignNameString(node, rename[1]);
        // Matched by type, not by field name, so each StateConstant node gets the version wherever
        // it sits in the tree.
        if (std::strcmp(node.Type(), "StateConstant") == 0)
            tree.Nodes()[i].m_Version = 1;
    }
}

// Reads the input's constant into allocator's memory; null for an empty input.
inline animcore::ControllerConstant* ReadControllerConstantInput(const uint8_t* data, size_t size,
                                                                 animcore::memory::ChainedAllocator& allocator,
                                                                 const TypeTree* tree)
{
    if (size == 0)
        return nullptr;
    const uint8_t flags = data[0];
    // An input of the flag byte alone gives length 0; it still returns a constructed constant, not
    // null.
    const size_t length = size - 1;
    // 4096-byte blocks over a copy with room for the reader's last block.
    std::vector<uint8_t> bytes(data + 1, data + size);
    bytes.resize(length + 4096, 0);
    std::vector<uint8_t*> blocks;
    // With length 5000 the copy has 9096 bytes and the blocks start at 0, 4096 and 8192. The data
    // ends in the second block, which is whole; the short third one lies past the length given to
    // the cacher.
    for (size_t offset = 0; offset < bytes.size(); offset += 4096)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(length), 4096);
    animcore::ControllerConstant* constant = allocator.Construct<animcore::ControllerConstant>();
    // Without a tree the converting flag is ignored and the binary read runs.
    if ((flags & kControllerFuzzConverting) != 0 && tree != nullptr)
    {
        ConvertingReadTransfer transfer;
        transfer.Init(tree->Root(), 0, length, kNoTransferInstructionFlags, kMemTempAlloc).Init(&cacher, 0, length);
        // Must be set before Transfer, which allocates the constant's arrays through it. The
        // binary branch hands the same base pointer to its constructor.
        transfer.SetUserData(static_cast<animcore::memory::RuntimeBaseAllocator*>(&allocator));
        transfer.Transfer(*constant, "Base");
        transfer.GetCachedReader().End();
    }
    else
    {
        BinaryStreamReadTransfer transfer(kNoTransferInstructionFlags,
                                          static_cast<animcore::memory::RuntimeBaseAllocator*>(&allocator),
                                          kMemTempAlloc);
        transfer.GetCachedReader().Init(&cacher, 0, length);
        transfer.Transfer(*constant, "Base");
        transfer.GetCachedReader().End();
    }
    // The read reports no failure here, so a cut-off input returns a partly filled constant; users
    // must expect null elements.
    return constant;
}

// A controller with every record kind, for seeds and tests.
inline animcore::ControllerConstant* BuildSeedController(animcore::memory::ChainedAllocator& allocator)
{
    using namespace animcore;
    // Resizes a count and its array together, then constructs a default element for every slot.
    // The slots have to be set this way before code below dereferences them.
    auto pointers = [&](auto& count, auto& array, uint32_t n) {
        ResizeBlobArray(count, array, n, &allocator);
        for (uint32_t i = 0; i < n; ++i)
            array[i].Set(allocator.template Construct<typename std::remove_reference<decltype(*array[i])>::type>());
    };
    ControllerConstant* controller = allocator.Construct<ControllerConstant>();
    pointers(controller->m_LayerCount, controller->m_LayerArray, 2);
    controller->m_LayerArray[1]->m_StateMachineSynchronizedLayerIndex = 1;
    controller->m_LayerArray[0]->m_SkeletonMask.Set(allocator.Construct<SkeletonMask>());
    ResizeBlobArray(controller->m_LayerArray[0]->m_SkeletonMask->m_Count,
                    controller->m_LayerArray[0]->m_SkeletonMask->m_Data, 2, &allocator);
    pointers(controller->m_StateMachineCount, controller->m_StateMachineArray, 1);
    StateMachineConstant& machine = *controller->m_StateMachineArray[0];
    // Two synchronized layers match the two entries of m_LayerArray and cover index 1 given to the
    // second layer.
    machine.m_SynchronizedLayerCount = 2;
    pointers(machine.m_StateConstantCount, machine.m_StateConstantArray, 2);
    pointers(machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray, 1);
    pointers(machine.m_SelectorStateConstantCount, machine.m_SelectorStateConstantArray, 1);
    SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[0];
    pointers(selector.m_TransitionConstantCount, selector.m_TransitionConstantArray, 1);
    pointers(selector.m_TransitionConstantArray[0]->m_ConditionConstantCount,
             selector.m_TransitionConstantArray[0]->m_ConditionConstantArray, 1);
    // Just the first of the two states is filled in; the second stays as constructed, so the seed
    // holds both a full and a bare state.
    StateConstant& state = *machine.m_StateConstantArray[0];
    pointers(state.m_TransitionConstantCount, state.m_TransitionConstantArray, 1);
    pointers(state.m_TransitionConstantArray[0]->m_ConditionConstantCount,
             state.m_TransitionConstantArray[0]->m_ConditionConstantArray, 2);
    ResizeBlobArray(state.m_BlendTreeConstantIndexCount, state.m_BlendTreeConstantIndexArray, 2, &allocator);
    pointers(state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray, 1);
    BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    // Three nodes leave room for the root and its two children. The thresholds, positions and
    // neighbor lists below get two entries each to agree with that child count, and this one node
    // carries all three kinds of blend data.
    pointers(tree.m_NodeCount, tree.m_NodeArray, 3);
    BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    ResizeBlobArray(root.m_ChildCount, root.m_ChildIndices, 2, &allocator);
    root.m_Blend1dData.Set(allocator.Construct<Blend1dDataConstant>());
    ResizeBlobArray(root.m_Blend1dData->m_ChildCount, root.m_Blend1dData->m_ChildThresholdArray, 2, &allocator);
    root.m_Blend2dData.Set(allocator.Construct<Blend2dDataConstant>());
    ResizeBlobArray(root.m_Blend2dData->m_ChildPositionCount, root.m_Blend2dData->m_ChildPositionArray, 2, &allocator);
    ResizeBlobArray(root.m_Blend2dData->m_ChildNeighborListCount, root.m_Blend2dData->m_ChildNeighborListArray, 2,
                    &allocator);
    root.m_BlendDirectData.Set(allocator.Construct<BlendDirectDataConstant>());
    controller->m_Values.Set(allocator.Construct<ValueArrayConstant>());
    ResizeBlobArray(controller->m_Values->m_Count, controller->m_Values->m_ValueArray, 3, &allocator);
    // The lengths differ, 1 position, 2 floats and 3 bools, so a mix-up between these arrays
    // changes the stored form.
    controller->m_DefaultValues.Set(allocator.Construct<ValueArray>());
    ResizeBlobArray(controller->m_DefaultValues->m_PositionCount, controller->m_DefaultValues->m_PositionValues, 1,
                    &allocator);
    ResizeBlobArray(controller->m_DefaultValues->m_FloatCount, controller->m_DefaultValues->m_FloatValues, 2,
                    &allocator);
    ResizeBlobArray(controller->m_DefaultValues->m_BoolCount, controller->m_DefaultValues->m_BoolValues, 3,
                    &allocator);
    return controller;
}

// What a read constant must hold whatever the input: no count beyond what the bytes could carry,
// and a blob copy whose own blob is byte for byte the original's (the copy is self-contained).
inline bool CheckReadControllerConstant(animcore::ControllerConstant& constant, size_t dataSize)
{
    using namespace animcore;
    dynamic_array<uint8_t> original(kMemTempAlloc);
    WriteBlob(constant, original, false);
    memory::ChainedAllocator copies;
    size_t size = 0;
    // The copy lives in its own allocator, and the size CopyBlob reports must equal the length of
    // the blob written from the original.
    ControllerConstant* copy = CopyBlob(constant, copies, size);
    if (copy == nullptr || size != original.size())
        return false;
    dynamic_array<uint8_t> again(kMemTempAlloc);
    WriteBlob(*copy, again, false);
    // Sizes are compared first, which keeps memcmp within both buffers.
    if (again.size() != original.size() || std::memcmp(again.data(), original.data(), original.size()) != 0)
        return false;
    // Every stored element takes at least one byte.
    if (constant.m_LayerCount > dataSize || constant.m_StateMachineCount > dataSize)
        return false;
    // Elements a truncated stream never reached stay null.
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
    {
        // The count checks above have already bounded this loop by dataSize. For 10 bytes of data,
        // a machine with 10 states passes and one with 11 fails.
        const StateMachineConstant* machine = constant.m_StateMachineArray[i].Get();
        if (machine != nullptr && machine->m_StateConstantCount > dataSize)
            return false;
    }
    return true;
}
