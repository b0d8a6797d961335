/*
 * Turns two sets of sampled curve values, previous and current, into the root motion between them,
 * together with foot transforms and foot speeds. EvaluateClipRootMotion picks a motion frame from
 * the motion curves, else the root curves, else the caller's source, and expresses the root
 * relative to it. It then applies the loop blend, takes the delta across completed cycles, mirrors
 * if asked, and writes the output and state records. It relies on the start and stop values and
 * delta pose stored in the constant, so those must be computed beforehand.
 */
#include "Runtime/Animation/animcore/ClipRootMotion.h"
#include <cmath>
#include <cstdlib>
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/KernelMath.h"

namespace animcore
{
namespace
{
// Inverse of a applied to b, rotation and translation only; scale ones.
xform Relative(const xform& a, const xform& b)
{
    const float4 inverse = QuatConj(a.q);
    xform r = XformIdentity();
    r.t = QuatMulVec(inverse, b.t - a.t);
    r.q = QuatMul(inverse, b.q);
    return r;
}

// The t-part of a transform: its translation scaled and its rotation scaled towards identity.
xform Part(const xform& x, float t)
{
    xform r = XformIdentity();
    r.t = x.t * t;
    // Scaling x, y and z while keeping w, then normalising, gives the identity at t = 0 and the
    // full rotation at t = 1, but is not linear in angle between. A quarter turn at t = 0.5
    // becomes 2 * atan(0.5), about 53 degrees rather than 45.
    r.q = Normalize4(float4(t * x.q.x, t * x.q.y, t * x.q.z, x.q.w));
    return r;
}

// Composition keeping a's scale (the part carries ones).
xform MulPart(const xform& a, const xform& part)
{
    xform r = XformMul(a, part);
    r.s = a.s;
    return r;
}

void Mirror(xform& x)
{
    x.t = float3(-x.t.x, x.t.y, x.t.z);
    x.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
}

// A foot moved to the other side: position mirrored, rotation mirrored and turned half about y.
xform MirrorFoot(const xform& other)
{
    xform r = other;
    r.t = float3(-other.t.x, other.t.y, other.t.z);
    r.t.pad = 0.0f;
    const float4 q(other.q.x, -other.q.y, -other.q.z, other.q.w);
    r.q = Normalize4(QuatMul(q, float4(0.0f, 1.0f, 0.0f, 0.0f)));
    return r;
}

// Truncation goes towards zero, so a negative value keeps a negative fraction: -1.25 gives -0.25.
// The callers add 1 for negative time.
float Fraction(float v) { return v - std::trunc(v); }

float ScalarNormalizedTime(bool looping, float time, float signTime, float cycleOffset, float speed, int32_t& loops)
{
    float f;
    if (looping)
    {
        const float v = cycleOffset + time;
        loops = static_cast<int32_t>(std::trunc(v));
        f = Fraction(v);
        // Moves a backward time into the clip: time -0.25 with no cycle offset gives 0.75 with
        // loops 0. Exactly -1 gives 1, the end of the clip, with loops -1.
        if (signTime < 0.0f)
            f += 1.0f;
    }
    else
    {
        loops = 0;
        f = Clamp(time, 0.0f, 1.0f);
    }
    // Negative speed plays the clip from its end, so 0.25 becomes 0.75. The sign bit is tested, so
    // -0.0 counts as negative as well.
    if (std::signbit(speed))
        f = 1.0f - f;
    return f;
}

// The T of L x inverse(G): L.T + L.Q rotating (conj(G.Q) rotating -G.T), collapsed scale axes 0.
float3 FootStopPosition(const xform& stopX, const xform& foot, const xform& goal)
{
    // The stored delta goal is undone from the start foot to recover the foot at the stop time,
    // which is then placed by the stop root. An axis whose scale has collapsed contributes no
    // offset.
    float3 back = QuatMulVec(QuatConj(goal.q), -goal.t);
    const float3 reciprocal = SafeReciprocal(foot.s);
    back = float3(reciprocal.x != 0.0f ? back.x : 0.0f, reciprocal.y != 0.0f ? back.y : 0.0f,
                  reciprocal.z != 0.0f ? back.z : 0.0f);
    xform relative = foot;
    relative.t = foot.t + QuatMulVec(foot.q, back);
    relative.q = QuatMul(foot.q, QuatConj(goal.q));
    return XformMul(stopX, relative).t;
}

void LowerTo(xform& x, float a, float b)
{
    x.t.y = std::fmin(x.t.y, std::fmin(a, b));
}
} // namespace

xform XFormPower(const xform& x, int32_t n)
{
    xform r = XformIdentity();
    float4 power = QuatIdentity();
    float3 sum(0.0f, 0.0f, 0.0f);
    // Each step rotates the translation by the turns made so far. With one unit along z and a
    // quarter turn about y, two cycles give (1, 0, 1) and a half turn. A count of 0 or below gives
    // the identity, and the scale of x is ignored.
    for (int32_t k = 0; k < n; ++k)
    {
        sum = sum + QuatMulVec(power, x.t);
        power = QuatMul(power, x.q);
    }
    r.t = sum;
    r.q = power;
    return r;
}

xform LoopCycleX(const xform& current, const xform& start, const xform& stop, int32_t cycles, float speed)
{
    if (cycles == 0)
        return current;
    // Cycles and speed of the same sign advance the motion from start to stop; opposite signs run
    // it from stop to start. One completed cycle at negative speed thus moves the character
    // backward by one clip's travel.
    const bool reverse = (cycles < 0) != (speed < 0.0f);
    const xform& from = reverse ? stop : start;
    const xform& to = reverse ? start : stop;
    const xform cycle = XformInvMul(from, to);
    const xform power = XFormPower(cycle, std::abs(cycles));
    // The accumulated cycles multiply from the left, so the position inside the clip is carried
    // along by them. With a cycle of 2 units straight ahead, three cycles add 6 to the current
    // position.
    return XformMul(power, current);
}

void ApplyRootOffsets(xform& x, const float3& offsetPosition, const float4& offsetRotation, const xform& reference,
                      bool keepOrientation, bool keepY, bool keepXZ)
{
    x.t = x.t + offsetPosition;
    // The offsets come first and the kept components then overwrite them, so the reference must
    // already have its own offsets applied, or the kept values would be in a different frame from
    // the rest.
    x.q = keepOrientation ? reference.q : Normalize4(QuatMul(offsetRotation, x.q));
    if (keepY)
        x.t.y = reference.t.y;
    if (keepXZ)
    {
        x.t.x = reference.t.x;
        x.t.z = reference.t.z;
    }
}

ClipTime ComputeClipTime(bool looping, float& normalizedTime, int32_t& loopCount, bool negative, float time,
                         float startTime, float stopTime, float cycleOffset, float speed)
{
    float t;
    if (looping)
    {
        const float v = time + cycleOffset;
        loopCount = static_cast<int32_t>(std::trunc(v));
        t = Fraction(v);
        if (negative)
            t += 1.0f;
    }
    else
    {
        loopCount = 0;
        t = Clamp(time, 0.0f, 1.0f);
    }
    if (std::signbit(speed))
        t = 1.0f - t;
    normalizedTime = t;
    // Returns the clip time and the length of the range: for a start of 1, a stop of 3 and t =
    // 0.25 the time is 1.5 and the length 2.
    return ClipTime{startTime + (stopTime - startTime) * t, stopTime - startTime};
}

float ClipNormalizedTime(const ClipMuscleConstant& constant, const ClipMotionInput& input, float time,
                         float signTime, int32_t& loopCount)
{
    return ScalarNormalizedTime(constant.m_LoopTime, time, signTime, constant.m_CycleOffset + input.cycleOffset,
                                input.speed, loopCount);
}

void EvaluateClipRootMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input,
                            const float* previousValues, const float* currentValues, const ClipMotionSource* source,
                            ClipMotionOutput& output, ClipMotionState& state, bool humanoid, bool ignoreCurves)
{
    // Both records are reset before the early return, so a clip that drives no motion and has no
    // source still leaves defined values behind. The return also guarantees that source is
    // non-null in the last branch of step 4.
    ClipMotionOutputReset(output);
    ClipMotionStateReset(state);
    const bool hasMotion = !ignoreCurves && HasMotionCurves(constant);
    const bool hasRoot = !ignoreCurves && HasRootCurves(constant);
    if (!hasMotion && !hasRoot && source == nullptr)
        return;

    // 2. Normalised times; the previous time's loop correction follows the current time's sign.
    int32_t currentLoops = 0;
    int32_t previousLoops = 0;
    const float f = ClipNormalizedTime(constant, input, input.time, input.time, currentLoops);
    const float pf = ClipNormalizedTime(constant, input, input.previousTime, input.time, previousLoops);
    // Mirroring requested by both the clip and the input cancels out.
    const bool mirrored = constant.m_Mirror != (input.mirror != 0);

    // 3. Root and goal transforms at both times.
    const xform rootCurrent = GetValuesX(constant, currentValues, kRootAttributeBase);
    const xform rootPrevious = GetValuesX(constant, previousValues, kRootAttributeBase);
    xform leftCurrent = XformIdentity(), leftPrevious = XformIdentity();
    xform rightCurrent = XformIdentity(), rightPrevious = XformIdentity();
    if (humanoid)
    {
        leftCurrent = GetValuesX(constant, currentValues, kGoalAttributeBase);
        leftPrevious = GetValuesX(constant, previousValues, kGoalAttributeBase);
        rightCurrent = GetValuesX(constant, currentValues, kGoalAttributeBase + 7);
        rightPrevious = GetValuesX(constant, previousValues, kGoalAttributeBase + 7);
    }

    // 4. The motion frame and the root in it.
    xform start, stop, current, previous, rootLocalCurrent, rootLocalPrevious;
    uint8_t flags[2] = {1, 1};
    if (hasMotion)
    {
        // Motion curves define the frame directly: none of the level, orientation or keep settings
        // is applied to it, and the root is expressed relative to it.
        start = GetStartX(constant, kMotionAttributeBase);
        stop = GetStopX(constant, kMotionAttributeBase);
        current = GetValuesX(constant, currentValues, kMotionAttributeBase);
        previous = GetValuesX(constant, previousValues, kMotionAttributeBase);
        rootLocalCurrent = Relative(current, rootCurrent);
        rootLocalPrevious = Relative(previous, rootPrevious);
    }
    else if (hasRoot)
    {
        start = GetStartX(constant, kRootAttributeBase);
        stop = GetStopX(constant, kRootAttributeBase);
        current = rootCurrent;
        previous = rootPrevious;
        // Only the turn about the vertical goes into the motion. The remaining tilt is not lost:
        // it stays in the root-local transforms computed from the full root below.
        for (xform* x : {&start, &stop, &current, &previous})
            x->q = QuatVerticalPart(x->q);
        if (humanoid && constant.m_HeightFromFeet)
        {
            // The motion height becomes the lowest of the root and the two feet: a root at 1.0
            // with feet at 0.1 and 0.05 gives 0.05. All four transforms are lowered alike, so that
            // their differences stay meaningful.
            const xform startLeft = XformMul(constant.m_StartX, constant.m_LeftFootStartX);
            const xform startRight = XformMul(constant.m_StartX, constant.m_RightFootStartX);
            LowerTo(start, startLeft.t.y, startRight.t.y);
            const HumanGoal* delta = constant.m_DeltaPose.m_GoalArray;
            LowerTo(stop, FootStopPosition(constant.m_StopX, constant.m_LeftFootStartX, delta[0].m_X).y,
                    FootStopPosition(constant.m_StopX, constant.m_RightFootStartX, delta[1].m_X).y);
            LowerTo(current, XformMul(rootCurrent, leftCurrent).t.y, XformMul(rootCurrent, rightCurrent).t.y);
            LowerTo(previous, XformMul(rootPrevious, leftPrevious).t.y, XformMul(rootPrevious, rightPrevious).t.y);
        }
        // Read after the lowering above, because the offset cancels the start height. With start y
        // = 0.9 and m_Level = 0 the offset is -0.9, which brings the start to exactly m_Level.
        float3 offset(0.0f, constant.m_Level, 0.0f);
        if (constant.m_KeepOriginalPositionY)
            offset.y = constant.m_Level - start.t.y;
        if (constant.m_KeepOriginalPositionXZ)
        {
            offset.x = -start.t.x;
            offset.z = -start.t.z;
        }
        float4 rotation = OrientationOffsetRotation(constant.m_OrientationOffsetY);
        if (constant.m_KeepOriginalOrientation)
            rotation = Normalize4(QuatMul(rotation, QuatConj(start.q)));
        // The start is its own reference, so keeping its components changes nothing.
        ApplyRootOffsets(start, offset, rotation, start, false, false, false);
        // The start was shifted just before this and serves as the reference here, so a
        // loop-blended component of the other three equals the start's final value.
        for (xform* x : {&stop, &current, &previous})
            ApplyRootOffsets(*x, offset, rotation, start, constant.m_LoopBlendOrientation,
                             constant.m_LoopBlendPositionY, constant.m_LoopBlendPositionXZ);
        output.blendScalar = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
        // Whatever the motion frame does not carry ends up here: current composed with
        // rootLocalCurrent gives back the sampled root's position and rotation.
        rootLocalCurrent = Relative(current, rootCurrent);
        rootLocalPrevious = Relative(previous, rootPrevious);
    }
    else
    {
        previous = source->previousX;
        current = source->currentX;
        stop = source->stopX;
        start = source->startX;
        flags[0] = source->flags[0];
        flags[1] = source->flags[1];
        rootLocalCurrent = rootCurrent;
        rootLocalPrevious = rootPrevious;
    }

    // 5. Loop blend: the root drifts by the share of the start-to-stop difference reached.
    if (constant.m_LoopTime && constant.m_LoopBlend)
    {
        // a and b are the root relative to the motion frame at stop and start, and d leads from a
        // to b. At the end of the clip the root-local transform is a, and the full share of d
        // turns it into b, so the pose meets its start without a jump.
        const xform a = Relative(stop, constant.m_StopX);
        const xform b = Relative(start, constant.m_StartX);
        const xform d = Relative(a, b);
        rootLocalCurrent = MulPart(rootLocalCurrent, Part(d, f));
        if (humanoid)
        {
            const HumanGoal* goals = constant.m_DeltaPose.m_GoalArray;
            leftCurrent = MulPart(leftCurrent, Part(goals[0].m_X, f));
            rightCurrent = MulPart(rightCurrent, Part(goals[1].m_X, f));
            // The previous root-local transform is used only to place the previous feet, so it
            // needs correcting only for a humanoid, with the share for the previous time.
            rootLocalPrevious = MulPart(rootLocalPrevious, Part(d, pf));
            leftPrevious = MulPart(leftPrevious, Part(goals[0].m_X, pf));
            rightPrevious = MulPart(rightPrevious, Part(goals[1].m_X, pf));
        }
    }

    // 6. The feet in motion space.
    xform leftFoot = XformIdentity(), rightFoot = XformIdentity();
    xform leftFootPrevious = XformIdentity(), rightFootPrevious = XformIdentity();
    if (humanoid)
    {
        leftFoot = XformMul(rootLocalCurrent, leftCurrent);
        rightFoot = XformMul(rootLocalCurrent, rightCurrent);
        leftFootPrevious = XformMul(rootLocalPrevious, leftPrevious);
        rightFootPrevious = XformMul(rootLocalPrevious, rightPrevious);
    }

    // 7. The delta between the two times.
    xform delta = XformIdentity();
    if (constant.m_LoopTime)
    {
        // Crossing a loop adds the cycles between the two times. With 2 units of even travel per
        // cycle, going from time 2.9 to 3.1 compares 1.8 with 0.2 + 2, a delta of 0.4; without the
        // cycle it would be -1.6. Without looping, equal times leave the delta at the identity.
        const xform cycled = LoopCycleX(current, start, stop, currentLoops - previousLoops, input.speed);
        delta = Relative(previous, cycled);
        delta.s = SafeReciprocal(previous.s) * cycled.s;
    }
    else if (input.time != input.previousTime)
        delta = Relative(previous, current);

    // 8. Through the rotation vector, so that the reported rotation has w >= 0.
    float3 r(delta.q.x, delta.q.y, delta.q.z);
    // Dividing by w makes q and -q agree: (0, -0.7071, 0, -0.7071) gives r = (0, 1, 0), which
    // normalises to (0, 0.7071, 0, 0.7071).
    r = r * (1.0f / GuardW(delta.q.w));
    if (hasRoot && !hasMotion)
    {
        // Motion taken from root curves may only turn about the vertical, and components held by
        // the loop blend report no movement at all.
        r = constant.m_LoopBlendOrientation ? float3(0.0f, 0.0f, 0.0f) : float3(0.0f, r.y, 0.0f);
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
        {
            delta.t.x = 0.0f;
            delta.t.z = 0.0f;
        }
    }
    delta.q = Normalize4(float4(r.x, r.y, r.z, 1.0f));

    // 9.
    state.x[2] = current;
    state.x[3] = stop;
    state.x[4] = start;
    state.flags[0] = flags[0];
    state.flags[1] = flags[1];

    // 10.
    if (constant.m_LoopTime && input.advanceCycles != 0)
        current = LoopCycleX(current, start, stop, currentLoops, 0.0f);

    // 11. A mirrored humanoid: the motion reflected, the feet exchanged.
    if (humanoid && mirrored)
    {
        for (xform* x : {&current, &start, &stop, &rootLocalCurrent, &delta})
            Mirror(*x);
        // The left foot is copied first because the exchange overwrites it before the right foot
        // is computed from it.
        const xform oldLeft = leftFoot, oldLeftPrevious = leftFootPrevious;
        leftFoot = MirrorFoot(rightFoot);
        rightFoot = MirrorFoot(oldLeft);
        leftFootPrevious = MirrorFoot(rightFootPrevious);
        rightFootPrevious = MirrorFoot(oldLeftPrevious);
    }

    // 12.
    const float length = constant.m_StopTime - constant.m_StartTime;
    // Converts the normalised step to seconds: from 0.5 to 0.6 in a 2-second clip at speed 2 gives
    // 0.1. It is negative when time runs backward, and 0 at zero speed, which also skips the foot
    // velocities.
    output.deltaTime = input.speed != 0.0f ? (input.time - input.previousTime) * length / std::fabs(input.speed) : 0.0f;
    output.deltaPosition = Float4Of(delta.t, 0.0f);
    output.deltaRotation = delta.q;
    if (humanoid)
    {
        output.leftFootX = leftFoot;
        output.rightFootX = rightFoot;
    }
    state.x[1] = rootLocalCurrent;
    // The start was mirrored together with the current motion, so both are on the same side when
    // one is expressed relative to the other.
    if (input.startRelative != 0)
        current = XformInvMul(start, current);
    state.x[0] = current;

    // 13. Feet velocities in the previous foot frame.
    if (humanoid && output.deltaTime != 0.0f)
    {
        const auto velocity = [&](const xform& c, const xform& p, xform& v, float* speeds) {
            // The current foot is brought into the previous motion frame by the delta, then
            // expressed relative to the previous foot, so a planted foot gives a near-identity
            // result. v holds the displacement over the whole step; only the two speeds are
            // divided by the time.
            v = XformInvMul(p, XformMul(delta, c));
            speeds[0] = Length3(v.t) / output.deltaTime;
            const float w = GuardW(v.q.w);
            // The rotation is read as one angle per axis, and the length of the three over the
            // time is the angular speed. The speeds take the sign of deltaTime.
            const float3 a(2.0f * std::atan(v.q.x / w), 2.0f * std::atan(v.q.y / w), 2.0f * std::atan(v.q.z / w));
            speeds[1] = Length3(a) / output.deltaTime;
        };
        velocity(leftFoot, leftFootPrevious, output.leftFootVelocity, output.leftFootSpeed);
        velocity(rightFoot, rightFootPrevious, output.rightFootVelocity, output.rightFootSpeed);
    }
}
} // namespace animcore
