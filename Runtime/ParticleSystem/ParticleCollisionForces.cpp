/*
 * Keeps one receiver function per physics kind in a static table that starts out null. A kind
 * outside the table is ignored on a set and answered with null.
 */
#include "Runtime/ParticleSystem/ParticleCollisionForces.h"

namespace
{
ParticleCollisionForceReceiver s_Receivers[kParticleCollisionPhysicsCount] = {};
}

void SetParticleCollisionForceReceiver(ParticleCollisionPhysics physics, ParticleCollisionForceReceiver receiver)
{
    if (physics >= 0 && physics < kParticleCollisionPhysicsCount)
        s_Receivers[physics] = receiver;
}

ParticleCollisionForceReceiver GetParticleCollisionForceReceiver(ParticleCollisionPhysics physics)
{
    return physics >= 0 && physics < kParticleCollisionPhysicsCount ? s_Receivers[physics] : nullptr;
}
