#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleSystemParticle;

// Size over each particle's lifetime.
class SizeModule : public ParticleSystemModule
{
public:
    explicit SizeModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "SizeModule"; }

    // Current sizes of the particles [first, end) from their start sizes, four at a time from first.
    void Update(ParticleStorage& particles, size_t first, size_t end) const;
    // Multiplies size (x only unless threeAxes) by the factors of one particle record.
    void UpdateSingle(const ParticleSystemParticle& particle, bool threeAxes, float size[3]) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve curve;
    MinMaxCurve y;
    MinMaxCurve z;
    bool separateAxes;
};
