#pragma once
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The order in which the three axis rotations are applied, first axis first.
enum RotationOrder : int32_t
{
    kOrderXYZ = 0,
    kOrderXZY = 1,
    kOrderYZX = 2,
    kOrderYXZ = 3,
    kOrderZXY = 4,
    kOrderZYX = 5,
    kRotationOrderCount = 6,
    kDefaultRotationOrder = kOrderZXY
};

// Angles in radians. An order outside 0..5 gives the identity rotation.
Quaternionf EulerToQuaternion(const Vector3f& angles, RotationOrder order);
// Angles in radians. An order outside 0..5 gives (0, 0, 0).
Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order);
// Same formulas with polynomial arc tangents and refined reciprocal estimates (about 1e-6 radians).
Vector3f QuaternionToEulerFast(const Quaternionf& q, RotationOrder order);
