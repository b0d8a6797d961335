// World-space walks of Transform. Nothing world-space is cached: every query walks the parent
// indices of the hierarchy from the node up (or, for the inverse forms, from the root down).
#include <algorithm>
#include <cmath>
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Inverse scales below this are taken as 0, so a flattened axis maps to 0 instead of infinity.
constexpr float kInverseScaleEpsilon = 1e-9f;

// Carries a rotation through the mirroring of a scale. A component changes sign when the other two
// axes differ in sign: (-1, 1, 1) turns (x, y, z, w) into (x, -y, -z, w), and three equal signs
// change nothing. The sign bit is tested, so -0.0 counts as negative.
Quaternionf FlipBySign(const Quaternionf& q, const Vector3f& s)
{
    const bool nx = std::signbit(s.x);
    const bool ny = std::signbit(s.y);
    const bool nz = std::signbit(s.z);
    return Quaternionf(ny != nz ? -q.x : q.x, nx != nz ? -q.y : q.y, nx != ny ? -q.z : q.z, q.w);
}

// Compares with zero, so unlike in FlipBySign -0.0 counts as positive.
Vector3f NegateWhereNegative(const Vector3f& d, const Vector3f& s)
{
    return Vector3f(s.x < 0.0f ? -d.x : d.x, s.y < 0.0f ? -d.y : d.y, s.z < 0.0f ? -d.z : d.z);
}

// Plain division without the threshold of SafeInverse: a zero axis gives infinity, or NaN for 0 /
// 0.
Vector3f DivideBy(const Vector3f& v, const Vector3f& s)
{
    return Vector3f(v.x / s.x, v.y / s.y, v.z / s.z);
}

float SafeInverse(float s)
{
    return std::fabs(s) < kInverseScaleEpsilon ? 0.0f : 1.0f / s;
}

// Scale, then rotation, then translation. With scale 2, a quarter turn about z and translation (0,
// 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (0, 2, 5).
Vector3f TransformPointByNode(const TransformTRS& trs, const Vector3f& v)
{
    return trs.GetTranslation() + RotateVectorByQuat(trs.GetRotation(), Scale(trs.GetScale(), v));
}

// Undoes the steps of TransformPointByNode in reverse order. The conjugate is the inverse only for
// a unit quaternion, so stored rotations have to be normalized.
Vector3f InverseTransformPointByNode(const TransformTRS& trs, const Vector3f& v)
{
    return DivideBy(RotateVectorByQuat(Conjugate(trs.GetRotation()), v - trs.GetTranslation()), trs.GetScale());
}

Matrix3x3f RotationScaleMatrix(const TransformTRS& trs)
{
    Matrix3x3f m;
    QuaternionToMatrix(trs.GetRotation(), m);
    const Vector3f s = trs.GetScale();
    // Each column takes the scale of its own axis, which makes the scale act before the rotation.
    for (int r = 0; r < 3; ++r)
    {
        m.Get(r, 0) *= s.x;
        m.Get(r, 1) *= s.y;
        m.Get(r, 2) *= s.z;
    }
    return m;
}

Matrix4x4f NodeMatrix(const TransformTRS& trs)
{
    Matrix4x4f m;
    m.SetTRS(trs.GetTranslation(), trs.GetRotation(), trs.GetScale());
    return m;
}

// diag(S') R^T with translation -(diag(S') R^T T).
Matrix4x4f NodeInverseMatrix(const TransformTRS& trs)
{
    Matrix3x3f rotation;
    QuaternionToMatrix(trs.GetRotation(), rotation);
    const Vector3f s = trs.GetScale();
    const float inverse[3] = {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)};
    Matrix4x4f m;
    m.SetIdentity();
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m.Get(r, c) = inverse[r] * rotation.Get(c, r);
    }
    const Vector3f t = trs.GetTranslation();
    // Reads the 3x3 part, so it must already be filled in.
    for (int r = 0; r < 3; ++r)
        m.Get(r, 3) = -(m.Get(r, 0) * t.x + m.Get(r, 1) * t.y + m.Get(r, 2) * t.z);
    return m;
}

