#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleCollisionForces.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystemReadOnlyState;

enum ParticleSystemPlayState : int32_t
{
    kParticleSystemStopped = 0,
    kParticleSystemPlaying = 1,
    kParticleSystemPaused = 2,
};

// A batch of new particles recorded while a procedural system is fast-forwarded: the cycle time at
// the end of its sub-step, the seconds simulated since, the emission carry after it, the seconds
// between two rate particles, its count and how many of those came from the rate.
struct ParticleSystemEmissionBatch
{
    float time;
    float age;
    float remainder;
    float spacing;
    uint32_t count;
    uint64_t rateCount;
};

// Owned by the emission code: 1 over the amount of the last count (1 for amounts too small to
// space), the fraction of a particle owed and the generator the counts draw from.
struct ParticleSystemEmissionState
{
    float inverseAmount;
    float fractionalCarry;
    Rand random;
};

// What a system knows while it runs; rebuilt from the settings, never stored.
class ParticleSystemState
{
public:
    explicit ParticleSystemState(MemLabelId label = kMemParticles);
    ParticleSystemState(const ParticleSystemState&) = delete;
    ParticleSystemState& operator=(const ParticleSystemState&) = delete;

    // Moves the playback time on by dt: a looping system wraps once past the duration and counts
    // the loop, another stops at the duration.
    void AdvanceTime(const ParticleSystemReadOnlyState& settings, float dt);
    // Never stored.
    template <class TransferFunction> void Transfer(TransferFunction&) {}

    float timeToSimulate;
    float delayRemaining;
    int32_t playState;
    bool needRestart;
    bool stopEmitting;
    uint64_t raycastBudget;
    bool isSubEmitterChild;
    bool supportsProcedural;
    bool proceduralDisabled;
    bool transformSettingsChanged;
    bool emittedWith3DRotation;
    bool emittedWith3DSize;
    bool culled;
    bool firstUpdate;
    double cullTime;
    double stopTime;
    uint32_t loopCount;
    Matrix4x4f localToWorld;
    Quaternionf worldRotation;
    Matrix4x4f emitterToSimulation;
    Matrix4x4f worldToLocal;
    Matrix3x3f localRotation;
    Vector3f previousPosition;
    Vector3f emitterVelocity;
    Vector3f shapeScale;
    Vector3f emitterScale;
    bool rigidbodyValid;
    Vector3f rigidbodyPreviousPosition;
    Vector3f rigidbodyPosition;
    Vector3f rigidbodyVelocity;
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxScriptSize;
    float playbackTime;
    int32_t ringBufferIndex;
    dynamic_array<ParticleSystemEmissionBatch> deferredEmissions;
    ParticleSystemEmissionState emissionState;
    dynamic_array<ParticleCollisionForce> collisionForces;
    // Where the world-collision window starts next; raycastBudget is its size.
    uint64_t collisionQueryStart;
    uint32_t collisionSubEmitterSeed;
    // The pushes the world queries asked for in this update, handed to their engine afterwards.
    dynamic_array<ParticleForce2D> worldCollisionForces2D;
    dynamic_array<ParticleForce3D> worldCollisionForces3D;
};
