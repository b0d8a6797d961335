#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;

// Angular velocity over each particle's lifetime, in radians per second; z alone unless separateAxes.
class RotationModule : public ParticleSystemModule
{
public:
    explicit RotationModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "RotationModule"; }

    // Adds the module's spin to the angular velocities of [first, end); a particle whose direction
    // value is at most randomizeRotationDirection spins the other way.
    void Update(ParticleStorage& particles, float randomizeRotationDirection, size_t first, size_t end) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes;
};
