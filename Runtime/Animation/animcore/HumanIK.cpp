/*
 * Bends a humanoid skeleton pose toward a look-at target and toward hand and foot goals.
 * HumanSolveIK runs its stages in a fixed order, from the clamped target through body, neck, head
 * and eyes to the limb positions and last the end rotations, each starting from what the earlier
 * ones left. The local pose is the result. The global pose is working state that goes stale below
 * a changed bone, so SkeletonPoseGlobalChain has to refresh a chain before it is read. On entry
 * the global pose must already match the local one, because the look-at stages read it before the
 * first refresh.
 */
#include "Runtime/Animation/animcore/HumanIK.h"
#include <cmath>
#include "Runtime/Animation/animcore/HumanTraits.h"
#include "Runtime/Animation/animcore/KernelMath.h"
#include "Runtime/Animation/animcore/SkeletonDoF.h"

namespace animcore
{
namespace
{
const float3& P(const SkeletonPose& global, int32_t node) { return global.m_X[node].t; }

float4 PostRotation(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node[node].m_AxesId;
    // A node without axes uses its plain global rotation as its frame.
    return axes >= 0 ? skeleton.m_AxesArray[axes].m_PostQ : QuatIdentity();
}

float4 FrameRotation(const Skeleton& skeleton, const SkeletonPose& global, int32_t node)
{
    return Normalize4(QuatMul(global.m_X[node].q, PostRotation(skeleton, node)));
}

// Turns the node's global rotation on the left by turn and writes its local rotation back.
void TurnGlobal(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& global, int32_t node,
                const float4& turn)
{
    // Only this node's global rotation is updated. Its descendants keep their old global
    // transforms until the caller rebuilds the chain below it.
    global.m_X[node].q = Normalize4(QuatMul(turn, global.m_X[node].q));
    SkeletonPoseLocalRotationChain(skeleton, global, local, node, node);
}

float4 AxisAngle(const float3& axis, float angle)
{
    // The axis must have unit length, or the result is not a unit quaternion.
    const float s = std::sin(0.5f * angle);
    return float4(axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle));
}

float LawOfCosines(float a, float b, float c)
{
    // Cosine of the angle between sides a and b, opposite c: sides 3, 4, 5 give 0, a right angle.
    // A side of zero length is reported as -1, a straight joint.
    const float denominator = 2.0f * a * b;
    if (!(denominator > 0.0f))
        return -1.0f;
    // A goal out of reach gives a value below -1, for which acos has no result. Sides 1 and 1 with
    // c = 3 give -3.5, clamped to -1: the limb is straightened.
    return Clamp((a * a + b * b - c * c) / denominator, -1.0f, 1.0f);
}

float FastLog2(float x)
{
    if (!(x > 0.0f))
        return -127.0f;
    int e = 0;
    // For x = 8, frexp returns 0.5 with e = 4, so m = 1, f = 0 and the result is 3.
    const float m = 2.0f * std::frexp(x, &e); // x = m 2^(e - 1), m in [1, 2)
    const float f = m - 1.0f;
    // The polynomial is 0 at f = 0 and 1 at f = 1, so the approximation has no visible jump at
    // powers of two. Changing one coefficient alone would break that.
    return static_cast<float>(e - 1) + f * 1.4379071f + f * f * (0.19438113f * f - 0.6322882f);
}

float FastExp2(float y)
{
    const float whole = std::floor(y);
    const float f = y - whole;
    // Here the polynomial runs from 1 at f = 0 to 2 at f = 1 and joins up between whole exponents
    // in the same way.
    return std::ldexp(1.0f + f * 0.6822701f + f * f * 0.31772992f, static_cast<int>(whole));
}

float3 EyeCentre(const HumanConstant& human, const SkeletonPose& global)
{
    const int32_t head = HumanBoneNode(human, kHead);
    const int32_t left = HumanBoneNode(human, kLeftEye);
    const int32_t right = HumanBoneNode(human, kRightEye);
    const xform& h = global.m_X[head];
    // Both eyes are needed for a midpoint; otherwise the head's own position serves.
    if (left < 0 || right < 0)
        return h.t;
    const SkeletonPose& defaults = *human.m_SkeletonPose;
    // Taken from the avatar's own skeleton pose, not from the current one, so turning the eyes
    // does not move the centre.
    const float3 offset = (defaults.m_X[left].t + defaults.m_X[right].t) * 0.5f;
    return h.t + QuatMulVec(h.q, h.s * offset);
}
} // namespace

// A base of 0.5 gives 2^-4 = 0.0625. The floor of -127 holds for a base of 0, where four times the
// logarithm would be -508.
float FastPow4(float base) { return FastExp2(std::fmax(4.0f * FastLog2(base), -127.0f)); }

