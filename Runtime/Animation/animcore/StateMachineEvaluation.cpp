#include "Runtime/Animation/animcore/StateMachineEvaluation.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace animcore
{
namespace statemachine
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kNoDestination = 0xFFFFFFFF;
// Selector chains are tracked exactly up to this many selectors, by step count beyond.
constexpr uint32_t kTrackedSelectors = 1024;

// Everything one evaluation works on.
struct Frame
{
    const StateMachineConstant& constant;
    const StateMachineInput& input;
    StateMachineOutput& output;
    StateMachineMemory& memory;
    StateMachineWorkspace& workspace;
};

uint32_t MotionSetCount(const Frame& frame)
{
    return frame.constant.m_SynchronizedLayerCount;
}

IStateMachineMixer* Mixer(const Frame& frame, uint32_t set)
{
    const StateMachineOutput& output = frame.output;
    return output.m_Mixers != nullptr && set < output.m_MixerCount ? output.m_Mixers[set] : nullptr;
}

const StateConstant* StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return index < constant.m_StateConstantCount ? constant.m_StateConstantArray[index].Get() : nullptr;
}

void SetAutoWeight(StateMachineMemory& memory, uint32_t set, float weight)
{
    if (set < memory.m_SynchronizedLayerCount)
        memory.m_SynchronizedLayerAutoWeightArray[set] = weight;
}

const ValueConstant* FindParameter(const ValueArrayConstant* constant, uint32_t id)
{
    const int32_t entry = FindValueIndex(constant, id);
    return entry >= 0 ? &constant->m_ValueArray[entry] : nullptr;
}

bool ReadFloat(const ValueArrayConstant* constant, const ValueArray* values, uint32_t id, float& value)
{
    const ValueConstant* parameter = FindParameter(constant, id);
    if (parameter == nullptr || values == nullptr || parameter->m_Type != kFloatType ||
        parameter->m_Index >= values->m_FloatCount)
        return false;
    value = values->m_FloatValues[parameter->m_Index];
    return true;
}

bool ReadBool(const ValueArrayConstant* constant, const ValueArray* values, uint32_t id, bool& value)
{
    const ValueConstant* parameter = FindParameter(constant, id);
    if (parameter == nullptr || values == nullptr ||
        (parameter->m_Type != kBoolType && parameter->m_Type != kTriggerType) ||
        parameter->m_Index >= values->m_BoolCount)
        return false;
    value = values->m_BoolValues[parameter->m_Index];
    return true;
}

uint32_t MotionSetInputCount(const Frame& frame, uint32_t set, MixerInput state)
{
    if (state == kCurrentStateInput && frame.memory.m_CurrentStateFrozen)
        return 1;
    const IStateMachineMixer* mixer = Mixer(frame, set);
    return mixer != nullptr ? mixer->CountWeightedMotionInputs(state) : 0;
}

bool HasMotion(const Frame& frame, uint32_t set, MixerInput state)
{
    return MotionSetInputCount(frame, set, state) != 0;
}

float ComputeStateSpeed(const Frame& frame, const StateConstant& state, float& speedModifier)
{
    float parameter = 1.0f;
    if (state.m_SpeedParamID == 0 ||
        !ReadFloat(frame.workspace.m_ValuesConstant, frame.input.m_Values, state.m_SpeedParamID, parameter))
        parameter = 1.0f;
    speedModifier = parameter;
    return frame.input.m_ControllerSpeed * parameter * std::fabs(state.m_Speed);
}

float SynchronizedLayerWeight(const Frame& frame, uint32_t set)
{
    // Without the controller's weights only the layer's own set counts.
    if (frame.input.m_SynchronizedLayerWeights == nullptr)
        return set == 0 ? 1.0f : 0.0f;
    return frame.input.m_SynchronizedLayerWeights[set];
}

