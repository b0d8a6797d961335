#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

// Speed limit and drag over each particle's lifetime.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    explicit ClampVelocityModule(MemLabelId label = kMemParticles);
    // Keeps the four limit curves: a reset of a used module leaves its limits.
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ClampVelocityModule"; }

    // One step over the particles [first, end) of the store. steps holds each particle's step time,
    // four per group from first; with stepStride 0 every group takes the same four.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleStorage& particles, size_t first, size_t end, const float* steps, size_t stepStride) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    MinMaxCurve drag;
    bool inWorldSpace;
    bool separateAxis;
    bool multiplyDragByParticleSize;
    bool multiplyDragByParticleVelocity;
    float dampen;
};
