#pragma once
// Small quaternion and vector helpers the root-motion and humanoid kernels share.
#include <cmath>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"

namespace animcore
{
// A zero quaternion (an unset rotation) becomes the identity instead of 0 x infinity.
inline float4 QuatNormalizeSafe(const float4& q)
{
    return Dot4(q, q) > 0.0f ? Normalize4(q) : QuatIdentity();
}
inline float4 AlignSign(const float4& reference, const float4& q) { return Dot4(reference, q) < 0.0f ? -q : q; }
// w(q, k): the rotation scaled towards identity by k.
inline float4 QuatWeight(const float4& q, float k) { return Normalize4(float4(k * q.x, k * q.y, k * q.z, q.w)); }
// Shortest arc from direction u to direction v.
inline float4 QuatArc(const float3& u, const float3& v)
{
    const float3 c = Cross(u, v);
    return Normalize4(float4(c.x, c.y, c.z, Dot3(u, v) + std::sqrt(Dot3(u, u) * Dot3(v, v))));
}
// Component-wise product of the x, y, z and w lanes.
inline float4 Mul4(const float4& a, const float4& b) { return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
inline float3 Lerp3(const float3& a, const float3& b, float k) { return a + (b - a) * k; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float3 MakeFloat3(float x, float y, float z) { return float3(x, y, z); }

// |w| below 1e-6 is replaced by 1e-6 (so a small negative w divides by +1e-6).
inline float GuardW(float w) { return std::fabs(w) < 1e-6f ? 1e-6f : w; }

// Radians wrapped into [-pi, pi], halved and clamped just inside a quarter turn.
inline float WrapHalfAngle(float a)
{
    const float kPi = 3.14159265f;
    const float kTwoPi = 6.2831855f;
    float m = std::fabs(a) + kPi;
    m = m - kTwoPi * std::trunc(m / kTwoPi) - kPi;
    const float wrapped = a < 0.0f ? -m : m;
    return Clamp(wrapped * 0.5f, -1.5707954f, 1.5707954f);
}
// tan of a half angle through the polynomial sine and cosine.
inline float HalfAngleTan(float half)
{
    float s, c;
    SinCosTurns(half * 0.15915494f, s, c);
    return s / c;
}
// The rotation about y of "m_OrientationOffsetY" degrees.
inline float4 OrientationOffsetRotation(float degrees)
{
    return Normalize4(float4(0.0f, HalfAngleTan(WrapHalfAngle(degrees * 0.017453292f)), 0.0f, 1.0f));
}

// The turn of q about the vertical axis alone; identity when nothing is left of it.
inline float4 QuatVerticalPart(const float4& q)
{
    const float3 up(0.0f, 1.0f, 0.0f);
    const float3 image = QuatMulVec(q, up);
    const float4 back = QuatArc(image, up);
    const float4 aligned = QuatMul(back, q);
    const float4 part(0.0f, aligned.y, 0.0f, aligned.w);
    if (!(Dot4(part, part) > 1e-30f))
        return QuatIdentity();
    return Normalize4(part);
}

inline float4 Float4Of(const float3& v, float w) { return float4(v.x, v.y, v.z, w); }
} // namespace animcore
