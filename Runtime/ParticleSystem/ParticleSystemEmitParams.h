#pragma once
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"

// The scripting API's emit parameters (VuruzEngine.ParticleSystem/EmitParams): a particle and which of
// its fields the script set.
struct ParticleSystemEmitParams
{
    ParticleSystemParticle particle;
    bool positionSet;
    bool velocitySet;
    bool axisOfRotationSet;
    bool rotationSet;
    bool rotationalSpeedSet;
    bool startSizeSet;
    bool startColorSet;
    bool randomSeedSet;
    bool startLifetimeSet;
    bool applyShapeToPosition;
};
