#pragma once
#include <algorithm>
#include <limits>
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// An axis-aligned box as its minimum and maximum corners.
struct MinMaxAABB
{
    Vector3f minimum;
    Vector3f maximum;
};

// The empty box: minimum +infinity, maximum -infinity.
MinMaxAABB EmptyMinMaxAABB();
// Inline: per-element loops (canvas batches) take in one box per element.
inline bool IsEmptyMinMaxAABB(const MinMaxAABB& box)
{
    const float inf = std::numeric_limits<float>::infinity();
    return (box.minimum.x == inf && box.minimum.y == inf && box.minimum.z == inf) ||
           (box.maximum.x == -inf && box.maximum.y == -inf && box.maximum.z == -inf);
}
void EncapsulateMinMaxAABB(MinMaxAABB& box, const AABB& add);
inline void EncapsulateMinMaxAABB(MinMaxAABB& box, const MinMaxAABB& add)
{
    if (IsEmptyMinMaxAABB(add))
        return;
    box.minimum = Vector3f(std::min(box.minimum.x, add.minimum.x), std::min(box.minimum.y, add.minimum.y),
                           std::min(box.minimum.z, add.minimum.z));
    box.maximum = Vector3f(std::max(box.maximum.x, add.maximum.x), std::max(box.maximum.y, add.maximum.y),
                           std::max(box.maximum.z, add.maximum.z));
}

// Squared distance from the point to the nearest point of the box; 0 inside or on it.
float CalculateSqrDistancePointAABB(const Vector3f& point, const AABB& box);
// The corners in x-fastest order: (lo,lo,lo), (hi,lo,lo), (lo,hi,lo), ... (hi,hi,hi).
void GetAABBCornerPoints(const AABB& box, Vector3f corners[8]);
// These use the affine 3x4 part of the matrix only.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result);
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& result);
void TransformMinMaxAABB(const MinMaxAABB& box, const Matrix4x4f& matrix, MinMaxAABB& result);
// Touching faces count as contained.
bool IsAABBContained(const AABB& inner, const AABB& outer);
