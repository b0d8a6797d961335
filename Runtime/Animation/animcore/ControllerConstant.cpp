/*
 * Holds three independent helpers for controller data: one rewrites the clip IDs in a state's
 * blend trees as indices, one frees a controller record with its two arrays, and one registers
 * pairs of field names by type.
 */
#include "Runtime/Animation/animcore/ControllerConstant.h"

namespace animcore
{
// Run this once per state, since a second pass would take the new indices for IDs. An ID found in
// no info stays as it is.
void RemapLeafClipIDsToIndices(StateConstant& state, const LeafInfoConstant* infos, uint32_t infoCount)
{
    if (infos == nullptr || infoCount == 0)
        return;
    for (uint32_t tree = 0; tree < state.m_BlendTreeConstantCount; ++tree)
    {
        const BlendTreeConstant* blendTree = state.m_BlendTreeConstantArray[tree].Get();
        if (blendTree == nullptr)
            continue;
        for (uint32_t node = 0; node < blendTree->m_NodeCount; ++node)
        {
            BlendTreeNodeConstant* record = blendTree->m_NodeArray[node].Get();
            if (record == nullptr)
                continue;
            // Compared with the stored ID throughout, so an index that equals a later ID is not remapped.
            const uint32_t storedID = record->m_ClipID;
            for (uint32_t info = 0; info < infoCount; ++info)
                for (uint32_t position = 0; position < infos[info].m_Count; ++position)
                    if (infos[info].m_IDArray[position] == storedID)
                        record->m_ClipID = infos[info].m_IndexOffset + position;
        }
    }
}

// Frees the two arrays and then the record that points to them. Nothing is done for what their
// elements refer to.
void DestroyControllerConstantRecord(ControllerConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    if (constant == nullptr)
        return;
    if (constant->m_LayerArray.Get() != nullptr)
        allocator.Deallocate(constant->m_LayerArray.Get());
    if (constant->m_StateMachineArray.Get() != nullptr)
        allocator.Deallocate(constant->m_StateMachineArray.Get());
    allocator.Deallocate(constant);
}

void RegisterControllerConstantFieldRenames()
{
    RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldRename("LayerConstant", "m_StateMachineMotionSetIndex", "m_StateMachineSynchronizedLayerIndex");
    RegisterFieldRename("StateMachineConstant", "m_MotionSetCount", "m_SynchronizedLayerCount");
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
    RegisterFieldRename("StateConstant", "m_MotionSetCount", "m_SynchronizedLayerCount");
}
} // namespace animcore
