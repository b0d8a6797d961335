/*
 * Turns blended animation values into an avatar's pose and moves the avatar by its root motion.
 * For a humanoid, PredictAvatarX corrects the motion step and records where it would take the
 * avatar, RetargetAndStabilizeFeet poses the human skeleton and limits how fast the feet follow,
 * PrepareIK solves the goals, and RetargetToAvatarSkeleton copies the result onto the avatar's own
 * skeleton. These steps hand data on through AvatarState, AvatarScratch and the goal pose, so a
 * later one relies on what an earlier one left there. Nodes bound straight to values go through
 * the value and pose copies and RebaseRootMotionChain instead.
 */
#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/HumanoidKernels.h"

namespace animcore
{
namespace
{
const HumanoidKernelTable kSolverKernels = {&HumanPoseToSkeletonPose, &HumanSolveIK, &HumanGoalHintPosition,
                                            &HumanApplyTwists};
// Holds a pointer, not a copy, so an installed table must outlive its use. It starts at the
// built-in table and SetHumanoidKernels swaps null for that table, which is why Kernels() can
// dereference it unchecked.
std::atomic<const HumanoidKernelTable*> s_HumanoidKernels{&kSolverKernels};

const HumanoidKernelTable& Kernels()
{
    // Relaxed order makes the pointer swap atomic but orders no other memory: a table has to be
    // filled in and visible to the evaluating threads before it is installed.
    return *s_HumanoidKernels.load(std::memory_order_relaxed);
}

const float kPi = 3.14159265f;
const float kTwoPi = 6.28318531f;

xform MotionX(const float3& t, const float4& q)
{
    xform x;
    x.t = t;
    x.q = q;
    x.s = float3(1.0f, 1.0f, 1.0f);
    x.s.pad = 1.0f;
    return x;
}


// Zeroes the weights but leaves the goal transforms and hint positions, so PrepareIK can still
// read the feet from a pose whose weights were cleared.
void ClearGoalWeights(HumanPose& pose)
{
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
        goal.m_HintWeightT = 0.0f;
    }
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
}

// The rotation as three angles: twice the half-angle tangents' arcs, |w| kept off zero.
float3 RotationAngles(const float4& q)
{
    // Dividing by w makes q and -q give the same angles, so the result needs no prior choice of
    // sign.
    const float w = std::fabs(q.w) < 1e-6f ? 1e-6f : q.w;
    return float3(2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w));
}

// Tangent of half the angle, after wrapping it to one turn. For 4.712 (three quarters of a turn)
// wrapped is -1.571, half is -0.785 and the result is -1.
float HalfAngleTangent(float angle)
{
    // fmod keeps the sign and stays within one turn either way, so a single correction by kTwoPi
    // is enough to reach -pi to pi.
    float wrapped = std::fmod(angle, kTwoPi);
    if (wrapped > kPi)
        wrapped -= kTwoPi;
    else if (wrapped < -kPi)
        wrapped += kTwoPi;
    // The clamp stops just short of a quarter turn, where the cosine would be 0 and the division
    // below would blow up.
    const float half = std::min(std::max(wrapped * 0.5f, -1.5707954f), 1.5707954f);
    float s, c;
    // The factor is 1 / (2 * pi): the angle is passed in turns, not radians.
    SinCosTurns(half * 0.15915494f, s, c);
    return s / c;
}

// Undoes RotationAngles: that takes 2 * atan(x / w), so the half-angle tangents with w = 1 are the
// same quaternion up to length, which Normalize4 restores.
float4 RotationFromAngles(const float3& a)
{
    return Normalize4(float4(HalfAngleTangent(a.x), HalfAngleTangent(a.y), HalfAngleTangent(a.z), 1.0f));
}

// No more than allowed (per second) of amount over dt; no time passing allows nothing.
float LimitFactor(float amount, float allowed, float dt)
{
    // Written as a negated test so that a NaN dt also ends here.
    if (!(dt > 0.0f))
        return 0.0f;
    // amount must be above 0 or this becomes 0 / 0; StabilizeFoot checks that first. With amount
    // 0.2 and dt 0.1 the speed is 2, so an allowed 1 gives 0.5 and an allowed 3 gives 1.
    const float speed = amount / dt;
    return std::min(allowed, speed) / speed;
}

bool HasHumanPoses(const AvatarEvalOutput& output)
{
    return output.evaluatedPose != nullptr && output.sourcePose != nullptr && output.goalPose != nullptr;
}

bool HasScratchPoses(const AvatarScratch& scratch)
{
    return scratch.humanLocalPose != nullptr && scratch.humanGlobalPose != nullptr && scratch.humanWorkPose != nullptr;
}

