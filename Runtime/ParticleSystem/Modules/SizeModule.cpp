/*
 * Scales particle sizes by curves read over each particle's life. Update turns ages into curve
 * positions block by block and takes the start sizes as its base, so the factors of successive
 * steps do not compound. UpdateSingle multiplies the sizes its caller passes in, with the same
 * seed offset.
 */
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ParticleSizeGroups.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
// Differs from the offset of size by speed, so the two modules draw from one seed separately.
const uint32_t kSizeRandomOffset = 0x8D2C8431u;
} // namespace

SizeModule::SizeModule(MemLabelId label) : curve(label), y(label), z(label)
{
    ResetToDefaults();
}

void SizeModule::ResetToDefaults()
{
    enabled = false;
    // A line from 0 to 1: particles grow to their start size over their lives.
    for (MinMaxCurve* axis : {&curve, &y, &z})
    {
        axis->Reset(kMinMaxCurveCurve, 1.0f);
        axis->SetPolynomialValid(axis->BuildCurves());
    }
    separateAxes = false;
}

void SizeModule::Update(ParticleStorage& particles, size_t first, size_t end) const
{
    const MinMaxCurve* const curves[3] = {&curve, separateAxes ? &y : &curve, separateAxes ? &z : &curve};
    alignas(16) float t[kParticleCurveBlock];
    for (size_t begin = first; begin < end; begin += kParticleCurveBlock)
    {
        const size_t padded = (std::min(kParticleCurveBlock, end - begin) + 3) & ~size_t(3);
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        ScaleSizeGroups(particles, curves, kSizeRandomOffset, t, particles.startSize, begin, padded);
    }
}

void SizeModule::UpdateSingle(const ParticleSystemParticle& particle, bool threeAxes, float size[3]) const
{
    // A lifetime of 0 would divide by zero and counts as age 0; a lifetime of 4 with 1 remaining
    // gives 0.75.
    const float t = particle.startLifetime != 0.0f
                        ? (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime
                        : 0.0f;
    const float r = RandomFromSeed(particle.randomSeed + kSizeRandomOffset);
    const MinMaxCurve* const curves[3] = {&curve, separateAxes ? &y : &curve, separateAxes ? &z : &curve};
    // Without three axes only size[0] is scaled. A negative curve value counts as 0, so no size
    // changes sign.
    for (int a = 0; a < (threeAxes ? 3 : 1); ++a)
        size[a] *= std::max(curves[a]->Evaluate(t, r), 0.0f);
}
