/*
 * Sets up the running state of a particle system and moves its playback clock. A new state is
 * stopped, asks for a restart and counts as not yet updated, with unit scales and a generator
 * seeded with 0.
 */
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include <algorithm>
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"

ParticleSystemState::ParticleSystemState(MemLabelId label)
    : timeToSimulate(0.0f), delayRemaining(0.0f), playState(kParticleSystemStopped), needRestart(true),
      stopEmitting(false), raycastBudget(0), isSubEmitterChild(false), supportsProcedural(true),
      proceduralDisabled(false), transformSettingsChanged(false), emittedWith3DRotation(false),
      emittedWith3DSize(false), culled(false), firstUpdate(true), cullTime(0.0), stopTime(0.0), loopCount(0),
      worldRotation(Quaternionf::identity()), previousPosition(0.0f, 0.0f, 0.0f), emitterVelocity(0.0f, 0.0f, 0.0f),
      shapeScale(1.0f, 1.0f, 1.0f), emitterScale(1.0f, 1.0f, 1.0f), rigidbodyValid(false),
      rigidbodyPreviousPosition(0.0f, 0.0f, 0.0f), rigidbodyPosition(0.0f, 0.0f, 0.0f),
      rigidbodyVelocity(0.0f, 0.0f, 0.0f), boundsMin(0.0f, 0.0f, 0.0f), boundsMax(0.0f, 0.0f, 0.0f),
      maxScriptSize(0.0f), playbackTime(0.0f), ringBufferIndex(0),
      deferredEmissions(label), emissionState{0.0f, 0.0f, Rand::FromSeed(0)}, collisionForces(label),
      collisionQueryStart(0), collisionSubEmitterSeed(0), worldCollisionForces2D(label), worldCollisionForces3D(label)
{
    // The matrices are not in the initialiser list, so they get their identity here.
    localToWorld.SetIdentity();
    emitterToSimulation.SetIdentity();
    worldToLocal.SetIdentity();
    localRotation.SetIdentity();
}

void ParticleSystemState::AdvanceTime(const ParticleSystemReadOnlyState& settings, float dt)
{
    playbackTime += dt;
    if (settings.looping)
    {
        // At most one duration is taken off per call: with length 5, 4.9 + 0.2 wraps to 0.1, while
        // a dt of 12 would leave 11.9. A time exactly equal to the duration does not wrap yet.
        if (playbackTime > settings.lengthInSec)
        {
            playbackTime -= settings.lengthInSec;
            ++loopCount;
        }
    }
    else
        playbackTime = std::min(playbackTime, settings.lengthInSec);
}
