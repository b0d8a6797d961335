/*
 * Writes poses into a hierarchy's local storage and marks which parts changed. World values become
 * local ones by undoing the ancestors' transforms from the root down, in recursions that end at
 * index 0. The setters store first and mark afterwards, and only what differed. The world setter
 * stores position and rotation before it derives the scale, because the scale depends on the
 * rotation just stored.
 */
#include "Runtime/Animation/TransformPoseSetters.h"
#include <cmath>
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformType.h"

namespace
{
struct Q
{
    float x, y, z, w;
};

Q Load(const float* r) { return Q{r[0], r[1], r[2], r[3]}; }
Q Conj(const Q& q) { return Q{-q.x, -q.y, -q.z, q.w}; }
// The product applies b first and then a, so swapping the arguments gives a different rotation.
Q Mul(const Q& a, const Q& b)
{
    return Q{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
             a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Computes v + w*t + u x t with t = 2(u x v), which holds only for a unit q. A quarter turn about
// z, (0, 0, 0.7071, 0.7071), takes (1, 0, 0) to t = (0, 1.4142, 0), and the sum is (0, 1, 0).
void Rotate(const Q& q, float v[3])
{
    const float u[3] = {q.x, q.y, q.z};
    const float t[3] = {2.0f * (u[1] * v[2] - u[2] * v[1]), 2.0f * (u[2] * v[0] - u[0] * v[2]),
                        2.0f * (u[0] * v[1] - u[1] * v[0])};
    const float c[3] = {u[1] * t[2] - u[2] * t[1], u[2] * t[0] - u[0] * t[2], u[0] * t[1] - u[1] * t[0]};
    for (int i = 0; i < 3; ++i)
        v[i] = v[i] + q.w * t[i] + c[i];
}
// A collapsed axis cannot be undone, and 0 keeps infinities out of the result: -2 gives -0.5,
// 1e-10 gives 0.
float SafeReciprocal(float s) { return std::fabs(s) < 1e-9f ? 0.0f : 1.0f / s; }

Q Normalized(const Quaternionf& r)
{
    const float d = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    // The negated test also catches NaN, which fails every comparison and so ends up as identity.
    if (!(d > 1e-30f))
        return Q{0.0f, 0.0f, 0.0f, 1.0f};
    const float inverse = 1.0f / std::sqrt(d);
    return Q{r.x * inverse, r.y * inverse, r.z * inverse, r.w * inverse};
}

// Columns of R(q): (1 - 2(y^2 + z^2), 2(xy + wz), 2(xz - wy)), ...; m[c][r].
void RotationMatrix(const Q& q, float m[3][3])
{
    // Needs a unit quaternion. With x = y = 0 and z = w = 0.7071 the first column is (0, 1, 0),
    // the x axis turned onto y.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0][0] = 1 - 2 * (y * y + z * z);
    m[0][1] = 2 * (x * y + w * z);
    m[0][2] = 2 * (x * z - w * y);
    m[1][0] = 2 * (x * y - w * z);
    m[1][1] = 1 - 2 * (x * x + z * z);
    m[1][2] = 2 * (y * z + w * x);
    m[2][0] = 2 * (x * z + w * y);
    m[2][1] = 2 * (y * z - w * x);
    m[2][2] = 1 - 2 * (x * x + y * y);
}
// out = a x b, column-major m[c][r].
void MatMul(const float a[3][3], const float b[3][3], float out[3][3])
{
    // The product is built in a local because callers pass the same matrix as input and output;
    // writing directly would overwrite entries still to be read.
    float r[3][3];
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r[c][row] = a[0][row] * b[c][0] + a[1][row] * b[c][1] + a[2][row] * b[c][2];
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            out[c][row] = r[c][row];
}

// Writes v into stored (x, y, z, 0); whether any of the three differed.
bool Store3(float* stored, const float v[3])
{
    // NaN differs even from itself, so storing one counts as a change every time.
    const bool changed = stored[0] != v[0] || stored[1] != v[1] || stored[2] != v[2];
    stored[0] = v[0];
    stored[1] = v[1];
    stored[2] = v[2];
    stored[3] = 0.0f;
    return changed;
}

bool StoreQ(float* stored, const Q& q)
{
    const bool changed = stored[0] != q.x || stored[1] != q.y || stored[2] != q.z || stored[3] != q.w;
    stored[0] = q.x;
    stored[1] = q.y;
    stored[2] = q.z;
    stored[3] = q.w;
    return changed;
}

// Undoes translation, then rotation, then scale, the reverse of how a node applies them. With
// translation (1, 0, 0), no rotation and scale 2, the point (5, 0, 0) becomes (2, 0, 0).
void InversePoint(const TransformTRS& trs, float p[3])
{
    float v[3] = {p[0] - trs.translation[0], p[1] - trs.translation[1], p[2] - trs.translation[2]};
    Rotate(Conj(Load(trs.rotation)), v);
    for (int i = 0; i < 3; ++i)
        p[i] = v[i] * SafeReciprocal(trs.scale[i]);
}

Q InverseRotation(const TransformTRS& trs, const Q& q)
{
    Q r = Mul(Conj(Load(trs.rotation)), q);
    // Only the signs of the scale matter to a rotation. Mirroring one axis reverses the turns
    // about the other two: scale (-1, 1, 1) flips y and z, while three negative axes flip nothing.
    const bool nx = std::signbit(trs.scale[0]), ny = std::signbit(trs.scale[1]), nz = std::signbit(trs.scale[2]);
    if (ny != nz)
        r.x = -r.x;
    if (nx != nz)
        r.y = -r.y;
    if (nx != ny)
        r.z = -r.z;
    return r;
}

void InversePointChain(const TransformHierarchy& hierarchy, int32_t node, float p[3])
{
    // The ancestors are undone first, so p is already in the parent's space when this node's
    // transform is removed. Node 0 ends the recursion and is itself undone.
    if (node != 0)
        InversePointChain(hierarchy, hierarchy.parentIndices[node], p);
    InversePoint(hierarchy.localTransforms[node], p);
}

Q InverseRotationChain(const TransformHierarchy& hierarchy, int32_t node, const Q& q)
{
    const Q above = node != 0 ? InverseRotationChain(hierarchy, hierarchy.parentIndices[node], q) : q;
    return InverseRotation(hierarchy.localTransforms[node], above);
}
// w = diag(1/s) R(conj r) of node times w, the root's applied first: the inverse of node's world
// rotation-scale.
void ApplyInverseRotationScale(const TransformHierarchy& hierarchy, int32_t node, float w[3][3])
{
    if (node != 0)
        ApplyInverseRotationScale(hierarchy, hierarchy.parentIndices[node], w);
    const TransformTRS& trs = hierarchy.localTransforms[node];
    float inverse[3][3];
    RotationMatrix(Conj(Load(trs.rotation)), inverse);
    // Scaling row r is a multiplication from the left, so the scale is undone after the rotation.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            inverse[c][r] *= SafeReciprocal(trs.scale[r]);
    MatMul(inverse, w, w);
}
} // namespace

bool SetLocalTRS(TransformHierarchy& hierarchy, uint32_t index, const Vector3f& position, const Quaternionf& rotation,
                 const Vector3f& scale, uint64_t extraChangeBits)
{
    TransformTRS& trs = hierarchy.localTransforms[index];
    const float p[3] = {position.x, position.y, position.z};
    const float s[3] = {scale.x, scale.y, scale.z};
    // All three stores run before any result is tested; joining the calls with || would skip the
    // later writes after the first change.
    const bool positionChanged = Store3(trs.translation, p);
    const bool rotationChanged = StoreQ(trs.rotation, Normalized(rotation));
    const bool scaleChanged = Store3(trs.scale, s);
    // When nothing differed, extraChangeBits is not marked either.
    if (!positionChanged && !rotationChanged && !scaleChanged)
        return false;
    if (scaleChanged)
        UpdateTransformType(hierarchy, index);
    MarkLocalTRSChanged(hierarchy, index, positionChanged, rotationChanged, scaleChanged, extraChangeBits);
    return true;
}

void WorldToLocalPositionRotation(const TransformHierarchy& hierarchy, uint32_t index, Vector3f& position,
                                  Quaternionf& rotation)
{
    // The root has no parent, so its world values already are its local ones.
    if (index == 0)
        return;
    float p[3] = {position.x, position.y, position.z};
    const int32_t parent = hierarchy.parentIndices[index];
    InversePointChain(hierarchy, parent, p);
    const Q q = InverseRotationChain(hierarchy, parent, Q{rotation.x, rotation.y, rotation.z, rotation.w});
    position = Vector3f(p[0], p[1], p[2]);
    rotation = Quaternionf(q.x, q.y, q.z, q.w);
}

void HierarchyInverseTransformPoint(const TransformHierarchy& hierarchy, uint32_t node, Vector3f& position)
{
    float p[3] = {position.x, position.y, position.z};
    InversePointChain(hierarchy, static_cast<int32_t>(node), p);
    position = Vector3f(p[0], p[1], p[2]);
}

void HierarchyInverseTransformRotation(const TransformHierarchy& hierarchy, uint32_t node, Quaternionf& rotation)
{
    const Q q = InverseRotationChain(hierarchy, static_cast<int32_t>(node),
                                     Q{rotation.x, rotation.y, rotation.z, rotation.w});
    rotation = Quaternionf(q.x, q.y, q.z, q.w);
}

bool SetWorldPositionRotation(TransformHierarchy& hierarchy, uint32_t index, const Vector3f& position,
                              const Quaternionf& rotation, const float worldScale[3][3])
{
    Vector3f localPosition = position;
    Quaternionf localRotation = rotation;
    if (index != 0)
        WorldToLocalPositionRotation(hierarchy, index, localPosition, localRotation);
    TransformTRS& trs = hierarchy.localTransforms[index];
    const float p[3] = {localPosition.x, localPosition.y, localPosition.z};
    const bool positionChanged = Store3(trs.translation, p);
    // Kept for the scale step below, which must use the normalised rotation in storage.
    const Q stored = Normalized(localRotation);
    const bool rotationChanged = StoreQ(trs.rotation, stored);
    if (positionChanged || rotationChanged)
    {
        const uint64_t bits = (positionChanged ? hierarchy.globalTSystems : 0) |
                              (rotationChanged ? hierarchy.globalRSystems : 0);
        // Turning a node also moves what hangs below it: a pure rotation marks R for the node, but
        // R and T for its descendants.
        const uint64_t below = bits | (rotationChanged ? hierarchy.globalTSystems : 0);
        MarkNodeAndDescendantsChanged(hierarchy, index, bits | hierarchy.selfLocalSystems, below);
    }

    // The local scale: the diagonal of what the new local rotation leaves of the local rotation-scale.
    float w[3][3];
    // The raw rotation is used here, so it must have unit length for the scale to come out right.
    RotationMatrix(Q{rotation.x, rotation.y, rotation.z, rotation.w}, w);
    MatMul(w, worldScale, w);
    if (index != 0)
        ApplyInverseRotationScale(hierarchy, hierarchy.parentIndices[index], w);
    float l[3][3];
    RotationMatrix(Conj(stored), l);
    MatMul(l, w, l);
    // Off-diagonal entries are skew that a scale cannot hold, and they are dropped. With no
    // rotations, a world scale of (2, 3, 4) under a parent scaled by 2 gives (1, 1.5, 2).
    const float scale[3] = {l[0][0], l[1][1], l[2][2]};
    // Compared here because Store3 resets the fourth component without reporting it.
    const bool scaleChanged = trs.scale[0] != scale[0] || trs.scale[1] != scale[1] || trs.scale[2] != scale[2] ||
                              trs.scale[3] != 0.0f;
    Store3(trs.scale, scale);
    if (scaleChanged)
    {
        UpdateTransformType(hierarchy, index);
        // A new scale can move, mirror and resize descendants, so they get all three kinds of
        // bits, while the node's own world position and rotation stay put.
        const uint64_t world = hierarchy.globalTSystems | hierarchy.globalRSystems | hierarchy.globalSSystems;
        MarkNodeAndDescendantsChanged(hierarchy, index, hierarchy.globalSSystems | hierarchy.selfLocalSystems, world);
    }
    return positionChanged || rotationChanged || scaleChanged;
}
