#pragma once
// The rigid transform with scale that every pose holds, and the transform algebra over the
// 16-byte vector slots.
#include <cmath>
#include <cstdint>
#include "Runtime/Animation/animcore/VectorTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

namespace animcore
{
struct xform
{
    float3 t;
    float4 q;
    float3 s;

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t", kTransferUsingFlowMappingStyle);
        transfer.Transfer(q, "q", kTransferUsingFlowMappingStyle);
        transfer.Transfer(s, "s", kTransferUsingFlowMappingStyle);
    }
};

static_assert(sizeof(xform) == 48 && alignof(xform) == 16, "xform is three 16-byte slots");

// The lanes travel along: a float3 slot's fourth float moves with it.
inline float4 ToFloat4(const float3& v) { return float4(v.x, v.y, v.z, v.pad); }
inline float3 ToFloat3(const float4& v)
{
    float3 r(v.x, v.y, v.z);
    r.pad = v.w;
    return r;
}

inline float4 operator*(const float4& a, const float4& b) { return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
inline float4 operator*(float s, const float4& a) { return a * s; }
inline float4 operator-(const float4& a) { return float4(-a.x, -a.y, -a.z, -a.w); }
inline float3 operator*(float s, const float3& a) { return a * s; }
inline float3 operator-(const float3& a) { return float3(-a.x, -a.y, -a.z); }

inline float Dot4(const float4& a, const float4& b) { return dot(a, b); }
inline float Dot3(const float3& a, const float3& b) { return dot(a, b); }
inline float3 Cross(const float3& a, const float3& b) { return cross(a, b); }
inline float Length3(const float3& v) { return std::sqrt(Dot3(v, v)); }

inline float4 QuatIdentity() { return float4(0.0f, 0.0f, 0.0f, 1.0f); }
inline float4 QuatConj(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }
// Hamilton product, a on the left.
inline float4 QuatMul(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                  a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
// v + 2w (u x v) + 2 u x (u x v), u = q.xyz.
inline float3 QuatMulVec(const float4& q, const float3& v)
{
    const float3 u(q.x, q.y, q.z);
    const float3 uv = Cross(u, v);
    const float3 uuv = Cross(u, uv);
    return v + uv * (2.0f * q.w) + uuv * 2.0f;
}

// Reciprocal square-root estimate refined by two Newton steps; a zero-length vector passes through.
float4 Normalize4(const float4& q);
// 1/s per component, 0 where |s| < 1e-9.
float3 SafeReciprocal(const float3& s);

inline xform XformIdentity()
{
    xform x;
    x.t = float3(0.0f, 0.0f, 0.0f);
    x.q = QuatIdentity();
    x.s = float3(1.0f, 1.0f, 1.0f);
    x.s.pad = 1.0f;
    return x;
}
// Parent composed with child: (a.t + rotate(a.q, a.s * b.t), a.q b.q, a.s * b.s). Inline: the
// hierarchy walks call it once per node.
inline xform XformMul(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + QuatMulVec(a.q, a.s * b.t);
    r.q = QuatMul(a.q, b.q);
    r.s = a.s * b.s;
    return r;
}
// The child's transform relative to parent p, the inverse of XformMul(p, .) with the safe reciprocal.
xform XformInvMul(const xform& p, const xform& g);
} // namespace animcore
