#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct TransformHierarchy;

// Pose conversions over a transform hierarchy, walking from the root down to a node.
namespace animcore
{
// A world-space point in the local space of node.
Vector3f SkeletonPoseGlobalToLocal(const TransformHierarchy& hierarchy, int32_t node, const Vector3f& point);
// A world rotation in the space of node.
Quaternionf SkeletonPoseGlobalToLocalQ(const TransformHierarchy& hierarchy, int32_t node, const Quaternionf& rotation);
// Both at once, in the space of node.
void SkeletonPoseInverseTR(const TransformHierarchy& hierarchy, int32_t node, Vector3f& position,
                           Quaternionf& rotation);
// Stores a world pose into node's local values and marks the interested systems for what changed;
// the hierarchy is not enqueued. worldScale is the form Transform::GetWorldScaleMatrix returns (the
// world rotation taken out). Returns whether anything changed.
bool SkeletonPoseSetGlobalTR(TransformHierarchy& hierarchy, int32_t node, const Vector3f& position,
                             const Quaternionf& rotation, const Matrix3x3f& worldScale);
} // namespace animcore
