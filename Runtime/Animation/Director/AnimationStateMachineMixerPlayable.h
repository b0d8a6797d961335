#pragma once
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/animcore/StateMachineMemory.h"

class AnimationBlendTreePlayable;
class AnimationPosePlayable;

// One state-machine layer: cross-fades the current state, the next state and a captured pose.
// Pose index 2: inputs are current, next, pose. Pose index 0 (after an interruption): pose, next,
// spare blend tree.
// It is also the mixer through which the layer's state machine drives its states.
class AnimationStateMachineMixerPlayable : public AnimationMixerPlayable,
                                           public animcore::statemachine::IStateMachineMixer
{
public:
    AnimationStateMachineMixerPlayable() = default;

    int32_t GetPoseIndex() const { return m_PoseIndex; }
    int32_t GetInterruptMarker() const { return m_InterruptMarker; }

    void Init(int32_t n) { m_PoseIndex = n % 3; }
    void FinishTransition();
    void InterruptTransition(bool footIK, int32_t marker);
    void UpdateTransitionState(bool interrupted, bool footIK);
    AnimationBlendTreePlayable* GetStatePlayable(bool current) const;
    AnimationPosePlayable* GetPosePlayable() const;

    // What the state machine's calls refer to: its constant and memory, this mixer's motion set and
    // the controller's clips.
    void BindStateMachine(const animcore::StateMachineConstant* constant,
                          const animcore::statemachine::StateMachineMemory* memory, uint32_t motionSet,
                          AnimationClip* const* clips, uint32_t clipCount,
                          const animcore::AnimationSetClipTable* clipTable);

    using AnimationMixerPlayable::SetInputWeight;
    void SetInputWeight(animcore::statemachine::MixerInput input, float weight) override;
    uint32_t CountWeightedMotionInputs(animcore::statemachine::MixerInput state) const override;
    void ClearMotionInputWeights(animcore::statemachine::MixerInput state) override;
    void ConnectBlendTree(animcore::statemachine::MixerInput state, const animcore::BlendTreeConstant* tree) override;
    // After the controller's clip list changed: the next state and (unless the pose stands in for
    // it) the current state take their clips from the new list.
    void RefreshClips(AnimationClip* const* clips, uint32_t clipCount,
                      const animcore::AnimationSetClipTable* clipTable);
    // The table belongs to the controller's set bindings: when they go, the clips count as
    // without length until the next refresh.
    void DropClipTable() { m_ClipTable = nullptr; }
    float EvaluateBlendTree(animcore::statemachine::MixerInput state, const animcore::BlendTreeConstant& tree,
                            const animcore::BlendTreeInput& input, animcore::BlendTreeOutput& output,
                            animcore::BlendTreeWorkspace& workspace, bool mirror, float cycleOffset) override;
    bool SetMotionTime(animcore::statemachine::MixerInput state,
                       const animcore::statemachine::MotionTime& time) override;
    void SetNoWriteDefaults(animcore::statemachine::MixerInput state, bool noWriteDefaults) override;
    void Reset() override;
    void MoveCurrentMotionAside(bool ikOnFeet, bool currentHasNoMotion) override;
    void MarkCurrentInterrupted() override;
    bool CurrentCarriesNoMotion() const override;

private:
    AnimationBlendTreePlayable* StateTree(animcore::statemachine::MixerInput state) const;
    const animcore::StateConstant* StateOf(animcore::statemachine::MixerInput state) const;
    void Reconnect(Playable* source, int32_t port);

    int32_t m_PoseIndex = 2;
    int32_t m_InterruptMarker = 0;
    uint8_t m_CurrentHasNoMotion = 0;
    const animcore::StateMachineConstant* m_StateMachine = nullptr;
    const animcore::statemachine::StateMachineMemory* m_StateMachineMemory = nullptr;
    uint32_t m_MotionSet = 0;
    AnimationClip* const* m_Clips = nullptr;
    uint32_t m_ClipCount = 0;
    const animcore::AnimationSetClipTable* m_ClipTable = nullptr;
};
