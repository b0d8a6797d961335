/*
 * Evaluates the outputs of a playable graph into one Animator buffer in two passes, root motion
 * and then pose, which share the same walk over the outputs. The walk brings each playable's
 * memory up to date, evaluates it, and either lets it write straight into the target or blends a
 * temporary buffer in by the output's weight. The root-motion pass may skip its walk when only
 * clip sampling would result; otherwise it turns the blended motion into deltas, velocities and
 * reference points placed by the avatar's transform. Both passes use the buffer, input and IK
 * flags of the pass record, and the pose pass clears the value mask and flags again before it
 * walks.
 */
#include "Runtime/Animation/Director/AnimatorGraphEvaluation.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

using namespace animcore;

namespace
{
float4 NormOrIdentity(const float4& q)
{
    const float lengthSquared = dot(q, q);
    // Negated so that a NaN length also gives identity; a plain "less than" test would let NaN
    // through to the division.
    if (!(lengthSquared > 1e-30f))
        return QuatIdentity();
    return q * (1.0f / std::sqrt(lengthSquared));
}

float HumanScale(const EvaluationConstant& constant)
{
    // A scale of 1 for anything not humanoid lets callers multiply without a test.
    if (constant.humanoid == 0 || constant.avatarConstant == nullptr)
        return 1.0f;
    const HumanConstant* human = constant.avatarConstant->m_HumanConstant.Get();
    return human != nullptr ? human->m_Scale : 1.0f;
}

void ResetForPass(EvaluationBuffer& buffer, bool rootPass)
{
    ValueArrayMaskClear(*buffer.valueMask);
    if (rootPass)
    {
        ClipMotionOutputReset(*buffer.motionOutput);
        buffer.rootMotionWritten = 0;
    }
    else
        ResetEvaluationHumanPoses(buffer);
}

// Blends one output's result into the Animator's buffer by the output's weight.
void BlendInto(const EvaluationConstant& constant, const EvaluationBuffer& from, EvaluationBuffer& to, float weight,
               bool rootPass)
{
    // Without default values only the value arrays are left unblended; motion and human poses
    // below still are.
    if (constant.defaultValues != nullptr)
        ValueArrayLayerBlend(*constant.defaultValues, *from.values, *from.valueMask, false, *to.values, *to.valueMask,
                             weight);
    if (rootPass)
    {
        if (from.rootMotionWritten != 0)
            ClipMotionOutputBlend(*to.motionOutput, *from.motionOutput, true, HumanPoseMaskFull(), weight);
        // The flag is gathered with OR, so an output that wrote nothing cannot hide the motion of
        // an earlier one.
        to.rootMotionWritten |= from.rootMotionWritten;
        return;
    }
    if (from.humanPoseWritten != 0)
    {
        if (to.humanPose != nullptr && from.humanPose != nullptr)
            HumanPoseBlendMasked(*to.humanPose, *from.humanPose, HumanPoseMaskFull(), weight);
        if (to.secondHumanPose != nullptr && from.secondHumanPose != nullptr)
            HumanPoseBlendMasked(*to.secondHumanPose, *from.secondHumanPose, HumanPoseMaskFull(), weight);
    }
    to.humanPoseWritten |= from.humanPoseWritten;
}

void Walk(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass, bool rootPass)
{
    const EvaluationConstant& constant = *pass.constant;
    EvaluationBuffer& target = *pass.buffer;
    // Exactly one output at exactly weight 1 writes into the target with no blend. A single output
    // at 0.5 still goes through the workspace.
    const bool straight = count == 1 && inputs[0].weight == 1.0f;
    // Only several outputs need a workspace: per frame, from the job allocator.
    memory::HeapAllocator jobAllocator(kMemTempJobAlloc);
    EvaluationBuffer* workspace = nullptr;
    if (!straight && count != 0)
    {
        workspace = CreateEvaluationBuffer(constant.valueArrayConstant, constant.humanoid != 0,
                                           constant.noSecondPose != 0, jobAllocator);
        if (workspace == nullptr)
            return;
    }
    EvaluationInput input = *pass.input;
    const animcore::ValueArray* defaultsOverride = input.defaultsOverride;
    bool first = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        AnimationPlayable* playable = AnimationPlayable::Cast(inputs[i].playable.Get());
        if (playable == nullptr)
            continue;
        // Preparation comes before the dirty test below, so that test sees the state preparation
        // left behind.
        if (playable->HasConnectionChanges() || !playable->IsMemoryAllocated())
            PreparePlayableTree(*playable, constant);
        if (playable->IsMemoryDirty() || playable->IsSubtreeDirty() || !playable->IsMemoryAllocated())
            AnimationPlayable::AllocateSubtree(*playable, constant);

        EvaluationOutput output;
        output.buffer = straight ? &target : workspace;
        // The first playable evaluated gets the caller's defaults, later ones the result blended
        // so far. This follows a flag and not the index because null entries are skipped: for
        // null, A, B it is A that gets the caller's defaults and B that gets A's blend.
        input.defaultsOverride = first ? defaultsOverride : target.values;
        // Captures are taken in the root-motion pass alone, so that pass must not be skipped while
        // one is pending.
        if (rootPass && playable->GetCapturePending())
            playable->CaptureOutput(constant, nullptr);
        // The workspace is reused for each output; without the reset, one output's mask and
        // results would leak into the next blend.
        if (!straight)
            ResetForPass(*workspace, rootPass);
        if (rootPass)
            playable->EvaluateRootMotion(constant, input, output);
        else
            playable->EvaluatePose(constant, input, output);
        pass.footIK |= output.footIK;
        pass.ikPass |= output.ikPass;
        if (!straight)
            BlendInto(constant, *workspace, target, inputs[i].weight, rootPass);
        first = false;
    }
    DestroyEvaluationBuffer(workspace, jobAllocator);
}

