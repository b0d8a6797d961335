#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
struct ParticleSystemParticle;

// Size by each particle's speed, mapped through range into [0, 1].
class SizeBySpeedModule : public ParticleSystemModule
{
public:
    explicit SizeBySpeedModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "SizeBySpeedModule"; }

    // sizeModuleRan: the current sizes of these particles were already written in this step.
    void Update(ParticleStorage& particles, size_t first, size_t end, bool sizeModuleRan) const;
    void UpdateSingle(const ParticleSystemParticle& particle, bool threeAxes, float size[3]) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve curve;
    MinMaxCurve y;
    MinMaxCurve z;
    Vector2f range;
    bool separateAxes;
};
