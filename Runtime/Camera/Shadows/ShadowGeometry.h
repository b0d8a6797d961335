#pragma once
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

// Out corner i (0 to 3) = lerp(corner i, corner i + 4, a); out corner i + 4 = lerp(corner i, corner i + 4, b).
void GetFrustumSliceCorners(const Vector3f corners[8], float a, float b, Vector3f out[8]);

// The slice cut by the box, with each remaining point's exit from the box against the light added,
// so that a cascade can be fitted tightly to the casters. Empty when nothing of the slice is left.
void ClipFrustumAgainstBox(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                           dynamic_array<Vector3f>& outPoints);

// The sphere through (or around) slice corners 0, 3, 5 and 7.
void ComputeSliceBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius);
// False (and a zero sphere) when the four points are coplanar.
bool ComputeCircumsphere(const Vector3f points[4], Vector3f& center, float& radius);
