/*
 * Converts world points and rotations into a node's local space and stores a world pose back as
 * local translation, rotation and scale. Each conversion collects the parent chain into temporary
 * memory, root first, and undoes one node after another. Storing a pose runs the same conversion
 * for the parent, derives the scale from what the rotation leaves over, and then marks what
 * changed.
 */
#include "Runtime/Transform/SkeletonPose.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformType.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Inverse scales below this are taken as 0, so a flattened axis maps to 0 instead of infinity.
constexpr float kInverseScaleEpsilon = 1e-9f;

// The sign survives: -2 gives -0.5, while 1e-10 gives 0.
float SafeInverse(float s)
{
    return std::fabs(s) < kInverseScaleEpsilon ? 0.0f : 1.0f / s;
}

// A negative scale on an odd number of axes mirrors; the rotation components follow the sign pattern.
Quaternionf FlipBySign(const Quaternionf& q, const Vector3f& s)
{
    // The sign bit is tested, so -0.0 counts as negative. Scale (-1, 1, 1) turns (x, y, z, w) into
    // (x, -y, -z, w), and (-1, -1, 1) gives (-x, -y, z, w); three negative axes leave it
    // unchanged.
    const bool nx = std::signbit(s.x);
    const bool ny = std::signbit(s.y);
    const bool nz = std::signbit(s.z);
    return Quaternionf(ny != nz ? -q.x : q.x, nx != nz ? -q.y : q.y, nx != ny ? -q.z : q.z, q.w);
}

// With node 5 under 2 under root 0, the loop pushes 5, 2, 0 and the reversal gives 0, 2, 5. A
// negative node leaves the chain as it was passed in, apart from the reversal.
void CollectRootToNode(const TransformHierarchy& hierarchy, int32_t node, dynamic_array<int32_t>& chain)
{
    for (int32_t i = node; i >= 0; i = hierarchy.parentIndices[i])
        chain.push_back(i);
    std::reverse(chain.begin(), chain.end());
}

// Undoes translation, then rotation, then scale, the reverse of how a node applies them. With
// translation (1, 0, 0), no rotation and scale 2, the point (5, 0, 0) becomes (4, 0, 0) and then
// (2, 0, 0).
Vector3f InversePoint(const TransformTRS& trs, const Vector3f& p)
{
    const Vector3f v = RotateVectorByQuat(Conjugate(trs.GetRotation()), p - trs.GetTranslation());
    const Vector3f s = trs.GetScale();
    return Vector3f(v.x / s.x, v.y / s.y, v.z / s.z);
}

// The conjugate is the inverse only of a unit quaternion, so the stored rotation has to be
// normalized.
Quaternionf InverseRotation(const TransformTRS& trs, const Quaternionf& q)
{
    return FlipBySign(Conjugate(trs.GetRotation()) * q, trs.GetScale());
}

// diag(1 / s) R^T of one node.
Matrix3x3f InverseRotationScale(const TransformTRS& trs)
{
    Matrix3x3f rotation;
    QuaternionToMatrix(trs.GetRotation(), rotation);
    const Vector3f s = trs.GetScale();
    const float inverse[3] = {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)};
    Matrix3x3f m;
    for (int r = 0; r < 3; ++r)
    {
        // The swapped indices read the transpose, which is the inverse of a rotation; scaling by
        // row applies the inverse scale after it.
        for (int c = 0; c < 3; ++c)
            m.Get(r, c) = inverse[r] * rotation.Get(c, r);
    }
    return m;
}

// The comparison has to come before the writes, since it reads the old values. The fourth float is
// padding and is not compared.
bool WriteVector(float* stored, const Vector3f& v)
{
    const bool same = stored[0] == v.x && stored[1] == v.y && stored[2] == v.z;
    stored[0] = v.x;
    stored[1] = v.y;
    stored[2] = v.z;
    stored[3] = 0.0f;
    return !same;
}
} // namespace

