#pragma once
// One layer's state machine per evaluation: advances the current (and next) state's time, searches
// the transitions that may fire, follows entry and exit nodes, runs cross-fades and sets the weights
// of each motion set's mixer. It writes only the layer's memory, output and workspace.
#include <cstdint>
#include "Runtime/Animation/animcore/StateMachineMemory.h"

namespace animcore
{
namespace statemachine
{
// The state's time around this frame's advance, for exit-time tests.
struct TransitionTimeInfo
{
    const ValueArray* m_Values;
    float m_Time;
    float m_PreviousTime;
    float m_SpeedModifier;
};

struct TransitionResult
{
    bool m_Passed;
    float m_Overshoot;
};

enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7
};

void StartStateMachine(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                       StateMachineMemory& memory, StateMachineWorkspace& workspace);
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace);

int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
// Null when the slot is beyond the state's motion sets or holds -1.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);
const TransitionConstant* GetActiveTransition(const StateMachineConstant& constant, const StateMachineMemory& memory);

bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* valuesConstant,
                       const ValueArray* values);
void EvaluateTransition(const TransitionConstant& transition, const TransitionTimeInfo& time, TransitionResult& result,
                        const ValueArrayConstant* valuesConstant);
bool IsBehaviourContextInvalid(const StateMachineInput& input);

// Stored controllers of older versions named these fields differently; run once at start-up.
void RegisterStateConstantFieldRenames();
void RegisterStateMachineConstantFieldRenames();
} // namespace statemachine
} // namespace animcore
