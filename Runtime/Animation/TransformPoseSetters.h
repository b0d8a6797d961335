#pragma once
// Poses written straight into a transform hierarchy's storage, by hierarchy index so that job-owned
// data can use them: local TRS, world position and rotation (the local scale recomputed so that the
// world rotation-scale survives as far as a scale can carry it), and the world-to-local conversions.
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct TransformHierarchy;

// Rotation normalised (a zero quaternion stores as identity); marks what changed. False when
// position, rotation and scale were already stored.
bool SetLocalTRS(TransformHierarchy& hierarchy, uint32_t index, const Vector3f& position, const Quaternionf& rotation,
                 const Vector3f& scale, uint64_t extraChangeBits);
// worldScale: three columns, the world rotation-scale matrix in the frame of the world rotation.
bool SetWorldPositionRotation(TransformHierarchy& hierarchy, uint32_t index, const Vector3f& position,
                              const Quaternionf& rotation, const float worldScale[3][3]);
// World values into the space of index's parent chain (index itself excluded).
void WorldToLocalPositionRotation(const TransformHierarchy& hierarchy, uint32_t index, Vector3f& position,
                                  Quaternionf& rotation);

// Into the space below node (node's own transform undone last); scale axes under 1e-9 give 0.
void HierarchyInverseTransformPoint(const TransformHierarchy& hierarchy, uint32_t node, Vector3f& position);
void HierarchyInverseTransformRotation(const TransformHierarchy& hierarchy, uint32_t node, Quaternionf& rotation);
