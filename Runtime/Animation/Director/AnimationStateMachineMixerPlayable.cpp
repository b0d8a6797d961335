/*
 * Rearranges three input ports so that a state machine layer can fade between two blend trees and
 * a frozen pose without creating playables. The pose index records the layout, and every lookup of
 * a state or pose depends on it, so it has to change together with the connections. Finishing a
 * transition brings the next state's tree to port 0; interrupting one puts the pose there. The
 * state machine calls then find their tree by port and their state constant through the bound
 * memory, and set clips, weights and times on that tree.
 */
#include "Runtime/Animation/Director/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationBlendTreePlayable.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/Animation/animcore/StateMachineEvaluation.h"

void AnimationStateMachineMixerPlayable::Reconnect(Playable* source, int32_t port)
{
    // An empty source leaves the port disconnected.
    if (source != nullptr)
        ConnectQuietly(source, this, 0, port);
}

void AnimationStateMachineMixerPlayable::FinishTransition()
{
    if (GetInputCount() < 3)
        return;
    // The sources are read before disconnecting, since the ports no longer hold them afterwards.
    Playable* input0 = GetInput(0).source;
    Playable* input1 = GetInput(1).source;
    if (m_PoseIndex != 0)
    {
        Disconnect(this, 0);
        Disconnect(this, 1);
        Reconnect(input1, 0);
        Reconnect(input0, 1);
        // The finished state's old tree becomes the spare next state, silent until used.
        if (AnimationBlendTreePlayable* next = dynamic_cast<AnimationBlendTreePlayable*>(input0))
        {
            // The bound leaves out the tree's last input: with 5 inputs, only 0 to 3 are silenced
            // and lose their clips.
            for (int32_t i = 0; i + 1 < next->GetInputCount(); ++i)
            {
                next->SetInputWeight(i, 0.0f);
                if (AnimationClipPlayable* clip = next->GetClipInput(i))
                    clip->SetClip(nullptr);
            }
        }
    }
    else
    {
        Playable* input2 = GetInput(2).source;
        Disconnect(this, 0);
        Disconnect(this, 1);
        Disconnect(this, 2);
        // Rotates pose, next, spare into next, spare, pose, which is the layout of pose index 2.
        // The spare tree is then ready to take the following state.
        Reconnect(input1, 0);
        Reconnect(input2, 1);
        Reconnect(input0, 2);
        m_PoseIndex = 2;
        if (AnimationPosePlayable* pose = dynamic_cast<AnimationPosePlayable*>(input0))
            pose->SetFootIK(false);
    }
    // Only port 0, now holding the state that was next, keeps its weight.
    SetInputWeight(1, 0.0f);
    SetInputWeight(2, 0.0f);
}

void AnimationStateMachineMixerPlayable::InterruptTransition(bool footIK, int32_t marker)
{
    if (GetInputCount() < 3)
        return;
    // Expects the pose away from port 0, which both callers in this class check first. Port 1 is
    // not touched, so the next state stays connected while the pose takes the current state's
    // place and the old current tree waits at port 2.
    const int32_t p = m_PoseIndex;
    m_InterruptMarker = marker;
    Playable* posePlayable = GetInput(p).source;
    Playable* input0 = GetInput(0).source;
    if (AnimationPosePlayable* pose = dynamic_cast<AnimationPosePlayable*>(posePlayable))
        pose->SetFootIK(footIK);
    Disconnect(this, 0);
    Disconnect(this, p);
    Reconnect(posePlayable, 0);
    Reconnect(input0, 2);
    SetInputWeight(2, 0.0f);
    m_PoseIndex = 0;
}

void AnimationStateMachineMixerPlayable::UpdateTransitionState(bool interrupted, bool footIK)
{
    // Acts only when the layout disagrees with the flag, so repeating a call with the same
    // arguments changes nothing.
    if (!interrupted && m_PoseIndex == 0)
        FinishTransition();
    else if (interrupted && m_PoseIndex != 0)
        InterruptTransition(footIK, 0);
}

AnimationBlendTreePlayable* AnimationStateMachineMixerPlayable::GetStatePlayable(bool current) const
{
    const int32_t port = current ? 0 : 1;
    if (port >= GetInputCount())
        return nullptr;
    // The lookup goes by port alone. While the pose sits at port 0, asking for the current state
    // gives null, because the pose is not a blend tree.
    return CastExactFirst<AnimationBlendTreePlayable>(GetInput(port).source);
}

