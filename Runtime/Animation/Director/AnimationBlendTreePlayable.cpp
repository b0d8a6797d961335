/*
 * Drives a blend tree playable whose inputs are clip playables, with a pose playable looked up on
 * the last input. CreateBlendTreeClips makes the ports, SetBlendTreeState hands them the clips of
 * a state, SetBlendTreeWeights evaluates the tree into port weights and speeds, and
 * SetBlendTreeTimes places the clips in time. The order matters: the weights loop is bounded by
 * the clipsInUse that the state step stores, and the times step skips ports whose weight is zero.
 */
#include "Runtime/Animation/Director/AnimationBlendTreePlayable.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/Director/Core/PlayableGraph.h"

using namespace animcore;

AnimationClipPlayable* AnimationBlendTreePlayable::GetClipInput(int32_t index) const
{
    if (index < 0 || index >= GetClipCapacity())
        return nullptr;
    return CastExactFirst<AnimationClipPlayable>(GetInput(index).source);
}

AnimationPosePlayable* AnimationBlendTreePlayable::GetPoseInput() const
{
    if (GetInputCount() == 0)
        return nullptr;
    return CastExactFirst<AnimationPosePlayable>(GetInput(GetInputCount() - 1).source);
}

// The ports must exist before the clips are connected to them. They start at weight 0, so a clip
// adds nothing until SetBlendTreeWeights runs.
void CreateBlendTreeClips(AnimationBlendTreePlayable& tree, PlayableGraph& graph, int32_t n)
{
    tree.SetInputCount(n);
    for (int32_t i = 0; i < n; ++i)
    {
        AnimationClipPlayable* clip = graph.NewPlayable<AnimationClipPlayable>();
        graph.AddPlayable(clip);
        clip->SetDerivedFlags(7);
        AnimationPlayable::ConnectQuietly(clip, &tree, 0, i);
        tree.SetInputWeight(i, 0.0f);
    }
}

// Leaf nodes that name a clip take ports 0, 1, 2 and so on in node order; inner nodes and leaves
// with kNoClip take none. For an inner node, a leaf with clip 2, a leaf with kNoClip and a leaf
// with clip 0, port 0 gets clips[2], port 1 gets clips[0] and clipsInUse is 2.
void SetBlendTreeState(AnimationBlendTreePlayable& tree, const BlendTreeConstant& constant, const StateConstant& state,
                       AnimationClip* const* clips, uint32_t clipCount)
{
    int32_t next = 0;
    for (uint32_t n = 0; n < constant.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant* node = constant.m_NodeArray[n].Get();
        if (node == nullptr || node->m_ChildCount != 0 || node->m_ClipID == BlendTreeNodeConstant::kNoClip)
            continue;
        AnimationClipPlayable* clip = tree.GetClipInput(next);
        if (clip == nullptr)
            break;
        // An id outside the table still uses up a port, with a null clip, so the leaves after it
        // keep their port numbers.
        clip->SetClip(node->m_ClipID < clipCount ? clips[node->m_ClipID] : nullptr);
        clip->stateInfo.nameHash = static_cast<int32_t>(state.m_NameID);
        clip->stateInfo.pathHash = static_cast<int32_t>(state.m_PathID);
        clip->stateInfo.fullPathHash = static_cast<int32_t>(state.m_FullPathID);
        clip->stateInfo.tagHash = static_cast<int32_t>(state.m_TagID);
        clip->stateInfo.loop = state.m_Loop ? 1 : 0;
        ++next;
    }
    tree.clipsInUse = next;
    // Ports left over from a state with more leaves lose their clip, and SetBlendTreeTimes then
    // passes over them.
    for (int32_t i = next; i < tree.GetClipCapacity(); ++i)
        if (AnimationClipPlayable* clip = tree.GetClipInput(i))
            clip->SetClip(nullptr);
    tree.footIK = state.m_IKOnFeet ? 1 : 0;
    tree.noDefaults = state.m_WriteDefaultValues ? 1 : 0;
    tree.speed = state.m_Speed;
}

