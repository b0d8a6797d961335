#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Rand4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class Matrix4x4f;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
struct Vector3f;
class ParticleStorage;
struct ParticleInheritedBlock;
struct ParticleSystemEmissionBatch;
struct ParticleSystemEmitParams;
struct ParticleSystemParticle;

// The start values of new particles and the particle limit.
class InitialModule : public ParticleSystemModule
{
public:
    explicit InitialModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "InitialModule"; }
    // Always stored as enabled. Defined in InitialModuleTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The start values of the new particles [first, end), four at a time, the last group whole:
    // the emitter origin, its forward axis as the direction, a seed and the start curves at the
    // normalised emission time, drawn from random: the module's own generator, or one a
    // sub-emitter batch derives from its trigger so that batches need no order.
    void Start(ParticleStorage& particles, Rand4& random, const Matrix4x4f& emitter, size_t first, size_t end,
               float time) const;
    // Lane k of the generator from seed + 367 k.
    void SetRandomSeed(uint32_t seed) { random.SetSeed(seed); }
    // The fields of a script's emit request it left unset, drawn from random at the system's
    // normalised time, one property at a time over all records; records has room for count rounded
    // up to four. No sign, offset or tint applies; the given lifetime becomes the remaining one too.
    void StartFromEmitParams(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                             const ParticleStorage& particles, const Matrix4x4f& emitter,
                             const ParticleSystemEmitParams& params, ParticleSystemParticle* records, size_t count);
    // The particles of a past emission still alive, at index on, each with the age it has reached;
    // a group of four dead in every lane is not made. Advances index and returns the count written.
    size_t StartReplayed(const ParticleSystemReadOnlyState& settings, ParticleStorage& particles,
                         const Matrix4x4f& emitter, const Vector3f& emitterVelocity,
                         const ParticleSystemEmissionBatch& record, size_t& index);

    // The world gravity the particles fall with: none when the modifier's scalar is 0, else the
    // physics module's, else (0, -9.81, 0) with a warning once per process.
    Vector3f GetGravity() const;
    // One step over the particles [first, end), dt per lane of each group of four from first (with a
    // step stride, one step per particle from first):
    // gravity scaled by the modifier at the system's normalised time, turned into simulation
    // space, added to the velocities; the animated velocities cleared, the rotational speeds too
    // when clearRotationalSpeed is set.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleStorage& particles, size_t first, size_t end, const float* dt, bool clearRotationalSpeed,
                size_t stepStride = 0) const;
    // Lets the missing-physics warning be posted again.
    static void ResetMissingPhysicsWarning();

    // Draws the start values; every lane from seed 0 until the system seeds it.
    Rand4 random;
    // What a sub-emitter batch inherits of its parent particle while it is written; null otherwise.
    const ParticleInheritedBlock* inherited = nullptr;

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startSizeY;
    MinMaxCurve startSizeZ;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    MinMaxCurve gravityModifier;
    float randomizeRotationDirection;
    int32_t maxNumParticles;
    bool size3D;
    bool rotation3D;
    // Read from data of version 1 or older only, never written.
    float legacyInheritVelocity;
};