AnimationPosePlayable* AnimationStateMachineMixerPlayable::GetPosePlayable() const
{
    if (m_PoseIndex >= GetInputCount())
        return nullptr;
    return CastExactFirst<AnimationPosePlayable>(GetInput(m_PoseIndex).source);
}

// The state machine's view: input 0 is the current state (the frozen pose after an interruption),
// input 1 the next state.
using namespace animcore;
using namespace animcore::statemachine;

void AnimationStateMachineMixerPlayable::BindStateMachine(const StateMachineConstant* constant,
                                                          const StateMachineMemory* memory, uint32_t motionSet,
                                                          AnimationClip* const* clips, uint32_t clipCount,
                                                          const animcore::AnimationSetClipTable* clipTable)
{
    // Only pointers are kept, so what they point to must outlive the binding. State indices are
    // read from the memory at each lookup, so a state change there needs no new binding.
    m_StateMachine = constant;
    m_StateMachineMemory = memory;
    m_MotionSet = motionSet;
    m_Clips = clips;
    m_ClipCount = clipCount;
    m_ClipTable = clipTable;
}

AnimationBlendTreePlayable* AnimationStateMachineMixerPlayable::StateTree(MixerInput state) const
{
    // After an interruption the pose stands in for the current state, so there is no tree to drive
    // and callers must handle null.
    if (state == kCurrentStateInput && m_PoseIndex == 0)
        return nullptr;
    return GetStatePlayable(state == kCurrentStateInput);
}

const StateConstant* AnimationStateMachineMixerPlayable::StateOf(MixerInput state) const
{
    if (m_StateMachine == nullptr || m_StateMachineMemory == nullptr)
        return nullptr;
    const uint32_t index =
        state == kNextStateInput ? m_StateMachineMemory->m_NextStateIndex : m_StateMachineMemory->m_CurrentStateIndex;
    // An index outside the array means no state: with 3 states, index 3 or above gives null.
    if (index >= m_StateMachine->m_StateConstantCount)
        return nullptr;
    return m_StateMachine->m_StateConstantArray[index].Get();
}

void AnimationStateMachineMixerPlayable::SetInputWeight(MixerInput input, float weight)
{
    // The enum value is used directly as the port, so after an interruption the current state's
    // weight lands on the pose.
    AnimationMixerPlayable::SetInputWeight(static_cast<int32_t>(input), weight);
}

uint32_t AnimationStateMachineMixerPlayable::CountWeightedMotionInputs(MixerInput state) const
{
    const AnimationBlendTreePlayable* tree = StateTree(state);
    if (tree == nullptr)
        return 0;
    uint32_t count = 0;
    // Counts weights that are not exactly zero: 0.7, 0 and 0.3 give 2.
    for (int32_t i = 0; i < tree->GetClipCapacity(); ++i)
        if (tree->GetInputWeight(i) != 0.0f)
            ++count;
    return count;
}

void AnimationStateMachineMixerPlayable::ClearMotionInputWeights(MixerInput state)
{
    if (AnimationBlendTreePlayable* tree = StateTree(state))
        for (int32_t i = 0; i < tree->GetClipCapacity(); ++i)
            tree->SetInputWeight(i, 0.0f);
}

void AnimationStateMachineMixerPlayable::ConnectBlendTree(MixerInput state, const BlendTreeConstant* constant)
{
    AnimationBlendTreePlayable* tree = StateTree(state);
    if (tree == nullptr)
        return;
    const StateConstant* stateConstant = StateOf(state);
    // With nothing to play, the tree is emptied, so that no clip of the state it served before
    // goes on sounding through.
    if (constant == nullptr || stateConstant == nullptr)
    {
        for (int32_t i = 0; i < tree->GetClipCapacity(); ++i)
        {
            tree->SetInputWeight(i, 0.0f);
            if (AnimationClipPlayable* clip = tree->GetClipInput(i))
                clip->SetClip(nullptr);
        }
        tree->clipsInUse = 0;
        return;
    }
    SetBlendTreeState(*tree, *constant, *stateConstant, m_Clips, m_ClipCount);
}