// The chain from the root down to node, node included.
void CollectRootToNode(const TransformHierarchy& hierarchy, int32_t node, dynamic_array<int32_t>& chain)
{
    for (int32_t i = node; i >= 0; i = hierarchy.parentIndices[i])
        chain.push_back(i);
    // Parent indices lead only upward, so the chain is gathered in that order and turned round:
    // node 5 under 2 under 0 is collected as 5, 2, 0 and becomes 0, 2, 5.
    std::reverse(chain.begin(), chain.end());
}

Vector3f InversePointWalk(const TransformHierarchy& hierarchy, int32_t node, Vector3f v)
{
    // The root was applied last on the way out, so it is undone first. A negative node gives an
    // empty chain and returns v unchanged.
    dynamic_array<int32_t> chain(kMemTempAlloc);
    CollectRootToNode(hierarchy, node, chain);
    for (int32_t i : chain)
        v = InverseTransformPointByNode(hierarchy.localTransforms[i], v);
    return v;
}

Quaternionf InverseRotationWalk(const TransformHierarchy& hierarchy, int32_t node, Quaternionf q)
{
    dynamic_array<int32_t> chain(kMemTempAlloc);
    CollectRootToNode(hierarchy, node, chain);
    for (int32_t i : chain)
    {
        const TransformTRS& trs = hierarchy.localTransforms[i];
        // Reverses the step in GetRotation: the conjugate removes the node's rotation, and
        // flipping by the same signs a second time cancels the first flip.
        q = FlipBySign(Conjugate(trs.GetRotation()) * q, trs.GetScale());
    }
    return q;
}

void QueueHierarchy(TransformHierarchy& hierarchy)
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueChangedHierarchy(hierarchy);
}

bool WriteTranslation(TransformTRS& trs, const Vector3f& p)
{
    // Compared before the writes, and exactly, without a tolerance. A NaN equals nothing and so
    // always counts as a change.
    const bool same = trs.translation[0] == p.x && trs.translation[1] == p.y && trs.translation[2] == p.z;
    trs.translation[0] = p.x;
    trs.translation[1] = p.y;
    trs.translation[2] = p.z;
    trs.translation[3] = 0.0f;
    return !same;
}

bool WriteRotation(TransformTRS& trs, const Quaternionf& rotation)
{
    // Normalized before the compare, because that is the form in which it is stored; comparing the
    // raw input could report a change where none is made.
    const Quaternionf q = NormalizeTransformRotation(rotation);
    const bool same =
        trs.rotation[0] == q.x && trs.rotation[1] == q.y && trs.rotation[2] == q.z && trs.rotation[3] == q.w;
    trs.rotation[0] = q.x;
    trs.rotation[1] = q.y;
    trs.rotation[2] = q.z;
    trs.rotation[3] = q.w;
    return !same;
}
} // namespace

// Starts with the node's own translation and passes it through each ancestor. The node's own
// rotation and scale play no part. A root has a negative parent index, so the loop does not run
// and the local value is the world one.
Vector3f Transform::GetPosition()
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Vector3f p = h.localTransforms[m_Index].GetTranslation();
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
        p = TransformPointByNode(h.localTransforms[a], p);
    return p;
}

Quaternionf Transform::GetRotation()
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Quaternionf q = h.localTransforms[m_Index].GetRotation();
    // Only the signs of an ancestor's scale matter to a rotation; their sizes are ignored.
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
        q = h.localTransforms[a].GetRotation() * FlipBySign(q, h.localTransforms[a].GetScale());
    return q;
}

// Gives what GetPosition and GetRotation give, but in a single walk. The results are built in
// locals and written to the arguments at the end.
void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation)
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Vector3f p = h.localTransforms[m_Index].GetTranslation();
    Quaternionf q = h.localTransforms[m_Index].GetRotation();
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
    {
        const TransformTRS& trs = h.localTransforms[a];
        p = TransformPointByNode(trs, p);
        q = trs.GetRotation() * FlipBySign(q, trs.GetScale());
    }
    position = p;
    rotation = q;
}

