#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
const uint32_t kRotationBySpeedRandomOffset = 0xDEC4AEA1u;
const float kDefaultSpin = 0.7853982f;
} // namespace

RotationBySpeedModule::RotationBySpeedModule(MemLabelId label) : x(label), y(label), curve(label)
{
    ResetToDefaults();
}

void RotationBySpeedModule::ResetToDefaults()
{
    enabled = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    curve.Reset(kMinMaxCurveScalar, kDefaultSpin);
    range = Vector2f(0.0f, 1.0f);
    separateAxes = false;
}

void RotationBySpeedModule::Update(ParticleStorage& particles, float randomizeRotationDirection, size_t first,
                                   size_t end) const
{
    if (!particles.usesAngularVelocity)
        return;
    const MinMaxCurve* const curves[3] = {&x, &y, &curve};
    const InverseLerpParams mapping = RangeToInverseLerpParams(range.x, range.y);
    alignas(16) float t[kParticleCurveBlock];
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        SpeedFactorGroups(particles, begin, mapping.scale, mapping.offset, t, padded);
        const bool threeAxes = separateAxes && particles.uses3DRotation;
        AddSpinGroups(particles, curves, threeAxes, kRotationBySpeedRandomOffset, randomizeRotationDirection, t, begin, padded);
    }
}
