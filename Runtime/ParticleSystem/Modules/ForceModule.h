#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

class Matrix4x4f;
class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

// Force over each particle's lifetime, in the system's space or the world's.
class ForceModule : public ParticleSystemModule
{
public:
    explicit ForceModule(MemLabelId label = kMemParticles);
    // Leaves the random stream as it is.
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ForceModule"; }

    // One step over the particles [first, end): velocity += step * force. steps as for the limit
    // module; with randomizePerFrame every group draws three values from the module's stream.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleStorage& particles, size_t first, size_t end, const float* steps, size_t stepStride);
    // The whole effect of the force since each particle's birth, in closed form, over every particle:
    // position += L^2 M (double integral), velocity += L M (integral), L the start lifetime.
    void UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                          ParticleStorage& particles) const;
    // The box (min xyz, max xyz) the force can move a particle within time T.
    void CalculateProceduralBounds(float box[6], const Matrix4x4f& worldToLocal, float T) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace;
    bool randomizePerFrame;
    Rand4 random;
};