float ComputeStateDuration(const Frame& frame, const StateConstant& state, MixerInput which)
{
    bool mirror = state.m_Mirror;
    if (state.m_MirrorParamID != 0)
        ReadBool(frame.workspace.m_ValuesConstant, frame.input.m_Values, state.m_MirrorParamID, mirror);
    float cycleOffset = state.m_CycleOffset;
    if (state.m_CycleOffsetParamID != 0)
        ReadFloat(frame.workspace.m_ValuesConstant, frame.input.m_Values, state.m_CycleOffsetParamID, cycleOffset);
    cycleOffset = std::min(1.0f, std::max(0.0f, cycleOffset));

    const uint32_t sets = MotionSetCount(frame);
    // Each later set with a tree covers the earlier ones by its weight (a Horner sum).
    float duration = 0.0f;
    for (uint32_t i = 0; i < sets; ++i)
    {
        IStateMachineMixer* mixer = Mixer(frame, i);
        if (mixer == nullptr)
            continue;
        mixer->ClearMotionInputWeights(which);
        const BlendTreeConstant* tree = GetStateBlendTree(state, i);
        if (tree == nullptr || i >= frame.workspace.m_MotionSetCount)
            continue;
        BlendTreeInput& treeInput = *frame.workspace.m_BlendTreeInputs[i];
        treeInput.m_ValuesConstant = frame.workspace.m_ValuesConstant;
        treeInput.m_Values = frame.input.m_Values;
        const float treeDuration =
            mixer->EvaluateBlendTree(which, *tree, treeInput, *frame.workspace.m_BlendTreeOutputs[i],
                                     *frame.workspace.m_BlendTreeWorkspaces[i], mirror, cycleOffset);
        const float weight = SynchronizedLayerWeight(frame, i);
        duration = duration * (1.0f - weight) + weight * treeDuration;
    }
    return duration;
}

void UpdateStateTime(const Frame& frame, MixerInput which, bool jumpStarted)
{
    StateMachineMemory& memory = frame.memory;
    const bool next = which == kNextStateInput;
    const StateConstant* state = StateAt(frame.constant, next ? memory.m_NextStateIndex : memory.m_CurrentStateIndex);
    if (state == nullptr)
        return;
    float motionDuration = ComputeStateDuration(frame, *state, which);
    if (motionDuration == 0.0f)
        motionDuration = 1.0f;
    if (next)
        memory.m_NextStateBaseDuration = motionDuration;

    float& speedModifier = next ? memory.m_NextStateSpeedModifier : memory.m_CurrentStateSpeedModifier;
    float& durationField = next ? memory.m_NextStateDuration : memory.m_CurrentStateDuration;
    float& storedTime = next ? memory.m_NextStatePreviousTime : memory.m_CurrentStatePreviousTime;
    const float speed = ComputeStateSpeed(frame, *state, speedModifier);
    const float realDuration = speed == 0.0f ? kInfinity : motionDuration / std::fabs(speed);
    durationField = realDuration;
    const float advance = speed * frame.input.m_DeltaTime / motionDuration;

    StateMachineJump* jump = frame.input.m_Jump;
    float newTime;
    if (memory.m_JumpPending && jump != nullptr && jump->m_TargetStateID == 0)
    {
        newTime = jump->m_NormalizedTime + std::copysign(jump->m_TimeOffset, speed) / realDuration;
        storedTime = newTime - advance;
        memory.m_JumpPending = false;
        jump->m_TimeOffset = 0.0f;
    }
    else if (jumpStarted && jump != nullptr)
    {
        newTime = memory.m_NextStatePreviousTime + jump->m_TimeOffset / realDuration;
        storedTime = newTime - advance;
        jump->m_TimeOffset = 0.0f;
    }
    else
        newTime = storedTime + advance;

    float overrideTime = 0.0f;
    const bool timeOverride =
        state->m_TimeParamID != 0 &&
        ReadFloat(frame.workspace.m_ValuesConstant, frame.input.m_Values, state->m_TimeParamID, overrideTime);
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
    {
        IStateMachineMixer* mixer = Mixer(frame, i);
        if (mixer == nullptr)
            continue;
        const MotionTime time{timeOverride ? overrideTime : newTime, storedTime, durationField, speedModifier,
                              timeOverride};
        const bool writesDefaults = mixer->SetMotionTime(which, time);
        const bool noWriteDefaults = !state->m_WriteDefaultValues && !writesDefaults;
        mixer->SetNoWriteDefaults(which, noWriteDefaults);
        frame.output.m_NoWriteDefaults = noWriteDefaults;
    }
    if (frame.output.m_EventCodes[0] == kNoEvent)
        frame.output.m_EventCodes[0] = frame.input.m_Mode == 1 ? kEventStateUpdated : kEventStateFrozen;
    storedTime = newTime;
    frame.output.m_IKOnFeet = frame.output.m_IKOnFeet || state->m_IKOnFeet;
}

