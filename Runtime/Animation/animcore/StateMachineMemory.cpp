/*
 * Builds and releases the records that a layer's state machine runs on, all through the caller's
 * allocator. Blend-tree scratch is sized by walking the trees that the states play and taking the
 * largest, so one set of buffers per motion set serves whichever state is active. Creation reports
 * failure by null or false instead of throwing, and the zeroed pointers and the motion set count
 * let one teardown path handle a half-built workspace. Each record must go back to the allocator
 * that made it.
 */
#include "Runtime/Animation/animcore/StateMachineMemory.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Animation/animcore/StateMachineEvaluation.h"

namespace animcore
{
namespace statemachine
{
namespace
{
// Null means either a count of 0 or a failed allocation, so a caller that must tell them apart
// tests the count first, as CreateMotionSetOutputs does.
template <class T> T** AllocatePointerArray(uint32_t count, memory::RuntimeBaseAllocator& allocator)
{
    if (count == 0)
        return nullptr;
    void* storage = allocator.Allocate(sizeof(T*) * count, alignof(T*));
    // Zeroed entries let teardown tell slots that were never filled from real records.
    if (storage != nullptr)
        std::memset(storage, 0, sizeof(T*) * count);
    return static_cast<T**>(storage);
}

// Visits by state, then by motion set. A tree shared by several slots is visited once for each,
// which does no harm to a maximum but would distort a sum.
template <class Visit> void ForEachPlayedTree(const StateMachineConstant& constant, Visit visit)
{
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant* state = constant.m_StateConstantArray[s].Get();
        if (state == nullptr)
            continue;
        for (uint32_t set = 0; set < constant.m_SynchronizedLayerCount; ++set)
            if (const BlendTreeConstant* tree = GetStateBlendTree(*state, set))
                visit(*tree);
    }
}
} // namespace

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant,
                                             memory::RuntimeBaseAllocator& allocator)
{
    // Values such as the -1 in m_TransitionIndex come from the member initialisers, so this record
    // is constructed, not zeroed like the workspace and output.
    StateMachineMemory* memory = allocator.Construct<StateMachineMemory>();
    if (memory == nullptr)
        return nullptr;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    const uint32_t count = constant.m_SynchronizedLayerCount;
    if (count != 0)
    {
        float* weights = static_cast<float*>(allocator.Allocate(sizeof(float) * count, alignof(float)));
        if (weights == nullptr)
        {
            // The record is not yet returned to anyone, so it has to be released here.
            allocator.Deallocate(memory);
            return nullptr;
        }
        std::fill(weights, weights + count, 0.0f);
        // The array and its count are set together, after the allocation has succeeded, so a
        // non-zero count always has weights behind it.
        memory->m_SynchronizedLayerAutoWeightArray.Set(weights);
        memory->m_SynchronizedLayerCount = count;
    }
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::RuntimeBaseAllocator& allocator)
{
    if (memory == nullptr)
        return;
    // The weights go first because their pointer is stored inside the record freed next.
    allocator.DeallocateIfNotNull(memory->m_SynchronizedLayerAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    // Trees of 3, 7 and 5 nodes give 7; a machine that plays no tree gives 0.
    ForEachPlayedTree(constant, [&](const BlendTreeConstant& tree) { largest = std::max(largest, tree.m_NodeCount); });
    return largest;
}

uint32_t GetLargestBlendTreeLeafCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    ForEachPlayedTree(constant,
                      [&](const BlendTreeConstant& tree) { largest = std::max(largest, GetBlendTreeLeafCount(tree)); });
    return largest;
}

