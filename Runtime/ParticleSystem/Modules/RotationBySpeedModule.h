#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;

// Angular velocity by each particle's speed, mapped through range into [0, 1].
class RotationBySpeedModule : public ParticleSystemModule
{
public:
    explicit RotationBySpeedModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "RotationBySpeedModule"; }

    // Adds the module's spin to the angular velocities of [first, end); a particle whose direction
    // value is at most randomizeRotationDirection spins the other way.
    void Update(ParticleStorage& particles, float randomizeRotationDirection, size_t first, size_t end) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    Vector2f range;
    bool separateAxes;
};