void PrepareStateMotions(const Frame& frame, MixerInput which)
{
    const uint32_t index = which == kNextStateInput ? frame.memory.m_NextStateIndex : frame.memory.m_CurrentStateIndex;
    const StateConstant* state = StateAt(frame.constant, index);
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
        if (IStateMachineMixer* mixer = Mixer(frame, i))
            mixer->ConnectBlendTree(which, state != nullptr ? GetStateBlendTree(*state, i) : nullptr);
}

void ResetMotionSets(const Frame& frame)
{
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
        if (IStateMachineMixer* mixer = Mixer(frame, i))
            mixer->Reset();
    frame.memory.m_NeedsMotionReset = false;
    frame.memory.m_CurrentStateFrozen = false;
}

void MarkConsumedTriggers(const Frame& frame, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count)
{
    uint8_t* flags = frame.workspace.m_TriggerResetFlags;
    const ValueArray* values = frame.input.m_Values;
    if (flags == nullptr || values == nullptr)
        return;
    for (uint32_t c = 0; c < count; ++c)
    {
        const ConditionConstant* condition = conditions[c].Get();
        if (condition == nullptr || condition->m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(frame.workspace.m_ValuesConstant, condition->m_EventID);
        if (parameter != nullptr && parameter->m_Type == kTriggerType && parameter->m_Index < values->m_BoolCount)
            flags[parameter->m_Index] = 1;
    }
}

bool AllConditionsTrue(const Frame& frame, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count)
{
    for (uint32_t c = 0; c < count; ++c)
    {
        const ConditionConstant* condition = conditions[c].Get();
        if (condition == nullptr ||
            !EvaluateCondition(*condition, frame.workspace.m_ValuesConstant, frame.input.m_Values))
            return false;
    }
    return true;
}

uint32_t ResolveDestination(const Frame& frame, uint32_t destination)
{
    const StateMachineConstant& constant = frame.constant;
    IStateMachineBehaviourContext* context = frame.input.m_BehaviourContext;
    uint64_t visited[kTrackedSelectors / 64] = {};
    uint32_t steps = 0;
    for (;;)
    {
        if (IsBehaviourContextInvalid(frame.input) || destination == kNoDestination)
            return 0;
        if (destination < TransitionConstant::kSelectorStateEncoder)
            return destination < constant.m_StateConstantCount ? destination : 0;
        const uint32_t index = destination - TransitionConstant::kSelectorStateEncoder;
        if (index >= constant.m_SelectorStateConstantCount)
            return 0;
        // A chain that comes back to a selector would never end.
        if (index < kTrackedSelectors)
        {
            uint64_t& word = visited[index / 64];
            const uint64_t bit = uint64_t(1) << (index % 64);
            if ((word & bit) != 0)
                return 0;
            word |= bit;
        }
        if (++steps > constant.m_SelectorStateConstantCount)
            return 0;
        const SelectorStateConstant* selector = constant.m_SelectorStateConstantArray[index].Get();
        if (selector == nullptr)
            return 0;
        frame.memory.m_TransitionType |= selector->m_IsEntry ? kTransitionThroughEntry : kTransitionThroughExit;
        if (context != nullptr && context->IsReadyForMessages() && context->HasStateMachineBehaviours())
        {
            context->SendStateMachineMessage(selector->m_FullPathID, selector->m_IsEntry, frame.input.m_LayerIndex,
                                             selector->m_IsEntry ? kStateMachineEnterMessage
                                                                 : kStateMachineExitMessage);
            if (IsBehaviourContextInvalid(frame.input))
                return 0;
        }
        const SelectorTransitionConstant* passed = nullptr;
        for (uint32_t t = 0; t < selector->m_TransitionConstantCount && passed == nullptr; ++t)
        {
            const SelectorTransitionConstant* transition = selector->m_TransitionConstantArray[t].Get();
            if (transition != nullptr &&
                AllConditionsTrue(frame, transition->m_ConditionConstantArray, transition->m_ConditionConstantCount))
                passed = transition;
        }
        if (passed == nullptr)
            return 0;
        MarkConsumedTriggers(frame, passed->m_ConditionConstantArray, passed->m_ConditionConstantCount);
        destination = passed->m_Destination;
    }
}

enum class SearchResult
{
    kNone,
    kTaken,
    kContextLost
};

struct Taken
{
    float overshoot = 0.0f;
};

SearchResult TryTransitions(const Frame& frame, const OffsetPtr<OffsetPtr<TransitionConstant>>& list, uint32_t count,
                            const TransitionTimeInfo& time, int32_t sourceStateIndex, Taken& taken)
{
    StateMachineMemory& memory = frame.memory;
    for (uint32_t t = 0; t < count; ++t)
    {
        const TransitionConstant* transition = list[t].Get();
        if (transition == nullptr)
            continue;
        TransitionResult result{false, 0.0f};
        EvaluateTransition(*transition, time, result, frame.workspace.m_ValuesConstant);
        if (!result.m_Passed)
            continue;
        if (transition->m_DestinationState == memory.m_CurrentStateIndex && !transition->m_CanTransitionToSelf &&
            !memory.m_InTransition)
            continue;
        MarkConsumedTriggers(frame, transition->m_ConditionConstantArray, transition->m_ConditionConstantCount);

        memory.m_InTransition = true;
        memory.m_TransitionType = kTransitionTaken;
        memory.m_NextStateIndex = ResolveDestination(frame, transition->m_DestinationState);
        if (IsBehaviourContextInvalid(frame.input))
            return SearchResult::kContextLost;
        memory.m_TransitionIndex = static_cast<int32_t>(t);
        memory.m_TransitionSourceStateIndex = sourceStateIndex;
        memory.m_TransitionDuration = transition->m_TransitionDuration;
        memory.m_TransitionOffset = transition->m_TransitionOffset;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionStartTime = transition->m_HasExitTime ? transition->m_ExitTime : time.m_Time;
        memory.m_JumpPending = true;
        memory.m_TransitionHasFixedDuration = transition->m_HasFixedDuration;
        if (StateMachineJump* jump = frame.input.m_Jump)
        {
            jump->m_TargetStateID = 0;
            jump->m_NormalizedTime = transition->m_TransitionOffset;
            jump->m_TimeOffset =
                std::isinf(memory.m_CurrentStateDuration) ? 0.0f : result.m_Overshoot * memory.m_CurrentStateDuration;
        }
        frame.output.m_EventCodes[1] = kEventStateUpdated;
        taken.overshoot = result.m_Overshoot;
        return SearchResult::kTaken;
    }
    return SearchResult::kNone;
}

// How far an ordered interruption may search (lists numbered as in the search); -1: no limit.
int32_t InterruptionPriorityLimit(int32_t source, int32_t originKind)
{
    if (originKind == 0)
        return 0;
    switch (source)
    {
    case 1:
        return originKind == 1 ? 1 : -1;
    case 2:
        return originKind == 2 ? 1 : -1;
    case 3:
        return originKind == 1 ? 1 : 2;
    case 4:
        return originKind == 2 ? 1 : 2;
    default:
        return -1;
    }
}

enum class ListKind
{
    kAnyState,
    kCurrent,
    kNext
};

void ApplyCrossFadeWeights(const Frame& frame)
{
    const float f = std::min(1.0f, std::max(0.0f, frame.memory.m_TransitionTime));
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
    {
        IStateMachineMixer* mixer = Mixer(frame, i);
        if (mixer == nullptr)
            continue;
        const bool current = HasMotion(frame, i, kCurrentStateInput) && !mixer->CurrentCarriesNoMotion();
        const bool next = HasMotion(frame, i, kNextStateInput);
        if (current && next)
        {
            mixer->SetInputWeight(kCurrentStateInput, 1.0f - f);
            mixer->SetInputWeight(kNextStateInput, f);
        }
        else if (next)
        {
            mixer->SetInputWeight(kCurrentStateInput, 0.0f);
            mixer->SetInputWeight(kNextStateInput, 1.0f);
            SetAutoWeight(frame.memory, i, f);
        }
        else if (current)
        {
            mixer->SetInputWeight(kCurrentStateInput, 1.0f);
            mixer->SetInputWeight(kNextStateInput, 0.0f);
            SetAutoWeight(frame.memory, i, 1.0f - f);
        }
        else
        {
            mixer->SetInputWeight(kCurrentStateInput, 1.0f - f);
            mixer->SetInputWeight(kNextStateInput, f);
            SetAutoWeight(frame.memory, i, 0.0f);
        }
    }
}

void CompleteTransition(const Frame& frame)
{
    StateMachineMemory& memory = frame.memory;
    frame.output.m_TransitionCompleted = true;
    memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
    memory.m_ExitStatePreviousTime = memory.m_CurrentStatePreviousTime;
    memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
    memory.m_ExitStateSpeedModifier = memory.m_CurrentStateSpeedModifier;
    frame.output.m_EventCodes[0] = kEventStateLeft;
    memory.m_InTransition = false;
    memory.m_InJumpTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    memory.m_TransitionIndex = -1;
    memory.m_TransitionSourceStateIndex = -1;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
    memory.m_NeedsMotionReset = true;
}
} // namespace

