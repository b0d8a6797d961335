#pragma once
// Helpers over dynamic actors: mass properties from the shapes, forces at a world point.
#include "Platform/PhysicsKit/PxRigidActor.h"

namespace physx
{
namespace PxRigidBodyExt
{
// Centre of mass (or massLocalPose when given) and a diagonal inertia from the simulation shapes
// at uniform density. Triangle meshes add nothing; with no volume the inertia is mass x (1, 1, 1).
bool setMassAndUpdateInertia(PxRigidActor& body, float mass, const PxVec3* massLocalPose = nullptr,
                             bool includeNonSimShapes = false);
void addForceAtPos(PxRigidActor& body, const PxVec3& force, const PxVec3& position,
                   PxForceMode mode = PxForceMode::eFORCE, bool wakeup = true);
}

namespace PxBroadPhaseExt
{
// Splits bounds into subdivisions x subdivisions regions across the two axes other than upAxis;
// writes them to regions (room for subdivisions squared) and returns their count.
uint32_t createRegionsFromWorldBounds(PxBounds3* regions, const PxBounds3& bounds, uint32_t subdivisions,
                                      uint32_t upAxis = 1);
}
}