void AnimationStateMachineMixerPlayable::RefreshClips(AnimationClip* const* clips, uint32_t clipCount,
                                                      const animcore::AnimationSetClipTable* clipTable)
{
    m_Clips = clips;
    m_ClipCount = clipCount;
    m_ClipTable = clipTable;
    // The new list has to be stored before this loop, which passes it on to both trees.
    for (MixerInput state : {kNextStateInput, kCurrentStateInput})
    {
        AnimationBlendTreePlayable* tree = StateTree(state);
        const StateConstant* stateConstant = StateOf(state);
        if (tree == nullptr || stateConstant == nullptr)
            continue;
        if (const BlendTreeConstant* constant = GetStateBlendTree(*stateConstant, m_MotionSet))
            SetBlendTreeState(*tree, *constant, *stateConstant, m_Clips, m_ClipCount);
    }
}

float AnimationStateMachineMixerPlayable::EvaluateBlendTree(MixerInput state, const BlendTreeConstant& constant,
                                                            const BlendTreeInput& input, BlendTreeOutput& output,
                                                            BlendTreeWorkspace& workspace, bool mirror,
                                                            float cycleOffset)
{
    AnimationBlendTreePlayable* tree = StateTree(state);
    const StateConstant* stateConstant = StateOf(state);
    if (tree == nullptr || stateConstant == nullptr)
    {
        // Still fills the output, so the state machine gets a duration even when no tree plays the
        // state. The qualifier is needed because the plain name would find this member function.
        animcore::EvaluateBlendTree(constant, input, output, workspace, m_ClipTable);
        return output.m_Duration;
    }
    SetBlendTreeWeights(*tree, constant, *stateConstant, workspace, output, input, mirror, cycleOffset, m_ClipTable);
    return output.m_Duration;
}

bool AnimationStateMachineMixerPlayable::SetMotionTime(MixerInput state, const MotionTime& time)
{
    AnimationBlendTreePlayable* tree = StateTree(state);
    if (tree == nullptr)
        return false;
    const bool weighted = SetBlendTreeTimes(*tree, time.m_Duration, time.m_SpeedModifier, time.m_TimeOverride,
                                            time.m_Time, time.m_Time, time.m_PreviousTime);
    // A state without a playing clip that does not write defaults holds its last pose.
    const StateConstant* stateConstant = StateOf(state);
    // Called with false as well, which ends the hold once a clip has weight again or the state
    // writes defaults.
    SetBlendTreeHold(*tree, !weighted && stateConstant != nullptr && !stateConstant->m_WriteDefaultValues);
    return false;
}

void AnimationStateMachineMixerPlayable::SetNoWriteDefaults(MixerInput state, bool noWriteDefaults)
{
    if (AnimationBlendTreePlayable* tree = StateTree(state))
    {
        tree->noDefaults = noWriteDefaults ? 1 : 0;
        // The clips carry their own copy of the flag, so it is passed on to each; ports without a
        // clip are skipped.
        for (int32_t i = 0; i < tree->GetClipCapacity(); ++i)
            if (AnimationClipPlayable* clip = tree->GetClipInput(i))
                clip->noDefaults = tree->noDefaults;
    }
}

void AnimationStateMachineMixerPlayable::Reset()
{
    // Leaves the pose at port 2 from either layout, provided the three inputs exist.
    FinishTransition();
}

void AnimationStateMachineMixerPlayable::MoveCurrentMotionAside(bool ikOnFeet, bool currentHasNoMotion)
{
    m_CurrentHasNoMotion = currentHasNoMotion ? 1 : 0;
    if (m_PoseIndex != 0)
        InterruptTransition(ikOnFeet, 0);
    // Looked up after the move, through the updated pose index. If the pose was already at port 0,
    // nothing moves, but a new capture is still requested and replaces the older frozen pose.
    if (AnimationPosePlayable* pose = GetPosePlayable())
        pose->SetCaptureRequested(true);
}

void AnimationStateMachineMixerPlayable::MarkCurrentInterrupted()
{
    // Has to follow the interruption, as InterruptTransition overwrites the marker with its own
    // argument.
    m_InterruptMarker = 1;
}

bool AnimationStateMachineMixerPlayable::CurrentCarriesNoMotion() const
{
    // The stored flag counts only while the pose is at port 0, so it need not be cleared when the
    // transition finishes.
    return m_PoseIndex == 0 && m_CurrentHasNoMotion != 0;
}