float4 LookAtRotation(const xform& bone, const float3& eye, const float4& eyeFrame, const float3& axis,
                      const float3& target, float weight)
{
    const float d = Length3(target - eye);
    // The gaze runs against axis. The point looked at now is placed as far from the eye as the
    // target, and the bone is turned by the arc that leads from it to the target, seen from the
    // bone's own position.
    const float3 look = eye - QuatMulVec(eyeFrame, axis * d);
    return QuatWeight(QuatArc(look - bone.t, target - bone.t), weight);
}

void LimbStretch(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float3& target, float amount,
                 SkeletonPose& local, SkeletonPose& global)
{
    const float length = Length3(P(global, middle) - P(global, top)) + Length3(P(global, end) - P(global, middle));
    if (!(length > 0.0f))
        return;
    const float ratio = Length3(target - P(global, top)) / length;
    // Stretching begins before the limb is fully extended, at 1 - amount of its length, so that it
    // sets in smoothly.
    if (!(ratio > 1.0f - amount))
        return;
    // With amount 0.1 and the target at exactly limb length, x = 0.1 / 0.2 = 0.5 and the factor is
    // 1.025; from ratio 1.1 on it stays at 1.1. The test on amount avoids a division by zero.
    const float x = amount > 0.0f ? Clamp((ratio - (1.0f - amount)) / (2.0f * amount), 0.0f, 1.0f) : 1.0f;
    const float factor = 1.0f + amount * x * x;
    // Scaling both local offsets lengthens both segments equally. The global pose is not updated
    // here, so the caller must rebuild the chain.
    local.m_X[middle].t = local.m_X[middle].t * factor;
    local.m_X[end].t = local.m_X[end].t * factor;
}

void TwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& goal,
               SkeletonPose& local, SkeletonPose& global, float weight)
{
    // Kept for the blends at the end, because the solve overwrites both local rotations.
    const float4 oldTop = local.m_X[top].q;
    const float4 oldMiddle = local.m_X[middle].q;
    const float4 v = SkeletonGetDoF(skeleton, local, middle);
    // The solve starts from an adjusted middle joint: x is kept, y cleared and z reduced, for
    // example from 0.5 to 0.45. The segments and the bending plane below are measured after this
    // change.
    SkeletonSetDoF(skeleton, local, float4(v.x, 0.0f, 0.9f * v.z, 0.0f), middle);
    SkeletonPoseGlobalChain(skeleton, local, global, end, middle);

    const float3 i = P(global, middle) - P(global, top);
    const float3 k = P(global, end) - P(global, middle);
    const float3 d = P(global, end) - P(global, top);
    const float3 t = goal - P(global, top);
    const float li = Length3(i), lk = Length3(k);
    const float cosNow = LawOfCosines(li, lk, Length3(d));
    // The two cosines give the angle at the middle joint now and the one that puts the end at the
    // goal's distance. With 120 degrees now and 90 wanted, the joint bends 30 degrees further
    // about the normal of its plane.
    const float cosWant = LawOfCosines(li, lk, Length3(t));
    const float3 bend = Cross(i, k);
    const float bendLength = Length3(bend);
    // A straight limb has no bending plane; it stays straight rather than turning about nothing.
    if (bendLength > 0.0f)
        TurnGlobal(skeleton, local, global, middle,
                   AxisAngle(bend * (1.0f / bendLength), std::acos(cosNow) - std::acos(cosWant)));
    const float4 solvedMiddle = local.m_X[middle].q;
    // AlignSign picks the sign of the solved quaternion nearer to the old one, so the blend takes
    // the short way round.
    local.m_X[middle].q = Normalize4(oldMiddle + (AlignSign(oldMiddle, solvedMiddle) - oldMiddle) * weight);

    // The blended middle rotation moves the end, so the chain is rebuilt before the top joint is
    // aimed at the goal with it.
    SkeletonPoseGlobalChain(skeleton, local, global, end, middle);
    TurnGlobal(skeleton, local, global, top, QuatArc(P(global, end) - P(global, top), goal - P(global, top)));
    const float4 solvedTop = local.m_X[top].q;
    // The old rotation's share falls with the fourth power: at weight 0.5 only 0.0625 of it is
    // left. The top joint thus follows the goal much sooner than the middle one.
    local.m_X[top].q =
        Normalize4(solvedTop + (AlignSign(solvedTop, oldTop) - solvedTop) * FastPow4(1.0f - weight));
}

