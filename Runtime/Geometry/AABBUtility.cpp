/*
 * Transforms, measures, compares and merges boxes in centre/extent and min/max form. A box is
 * transformed either by folding the matrix into its extent or by expanding it to eight corners,
 * transforming those and bounding the results. No state is kept, and the transforms finish reading
 * their input box before the result overwrites it, so both may be the same object.
 */
#include "Runtime/Geometry/AABBUtility.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Column 3 is added as the translation and row 3 is never read, so there is no perspective divide.
Vector3f TransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    Vector3f result;
    for (int row = 0; row < 3; ++row)
        result[row] = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
    return result;
}

void Bound(const Vector3f* points, int count, const Matrix4x4f& matrix, Vector3f& lo, Vector3f& hi)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first point set both bounds; a count of 0 leaves the empty box.
    lo = Vector3f(inf, inf, inf);
    hi = Vector3f(-inf, -inf, -inf);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = TransformPoint(matrix, points[i]);
        for (int axis = 0; axis < 3; ++axis)
        {
            lo[axis] = std::min(lo[axis], p[axis]);
            hi[axis] = std::max(hi[axis], p[axis]);
        }
    }
}

void Corners(const Vector3f& lo, const Vector3f& hi, Vector3f corners[8])
{
    // Bits 0, 1 and 2 of i choose hi for x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
}
} // namespace

float CalculateSqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Between the two faces the difference is negative and clamps to 0. With centre 0 and
        // extent 1, a coordinate of 3 adds 2 * 2 = 4 and one of 0.5 adds nothing.
        const float d = std::max(std::fabs(point[axis] - box.center[axis]) - box.extent[axis], 0.0f);
        sum += d * d;
    }
    return sum;
}

void GetAABBCornerPoints(const AABB& box, Vector3f corners[8])
{
    Vector3f lo, hi;
    for (int axis = 0; axis < 3; ++axis)
    {
        lo[axis] = box.center[axis] - box.extent[axis];
        hi[axis] = box.center[axis] + box.extent[axis];
    }
    Corners(lo, hi, corners);
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& result)
{
    // The copy keeps the old extent readable when result is the same object as box.
    const AABB source = box;
    result.center = TransformPoint(m, source.center);
    // Absolute values pick the corner farthest along each output axis: a 90 degree turn about z
    // makes extent (2, 1, 1) into (1, 2, 1).
    for (int row = 0; row < 3; ++row)
        result.extent[row] = std::fabs(m.Get(row, 0)) * source.extent.x + std::fabs(m.Get(row, 1)) * source.extent.y +
                             std::fabs(m.Get(row, 2)) * source.extent.z;
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    Vector3f corners[8];
    GetAABBCornerPoints(box, corners);
    Vector3f lo, hi;
    Bound(corners, 8, matrix, lo, hi);
    for (int axis = 0; axis < 3; ++axis)
    {
        result.center[axis] = (lo[axis] + hi[axis]) * 0.5f;
        result.extent[axis] = (hi[axis] - lo[axis]) * 0.5f;
    }
}

void TransformMinMaxAABB(const MinMaxAABB& box, const Matrix4x4f& matrix, MinMaxAABB& result)
{
    Vector3f corners[8];
    Corners(box.minimum, box.maximum, corners);
    Bound(corners, 8, matrix, result.minimum, result.maximum);
}

bool IsAABBContained(const AABB& inner, const AABB& outer)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (inner.center[axis] - inner.extent[axis] < outer.center[axis] - outer.extent[axis])
            return false;
        if (inner.center[axis] + inner.extent[axis] > outer.center[axis] + outer.extent[axis])
            return false;
    }
    return true;
}

MinMaxAABB EmptyMinMaxAABB()
{
    const float inf = std::numeric_limits<float>::infinity();
    MinMaxAABB box;
    // These are the neutral values of min and max, so the first box encapsulated replaces them.
    box.minimum = Vector3f(inf, inf, inf);
    box.maximum = Vector3f(-inf, -inf, -inf);
    return box;
}

void EncapsulateMinMaxAABB(MinMaxAABB& box, const AABB& add)
{
    const Vector3f lo = add.center - add.extent;
    const Vector3f hi = add.center + add.extent;
    box.minimum = Vector3f(std::min(box.minimum.x, lo.x), std::min(box.minimum.y, lo.y), std::min(box.minimum.z, lo.z));
    box.maximum = Vector3f(std::max(box.maximum.x, hi.x), std::max(box.maximum.y, hi.y), std::max(box.maximum.z, hi.z));
}