int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        const StateConstant* state = constant.m_StateConstantArray[i].Get();
        if (state != nullptr && (state->m_FullPathID == id || state->m_PathID == id || state->m_NameID == id))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeConstantIndexCount)
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    if (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeConstantCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[index].Get();
}

const TransitionConstant* GetActiveTransition(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = static_cast<uint32_t>(memory.m_TransitionIndex);
    if (memory.m_TransitionSourceStateIndex < 0)
        return index < constant.m_AnyStateTransitionConstantCount
                   ? constant.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    const StateConstant* source = StateAt(constant, static_cast<uint32_t>(memory.m_TransitionSourceStateIndex));
    if (source == nullptr || index >= source->m_TransitionConstantCount)
        return nullptr;
    return source->m_TransitionConstantArray[index].Get();
}

bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* valuesConstant,
                       const ValueArray* values)
{
    const uint32_t mode = condition.m_ConditionMode;
    if (mode == 0 || mode == 5 || mode > kConditionNotEqual)
        return false;
    const ValueConstant* parameter = FindParameter(valuesConstant, condition.m_EventID);
    if (parameter == nullptr || values == nullptr)
        return false;
    const float threshold = condition.m_EventThreshold;
    switch (parameter->m_Type)
    {
    case kIntType:
    {
        if (parameter->m_Index >= values->m_IntCount)
            return false;
        const float value = static_cast<float>(values->m_IntValues[parameter->m_Index]);
        switch (mode)
        {
        case kConditionEquals:
            return value == threshold;
        case kConditionNotEqual:
            return value != threshold;
        case kConditionGreater:
            return value > threshold;
        case kConditionLess:
            return value < threshold;
        default:
            return false;
        }
    }
    case kFloatType:
    {
        if (parameter->m_Index >= values->m_FloatCount)
            return false;
        const float value = values->m_FloatValues[parameter->m_Index];
        if (mode == kConditionGreater)
            return value > threshold;
        if (mode == kConditionLess)
            return value < threshold;
        return false;
    }
    case kBoolType:
    case kTriggerType:
    {
        if (parameter->m_Index >= values->m_BoolCount)
            return false;
        const bool value = values->m_BoolValues[parameter->m_Index];
        if (mode == kConditionIf)
            return value;
        if (mode == kConditionIfNot && parameter->m_Type == kBoolType)
            return !value;
        return false;
    }
    default:
        return false;
    }
}

