/*
 * Holds the out-of-line part of the transform algebra; XformInvMul relies on SafeReciprocal so
 * that a parent with a zero scale still gives finite results.
 */
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Math/Float4.h"

namespace animcore
{
float4 Normalize4(const float4& q)
{
    const float lengthSquared = Dot4(q, q);
    // The estimate of 1/sqrt(0) is infinity: a zero vector is returned as it came.
    if (!(lengthSquared > 0.0f))
        return q;
    const float r = math::GetLane<0>(math::ReciprocalSqrt(math::Splat(lengthSquared)));
    return q * r;
}

float3 SafeReciprocal(const float3& s)
{
    // Scale (2, 0, 4) gives (0.5, 0, 0.25).
    const auto one = [](float v) { return std::fabs(v) < 1e-9f ? 0.0f : 1.0f / v; };
    float3 r(one(s.x), one(s.y), one(s.z));
    r.pad = one(s.pad);
    return r;
}

xform XformInvMul(const xform& p, const xform& g)
{
    const float3 reciprocal = SafeReciprocal(p.s);
    const float4 inverse = QuatConj(p.q);
    xform r;
    // Undoes XformMul in reverse order: subtract the parent's translation, rotate back, then
    // divide out its scale.
    r.t = QuatMulVec(inverse, g.t - p.t) * reciprocal;
    r.q = QuatMul(inverse, g.q);
    r.s = g.s * reciprocal;
    return r;
}
} // namespace animcore