namespace animcore
{
Vector3f SkeletonPoseGlobalToLocal(const TransformHierarchy& hierarchy, int32_t node, const Vector3f& point)
{
    dynamic_array<int32_t> chain(kMemTempAlloc);
    CollectRootToNode(hierarchy, node, chain);
    Vector3f p = point;
    // The root is the outermost transform of a world value, so it is undone first; each step
    // leaves p in the space of node i.
    for (int32_t i : chain)
        p = InversePoint(hierarchy.localTransforms[i], p);
    return p;
}

Quaternionf SkeletonPoseGlobalToLocalQ(const TransformHierarchy& hierarchy, int32_t node, const Quaternionf& rotation)
{
    dynamic_array<int32_t> chain(kMemTempAlloc);
    CollectRootToNode(hierarchy, node, chain);
    Quaternionf q = rotation;
    for (int32_t i : chain)
        q = InverseRotation(hierarchy.localTransforms[i], q);
    return q;
}

// Position and rotation are both input and output, and one chain serves both.
void SkeletonPoseInverseTR(const TransformHierarchy& hierarchy, int32_t node, Vector3f& position, Quaternionf& rotation)
{
    dynamic_array<int32_t> chain(kMemTempAlloc);
    CollectRootToNode(hierarchy, node, chain);
    for (int32_t i : chain)
    {
        const TransformTRS& trs = hierarchy.localTransforms[i];
        position = InversePoint(trs, position);
        rotation = InverseRotation(trs, rotation);
    }
}

bool SkeletonPoseSetGlobalTR(TransformHierarchy& hierarchy, int32_t node, const Vector3f& position,
                             const Quaternionf& rotation, const Matrix3x3f& worldScale)
{
    // A root has no parent space to enter, so its world pose is stored as the local one.
    const int32_t parent = hierarchy.parentIndices[node];
    Vector3f p = position;
    Quaternionf q = rotation;
    // The world scale matrix has the world rotation taken out; put it back before going local.
    Matrix3x3f worldRotation;
    QuaternionToMatrix(rotation, worldRotation);
    Matrix3x3f localRotationScale = Matrix3x3f(worldRotation).Multiply(worldScale);
    if (parent >= 0)
    {
        SkeletonPoseInverseTR(hierarchy, parent, p, q);
        // Inverse of the parent's world rotation-scale applied to the world one: the root's inverse
        // first, the parent's last.
        dynamic_array<int32_t> chain(kMemTempAlloc);
        CollectRootToNode(hierarchy, parent, chain);
        for (int32_t i : chain)
            localRotationScale = Matrix3x3f(InverseRotationScale(hierarchy.localTransforms[i])).Multiply(localRotationScale);
    }

    TransformTRS& trs = hierarchy.localTransforms[node];
    const bool positionChanged = WriteVector(trs.translation, p);
    // Normalized before the comparison so that like is compared with like. The test is by
    // component, so q and -q count as a change although they turn alike.
    const Quaternionf normalized = NormalizeTransformRotation(q);
    const bool rotationChanged = trs.rotation[0] != normalized.x || trs.rotation[1] != normalized.y ||
                                 trs.rotation[2] != normalized.z || trs.rotation[3] != normalized.w;
    trs.rotation[0] = normalized.x;
    trs.rotation[1] = normalized.y;
    trs.rotation[2] = normalized.z;
    trs.rotation[3] = normalized.w;

    // What the new local rotation leaves of the local rotation-scale is the scale, on the diagonal.
    Matrix3x3f rotationMatrix;
    QuaternionToMatrix(normalized, rotationMatrix);
    // Each entry is the dot product of a column of the new rotation with the same column of the
    // local rotation-scale. With no rotation and a diagonal of 2, 3, 4 the scale is (2, 3, 4).
    // Shear would sit off the diagonal and is dropped.
    float diagonal[3];
    for (int axis = 0; axis < 3; ++axis)
        diagonal[axis] = rotationMatrix.Get(0, axis) * localRotationScale.Get(0, axis) +
                         rotationMatrix.Get(1, axis) * localRotationScale.Get(1, axis) +
                         rotationMatrix.Get(2, axis) * localRotationScale.Get(2, axis);
    const bool scaleChanged = WriteVector(trs.scale, Vector3f(diagonal[0], diagonal[1], diagonal[2]));
    // Runs after the new scale is stored and before the early return.
    UpdateTransformType(hierarchy, node);

    if (!positionChanged && !rotationChanged && !scaleChanged)
        return false;
    // The three flags are passed on separately, so a pure move is not reported as a rotation or
    // scale change.
    MarkLocalTRSChanged(hierarchy, static_cast<uint32_t>(node), positionChanged, rotationChanged, scaleChanged);
    return true;
}
} // namespace animcore
