#pragma once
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
bool IsEmptyMinMaxAABB(const MinMaxAABB& box);
void EncapsulateMinMaxAABB(MinMaxAABB& box, const AABB& add);
void EncapsulateMinMaxAABB(MinMaxAABB& box, const MinMaxAABB& add);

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
