#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"

// A push on a rigid body from the collision module, handed to physics after the update.
struct ParticleCollisionForce
{
    int32_t bodyInstanceID;
    Vector3f position;
    Vector3f force;
};

enum ParticleCollisionPhysics : int32_t
{
    kParticleCollisionPhysics3D = 0,
    kParticleCollisionPhysics2D = 1,
    kParticleCollisionPhysicsCount = 2,
};

// Physics modules link above the particle system, so each one hands in its receiver of the gathered
// pushes when it loads and takes it back when it unloads. Main thread only.
typedef void (*ParticleCollisionForceReceiver)(const ParticleCollisionForce* forces, size_t count);
void SetParticleCollisionForceReceiver(ParticleCollisionPhysics physics, ParticleCollisionForceReceiver receiver);
ParticleCollisionForceReceiver GetParticleCollisionForceReceiver(ParticleCollisionPhysics physics);