void LimbHintRotate(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& hint,
                    SkeletonPose& local, SkeletonPose& global, float weight, float threshold)
{
    const float3 axis = P(global, end) - P(global, top);
    const float v = Length3(axis);
    if (!(v > 0.0f))
        return;
    const float3 b = axis * (1.0f / v);
    const float3 a = P(global, middle) - P(global, top);
    // Both g and n are perpendicular to the line from top to end. The turn between them is
    // therefore about that line, and swings the middle joint toward the hint while the end stays
    // in place.
    const float3 g = a - b * Dot3(a, b);
    const float m = Length3(g);
    if (!(m > 0.0f))
        return;
    const float3 h = hint - P(global, top);
    const float3 n = h - b * Dot3(h, b);
    if (!(Length3(n) > 0.0f))
        return;
    const float e = threshold * (Length3(a) + Length3(P(global, end) - P(global, middle)));
    if (!(m > e))
        return;
    // The hint fades in as the limb bends, since a nearly straight limb gives g no reliable
    // direction. For a limb of length 1 and threshold 0.05 it has no effect up to 0.05, half at
    // 0.075 and full effect above 0.1.
    const float s = m > 2.0f * e ? 1.0f : 1.0f - (2.0f * e - m) / (2.0f * e - e);
    TurnGlobal(skeleton, local, global, top, QuatWeight(QuatArc(g, n), s * weight));
}

void HumanSetGoalRotation(const HumanConstant& human, const float4& rotation, int32_t goal, SkeletonPose& local,
                          SkeletonPose& global, SkeletonPose& scratch)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const HumanGoalBones& bones = kHumanGoalBones[goal];
    const int32_t e = HumanBoneNode(human, bones.end);
    const int32_t p = skeleton.m_Node[e].m_ParentId;
    // The rotation is given in global space, so the parent's global rotation must be current when
    // this is called.
    local.m_X[e].q = Normalize4(QuatMul(QuatConj(global.m_X[p].q), rotation));
    HumanEndTwistRelax(human, local, scratch, bones.middle, bones.end, 1, 0.05f);
}

