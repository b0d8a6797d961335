#pragma once
// What the state machine asks of the Animator's playables: one mixer per motion set (input 0 the
// current state, input 1 the next state, each a motion playable that weights the state's clips),
// and the behaviour context through which entry and exit nodes reach state-machine behaviours.
// The Animator's playables implement these; tests record the calls.
#include <cstdint>

namespace animcore
{
struct BlendTreeConstant;
struct BlendTreeInput;
struct BlendTreeOutput;
struct BlendTreeWorkspace;

namespace statemachine
{
enum MixerInput : int32_t
{
    kCurrentStateInput = 0,
    kNextStateInput = 1
};

// Where a state's motions stand after a time update.
struct MotionTime
{
    float m_Time;
    float m_PreviousTime;
    float m_Duration;
    float m_SpeedModifier;
    bool m_TimeOverride;
};

enum StateMachineMessageKind : int32_t
{
    kStateMachineEnterMessage = 32,
    kStateMachineExitMessage = 64
};

class IStateMachineMixer
{
public:
    virtual ~IStateMachineMixer() = default;

    virtual void SetInputWeight(MixerInput input, float weight) = 0;
    // The inputs of the state's motion playable whose weight is not 0; 0 without a playable.
    virtual uint32_t CountWeightedMotionInputs(MixerInput state) const = 0;
    virtual void ClearMotionInputWeights(MixerInput state) = 0;
    // Null disconnects the state's motions.
    virtual void ConnectBlendTree(MixerInput state, const BlendTreeConstant* tree) = 0;
    // Weights the state's clips from the tree and answers the tree's duration.
    virtual float EvaluateBlendTree(MixerInput state, const BlendTreeConstant& tree, const BlendTreeInput& input,
                                    BlendTreeOutput& output, BlendTreeWorkspace& workspace, bool mirror,
                                    float cycleOffset) = 0;
    // True when the motions write defaults themselves.
    virtual bool SetMotionTime(MixerInput state, const MotionTime& time) = 0;
    virtual void SetNoWriteDefaults(MixerInput state, bool noWriteDefaults) = 0;
    // After a completed transition.
    virtual void Reset() = 0;
    // An interruption keeps the frozen current pose as it is.
    virtual void MoveCurrentMotionAside(bool ikOnFeet, bool currentHasNoMotion) = 0;
    virtual void MarkCurrentInterrupted() = 0;
    virtual bool CurrentCarriesNoMotion() const = 0;
};

class IStateMachineBehaviourContext
{
public:
    virtual ~IStateMachineBehaviourContext() = default;

    // False once the playable graph is gone; behaviours run from a message may destroy it.
    virtual bool IsValid() const = 0;
    virtual bool IsReadyForMessages() const = 0;
    virtual bool HasStateMachineBehaviours() const = 0;
    virtual void SendStateMachineMessage(uint32_t fullPathID, bool entry, int32_t layerIndex,
                                         StateMachineMessageKind kind) = 0;
};
} // namespace statemachine
} // namespace animcore
