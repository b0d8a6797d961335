/*
 * Gives a system's main settings their starting values and keeps looping, prewarm and start delay
 * compatible with each other.
 */
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"

ParticleSystemReadOnlyState::ParticleSystemReadOnlyState(MemLabelId label) : startDelay(label)
{
    // This 1 does not last: ResetToDefaults sets the delay to a constant 0.
    startDelay.Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void ParticleSystemReadOnlyState::ResetToDefaults()
{
    lengthInSec = 5.0f;
    simulationSpeed = 1.0f;
    stopAction = 0;
    cullingMode = kCullingAutomatic;
    ringBufferMode = 0;
    ringBufferLoopRange = Vector2f(0.0f, 1.0f);
    looping = true;
    prewarm = false;
    playOnAwake = true;
    useUnscaledTime = false;
    autoRandomSeed = true;
    useRigidbodyForVelocity = true;
    startDelay.Reset(kMinMaxCurveScalar, 0.0f);
    moveWithTransform = kSimulationSpaceLocal;
    scalingMode = 1;
    randomSeed = 0;
}

void ParticleSystemReadOnlyState::CheckConsistency()
{
    // Looping is tested first, so a system that does not loop loses prewarm but keeps its delay.
    if (!looping)
        prewarm = false;
    else if (prewarm)
        startDelay.Reset(kMinMaxCurveScalar, 0.0f);
}