void HumanSolveIK(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& scratch)
{
    // Past this test, spine, head and limb nodes are used unchecked; chest, upper chest, neck and
    // eyes may be absent and are tested where used.
    if (!HumanConstantIsSolvable(human))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const auto node = [&](int32_t bone) { return HumanBoneNode(human, bone); };
    const int32_t hips = node(kHips), spine = node(kSpine), chest = node(kChest), upperChest = node(kUpperChest);
    const int32_t neck = node(kNeck), head = node(kHead);
    const float clampWeight = Clamp(pose.m_LookAtWeight.x, 0.0f, 1.0f);
    const float bodyWeight = Clamp(pose.m_LookAtWeight.y, 0.0f, 1.0f);
    const float headWeight = Clamp(pose.m_LookAtWeight.z, 0.0f, 1.0f);
    const float eyesWeight = Clamp(pose.m_LookAtWeight.w, 0.0f, 1.0f);
    const float3 up(0.0f, 1.0f, 0.0f);

    // 1. The look target, held inside the cone the clamp weight allows.
    float3 target = pose.m_LookAtPosition;
    if (clampWeight > 0.0f)
    {
        const float3 eye = EyeCentre(human, global);
        const float4 frame = FrameRotation(skeleton, global, head);
        // The head looks along the negative y axis of its frame.
        const float3 look = QuatMulVec(frame, float3(0.0f, -Length3(target - eye), 0.0f));
        float4 g = QuatArc(look, target - eye);
        // With w not negative it is the cosine of half the shorter turn, which can be compared
        // with h.
        if (g.w < 0.0f)
            g = -g;
        // Cosine of half the widest allowed turn: a clamp weight of 0.5 gives cos 45 degrees, so
        // the target may lie up to 90 degrees off the gaze.
        const float h = std::cos((1.0f - clampWeight) * 1.5707964f);
        if (h > g.w)
        {
            // The share of the turn beyond the cone is removed; a clamp weight of 1 leaves no turn.
            const float r = g.w < 1.0f ? (h - g.w) / (1.0f - g.w) : 0.0f;
            g = float4(g.x * (1.0f - r), g.y * (1.0f - r), g.z * (1.0f - r), h + (1.0f - h) * r);
        }
        target = eye + QuatMulVec(g, look);
    }

    // 2. The body bones turn their share.
    if (bodyWeight > 0.0f)
    {
        const auto turn = [&](int32_t bone, float weight) {
            const float4 frame = FrameRotation(skeleton, global, head);
            TurnGlobal(skeleton, local, global, bone,
                       LookAtRotation(global.m_X[bone], P(global, head), frame, up, target, weight));
        };
        // Bones below the last one present take half the weight and the last takes it whole. With
        // a body weight of 0.8 and both chest bones, the three turn by 0.4, 0.4 and 0.8 of what
        // remains at their turn.
        turn(spine, chest >= 0 ? bodyWeight * 0.5f : bodyWeight);
        if (chest >= 0)
        {
            SkeletonPoseGlobalChain(skeleton, local, global, head, spine);
            turn(chest, upperChest >= 0 ? bodyWeight * 0.5f : bodyWeight);
            if (upperChest >= 0)
            {
                SkeletonPoseGlobalChain(skeleton, local, global, head, chest);
                turn(upperChest, bodyWeight);
            }
        }
    }

    // 3. Neck and head.
    if (headWeight > 0.0f)
    {
        // The last body turn left the chain above it stale, so it is rebuilt from the spine.
        SkeletonPoseGlobalChain(skeleton, local, global, head, spine);
        if (neck >= 0)
        {
            TurnGlobal(skeleton, local, global, neck,
                       LookAtRotation(global.m_X[neck], EyeCentre(human, global), FrameRotation(skeleton, global, head),
                                      up, target, headWeight * 0.5f));
            SkeletonPoseGlobalChain(skeleton, local, global, head, neck);
        }
        // Turning the head also moves the eye centre, so one turn does not hit the target; each
        // pass measures again. The weight is squared, so 0.5 gives 0.25 per pass.
        for (int iteration = 0; iteration < 3; ++iteration)
        {
            TurnGlobal(skeleton, local, global, head,
                       LookAtRotation(global.m_X[head], EyeCentre(human, global), FrameRotation(skeleton, global, head),
                                      up, target, headWeight * headWeight));
            SkeletonPoseGlobalChain(skeleton, local, global, head, head);
        }
    }

    // 4. Eyes.
    if (eyesWeight > 0.0f)
        for (int32_t bone : {kLeftEye, kRightEye})
        {
            const int32_t eye = node(bone);
            if (eye < 0)
                continue;
            SkeletonPoseGlobalChain(skeleton, local, global, eye, spine);
            // The eye turns about its own position and looks along the positive x axis of its
            // frame, hence the negated axis.
            TurnGlobal(skeleton, local, global, eye,
                       LookAtRotation(global.m_X[eye], P(global, eye), FrameRotation(skeleton, global, eye),
                                      float3(-1.0f, 0.0f, 0.0f), target, eyesWeight));
        }

    // 5. Position goals and hints.
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        const HumanGoalBones& bones = kHumanGoalBones[g];
        const int32_t top = node(bones.top), middle = node(bones.middle), end = node(bones.end);
        if (goal.m_WeightT > 0.0f)
        {
            // Rebuilt from the hips, because the look-at stages may have moved the spine that
            // carries the arms.
            SkeletonPoseGlobalChain(skeleton, local, global, end, hips);
            const float d = Clamp(goal.m_WeightT, 0.0f, 1.0f);
            // Only the stretch works with this partly weighted point; TwoBoneIK gets the full goal
            // and applies the weight itself.
            const float3 reach = P(global, end) + (goal.m_X.t - P(global, end)) * d;
            const float stretch = g < 2 ? human.m_LegStretch : human.m_ArmStretch;
            LimbStretch(skeleton, top, middle, end, reach, d * stretch, local, global);
            // The solver measures segment lengths from the global pose, so it has to see the
            // stretched offsets first.
            SkeletonPoseGlobalChain(skeleton, local, global, end, top);
            TwoBoneIK(skeleton, top, middle, end, goal.m_X.t, local, global, d);
        }
        if (goal.m_HintWeightT > 0.0f)
        {
            SkeletonPoseGlobalChain(skeleton, local, global, end, top);
            LimbHintRotate(skeleton, top, middle, end, goal.m_HintT, local, global,
                           Clamp(goal.m_HintWeightT, 0.0f, 1.0f), 0.05f);
        }
    }

    // 6. Rotation goals.
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        if (!(goal.m_WeightR > 0.0f))
            continue;
        const int32_t end = node(kHumanGoalBones[g].end);
        SkeletonPoseGlobalChain(skeleton, local, global, end, hips);
        float4 frame = FrameRotation(skeleton, global, end);
        const float k = Clamp(goal.m_WeightR, 0.0f, 1.0f);
        // The goal rotation is blended in the axes frame, with the post rotation included; it is
        // taken out again below to give the node's own rotation.
        frame = Normalize4(frame + (AlignSign(frame, goal.m_X.q) - frame) * k);
        HumanSetGoalRotation(human, Normalize4(QuatMul(frame, QuatConj(PostRotation(skeleton, end)))), g, local,
                             global, scratch);
    }
}
} // namespace animcore