// A node's local transform from its bound values; unbound parts come from fallback.
void ReadBoundNode(const AvatarNodeBinding& binding, const ValueArray& values, const xform& fallback, xform& x)
{
    x.t = binding.positionIndex != -1 ? values.m_PositionValues[binding.positionIndex] : fallback.t;
    x.q = binding.rotationIndex != -1 ? values.m_QuaternionValues[binding.rotationIndex] : fallback.q;
    x.s = binding.scaleIndex != -1 ? values.m_ScaleValues[binding.scaleIndex] : fallback.s;
}

// The bound parts of a node's local transform into the values.
void WriteBoundNode(const AvatarNodeBinding& binding, const xform& x, ValueArray& values)
{
    if (binding.positionIndex != -1)
        values.m_PositionValues[binding.positionIndex] = x.t;
    if (binding.rotationIndex != -1)
        values.m_QuaternionValues[binding.rotationIndex] = x.q;
    if (binding.scaleIndex != -1)
        values.m_ScaleValues[binding.scaleIndex] = x.s;
}
} // namespace

// Passing null goes back to the built-in solvers.
void SetHumanoidKernels(const HumanoidKernelTable* kernels)
{
    s_HumanoidKernels.store(kernels != nullptr ? kernels : &kSolverKernels, std::memory_order_relaxed);
}

void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                          const AvatarNodeBinding* bindings, SkeletonPose& pose, const int32_t* avatarToHuman,
                          bool skipRoot)
{
    for (uint32_t i = skipRoot ? 1 : 0; i < skeleton.m_Count; ++i)
    {
        // Skipped nodes keep whatever pose already held; for a humanoid, RetargetToAvatarSkeleton
        // fills the nodes the human skeleton drives.
        if (avatarToHuman != nullptr && avatarToHuman[i] != -1)
            continue;
        ReadBoundNode(bindings[i], values, defaultPose.m_X[i], pose.m_X[i]);
    }
}

// The reverse of ValuesToSkeletonPose, but without its exclusions: node 0 and human-driven nodes
// are written too wherever they are bound.
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const AvatarNodeBinding* bindings,
                          ValueArray& values)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        WriteBoundNode(bindings[i], pose.m_X[i], values);
    }
}

void RebaseRootMotionChain(const AvatarConstant& constant, const AvatarNodeBinding* bindings, const xform& rootX,
                           ValueArray& values, SkeletonPose& work, SkeletonPose& global)
{
    const Skeleton* chain = constant.m_RootMotionChain.Get();
    const int32_t* chainToAvatar = constant.m_RootMotionChainToAvatarNode.Get();
    const SkeletonPose* avatarPose = constant.m_AvatarSkeletonPose.Get();
    const SkeletonPose* restPose = constant.m_RestPose.Get();
    // Empty poses stand for absent ones (a stored avatar reads every pointer back as a record).
    if (chain == nullptr || chainToAvatar == nullptr || avatarPose == nullptr || restPose == nullptr ||
        chain->m_Count == 0 || avatarPose->m_Count == 0 || restPose->m_Count == 0)
        return;
    // The last chain node is the one being rebased. In a chain of one node last is 0 and the loops
    // below do nothing.
    const int32_t last = static_cast<int32_t>(chain->m_Count) - 1;

    // The chain's current local transforms from the values, the avatar's default pose elsewhere.
    for (int32_t a = last; a > 0; a = chain->m_Node[a].m_ParentId)
    {
        const int32_t node = chainToAvatar[a];
        if (node == -1)
            continue;
        ReadBoundNode(bindings[node], values, avatarPose->m_X[node], work.m_X[a]);
    }
    // Records where the last node stands under the current values. This must come before work is
    // overwritten, since the new local transform is derived from it.
    SkeletonPoseLocalToGlobal(*chain, work, global);
    work.m_X[0] = rootX;
    if (last >= 2)
    {
        // The nodes between the root and the last one drop their animated transforms for the rest
        // pose; unmapped ones keep what work holds.
        for (int32_t a = 1; a < last; ++a)
            if (chainToAvatar[a] != -1)
                work.m_X[a] = restPose->m_X[chainToAvatar[a]];
        // Re-poses the parents under rootX. The walk starts at last - 1, so global still has the
        // last node where the values put it.
        if (!AvatarHasHuman(constant) && constant.m_RootMotionNodeIndex > 0)
            SkeletonPoseGlobalChain(*chain, work, global, last - 1, -1);
    }
    if (last >= 1)
    {
        // The last node's old global transform expressed under its parent's global one, so the
        // node stays in place while the chain above it changes.
        const int32_t parent = chain->m_Node[last].m_ParentId;
        work.m_X[last] = XformInvMul(global.m_X[parent], global.m_X[last]);
    }
    // The loop below stops before node 0, so this is not written to the values. It is what
    // SkeletonPoseLocalToGlobal reads as the root if the same work pose is passed in again.
    work.m_X[0] = XformIdentity();
    for (int32_t a = last; a > 0; a = chain->m_Node[a].m_ParentId)
    {
        const int32_t node = chainToAvatar[a];
        if (node == -1)
            continue;
        WriteBoundNode(bindings[node], work.m_X[a], values);
    }
}