// Multiplies the rotation and scale of the whole chain, then takes the world rotation off from the
// left. What remains is the scale in the node's own axes: without rotations, a parent of (2, 1, 1)
// over a node of (3, 1, 1) gives 6, 1, 1 on the diagonal. A rotated node under a non-uniform scale
// also gets entries off the diagonal.
Matrix3x3f Transform::GetWorldScaleMatrix()
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Matrix3x3f m = RotationScaleMatrix(h.localTransforms[m_Index]);
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
        m = Matrix3x3f(RotationScaleMatrix(h.localTransforms[a])).Multiply(m);
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    return Matrix3x3f(inverseRotation).Multiply(m);
}

// Keeps only the diagonal, so any skew held in the other entries is lost.
Vector3f Transform::GetWorldScaleLossy()
{
    const Matrix3x3f m = GetWorldScaleMatrix();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

void Transform::GetLocalToWorldMatrix(Matrix4x4f& matrix)
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    matrix = NodeMatrix(h.localTransforms[m_Index]);
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
    {
        // Copied so that the product does not overwrite the matrix it is reading from.
        const Matrix4x4f child = matrix;
        MultiplyMatrices3x4(NodeMatrix(h.localTransforms[a]), child, matrix);
    }
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    GetLocalToWorldMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix()
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Matrix4x4f matrix = NodeInverseMatrix(h.localTransforms[m_Index]);
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
    {
        // The inverse of a product reverses its order, so each ancestor's inverse goes on the
        // right. That lets this walk run upward, without collecting the chain from the root first.
        const Matrix4x4f left = matrix;
        MultiplyMatrices3x4(left, NodeInverseMatrix(h.localTransforms[a]), matrix);
    }
    return matrix;
}

// Leaves the scale out of the axes only: the position still comes from the full walk, so ancestor
// scales do affect it.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale()
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f matrix;
    matrix.SetTR(p, q);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale()
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f matrix;
    matrix.SetTRInverse(p, q);
    return matrix;
}

Vector3f Transform::TransformPoint(const Vector3f& point)
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Vector3f v = point;
    // Starts at the node itself, not its parent, because the point is given in the node's own
    // space. The point (0, 0, 0) therefore gives the same result as GetPosition.
    for (int32_t a = static_cast<int32_t>(m_Index); a >= 0; a = h.parentIndices[a])
        v = TransformPointByNode(h.localTransforms[a], v);
    return v;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point)
{
    SyncFence();
    return InversePointWalk(*m_Hierarchy, static_cast<int32_t>(m_Index), point);
}

// Applies rotations and the mirroring of ancestors, so the length is kept: an ancestor scale of
// (-2, 1, 1) negates x but does not double it. The node's own scale is not looked at.
Vector3f Transform::TransformDirection(const Vector3f& direction)
{
    SyncFence();
    const TransformHierarchy& h = *m_Hierarchy;
    Vector3f d = RotateVectorByQuat(h.localTransforms[m_Index].GetRotation(), direction);
    for (int32_t a = h.parentIndices[m_Index]; a >= 0; a = h.parentIndices[a])
    {
        const TransformTRS& trs = h.localTransforms[a];
        d = RotateVectorByQuat(trs.GetRotation(), NegateWhereNegative(d, trs.GetScale()));
    }
    return d;
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction)
{
    SyncFence();
    return InverseTransformDirectionWalk(*m_Hierarchy, static_cast<int32_t>(m_Index), direction, false);
}

// From the root down: each node's inverse rotation, and for ancestors the sign flips of their negative
// scale components (the node's own scale does not turn a direction).
Vector3f Transform::InverseTransformDirectionWalk(const TransformHierarchy& h, int32_t node, const Vector3f& direction,
                                                  bool ancestor)
{
    const int32_t parent = h.parentIndices[node];
    // The call for the parent comes first, so the work runs from the root down although the
    // recursion starts at the node. The stack depth grows with the depth of the node.
    Vector3f d = parent >= 0 ? InverseTransformDirectionWalk(h, parent, direction, true) : direction;
    const TransformTRS& trs = h.localTransforms[node];
    d = RotateVectorByQuat(Conjugate(trs.GetRotation()), d);
    if (ancestor)
        d = NegateWhereNegative(d, trs.GetScale());
    return d;
}

