#pragma once
// The per-animator records of a controller: the memory (each layer's state machine, the layer
// weights and the parameter values; the part that is saved and blob-copied), the input (speed and
// the per-layer jump requests) and the workspace (per-state-machine scratch and outputs, trigger
// reset flags). All are sized from the constant once; evaluation only changes values.
#include <cstdint>
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/StateMachineMemory.h"

namespace animcore
{
struct alignas(8) ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<statemachine::StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    int32_t m_FirstEval = 0;
    // Set by the animator when this memory replaced its own with a copy.
    uint8_t m_FromCopy = 0;

    static const char* GetTypeString() { return "ControllerMemory"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineMemory, "m_StateMachineMemory");
        TransferBlobArray(transfer, m_LayerCount, m_LayerWeights, "m_LayerWeights");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_FromCopy, "m_FromCopy");
    }
};

struct ControllerInput
{
    float m_Speed;
    // Carried for the Animator's evaluation.
    uint64_t m_AnimatorWords[2];
    statemachine::StateMachineJump* m_Jumps;
    uint32_t m_LayerCount;
};

struct ControllerWorkspace
{
    statemachine::StateMachineWorkspace** m_StateMachineWorkspace;
    statemachine::StateMachineOutput** m_StateMachineOutput;
    // One per bool or trigger slot; set where a taken transition consumed a trigger.
    uint8_t* m_TriggerResetFlags;
    uint32_t m_StateMachineCount;
    // One per motion set of the machine with the most; filled per machine by the Animator.
    float* m_SynchronizedLayerWeights;
    uint32_t m_TriggerResetFlagCount;
    uint32_t m_SynchronizedLayerWeightCount;
};

// Null when the constant lacks its value records or memory runs out.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::RuntimeBaseAllocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::RuntimeBaseAllocator& allocator);

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::RuntimeBaseAllocator& allocator);
void DestroyControllerInput(ControllerInput* input, memory::RuntimeBaseAllocator& allocator);

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant,
                                               memory::RuntimeBaseAllocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::RuntimeBaseAllocator& allocator);

// Clears every trigger a taken transition consumed, and the flags.
void ResetConsumedTriggers(ControllerWorkspace& workspace, ValueArray& values);
} // namespace animcore