void IntegrateRootMotion(const AvatarConstant& constant, const AvatarEvalInput&, AvatarEvalOutput& output,
                         AvatarState& state, AvatarScratch&)
{
    if (output.motion == nullptr)
        return;
    // Humanoid motion is stored for a body of unit scale, so its translation is multiplied by the
    // human scale; others use it as it is.
    const float k = AvatarHasHuman(constant) ? constant.m_HumanConstant->m_HumanScale : 1.0f;
    const xform delta = ClipMotionOutputGetDeltaX(*output.motion);
    // The delta is multiplied on the right, so it moves the avatar along its own axes. It includes
    // the pivot correction if PredictAvatarX has already written that to the motion.
    state.m_AvatarX = XformMul(state.m_AvatarX, MotionX(delta.t * k, delta.q));
}

void PredictAvatarX(const AvatarConstant& constant, const AvatarEvalInput& input, AvatarState& state,
                    AvatarScratch& scratch, AvatarEvalOutput& output)
{
    if (!AvatarHasHuman(constant) || output.motion == nullptr)
        return;
    ClipMotionOutput& motion = *output.motion;
    const xform& A = motion.leftFootX;
    const xform& B = motion.rightFootX;
    const xform& C = motion.leftFootVelocity;
    const xform& D = motion.rightFootVelocity;
    xform delta = ClipMotionOutputGetDeltaX(motion);
    // The first evaluation has no earlier pivot to compare with, so the delta stays uncorrected.
    if (state.firstEvaluation == 0)
    {
        // Where each foot would stand still: the foot moved by the root motion, less its own speed.
        const auto pivotOf = [&delta](const xform& foot, const xform& speed)
        {
            const xform moved = XformMul(delta, foot);
            // Together with the next line this is the translation of moved times the inverse of
            // speed; the scale and its reciprocal cancel.
            const float3 back = QuatMulVec(QuatConj(speed.q), -speed.t);
            return moved.t + QuatMulVec(moved.q, moved.s * (SafeReciprocal(moved.s) * back));
        };
        const float3 pL = pivotOf(A, C);
        const float3 pR = pivotOf(B, D);
        // m_PivotWeight is still the weight m_Pivot was computed with, so both points describe the
        // same spot between the feet: 0 is the left foot, 1 the right. Updating the weight before
        // this would compare different spots.
        const float3 p = pL + (pR - pL) * state.m_PivotWeight;
        const float3 e = state.m_Pivot - p;
        const float f = input.feetPivotWeight * motion.blendScalar;
        // Pushes the step by the pivot's drift, scaled by f. The y part is left out, so the
        // correction does not change it.
        delta.t = delta.t + QuatMulVec(delta.q, delta.s * float3(f * e.x, 0.0f, f * e.z));
        float4 position = ToFloat4(delta.t);
        // Only x, y and z are corrected; the fourth component keeps the motion's own value.
        position.w = motion.deltaPosition.w;
        ClipMotionOutputSetDeltaPosition(motion, position);
    }
    if (motion.deltaTime != 0.0f)
    {
        const float lL = Length3(C.t);
        const float lR = Length3(D.t);
        const float sum = lL + lR;
        // The pivot leans toward the slower foot. With speeds of 3 left and 1 right the ratio is
        // 0.75, r is 0.25 and, at blendScalar 1, the weight becomes 0.75, nearer the right foot.
        // With neither foot moving it is 0.5.
        const float r = sum > 0.0f ? std::min(std::max(lL / sum, 0.0f), 1.0f) - 0.5f : 0.0f;
        state.m_PivotWeight = r * motion.blendScalar + 0.5f;
    }
    // Stored on the first evaluation too, and after the weight update, so the next call finds a
    // matching pair.
    state.m_Pivot = A.t + (B.t - A.t) * state.m_PivotWeight;
    scratch.predictedX =
        XformMul(state.m_AvatarX, MotionX(delta.t * constant.m_HumanConstant->m_HumanScale, delta.q));
}

