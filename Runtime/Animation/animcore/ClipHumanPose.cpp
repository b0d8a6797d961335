/*
 * Turns a clip's sampled curve values into a HumanPose by looking up the curve index of each pose
 * channel in the constant's index array. PoseFrom holds the channel layout once, and its read
 * callback decides whether numbers come from plain floats or from the start of value pairs.
 * EvaluateClipHumanPose then applies loop blending, mirroring and the root transform, in that
 * order.
 */
#include "Runtime/Animation/animcore/ClipHumanPose.h"
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include "Runtime/Animation/animcore/KernelMath.h"

namespace animcore
{
namespace
{
template <class Read> void PoseFrom(const ClipMuscleConstant& constant, HumanPose& pose, Read read)
{
    const auto value = [&](int32_t attribute) {
        // A channel with index -1 has no curve and reads as 0, so an unbound muscle rests at 0.
        const int32_t index = constant.m_IndexArray[attribute];
        return index != -1 ? read(index) : 0.0f;
    };
    const auto transform = [&](int32_t base, xform& x) {
        const int32_t w = constant.m_IndexArray[base + 6];
        x.t = float3(value(base), value(base + 1), value(base + 2));
        // An unbound w reads as 1 instead of 0, so a rotation with no curves becomes (0, 0, 0, 1),
        // the identity, rather than a zero quaternion.
        x.q = QuatNormalizeSafe(float4(value(base + 3), value(base + 4), value(base + 5), w != -1 ? read(w) : 1.0f));
    };
    transform(kRootAttributeBase, pose.m_RootX);
    pose.m_RootX.s = XformIdentity().s;
    // A goal takes seven consecutive channels, three for translation and four for rotation, so
    // goal 2 starts 14 past the base. Goal scales are not written.
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        transform(kGoalAttributeBase + 7 * g, pose.m_GoalArray[g].m_X);
    for (int32_t m = 0; m < kHumanMuscleCount; ++m)
        pose.m_DoFArray[m] = value(kMuscleAttributeBase + m);
    for (int32_t k = 0; k < kHandDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = value(kLeftHandAttributeBase + k);
        pose.m_RightHandPose.m_DoFArray[k] = value(kRightHandAttributeBase + k);
    }
    for (int32_t t = 0; t < kHumanTDoFCount; ++t)
        pose.m_TDoFArray[t] = float3(value(kTDoFAttributeBase + 3 * t), value(kTDoFAttributeBase + 3 * t + 1),
                                     value(kTDoFAttributeBase + 3 * t + 2));
}
} // namespace

void HumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose)
{
    PoseFrom(constant, pose, [values](int32_t index) { return values[index]; });
}

void HumanPoseFromStartValues(const ClipMuscleConstant& constant, const ValueDelta* pairs, HumanPose& pose)
{
    PoseFrom(constant, pose, [pairs](int32_t index) { return pairs[index].m_Start; });
}

void EvaluateClipHumanPose(const ClipMuscleConstant& constant, const ClipMotionInput& input, const float* values,
                           const ClipMotionState& state, HumanPose& pose)
{
    int32_t loops = 0;
    const float t = ClipNormalizedTime(constant, input, input.time, input.time, loops);
    HumanPoseFromValues(constant, values, pose);
    // The loop correction grows with normalized time: a quarter into the clip, the delta pose is
    // scaled by 0.25 before it is composed on.
    if (constant.m_LoopTime && constant.m_LoopBlend)
    {
        HumanPose delta;
        HumanPoseReset(delta);
        HumanPoseScale(delta, constant.m_DeltaPose, t);
        HumanPoseCompose(pose, pose, delta);
    }
    // The two mirror settings cancel out: a clip flagged as mirrored and played with mirror on is
    // left as authored.
    if (constant.m_Mirror != (input.mirror != 0))
        HumanPoseMirror(pose);
    const xform& root = state.x[1];
    // Replaces the root read from the curves, so the state must be up to date before this call.
    // The goals are multiplied by it after mirroring, while they are still relative to the root.
    pose.m_RootX = root;
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        pose.m_GoalArray[g].m_X = XformMul(root, pose.m_GoalArray[g].m_X);
}
} // namespace animcore
