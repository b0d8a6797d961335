#pragma once
// World bounds of a placed shape without building its world form: what the query broad phase sorts.
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxShape;

PxBounds3 ShapeWorldBounds(const PxShape& shape, const PxTransform& actorPose);
// Whether the segment origin + dir * t, t in [0, maxDistance], meets the box.
bool RayMeetsBounds(const PxVec3& origin, const PxVec3& dir, float maxDistance, const PxBounds3& bounds);
}
