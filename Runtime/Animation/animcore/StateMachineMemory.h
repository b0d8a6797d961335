/*
 * Separates what must survive between frames from what is handed in, reported or used as scratch.
 * Evaluation reads the input and the workspace's parameters, advances the memory and leaves
 * results in the output, so the memory alone carries a transition from one frame to the next.
 * Memory, workspace and output have create and destroy functions that take an allocator, while the
 * input and the jump are plain structs that the caller fills. The arrays indexed by motion set
 * must agree on the number of sets, which comes from the machine constant's
 * m_SynchronizedLayerCount.
 */
#pragma once
// The run-time records of one layer's state machine: its memory (saved and blob-copied with the
// controller memory), the jump request of play and cross-fade calls, the per-frame input, the
// output the Animator reads back, and the per-motion-set blend-tree scratch.
#include <cstdint>
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Animation/animcore/StateMachineMixer.h"

namespace animcore
{
namespace statemachine
{
// Each value is a separate bit, so they can be combined: taken through an entry node is 1 | 2 = 3.
enum TransitionTypeBits : uint32_t
{
    kTransitionTaken = 1,
    kTransitionThroughEntry = 2,
    kTransitionThroughExit = 4
};

enum : int32_t
{
    // Fills an unused slot of m_EventCodes; being non-zero, it has to be written explicitly.
    kNoEvent = 128,
    kEventStateUpdated = 25,
    kEventStateLeft = 26,
    kEventStateFrozen = 28
};

// Tracks four states side by side: current, next, exit and interrupted, each with its own index,
// previous time, duration and speed modifier. Code that moves a state from one role to another has
// to carry the whole group over, or its time would be measured against another state's duration. A
// new field also needs a line in Transfer, otherwise its value is lost when the memory is saved.
struct alignas(8) StateMachineMemory
{
    // Length of the weight array below; it stays 0, with no array allocated, when the machine has
    // no motion sets.
    uint32_t m_SynchronizedLayerCount = 0;
    OffsetPtr<float> m_SynchronizedLayerAutoWeightArray;
    // Starts as the constant's m_DefaultState, written by CreateStateMachineMemory in place of
    // this 0.
    uint32_t m_CurrentStateIndex = 0;
    // Index 0 is a valid state too, so this value alone does not show that a next state exists.
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    uint32_t m_InterruptedStateIndex = 0;
    // Signed so that -1, which can't be an array position, can stand for no transition.
    int32_t m_TransitionIndex = -1;
    int32_t m_TransitionSourceStateIndex = -1;
    uint32_t m_TransitionType = kTransitionTaken;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_InterruptedStatePreviousTime = 0.0f;
    float m_ExitStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_NextStateBaseDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_InterruptedStateDuration = 0.0f;
    float m_CurrentStateSpeedModifier = 0.0f;
    float m_NextStateSpeedModifier = 0.0f;
    float m_ExitStateSpeedModifier = 0.0f;
    float m_InterruptedStateSpeedModifier = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_CurrentStateFrozen = false;
    // Starts false together with the index of -1 above; the two describe the same idle condition
    // and should change together.
    bool m_InTransition = false;
    bool m_InJumpTransition = false;
    bool m_JumpPending = false;
    bool m_TransitionHasFixedDuration = false;
    bool m_NeedsMotionReset = false;
    bool m_NeedsStatePrepare = false;

