/*
 * Multiplies particle sizes by curves read at each particle's speed, which range maps into 0 to 1.
 * Update works through the store in blocks, and UpdateSingle does the sum for one particle record.
 * Both use the same mapping and the same random offset, and have to be changed together to stay in
 * agreement.
 */
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
const uint32_t kSizeBySpeedRandomOffset = 0xF3857F6Fu;
} // namespace

SizeBySpeedModule::SizeBySpeedModule(MemLabelId label) : curve(label), y(label), z(label)
{
    ResetToDefaults();
}

void SizeBySpeedModule::ResetToDefaults()
{
    enabled = false;
    for (MinMaxCurve* axis : {&curve, &y, &z})
    {
        axis->Reset(kMinMaxCurveCurve, 1.0f);
        // The flag comes from the build, so both follow each reset of a curve.
        axis->SetPolynomialValid(axis->BuildCurves());
    }
    range = Vector2f(0.0f, 1.0f);
    separateAxes = false;
}

void SizeBySpeedModule::Update(ParticleStorage& particles, size_t first, size_t end, bool sizeModuleRan) const
{
    const MinMaxCurve* const curves[3] = {&curve, separateAxes ? &y : &curve, separateAxes ? &z : &curve};
    const InverseLerpParams mapping = RangeToInverseLerpParams(range.x, range.y);
    // Sizes already written in this step are scaled further; otherwise the start sizes are the
    // base, so that an earlier step's factor is not applied again.
    const ParticleFloatArray* base = sizeModuleRan ? particles.currentSize : particles.startSize;
    alignas(16) float t[kParticleCurveBlock];
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        // Rounds up to whole groups of four: 5 left gives 8, so the arrays need room past end.
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        SpeedFactorGroups(particles, begin, mapping.scale, mapping.offset, t, padded);
        ScaleSizeGroups(particles, curves, kSizeBySpeedRandomOffset, t, base, begin, padded);
    }
}

void SizeBySpeedModule::UpdateSingle(const ParticleSystemParticle& particle, bool threeAxes, float size[3]) const
{
    const InverseLerpParams mapping = RangeToInverseLerpParams(range.x, range.y);
    const Vector3f total = particle.velocity + particle.animatedVelocity;
    const float speed = std::sqrt(total.x * total.x + total.y * total.y + total.z * total.z);
    // With scale 0.25 and offset -0.5, a speed of 3 gives 0.25, and a speed of 8 gives 1.5, held
    // at 1.
    const float t = std::min(std::max(mapping.offset + speed * mapping.scale, 0.0f), 1.0f);
    const float r = RandomFromSeed(particle.randomSeed + kSizeBySpeedRandomOffset);
    const MinMaxCurve* const curves[3] = {&curve, separateAxes ? &y : &curve, separateAxes ? &z : &curve};
    for (int a = 0; a < (threeAxes ? 3 : 1); ++a)
        size[a] *= std::max(curves[a]->Evaluate(t, r), 0.0f);
}
