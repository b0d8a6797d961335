#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
const uint32_t kRotationRandomOffset = 0x6AED452Eu;
// pi / 4: a quarter turn in two seconds.
const float kDefaultSpin = 0.7853982f;
} // namespace

RotationModule::RotationModule(MemLabelId label) : x(label), y(label), curve(label)
{
    ResetToDefaults();
}

void RotationModule::ResetToDefaults()
{
    enabled = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    curve.Reset(kMinMaxCurveScalar, kDefaultSpin);
    separateAxes = false;
}

void RotationModule::Update(ParticleStorage& particles, float randomizeRotationDirection, size_t first,
                            size_t end) const
{
    if (!particles.usesAngularVelocity)
        return;
    const MinMaxCurve* const curves[3] = {&x, &y, &curve};
    alignas(16) float t[kParticleCurveBlock];
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        const bool threeAxes = separateAxes && particles.uses3DRotation;
        AddSpinGroups(particles, curves, threeAxes, kRotationRandomOffset, randomizeRotationDirection, t, begin, padded);
    }
}
