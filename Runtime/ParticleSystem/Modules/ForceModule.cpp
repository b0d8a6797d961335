#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include <algorithm>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
const uint32_t kForceRandomOffset = 0x12460F3Bu;
constexpr size_t kBlock = kParticleCurveBlock;

// Three draws of the stream per group of four, one value per particle each.
void DrawPerFrame(Rand4& random, float* const r[3], size_t count)
{
    for (size_t i = 0; i < count; i += 4)
        for (int axis = 0; axis < 3; ++axis)
        {
            random.Next();
            for (int lane = 0; lane < 4; ++lane)
                r[axis][i + lane] = RandomUnitFromWord(random.w[lane]);
        }
}

void Accelerate(ParticleSystemParticleArrays& particles, const Matrix3x3f& m, const float* const force[3],
                const float* dt, size_t begin, size_t count)
{
    float* velocity[3];
    for (int c = 0; c < 3; ++c)
        velocity[c] = particles.velocity[c].data() + begin;
    Lane4f column[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            column[i][j] = Lane4Splat(m.Get(j, i));
    for (size_t i = 0; i < count; i += 4)
    {
        const Lane4f fx = Lane4Load(force[0] + i), fy = Lane4Load(force[1] + i), fz = Lane4Load(force[2] + i);
        const Lane4f step = Lane4Load(dt + i);
        for (int j = 0; j < 3; ++j)
        {
            const Lane4f f = fx * column[0][j] + fy * column[1][j] + fz * column[2][j];
            Lane4Store(velocity[j] + i, Lane4Load(velocity[j] + i) + step * f);
        }
    }
}
} // namespace

ForceModule::ForceModule(MemLabelId label) : x(label), y(label), z(label)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    SeedRand4Alike(random, 0);
    ResetToDefaults();
}

void ForceModule::ResetToDefaults()
{
    enabled = false;
    inWorldSpace = false;
    randomizePerFrame = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    z.Reset(kMinMaxCurveScalar, 0.0f);
}

void ForceModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                         ParticleSystemParticleArrays& particles, size_t first, size_t end, const float* steps,
                         size_t stepStride)
{
    if (first >= end)
        return;
    const Matrix3x3f m = GetModuleSpaceRotation(settings.moveWithTransform == kSimulationSpaceWorld, inWorldSpace,
                                                state.localToWorld, state.worldToLocal, state.emitterScale);
    const MinMaxCurve* const curves[3] = {&x, &y, &z};
    // Each axis by its own form: an axis stored in another mode than x has no blocks of x's form.
    MinMaxCurveForm forms[3];
    for (int c = 0; c < 3; ++c)
        forms[c] = curves[c]->GetEvaluateForm();
    alignas(16) float t[kBlock], dt[kBlock], r[3][kBlock], force[3][kBlock];
    float* const draws[3] = {r[0], r[1], r[2]};
    float* const seedDraws[3] = {FormDraws(forms[0]) ? r[0] : nullptr, FormDraws(forms[1]) ? r[1] : nullptr,
                                 FormDraws(forms[2]) ? r[2] : nullptr};
    const float* const forces[3] = {force[0], force[1], force[2]};
    for (size_t begin = first; begin < end; begin += kBlock)
    {
        const size_t padded = (std::min(kBlock, end - begin) + 3) & ~size_t(3);
        for (size_t i = 0; i < padded; ++i)
            dt[i] = steps[stepStride == 0 ? (i & 3) : (begin - first + i)];
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        // The stream advances whatever the forms; the seeds are read only when a form draws.
        if (randomizePerFrame)
            DrawPerFrame(random, draws, padded);
        else if (seedDraws[0] != nullptr || seedDraws[1] != nullptr || seedDraws[2] != nullptr)
            RandomGroupsFromSeeds(particles.randomSeed.data() + begin, kForceRandomOffset, seedDraws, padded);
        for (int c = 0; c < 3; ++c)
            EvaluateCurveGroups(*curves[c], forms[c], t, r[c], force[c], padded);
        Accelerate(particles, m, forces, dt, begin, padded);
    }
}

void ForceModule::CalculateProceduralBounds(float box[6], const Matrix4x4f& worldToLocal, float T) const
{
    const MinMaxCurve* const curves[3] = {&x, &y, &z};
    const float square = T * T;
    for (int c = 0; c < 3; ++c)
    {
        const ValueRange range = curves[c]->FindMinMaxDoubleIntegrated();
        box[c] = range.min * square;
        box[3 + c] = range.max * square;
    }
    if (!inWorldSpace)
        return;
    float carried[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f p = worldToLocal.MultiplyPoint3(Vector3f(box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1],
                                                                box[(corner & 4) ? 5 : 2]));
        for (int c = 0; c < 3; ++c)
        {
            carried[c] = corner == 0 ? p[c] : std::min(carried[c], p[c]);
            carried[3 + c] = corner == 0 ? p[c] : std::max(carried[3 + c], p[c]);
        }
    }
    std::copy(carried, carried + 6, box);
}