void SetBlendTreeWeights(AnimationBlendTreePlayable& tree, const BlendTreeConstant& constant,
                         const StateConstant& state, BlendTreeWorkspace& workspace, BlendTreeOutput& leaves,
                         const BlendTreeInput& input, bool mirror, float cycleOffset,
                         const AnimationSetClipTable* clipTable)
{
    EvaluateBlendTree(constant, input, leaves, workspace, clipTable);
    for (int32_t i = 0; i < tree.clipsInUse && static_cast<uint32_t>(i) < leaves.m_LeafCapacity; ++i)
    {
        const BlendTreeLeaf& leaf = leaves.m_Leaves[i];
        // A leaf that carries an ordinal names its own port; otherwise its position in the output
        // is used.
        const int32_t port = leaf.m_LeafOrdinal >= 0 ? leaf.m_LeafOrdinal : i;
        AnimationClipPlayable* clip = tree.GetClipInput(port);
        if (clip == nullptr)
            continue;
        tree.SetInputWeight(port, leaf.m_ClipIndex == -1 ? 0.0f : leaf.m_Weight);
        // The leaf's time scale is its node's duration factor.
        const float timeScale = leaf.m_InverseDuration != 0.0f ? 1.0f / leaf.m_InverseDuration : 1.0f;
        // An inverse duration of 0.5 gives a time scale of 2, so a state speed of 1.5 becomes a
        // clip speed of 3. Zero falls back to a scale of 1 to avoid the division.
        clip->speed = state.m_Speed * timeScale;
        // Mirroring the leaf and the state cancels out: the clip is mirrored when exactly one of
        // the two is set.
        clip->mirror = static_cast<uint8_t>((leaf.m_Mirror != 0) != mirror ? 1 : 0);
        // The half-cycle shift follows the state's mirror argument, not the leaf's flag. Offsets
        // 0.1 and 0.2 with mirror give 0.8; the sum is not wrapped here.
        clip->cycleOffset = (mirror ? 0.5f : 0.0f) + leaf.m_CycleOffset + cycleOffset;
    }
}

// Returns whether at least one port with a clip has a positive weight. A negative weight still
// gets its times set but does not count.
bool SetBlendTreeTimes(AnimationBlendTreePlayable& tree, float stateLength, float speedMultiplier,
                       bool timeParameterDriven, float a, float normalizedTime, float previousNormalizedTime)
{
    bool weighted = false;
    for (int32_t i = 0; i < tree.GetClipCapacity(); ++i)
    {
        const float weight = tree.GetInputWeight(i);
        AnimationClipPlayable* clip = tree.GetClipInput(i);
        if (weight == 0.0f || clip == nullptr || clip->GetClip() == nullptr)
            continue;
        weighted = weighted || weight > 0.0f;
        clip->footIK = tree.footIK;
        if (!timeParameterDriven)
            clip->previousParameterTime = -1.0f;
        else if (a != clip->previousParameterTime)
        {
            clip->previousParameterTime = clip->parameterTime;
            clip->parameterTime = a;
        }
        const float length = clip->GetClipLength();
        // Normalized values are scaled by each clip's own length, which keeps clips of different
        // lengths in phase. With length 2, a value of 0.25 for a sets time 0.5, and a previous
        // normalized time of 0.2 sets the frame start to 0.4.
        clip->SetTime(static_cast<double>(length) * a);
        clip->SetFrameStartTime(static_cast<double>(length) * previousNormalizedTime);
        clip->stateTiming = tree.stateTiming;
        clip->noDefaults = tree.noDefaults;
        // Completes the state info whose hashes and loop flag SetBlendTreeState wrote. The length
        // is that of the whole state, not of this clip.
        clip->stateInfo.normalizedTime = normalizedTime;
        clip->stateInfo.length = stateLength;
        clip->stateInfo.speed = tree.speed;
        clip->stateInfo.speedMultiplier = speedMultiplier;
    }
    return weighted;
}

// Changes the weight of the last input alone; clip weights on other ports stay as they are.
// Releasing the hold drops that weight to 0 and makes no call on the pose.
void SetBlendTreeHold(AnimationBlendTreePlayable& tree, bool hold)
{
    const int32_t poseInput = tree.GetInputCount() - 1;
    if (poseInput < 0)
        return;
    tree.SetInputWeight(poseInput, hold ? 1.0f : 0.0f);
    if (hold)
        if (AnimationPosePlayable* pose = tree.GetPoseInput())
            pose->SetCaptureRequested(true);
}