void EvaluateTransition(const TransitionConstant& transition, const TransitionTimeInfo& time, TransitionResult& result,
                        const ValueArrayConstant* valuesConstant)
{
    result.m_Passed = transition.m_ConditionConstantCount != 0;
    result.m_Overshoot = 0.0f;
    if (transition.m_HasExitTime)
    {
        result.m_Passed = false;
        const float e = transition.m_ExitTime;
        const float t = time.m_Time;
        const float previous = time.m_PreviousTime;
        const bool forward = time.m_SpeedModifier >= 0.0f;
        if (e > 1.0f)
        {
            result.m_Passed = forward ? (previous < e && e <= t) : (t <= e && e < previous);
            if (result.m_Passed)
                result.m_Overshoot = t - e;
        }
        else
        {
            const float loops[2] = {std::trunc(previous), std::trunc(t)};
            for (int32_t k = 0; k < 2 && !result.m_Passed; ++k)
            {
                if (k == 1 && loops[1] == loops[0])
                    break;
                const float p = loops[k];
                result.m_Passed = forward ? (previous - p < e && e <= t - p) : (previous - p > e && e >= t - p);
                if (result.m_Passed)
                    result.m_Overshoot = (t - p) - e;
            }
        }
        if (!result.m_Passed)
            return;
    }
    if (!result.m_Passed)
        return;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant* condition = transition.m_ConditionConstantArray[c].Get();
        if (condition == nullptr || !EvaluateCondition(*condition, valuesConstant, time.m_Values))
        {
            result.m_Passed = false;
            return;
        }
    }
}

