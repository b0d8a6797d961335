#pragma once
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/animcore/BlendTreeEvaluation.h"

class AnimationClipPlayable;
class AnimationPosePlayable;
class PlayableGraph;
namespace animcore
{
struct StateConstant;
}

// One state's blend tree: n clip playables on inputs 0..n-1 and a pose playable on input n.
class AnimationBlendTreePlayable : public AnimationMixerPlayable
{
public:
    AnimationBlendTreePlayable() = default;

    AnimationClipPlayable* GetClipInput(int32_t index) const;
    AnimationPosePlayable* GetPoseInput() const;
    int32_t GetClipCapacity() const { return GetInputCount() > 0 ? GetInputCount() - 1 : 0; }

    uint8_t footIK = 0;
    uint8_t noDefaults = 0;
    float speed = 1.0f;
    int32_t clipsInUse = 0;
    const float* stateTiming = nullptr;
};

// Sets the input count to n and creates the n clip playables (derived flags 7), each with weight 0.
void CreateBlendTreeClips(AnimationBlendTreePlayable& tree, PlayableGraph& graph, int32_t n);
void SetBlendTreeState(AnimationBlendTreePlayable& tree, const animcore::BlendTreeConstant& constant,
                       const animcore::StateConstant& state, AnimationClip* const* clips, uint32_t clipCount);
void SetBlendTreeWeights(AnimationBlendTreePlayable& tree, const animcore::BlendTreeConstant& constant,
                         const animcore::StateConstant& state, animcore::BlendTreeWorkspace& workspace,
                         animcore::BlendTreeOutput& leaves, const animcore::BlendTreeInput& input, bool mirror,
                         float cycleOffset, const animcore::AnimationSetClipTable* clipTable);
// Whether any clip input has a weight above 0.
bool SetBlendTreeTimes(AnimationBlendTreePlayable& tree, float stateLength, float speedMultiplier,
                       bool timeParameterDriven, float a, float normalizedTime, float previousNormalizedTime);
void SetBlendTreeHold(AnimationBlendTreePlayable& tree, bool hold);