// Without root motion, root values, floats or a human, the root-motion pass only samples the clips
// it reaches and marks them sampled for the pose pass; a clip left unsampled samples itself when the
// pose pass reaches it, at the same time and into the same memory. A controller's own graph changes
// only in its prepare pass, before both passes: with nothing pending for a walk to set up, it is
// walked once a frame instead of twice.
bool RootPassOnlySamples(const AnimatorOutputInput* inputs, uint32_t count, const AnimatorEvaluationPass& pass)
{
    const EvaluationConstant& constant = *pass.constant;
    // The count is tested before the first entry is read, so an empty list is not touched. It
    // yields false, and the pass then still resets the buffer.
    if (pass.rootMotion || count != 1 || inputs[0].weight != 1.0f || constant.humanoid != 0 ||
        constant.rootPositionIndex != -1 || constant.rootRotationIndex != -1 || constant.rootScaleIndex != -1 ||
        constant.gravityWeightIndex != -1 || RootPassBlendsValues(constant, *pass.input, *pass.buffer->values))
        return false;
    AnimatorControllerPlayable* controller = CastExactFirst<AnimatorControllerPlayable>(inputs[0].playable.Get());
    return controller != nullptr && !controller->GetCapturePending() && controller->IsMemoryAllocated() &&
           !controller->IsMemoryDirty() && !controller->IsSubtreeDirty() && !controller->HasConnectionChanges();
}
} // namespace

// Lets a caller learn the decision beforehand and hand it to the overload that takes it.
bool RootMotionPassWalks(const AnimatorOutputInput* inputs, uint32_t count, const AnimatorEvaluationPass& pass)
{
    return !RootPassOnlySamples(inputs, count, pass);
}

void PreparePlayableTree(AnimationPlayable& playable, const EvaluationConstant& constant)
{
    if (playable.GetTopologyChanged() || !playable.IsMemoryAllocated())
    {
        // Memory is released before it is made anew, parent before children. The topology flag is
        // cleared at the end; left set, it would make each later preparation reallocate the node.
        playable.FreeMemory();
        playable.Allocate(constant);
    }
    const int32_t count = playable.GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationPlayable* child = AnimationPlayable::GetEffectiveInput(&playable, i))
            PreparePlayableTree(*child, constant);
    playable.SetTopologyChanged(false);
}

