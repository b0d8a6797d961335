#pragma once
// The two job-side passes over the playables bound to an Animator's outputs: root motion, turned
// into the Animator's root motion outputs, and the pose, into the Animator's value set.
#include <cstdint>
#include "Runtime/Animation/Director/AnimationEvaluationRecords.h"
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Director/Core/DirectorHandles.h"

class AnimationPlayable;
namespace animcore
{
struct AvatarEvalInput;
struct AvatarState;
struct AvatarScratch;
struct AvatarEvalOutput;
} // namespace animcore

// The Animator's avatar records, through which its root motion is finished: a humanoid's feet
// pivot corrects the frame's delta, and the avatar's root pose takes the delta on.
struct AnimatorAvatarRecords
{
    const animcore::AvatarConstant* constant = nullptr;
    animcore::AvatarEvalInput* input = nullptr;
    animcore::AvatarState* state = nullptr;
    animcore::AvatarScratch* scratch = nullptr;
    animcore::AvatarEvalOutput* output = nullptr;
};

// One playable bound to the Animator through an output, with the output's weight.
struct AnimatorOutputInput
{
    float weight;
    HPlayable playable;
};

// What the root motion pass reports, in this order on the Animator.
struct AnimatorRootMotionOutputs
{
    animcore::float3 deltaPosition;
    animcore::float4 deltaRotation = animcore::float4(0.0f, 0.0f, 0.0f, 1.0f);
    animcore::float3 velocity;
    animcore::float3 angularVelocity;
    animcore::float3 pivotPosition;
    animcore::float3 rootReferencePosition;
    animcore::float4 rootReferenceRotation = animcore::float4(0.0f, 0.0f, 0.0f, 1.0f);
};

// The parts of one Animator that the passes read and write.
struct AnimatorEvaluationPass
{
    const EvaluationConstant* constant = nullptr;
    EvaluationInput* input = nullptr;
    // Laid over the Animator's avatar memory.
    EvaluationBuffer* buffer = nullptr;
    float deltaTime = 0.0f;
    // The Animator transform's world pose at the start of the frame and the avatar pivot in it.
    animcore::xform avatarX = animcore::XformIdentity();
    animcore::float3 pivot;
    // The Animator applies root motion, or a script handles it.
    bool rootMotion = false;
    AnimatorRootMotionOutputs* rootMotionOutputs = nullptr;
    // When set, the root motion is finished through the avatar steps and the pivot is the avatar's.
    const AnimatorAvatarRecords* avatar = nullptr;
    uint8_t footIK = 0;
    uint8_t ikPass = 0;
};

// Re-allocates what changed or never allocated, and clears the connection-changed flags.
void PreparePlayableTree(AnimationPlayable& playable, const EvaluationConstant& constant);
void EvaluateRootMotionPass(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass);
// The same with RootMotionPassWalks already asked, for the same inputs and pass.
void EvaluateRootMotionPass(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass,
                            bool walks);
// Whether the root-motion pass walks the graph, and so reads the pass mask; when it does not, the
// clips sample in the pose pass, under the pose pass's own mask.
bool RootMotionPassWalks(const AnimatorOutputInput* inputs, uint32_t count, const AnimatorEvaluationPass& pass);
void EvaluateAnimationPass(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass);
// Steps 5 to 12 of the root motion pass: the motion M of the frame seen from the Animator's pose.
void ComputeRootMotionOutputs(const animcore::ClipMotionOutput& motion, const animcore::xform& avatarX,
                              const animcore::float3& pivot, float humanScale, AnimatorRootMotionOutputs& outputs);