void Transform::StorePosition(const Vector3f& position, SetterMode mode)
{
    SyncFence();
    TransformHierarchy& h = *m_Hierarchy;
    // Brings the world position into the parent's space. Node 0 is the root and has no parent, so
    // its world value is stored directly.
    const Vector3f local = m_Index == 0 ? position : InversePointWalk(h, h.parentIndices[m_Index], position);
    // An unchanged value ends here, with nothing marked or queued.
    if (!WriteTranslation(h.localTransforms[m_Index], local))
        return;
    // Moving a node shifts its descendants but turns none of them, so only translation systems are
    // marked beyond the node's own local ones.
    MarkNodeAndDescendantsChanged(h, m_Index, h.selfLocalSystems | h.globalTSystems, h.globalTSystems);
    if (mode == kMarkAndQueue)
        QueueHierarchy(h);
}

void Transform::StoreRotation(const Quaternionf& rotation, SetterMode mode)
{
    SyncFence();
    TransformHierarchy& h = *m_Hierarchy;
    const Quaternionf local = m_Index == 0 ? rotation : InverseRotationWalk(h, h.parentIndices[m_Index], rotation);
    if (!WriteRotation(h.localTransforms[m_Index], local))
        return;
    // Turning a node leaves its own position in place but swings its descendants around it. They
    // get the translation bits as well, the node only those for rotation.
    MarkNodeAndDescendantsChanged(h, m_Index, h.selfLocalSystems | h.globalRSystems,
                                  h.globalTSystems | h.globalRSystems);
    if (mode == kMarkAndQueue)
        QueueHierarchy(h);
}

void Transform::SetPosition(const Vector3f& position)
{
    StorePosition(position, kMarkAndQueue);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    StoreRotation(rotation, kMarkAndQueue);
}

// The change is marked but the block is not queued, which leaves that step to the caller.
void Transform::SetPositionNoQueue(const Vector3f& position)
{
    StorePosition(position, kMarkOnly);
}

void Transform::SetRotationNoQueue(const Quaternionf& rotation)
{
    StoreRotation(rotation, kMarkOnly);
}

// Works on a block and an index, so no Transform object is needed. It marks but does not queue;
// the result tells the caller whether there is anything to queue.
bool Transform::SetPositionAndRotationInHierarchy(TransformHierarchy& h, uint32_t index, const Vector3f& position,
                                                  const Quaternionf& rotation)
{
    ::SyncFence(h.fence);
    Vector3f p = position;
    Quaternionf q = rotation;
    const int32_t parent = h.parentIndices[index];
    if (index != 0 && parent >= 0)
    {
        // One chain serves both values, which saves the second walk that separate position and
        // rotation setters would make.
        dynamic_array<int32_t> chain(kMemTempAlloc);
        CollectRootToNode(h, parent, chain);
        for (int32_t i : chain)
        {
            const TransformTRS& trs = h.localTransforms[i];
            p = InverseTransformPointByNode(trs, p);
            q = FlipBySign(Conjugate(trs.GetRotation()) * q, trs.GetScale());
        }
    }
    TransformTRS& trs = h.localTransforms[index];
    // Both writes run before the test. Joined in one condition with ||, the second would be
    // skipped whenever the first reported a change.
    const bool positionChanged = WriteTranslation(trs, p);
    const bool rotationChanged = WriteRotation(trs, q);
    if (!positionChanged && !rotationChanged)
        return false;
    // The masks grow only with what changed. A new position alone marks translation on the node
    // and below; a new rotation alone marks rotation on the node, and translation and rotation
    // below. The local systems are marked in either case.
    uint64_t nodeMask = h.selfLocalSystems;
    uint64_t descendantMask = 0;
    if (positionChanged)
    {
        nodeMask |= h.globalTSystems;
        descendantMask |= h.globalTSystems;
    }
    if (rotationChanged)
    {
        nodeMask |= h.globalRSystems;
        descendantMask |= h.globalTSystems | h.globalRSystems;
    }
    MarkNodeAndDescendantsChanged(h, index, nodeMask, descendantMask);
    return true;
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SyncFence();
    if (SetPositionAndRotationInHierarchy(*m_Hierarchy, m_Index, position, rotation))
        QueueHierarchy(*m_Hierarchy);
}