// Expects the goal pose, the motion and the human constant to be present; RetargetAndStabilizeFeet
// checks them before calling. The weights are set to 1 even when stabilisation is off, so
// PrepareIK still solves for the feet.
void StabilizeFoot(const AvatarConstant& constant, const AvatarEvalInput& input, const AvatarEvalOutput& output,
                   AvatarState& state, const AvatarScratch& scratch, bool left)
{
    HumanGoal& goal = output.goalPose->m_GoalArray[left ? 0 : 1];
    xform& foot = left ? state.m_LeftFootX : state.m_RightFootX;
    const float* bias = left ? output.motion->leftFootSpeed : output.motion->rightFootSpeed;
    const xform& X = state.m_AvatarX;
    const xform& P = scratch.predictedX;
    const float dt = input.deltaTime;
    const HumanConstant& human = *constant.m_HumanConstant;

    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    if (input.stabilizeFeet != 0 && state.firstEvaluation == 0)
    {
        // The slide is measured in the stored foot's own frame, which is the frame it is added
        // back in below.
        float3 d = QuatMulVec(QuatConj(foot.q), goal.m_X.t - foot.t);
        const float slide = Length3(d);
        if (slide > 0.0f)
        {
            // Avatar speed plus the clip's bias, measured from m_AvatarX to predictedX, so
            // m_AvatarX must not have taken the step yet. A result of 0.08 becomes 0 and pins the
            // foot, 0.5 stays, and 1.5 doubles to 3 so a fast foot catches up. A zero dt gives
            // infinity or NaN here, but LimitFactor then returns 0.
            float allowed = Length3(QuatMulVec(QuatConj(X.q), P.t - X.t)) / dt + bias[0];
            if (!(allowed > 0.1f))
                allowed = 0.0f;
            else if (allowed > 1.0f)
                allowed *= 2.0f;
            d = d * LimitFactor(slide, allowed, dt);
        }
        float4 rel = QuatMul(QuatConj(foot.q), goal.m_X.q);
        float3 a = RotationAngles(rel);
        const float turn = Length3(a);
        if (turn > 0.0f)
        {
            // The same limit for turning, in radians per second: up to about 10 degrees per second
            // holds the foot, above about 100 the allowance doubles.
            float allowed = Length3(RotationAngles(QuatMul(QuatConj(X.q), P.q))) / dt + bias[1];
            if (!(allowed > 0.17453292f))
                allowed = 0.0f;
            else if (allowed > 1.7453293f)
                allowed *= 2.0f;
            a = a * LimitFactor(turn, allowed, dt);
            rel = RotationFromAngles(a);
        }
        // The position must be updated first, because d is expressed in the rotation that the next
        // line replaces.
        foot.t = foot.t + QuatMulVec(foot.q, foot.s * d);
        foot.q = QuatMul(foot.q, rel);
        goal.m_X = foot;
    }
    // Left moves toward negative x and right toward positive x of the goal's own frame, after the
    // foot was stored, so the stored foot lacks this offset until PrepareIK saves the goals.
    const float sideways = (left ? -1.0f : 1.0f) * human.m_HumanScale * human.m_FootSpacing;
    goal.m_X.t = goal.m_X.t + X.s * QuatMulVec(goal.m_X.q, float3(sideways, 0.0f, 0.0f));
}

void RetargetAndStabilizeFeet(const AvatarConstant& constant, const AvatarEvalInput& input, AvatarEvalOutput& output,
                              AvatarState& state, AvatarScratch& scratch, bool useSourcePose)
{
    if (!AvatarHasHuman(constant) || !HasHumanPoses(output) || !HasScratchPoses(scratch))
        return;
    // Filled and passed on only when useSourcePose is false. It lives on the stack, so the kernel
    // may use it during the call but not keep it.
    HumanPose unretargeted;
    if (useSourcePose)
        HumanPoseCopy(*output.evaluatedPose, *output.sourcePose, false);
    else
    {
        HumanPoseReset(unretargeted);
        HumanPoseCopy(unretargeted, *output.sourcePose, false);
    }
    Kernels().poseToSkeletonPose(*constant.m_HumanConstant, *output.evaluatedPose,
                                 useSourcePose ? nullptr : &unretargeted, state.m_AvatarX, *output.goalPose,
                                 *scratch.humanLocalPose, *scratch.humanGlobalPose);
    // Clears all goals before the feet raise their own weights again, so with feetGoals off
    // nothing is solved unless a weight is set before PrepareIK.
    ClearGoalWeights(*output.goalPose);
    // The feet read their biases from the motion result.
    if (input.feetGoals != 0 && output.motion != nullptr)
    {
        StabilizeFoot(constant, input, output, state, scratch, true);
        StabilizeFoot(constant, input, output, state, scratch, false);
    }
}