    static const char* GetTypeString() { return "StateMachineMemory"; }
    // One template serves whatever transfer type it is given, so all of them see the same fields
    // in the same order. Each string matches its member's name; keep the two in step when
    // renaming, since the name is what the transfer receives.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The count has no line of its own because it travels with the array, which keeps length
        // and contents together.
        TransferBlobArray(transfer, m_SynchronizedLayerCount, m_SynchronizedLayerAutoWeightArray,
                          "m_SynchronizedLayerAutoWeightArray");
        transfer.Transfer(m_CurrentStateIndex, "m_CurrentStateIndex");
        transfer.Transfer(m_NextStateIndex, "m_NextStateIndex");
        transfer.Transfer(m_ExitStateIndex, "m_ExitStateIndex");
        transfer.Transfer(m_InterruptedStateIndex, "m_InterruptedStateIndex");
        transfer.Transfer(m_TransitionIndex, "m_TransitionIndex");
        transfer.Transfer(m_TransitionSourceStateIndex, "m_TransitionSourceStateIndex");
        transfer.Transfer(m_TransitionType, "m_TransitionType");
        transfer.Transfer(m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
        transfer.Transfer(m_NextStatePreviousTime, "m_NextStatePreviousTime");
        transfer.Transfer(m_InterruptedStatePreviousTime, "m_InterruptedStatePreviousTime");
        transfer.Transfer(m_ExitStatePreviousTime, "m_ExitStatePreviousTime");
        transfer.Transfer(m_CurrentStateDuration, "m_CurrentStateDuration");
        transfer.Transfer(m_NextStateDuration, "m_NextStateDuration");
        transfer.Transfer(m_NextStateBaseDuration, "m_NextStateBaseDuration");
        transfer.Transfer(m_ExitStateDuration, "m_ExitStateDuration");
        transfer.Transfer(m_InterruptedStateDuration, "m_InterruptedStateDuration");
        transfer.Transfer(m_CurrentStateSpeedModifier, "m_CurrentStateSpeedModifier");
        transfer.Transfer(m_NextStateSpeedModifier, "m_NextStateSpeedModifier");
        transfer.Transfer(m_ExitStateSpeedModifier, "m_ExitStateSpeedModifier");
        transfer.Transfer(m_InterruptedStateSpeedModifier, "m_InterruptedStateSpeedModifier");
        transfer.Transfer(m_TransitionStartTime, "m_TransitionStartTime");
        transfer.Transfer(m_TransitionTime, "m_TransitionTime");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_CurrentStateFrozen, "m_CurrentStateFrozen");
        transfer.Transfer(m_InTransition, "m_InTransition");
        transfer.Transfer(m_InJumpTransition, "m_InJumpTransition");
        transfer.Transfer(m_JumpPending, "m_JumpPending");
        transfer.Transfer(m_TransitionHasFixedDuration, "m_TransitionHasFixedDuration");
        transfer.Transfer(m_NeedsMotionReset, "m_NeedsMotionReset");
        transfer.Transfer(m_NeedsStatePrepare, "m_NeedsStatePrepare");
    }
};

// A play or cross-fade request; target 0 asks only for a time.
struct StateMachineJump
{
    // An id, whereas StateMachineMemory refers to states by index.
    int32_t m_TargetStateID;
    float m_NormalizedTime;
    float m_TimeOffset;
    float m_TransitionDuration;
    float m_TransitionTime;
    uint8_t m_HasFixedDuration;
};

// Holds borrowed pointers only; nothing here allocates or frees what they refer to, so it must all
// outlive the evaluation call.
struct StateMachineInput
{
    float m_DeltaTime;
    float m_ControllerSpeed;
    const ValueArray* m_Values;
    // One per motion set.
    const float* m_SynchronizedLayerWeights;
    // Not const, unlike the values and weights, so the request itself can be modified through this
    // pointer.
    StateMachineJump* m_Jump;
    // May be null: then no transition is searched.
    IStateMachineBehaviourContext* m_BehaviourContext;
    int32_t m_Mode;
    int32_t m_LayerIndex;
};

struct StateMachineOutput
{
    // All three slots hold kNoEvent after creation, so a reader checks each one against that value
    // and not against 0.
    int32_t m_EventCodes[3];
    // One mixer per motion set, set by the Animator; null entries are skipped.
    IStateMachineMixer* const* m_Mixers;
    // Length of m_Mixers; a new output has 0 here and a null array until the mixers are set.
    uint32_t m_MixerCount;
    bool m_IKOnFeet;
    bool m_NoWriteDefaults;
    bool m_Interrupted;
    bool m_TransitionCompleted;
};

// Position i in the three arrays belongs to the same motion set, so its input, output and scratch
// are always used together. Apart from the parameters and reset flags, it owns what it points to.
struct StateMachineWorkspace
{
    // Bounds the loops over the three arrays and is non-zero only once all of them are allocated.
    uint32_t m_MotionSetCount;
    BlendTreeInput** m_BlendTreeInputs;
    BlendTreeOutput** m_BlendTreeOutputs;
    BlendTreeWorkspace** m_BlendTreeWorkspaces;
    // The leaf capacity shared by every blend-tree output, recorded even when there are no motion
    // sets. A tree with more leaves than this does not fit.
    uint32_t m_OutputEntryCount;
    // The controller's parameters and its trigger reset flags (one per bool slot), set by the
    // controller workspace.
    const ValueArrayConstant* m_ValuesConstant;
    // Writable, while the parameters above are const: the flags are changed through the workspace,
    // the parameter definitions are not.
    uint8_t* m_TriggerResetFlags;
};

// Null when either the record or its weight array can't be allocated; nothing is left behind in
// that case.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant,
                                             memory::RuntimeBaseAllocator& allocator);
// Accepts null, as does DestroyStateMachineWorkspace, so a failed creation needs no special case
// in the caller.
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::RuntimeBaseAllocator& allocator);

// Every blend-tree record sized for the machine's largest tree (in nodes) and outputEntryCount leaves.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t outputEntryCount,
                                                   memory::RuntimeBaseAllocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::RuntimeBaseAllocator& allocator);
// Also usable on its own to rebuild the outputs of an existing workspace with another capacity,
// after DestroyMotionSetOutputs has emptied it.
bool CreateMotionSetOutputs(StateMachineWorkspace& workspace, uint32_t motionSetCount, uint32_t nodeCount,
                            uint32_t outputEntryCount, memory::RuntimeBaseAllocator& allocator);
void DestroyMotionSetOutputs(StateMachineWorkspace& workspace, memory::RuntimeBaseAllocator& allocator);

// The result has no events and no mixers, with every flag false; null if the allocation fails.
StateMachineOutput* CreateStateMachineOutput(memory::RuntimeBaseAllocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::RuntimeBaseAllocator& allocator);

// The largest node count and leaf count of the trees the machine's states play in its motion sets.
uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant);
// CreateStateMachineWorkspace calls the node count itself but takes its leaf capacity as an
// argument, so a caller that sizes outputs for this machine can pass this result. Both functions
// walk every state, so keep the value instead of asking each frame.
uint32_t GetLargestBlendTreeLeafCount(const StateMachineConstant& constant);
} // namespace statemachine
} // namespace animcore