// On false, whatever was made stays in the workspace, and the caller must run
// DestroyMotionSetOutputs. The array pointers are overwritten without being freed, so release
// earlier outputs before calling this again.
bool CreateMotionSetOutputs(StateMachineWorkspace& workspace, uint32_t motionSetCount, uint32_t nodeCount,
                            uint32_t outputEntryCount, memory::RuntimeBaseAllocator& allocator)
{
    // Stays 0 until all three arrays exist, because teardown indexes them up to this count.
    workspace.m_MotionSetCount = 0;
    workspace.m_OutputEntryCount = outputEntryCount;
    if (motionSetCount == 0)
        return true;
    workspace.m_BlendTreeInputs = AllocatePointerArray<BlendTreeInput>(motionSetCount, allocator);
    workspace.m_BlendTreeOutputs = AllocatePointerArray<BlendTreeOutput>(motionSetCount, allocator);
    workspace.m_BlendTreeWorkspaces = AllocatePointerArray<BlendTreeWorkspace>(motionSetCount, allocator);
    if (workspace.m_BlendTreeInputs == nullptr || workspace.m_BlendTreeOutputs == nullptr ||
        workspace.m_BlendTreeWorkspaces == nullptr)
        return false;
    // Set before the records are made: if set 1 of 3 fails, teardown still covers set 0 and
    // whatever was made for set 1.
    workspace.m_MotionSetCount = motionSetCount;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        workspace.m_BlendTreeInputs[i] = CreateBlendTreeInput(allocator);
        workspace.m_BlendTreeOutputs[i] = CreateBlendTreeOutput(outputEntryCount, allocator);
        workspace.m_BlendTreeWorkspaces[i] = CreateBlendTreeWorkspace(nodeCount, allocator);
        if (workspace.m_BlendTreeInputs[i] == nullptr || workspace.m_BlendTreeOutputs[i] == nullptr ||
            workspace.m_BlendTreeWorkspaces[i] == nullptr)
            return false;
    }
    return true;
}

void DestroyMotionSetOutputs(StateMachineWorkspace& workspace, memory::RuntimeBaseAllocator& allocator)
{
    for (uint32_t i = 0; i < workspace.m_MotionSetCount; ++i)
    {
        DestroyBlendTreeInput(workspace.m_BlendTreeInputs[i], allocator);
        DestroyBlendTreeOutput(workspace.m_BlendTreeOutputs[i], allocator);
        DestroyBlendTreeWorkspace(workspace.m_BlendTreeWorkspaces[i], allocator);
    }
    // One or two of the arrays can be null here when their allocation failed midway.
    allocator.DeallocateIfNotNull(workspace.m_BlendTreeInputs);
    allocator.DeallocateIfNotNull(workspace.m_BlendTreeOutputs);
    allocator.DeallocateIfNotNull(workspace.m_BlendTreeWorkspaces);
    // With null pointers and a count of 0, a second call does nothing and the workspace can be
    // filled again.
    workspace.m_BlendTreeInputs = nullptr;
    workspace.m_BlendTreeOutputs = nullptr;
    workspace.m_BlendTreeWorkspaces = nullptr;
    workspace.m_MotionSetCount = 0;
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t outputEntryCount,
                                                   memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(StateMachineWorkspace), alignof(StateMachineWorkspace));
    if (storage == nullptr)
        return nullptr;
    StateMachineWorkspace* workspace = static_cast<StateMachineWorkspace*>(storage);
    // Teardown may read these fields before creation has finished, so none may hold leftover
    // bytes.
    std::memset(workspace, 0, sizeof(*workspace));
    if (!CreateMotionSetOutputs(*workspace, constant.m_SynchronizedLayerCount, GetLargestBlendTreeNodeCount(constant),
                                outputEntryCount, allocator))
    {
        // The records made so far are given back; the unfilled entries are null.
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::RuntimeBaseAllocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Frees only the blend-tree records and arrays; m_ValuesConstant and m_TriggerResetFlags
    // belong to others and are left alone.
    DestroyMotionSetOutputs(*workspace, allocator);
    allocator.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(StateMachineOutput), alignof(StateMachineOutput));
    if (storage == nullptr)
        return nullptr;
    StateMachineOutput* output = static_cast<StateMachineOutput*>(storage);
    std::memset(output, 0, sizeof(*output));
    // Zero is not the empty code, so the cleared slots still need kNoEvent written into them.
    for (int32_t& code : output->m_EventCodes)
        code = kNoEvent;
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::RuntimeBaseAllocator& allocator)
{
    // Only the output itself is freed; the mixers it points to are not touched.
    allocator.DeallocateIfNotNull(output);
}
} // namespace statemachine
} // namespace animcore
