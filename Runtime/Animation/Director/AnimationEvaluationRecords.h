#pragma once
// The records one evaluation of an Animator's playable graph passes around: what stays fixed for
// the frame (the constant), what each pass asks for (the input, copied and adjusted on the way
// down), and where results go (buffer and output).
#include <cstdint>
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/animcore/AnimationSetClipTable.h"
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"

class AnimationClip;
struct TransformHierarchy;

// One bound value of the Animator: the path hash of its target, its value type (1 float,
// 3 integer, 6 position, 7 rotation, 8 scale) and its slot in the array of that type; for a curve
// on the Animator itself (path hash 0), the id of the parameter it drives.
struct AnimatorBindingEntry
{
    uint32_t pathHash = 0;
    uint32_t kind = 0;
    uint32_t index = 0;
    uint8_t animatorCurve = 0;
    uint32_t attribute = 0;
};

// The Animator's controller bindings as the playables read them.
struct AnimatorGenericBindings
{
    const animcore::ValueArrayConstant* valueArrayConstant = nullptr;
    uint32_t bindingCount = 0;
    const AnimatorBindingEntry* bindings = nullptr;
    // A request for the target transform of a clip: -1 none, 0 root, 1 body, 2..5 the goals.
    int32_t targetKind = -1;
    float targetNormalizedTime = 0.0f;
};

struct EvaluationConstant
{
    const animcore::ValueArrayConstant* valueArrayConstant = nullptr;
    const animcore::ValueArray* defaultValues = nullptr;
    const AnimatorGenericBindings* bindingSet = nullptr;
    const animcore::AvatarConstant* avatarConstant = nullptr;
    // Per clip of the controller: its muscle clip and where its curves land in the values.
    const animcore::AnimationSetClipTable* clipTable = nullptr;
    int32_t gravityWeightIndex = -1;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
    uint8_t hasRootMotion = 0;
    uint8_t humanoid = 0;
    uint8_t noSecondPose = 0;
    // Clip entries carry their own curve counts (the set's used-value count).
    uint8_t clipEntriesCarryCounts = 1;
};

struct EvaluationInput
{
    uint8_t generic = 0;
    animcore::ValueArrayMask* passMask = nullptr;
    const AnimatorGenericBindings* bindingSet = nullptr;
    uint8_t additive = 0;
    animcore::HumanPoseMask humanPoseMask = animcore::HumanPoseMaskFull();
    uint8_t rootMotion = 0;
    uint8_t bakeRoot = 0;
    const animcore::ValueArray* defaultsOverride = nullptr;
    const animcore::ValueArray* lowerLayerValues = nullptr;
    // The Animator's own transform: its scale scales a baked root position.
    float animatorScale[3] = {1.0f, 1.0f, 1.0f};
};

struct EvaluationBuffer
{
    animcore::ValueArray* values = nullptr;
    animcore::ValueArrayMask* valueMask = nullptr;
    animcore::ClipMotionOutput* motionOutput = nullptr;
    uint8_t rootMotionWritten = 0;
    animcore::HumanPose* humanPose = nullptr;
    animcore::HumanPose* secondHumanPose = nullptr;
    uint8_t humanPoseWritten = 0;
};

// Whether a root-motion pass has values to blend: without root values, a baked root or generic
// floats it only samples the clips and blends motion, and no one reads its value masks or weights.
inline bool RootPassBlendsValues(const EvaluationConstant& constant, const EvaluationInput& input,
                                 const animcore::ValueArray& values)
{
    return constant.hasRootMotion != 0 || input.bakeRoot != 0 || (input.generic != 0 && values.m_FloatCount != 0);
}

struct EvaluationOutput
{
    EvaluationBuffer* buffer = nullptr;
    uint8_t footIK = 0;
    uint8_t ikPass = 0;
};

// A clip's share of this frame for event dispatch.
struct ClipEventSpan
{
    AnimationClip* clip = nullptr;
    float time = 0.0f;
    float previousTime = 0.0f;
    AnimatorStateInfo stateInfo;
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
    float speed = 1.0f;
    uint8_t fire = 1;
};

// What a mixer blends its inputs in: their buffer, the weight sums and the saved mask.
struct MixWorkspace
{
    EvaluationBuffer* buffer = nullptr;
    animcore::ValueArrayWeight* weights = nullptr;
    animcore::ValueArrayMask* savedMask = nullptr;
};

// Null when the allocator gives out; destroy accepts null.
EvaluationBuffer* CreateEvaluationBuffer(const animcore::ValueArrayConstant* constant, bool humanoid,
                                         bool noSecondPose, animcore::memory::RuntimeBaseAllocator& allocator);
void DestroyEvaluationBuffer(EvaluationBuffer* buffer, animcore::memory::RuntimeBaseAllocator& allocator);
void ResetEvaluationHumanPoses(EvaluationBuffer& buffer);
// Each part is null where the allocator gave out; destroy accepts that, and leaves all null.
MixWorkspace CreateMixWorkspace(const EvaluationConstant& constant, animcore::memory::RuntimeBaseAllocator& allocator);
void DestroyMixWorkspace(MixWorkspace& workspace, animcore::memory::RuntimeBaseAllocator& allocator);
inline bool IsComplete(const MixWorkspace& workspace)
{
    return workspace.buffer != nullptr && workspace.weights != nullptr && workspace.savedMask != nullptr;
}
// Values, mask, motion and (when humanoid) the human poses under the mask.
void CopyEvaluationBuffer(const EvaluationBuffer& from, EvaluationBuffer& to, bool humanoid,
                          const animcore::HumanPoseMask& mask);

// The pass mask and the human pose mask (all clear) of one pass input; DestroyEvaluationInput returns them.
void CreateEvaluationInput(EvaluationInput& input, const EvaluationConstant& constant,
                           animcore::memory::RuntimeBaseAllocator& allocator);
void DestroyEvaluationInput(EvaluationInput& input, animcore::memory::RuntimeBaseAllocator& allocator);

// The three root value entries of the constant, set or cleared in a mask.
void MaskRootValues(const EvaluationConstant& constant, animcore::ValueArrayMask& mask, uint8_t value);
void CopyRootMask(const EvaluationConstant& constant, const animcore::ValueArrayMask& from,
                  animcore::ValueArrayMask& to);
void CopyRootValues(const EvaluationConstant& constant, const animcore::ValueArray& from, animcore::ValueArray& to);