// Human scale applies to lengths, not to rotations or angular velocity. The root reference
// position must arrive already scaled, while the pivot is scaled here. With scale 2, unit avatar
// scale, no rotations, avatar at (5,0,0), delta (0,0,1) and pivot (0,1,0), the delta becomes
// (0,0,2) and the pivot lands at (5,2,2).
void ComputeRootMotionOutputs(const ClipMotionOutput& motion, const xform& avatarX, const float3& pivot,
                              float humanScale, AnimatorRootMotionOutputs& outputs)
{
    const float4& q = avatarX.q;
    const float3& s = avatarX.s;
    const float3 deltaPosition = ToFloat3(motion.deltaPosition) * humanScale;
    outputs.deltaPosition = QuatMulVec(q, s * deltaPosition);
    outputs.deltaRotation = NormOrIdentity(motion.deltaRotation);
    outputs.velocity = QuatMulVec(q, s * (ToFloat3(DeltaXVelocity(motion)) * humanScale));
    outputs.angularVelocity = QuatMulVec(q, ToFloat3(DeltaXAngularVelocity(motion)));
    // The rest is seen from the pose moved by this frame's delta.
    const float3 movedT = avatarX.t + QuatMulVec(q, s * deltaPosition);
    const float4 movedQ = QuatMul(q, motion.deltaRotation);
    outputs.rootReferencePosition = movedT + QuatMulVec(movedQ, s * motion.rootReference.t);
    outputs.rootReferenceRotation = NormOrIdentity(Normalize4(QuatMul(movedQ, motion.rootReference.q)));
    outputs.pivotPosition = movedT + QuatMulVec(movedQ, s * (pivot * humanScale));
}

void EvaluateRootMotionPass(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass)
{
    EvaluateRootMotionPass(inputs, count, pass, RootMotionPassWalks(inputs, count, pass));
}

void EvaluateRootMotionPass(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass,
                            bool walks)
{
    AnimatorRootMotionOutputs& outputs = *pass.rootMotionOutputs;
    // Cleared ahead of both early returns, so a frame without root motion reports no movement. The
    // root reference and pivot outputs are not touched here and keep their earlier values on those
    // returns.
    outputs.deltaPosition = float3();
    outputs.velocity = float3();
    outputs.angularVelocity = float3();
    outputs.deltaRotation = QuatIdentity();
    pass.input->rootMotion = pass.rootMotion ? 1 : 0;
    // The buffer's mask and motion are left as they are: the pose pass clears the mask, and only a
    // walking root-motion pass, which resets the motion first, reads it.
    if (!walks)
        return;
    // The target is reset here because the walk resets only its workspace, and a straight output
    // writes directly into the target.
    ResetForPass(*pass.buffer, true);
    Walk(inputs, count, pass, true);
    if (!pass.rootMotion)
        return;
    ClipMotionOutput& motion = *pass.buffer->motionOutput;
    motion.deltaTime = pass.deltaTime;
    float3 pivot = pass.pivot;
    if (const AnimatorAvatarRecords* avatar = pass.avatar)
    {
        // The steps read the motion through the output; the Animator's motion is the one just blended.
        AvatarEvalOutput output = *avatar->output;
        // Only the local copy is redirected; the avatar record keeps its own motion pointer.
        output.motion = &motion;
        PredictAvatarX(*avatar->constant, *avatar->input, *avatar->state, *avatar->scratch, output);
        IntegrateRootMotion(*avatar->constant, *avatar->input, output, *avatar->state, *avatar->scratch);
        // Read after both steps, which are given this state; without avatar records the pass's own
        // pivot is used.
        pivot = avatar->state->m_Pivot;
    }
    const float k = HumanScale(*pass.constant);
    // Scaled in place, once, and after the avatar steps have had the unscaled motion. With k 1.5,
    // a reference at height 2 moves to 3, and the buffer keeps that value.
    motion.rootReference.t = motion.rootReference.t * k;
    ComputeRootMotionOutputs(motion, pass.avatarX, pivot, k, outputs);
}

void EvaluateAnimationPass(const AnimatorOutputInput* inputs, uint32_t count, AnimatorEvaluationPass& pass)
{
    pass.input->rootMotion = pass.rootMotion ? 1 : 0;
    ValueArrayMaskClear(*pass.buffer->valueMask);
    // The walk only ORs into these flags, so bits from the root-motion pass would otherwise
    // remain.
    pass.footIK = 0;
    pass.ikPass = 0;
    Walk(inputs, count, pass, false);
}
