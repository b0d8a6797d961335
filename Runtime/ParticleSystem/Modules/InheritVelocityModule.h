#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

enum InheritVelocityMode : int32_t
{
    // The emitter's velocity when each particle was born.
    kInheritVelocityInitial = 0,
    // The emitter's velocity of the current frame.
    kInheritVelocityCurrent = 1,
};

// How much of the emitter's velocity new or living particles of a world-space system take on.
class InheritVelocityModule : public ParticleSystemModule
{
public:
    explicit InheritVelocityModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "InheritVelocityModule"; }

    // The birth-time part of the initial mode, for the new particles [first, end) of a world-space
    // system: a constant share is added to their velocity once, while a curve's emitter velocity is
    // kept with each particle for Update. Nothing in the current mode.
    void ApplyAtBirth(ParticleStorage& particles, size_t first, size_t end, const Vector3f& emitterVelocity) const;
    // Adds the share of this frame to the animated velocities of [first, end), four at a time from
    // first: the current emitter velocity, or each particle's own from its birth.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleStorage& particles, size_t first, size_t end) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int32_t m_Mode;
    MinMaxCurve m_Curve;
};
