/*
 * Builds the module that holds the start values, seeding its generator before the shared default
 * reset.
 */
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

InitialModule::InitialModule(MemLabelId label)
    : startLifetime(label), startSpeed(label), startColor(label), startSize(label), startSizeY(label),
      startSizeZ(label), startRotationX(label), startRotationY(label), startRotation(label), gravityModifier(label)
{
    // ResetToDefaults leaves the generator alone.
    SeedRand4Alike(random, 0);
    ResetToDefaults();
}

void InitialModule::ResetToDefaults()
{
    enabled = true;
    startLifetime.Reset(kMinMaxCurveScalar, 5.0f);
    startSpeed.Reset(kMinMaxCurveScalar, 5.0f);
    startColor.Reset(kMinMaxGradientColor);
    startSize.Reset(kMinMaxCurveScalar, 1.0f);
    startSizeY.Reset(kMinMaxCurveScalar, 1.0f);
    startSizeZ.Reset(kMinMaxCurveScalar, 1.0f);
    startRotationX.Reset(kMinMaxCurveScalar, 0.0f);
    startRotationY.Reset(kMinMaxCurveScalar, 0.0f);
    startRotation.Reset(kMinMaxCurveScalar, 0.0f);
    // With a scalar of 0 GetGravity yields none, so a system with default settings does not fall.
    gravityModifier.Reset(kMinMaxCurveScalar, 0.0f);
    // Place turns a particle's rotation round when its random value is not above this, so 0 leaves
    // the sign positive for every value above 0.
    randomizeRotationDirection = 0.0f;
    maxNumParticles = 1000;
    size3D = false;
    rotation3D = false;
    legacyInheritVelocity = 0.0f;
}