bool IsBehaviourContextInvalid(const StateMachineInput& input)
{
    return input.m_BehaviourContext != nullptr && !input.m_BehaviourContext->IsValid();
}

void StartStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                       StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    if (constant.m_StateConstantCount == 0)
        return;
    const Frame frame{constant, input, output, memory, workspace};
    if (memory.m_CurrentStateIndex >= constant.m_StateConstantCount)
        memory.m_CurrentStateIndex = 0;
    PrepareStateMotions(frame, kCurrentStateInput);
    UpdateStateTime(frame, kCurrentStateInput, false);
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
        SetAutoWeight(memory, i, HasMotion(frame, i, kCurrentStateInput) ? 1.0f : 0.0f);
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    const Frame frame{constant, input, output, memory, workspace};
    output.m_Interrupted = false;
    if (constant.m_StateConstantCount == 0)
    {
        for (uint32_t i = 0; i < memory.m_SynchronizedLayerCount; ++i)
            SetAutoWeight(memory, i, 0.0f);
        return;
    }
    // Indices from a restored memory may not fit this constant.
    if (memory.m_CurrentStateIndex >= constant.m_StateConstantCount)
        memory.m_CurrentStateIndex = 0;
    if (memory.m_NextStateIndex >= constant.m_StateConstantCount)
        memory.m_NextStateIndex = 0;
    output.m_TransitionCompleted = false;
    for (int32_t& code : output.m_EventCodes)
        code = kNoEvent;

    if (memory.m_NeedsMotionReset)
        ResetMotionSets(frame);
    if (!HasMotion(frame, 0, kCurrentStateInput) || (memory.m_NeedsStatePrepare && !memory.m_CurrentStateFrozen))
        PrepareStateMotions(frame, kCurrentStateInput);
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
        if (IStateMachineMixer* mixer = Mixer(frame, i))
        {
            mixer->SetInputWeight(kCurrentStateInput, 1.0f);
            mixer->SetInputWeight(kNextStateInput, 0.0f);
        }

    const float currentPrevious = memory.m_CurrentStatePreviousTime;
    if (!memory.m_CurrentStateFrozen)
        UpdateStateTime(frame, kCurrentStateInput, false);
    else
    {
        const StateConstant* current = StateAt(constant, memory.m_CurrentStateIndex);
        const float speed =
            current != nullptr ? ComputeStateSpeed(frame, *current, memory.m_CurrentStateSpeedModifier) : 0.0f;
        memory.m_CurrentStateDuration = speed == 0.0f ? kInfinity : memory.m_NextStateBaseDuration / std::fabs(speed);
        output.m_EventCodes[0] = kEventStateFrozen;
    }

    const bool wasInTransition = memory.m_InTransition;
    if (wasInTransition)
    {
        memory.m_InterruptedStateIndex = memory.m_NextStateIndex;
        memory.m_InterruptedStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_InterruptedStateDuration = memory.m_NextStateDuration;
        memory.m_InterruptedStateSpeedModifier = memory.m_NextStateSpeedModifier;
    }
    for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
        SetAutoWeight(memory, i, HasMotion(frame, i, kCurrentStateInput) ? 1.0f : 0.0f);

    bool jumpStarted = false;
    StateMachineJump* jump = input.m_Jump;
    if (memory.m_JumpPending && jump != nullptr && jump->m_TargetStateID != 0)
    {
        const int32_t target = FindStateIndex(constant, static_cast<uint32_t>(jump->m_TargetStateID));
        if (target >= 0)
        {
            jumpStarted = true;
            memory.m_JumpPending = false;
            memory.m_InTransition = true;
            memory.m_InJumpTransition = true;
            memory.m_NextStateIndex = static_cast<uint32_t>(target);
            memory.m_TransitionIndex = -1;
            memory.m_TransitionSourceStateIndex = -1;
            memory.m_TransitionDuration = jump->m_TransitionDuration;
            memory.m_TransitionOffset = jump->m_NormalizedTime;
            memory.m_TransitionTime = jump->m_TransitionTime;
            memory.m_TransitionHasFixedDuration = jump->m_HasFixedDuration != 0;
            memory.m_TransitionStartTime = memory.m_CurrentStatePreviousTime;
            memory.m_NextStatePreviousTime = jump->m_NormalizedTime;
            output.m_Interrupted = wasInTransition;
            output.m_EventCodes[1] = kEventStateUpdated;
        }
    }

    if (input.m_BehaviourContext == nullptr)
        return;

    const TransitionConstant* active = GetActiveTransition(constant, memory);
    Taken taken;
    bool takenThisFrame = false;
    if (!jumpStarted && !memory.m_InJumpTransition)
    {
        static const int32_t kListCounts[] = {0, 2, 2, 3, 3};
        const int32_t source = active != nullptr ? active->m_InterruptionSource : -1;
        const int32_t listCount = active == nullptr ? 2 : (source >= 0 && source <= 4 ? kListCounts[source] : 0);
        ListKind lists[3] = {ListKind::kAnyState, ListKind::kCurrent, ListKind::kNext};
        if (active != nullptr)
        {
            if (source == 2 || source == 4)
                lists[1] = ListKind::kNext;
            if (source == 3)
                lists[2] = ListKind::kNext;
            if (source == 4)
                lists[2] = ListKind::kCurrent;
        }
        int32_t limit = -1;
        int32_t originKind = 0;
        const bool ordered = memory.m_InTransition && active != nullptr && active->m_OrderedInterruption;
        if (ordered)
        {
            // 0: from the any-state list, 1: from the current state, 2: from another state.
            if (memory.m_TransitionSourceStateIndex >= 0)
                originKind =
                    static_cast<uint32_t>(memory.m_TransitionSourceStateIndex) == memory.m_CurrentStateIndex ? 1 : 2;
            limit = InterruptionPriorityLimit(source, originKind);
        }
        for (int32_t m = 0; m < listCount && !takenThisFrame; ++m)
        {
            uint32_t count = 0;
            const OffsetPtr<OffsetPtr<TransitionConstant>>* list = nullptr;
            TransitionTimeInfo time{input.m_Values, memory.m_CurrentStatePreviousTime, currentPrevious,
                                    memory.m_CurrentStateSpeedModifier};
            int32_t sourceIndex = -1;
            if (lists[m] == ListKind::kAnyState)
            {
                list = &constant.m_AnyStateTransitionConstantArray;
                count = constant.m_AnyStateTransitionConstantCount;
            }
            else
            {
                const bool next = lists[m] == ListKind::kNext;
                const uint32_t stateIndex = next ? memory.m_NextStateIndex : memory.m_CurrentStateIndex;
                const StateConstant* state = StateAt(constant, stateIndex);
                if (state == nullptr)
                    continue;
                list = &state->m_TransitionConstantArray;
                count = state->m_TransitionConstantCount;
                sourceIndex = static_cast<int32_t>(stateIndex);
                if (next)
                {
                    const float step = memory.m_NextStateDuration != 0.0f
                                           ? input.m_DeltaTime * input.m_ControllerSpeed / memory.m_NextStateDuration
                                           : 0.0f;
                    time = TransitionTimeInfo{input.m_Values, memory.m_NextStatePreviousTime,
                                              memory.m_NextStatePreviousTime - step, memory.m_NextStateSpeedModifier};
                }
            }
            if (ordered && limit >= 0)
            {
                if (limit < m)
                    continue;
                if (limit == m && originKind != 2)
                    count = std::min(count, static_cast<uint32_t>(std::max(memory.m_TransitionIndex, 0)));
            }
            const SearchResult result = TryTransitions(frame, *list, count, time, sourceIndex, taken);
            if (result == SearchResult::kContextLost)
                return;
            takenThisFrame = result == SearchResult::kTaken;
        }
        if (wasInTransition && takenThisFrame)
            output.m_Interrupted = true;
    }

    if (output.m_Interrupted)
    {
        output.m_EventCodes[2] = kEventStateLeft;
        if (!memory.m_CurrentStateFrozen)
        {
            for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
                if (IStateMachineMixer* mixer = Mixer(frame, i))
                    mixer->MoveCurrentMotionAside(output.m_IKOnFeet, !HasMotion(frame, i, kCurrentStateInput));
            memory.m_CurrentStateFrozen = true;
        }
        for (uint32_t i = 0; i < MotionSetCount(frame); ++i)
            if (IStateMachineMixer* mixer = Mixer(frame, i))
                mixer->MarkCurrentInterrupted();
    }

    if (!memory.m_InTransition)
        return;
    if (takenThisFrame || jumpStarted || memory.m_NeedsStatePrepare)
        PrepareStateMotions(frame, kNextStateInput);

    active = GetActiveTransition(constant, memory);
    const bool fixedDuration = memory.m_TransitionHasFixedDuration || (active != nullptr && active->m_HasFixedDuration);
    float step = 0.0f;
    float overshoot = 0.0f;
    if (!takenThisFrame)
    {
        float period = fixedDuration ? 1.0f : memory.m_CurrentStateDuration;
        if (period == 0.0f)
            period = 1.0f;
        step = input.m_DeltaTime * input.m_ControllerSpeed / period;
    }
    else
    {
        overshoot = taken.overshoot;
        if (fixedDuration)
            overshoot *= std::isinf(memory.m_CurrentStateDuration) ? 1.0f : memory.m_CurrentStateDuration;
    }
    if (memory.m_TransitionDuration == 0.0f)
        memory.m_TransitionTime += 1.0f;
    else
        memory.m_TransitionTime += (step + overshoot) / memory.m_TransitionDuration;

    UpdateStateTime(frame, kNextStateInput, jumpStarted);
    ApplyCrossFadeWeights(frame);
    if (memory.m_TransitionTime >= 1.0f)
        CompleteTransition(frame);
}

void RegisterStateConstantFieldRenames()
{
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
    RegisterFieldRename("StateConstant", "m_MotionSetCount", "m_SynchronizedLayerCount");
}

void RegisterStateMachineConstantFieldRenames()
{
    RegisterFieldRename("StateMachineConstant", "m_MotionSetCount", "m_SynchronizedLayerCount");
}
} // namespace statemachine
} // namespace animcore
