/*
 * Declares the main settings of one particle system as plain public fields, with enumerations for
 * the simulation space and culling choices.
 */
#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/IParticleSystemProperties.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ShapeSourceReference.h"

// A named array, because a string literal cannot be a template argument itself; inline gives all
// including sources one array and so one ShapeSourceReference type.
inline constexpr char kPPtrTransformTypeName[] = "PPtr<Transform>";

enum ParticleSystemSimulationSpace : int32_t
{
    kSimulationSpaceLocal = 0,
    kSimulationSpaceWorld = 1,
    kSimulationSpaceCustom = 2,
};

enum ParticleSystemCullingMode : int32_t
{
    kCullingAutomatic = 0,
    kCullingPauseAndCatchup = 1,
    kCullingPause = 2,
    kCullingAlwaysSimulate = 3,
};

// The main settings of a system, stored inline in the component's record.
class ParticleSystemReadOnlyState : public IParticleSystemProperties
{
public:
    // The label goes to the start delay curve alone.
    explicit ParticleSystemReadOnlyState(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    // A system that does not loop cannot prewarm; a prewarmed one starts without delay.
    void CheckConsistency();

    MinMaxCurve startDelay;
    float lengthInSec;
    float simulationSpeed;
    uint32_t randomSeed;
    bool autoRandomSeed;
    bool looping;
    bool prewarm;
    bool playOnAwake;
    bool useUnscaledTime;
    bool useRigidbodyForVelocity;
    int32_t stopAction;
    // A ParticleSystemCullingMode value, kept as a plain integer.
    int32_t cullingMode;
    // A ParticleSystemSimulationSpace value; local after a reset.
    int32_t moveWithTransform;
    int32_t scalingMode;
    ShapeSourceReference<kPPtrTransformTypeName> moveWithCustomTransform;
    int32_t ringBufferMode;
    Vector2f ringBufferLoopRange;
};