void PrepareIK(const AvatarConstant& constant, AvatarEvalOutput& output, AvatarState& state, AvatarScratch& scratch,
               bool ikHints)
{
    if (!AvatarHasHuman(constant) || output.goalPose == nullptr || !HasScratchPoses(scratch))
        return;
    const HumanConstant& human = *constant.m_HumanConstant;
    HumanPose& goals = *output.goalPose;
    const float4& look = goals.m_LookAtWeight;
    bool active = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const HumanGoal& goal : goals.m_GoalArray)
        active = active || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f;

    // Done even when there is nothing to solve, because RetargetToAvatarSkeleton starts from
    // humanLocalPose and needs the goal pose's root in it.
    scratch.humanLocalPose->m_X[0] = goals.m_RootX;
    if (active || ikHints)
    {
        // The root has just changed, so the global pose must be rebuilt before the hints and the
        // solver read it.
        SkeletonPoseLocalToGlobal(*human.m_Skeleton, *scratch.humanLocalPose, *scratch.humanGlobalPose);
        const HumanoidKernelTable& kernels = Kernels();
        if (ikHints)
            for (int32_t g = 0; g < kHumanGoalCount; ++g)
                goals.m_GoalArray[g].m_HintT = kernels.goalHintPosition(human, *scratch.humanGlobalPose, g);
        if (active)
            kernels.solveIK(human, goals, *scratch.humanLocalPose, *scratch.humanGlobalPose, *scratch.humanWorkPose);
    }
    // The goals become the feet that StabilizeFoot starts from in the next evaluation, picking up
    // changes made to them since it ran. Goal 0 is left, goal 1 right.
    state.m_LeftFootX = goals.m_GoalArray[0].m_X;
    state.m_RightFootX = goals.m_GoalArray[1].m_X;
    // Weights last for one solve; a second call would otherwise apply the same goals again.
    ClearGoalWeights(goals);
}

void RetargetToAvatarSkeleton(const AvatarConstant& constant, AvatarEvalOutput& output, AvatarState& state,
                              AvatarScratch& scratch)
{
    if (!AvatarHasHuman(constant) || output.avatarPose == nullptr || !HasScratchPoses(scratch) ||
        constant.m_AvatarSkeleton.IsNull() || constant.m_HumanNodeToAvatarNode.IsNull())
        return;
    const HumanConstant& human = *constant.m_HumanConstant;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatarSkeleton = *constant.m_AvatarSkeleton;
    SkeletonPose& L = *scratch.humanLocalPose;
    SkeletonPose& W = *scratch.humanGlobalPose;
    SkeletonPose& K = *scratch.humanWorkPose;
    SkeletonPose& R = *output.avatarPose;
    const int32_t* humanToAvatar = constant.m_HumanNodeToAvatarNode.Get();
    const int32_t d = humanToAvatar[0];

    // From here humanGlobalPose holds local transforms; L itself stays free of the twists.
    SkeletonPoseCopy(L, W);
    Kernels().applyTwists(human, W, K);
    // Gives avatar nodes without a human counterpart their default transforms; it must precede the
    // root and the mapped nodes, which overwrite parts of it.
    if (!constant.m_AvatarSkeletonPose.IsNull())
        SkeletonPoseCopy(*constant.m_AvatarSkeletonPose, R);
    R.m_X[0] = state.m_AvatarX;
    // The human root sits under the avatar node it maps to: carry that node's transform over,
    // keeping the human hips where they are.
    if (d >= 0 && humanSkeleton.m_Count > 1)
    {
        // Human nodes 1 and 0, and the avatar chain up from d, go to global space. The human root
        // is then replaced, and returning to local space gives node 1 the transform that keeps its
        // global place.
        SkeletonPoseGlobalChain(humanSkeleton, W, W, 1, -1);
        SkeletonPoseGlobalChain(avatarSkeleton, R, R, d, -1);
        W.m_X[0] = R.m_X[d];
        SkeletonPoseLocalChain(avatarSkeleton, R, R, d, -1);
        SkeletonPoseLocalChain(humanSkeleton, W, W, 1, -1);
        // Now the local transform of node d, so the indexed copy below writes back what R already
        // has there.
        W.m_X[0] = R.m_X[d];
    }
    SkeletonPoseCopyIndexed(W, R, constant.m_HumanNodeToAvatarNodeCount, humanToAvatar);
}
} // namespace animcore
