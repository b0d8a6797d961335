/*
 * Turns three force curves, one per axis, into changes of particle velocity, either step by step
 * or in closed form. Update samples the curves at the particles' current ages, rotates the force
 * into simulation space and adds force times step to velocity. UpdateProcedural instead integrates
 * the curves from birth to the current age through AxisIntegrals and adds the totals to position
 * and velocity. Both work in blocks of kBlock particles and in lanes of four, so counts are
 * rounded up and the particle arrays need room for the last whole group. CalculateProceduralBounds
 * encloses the displacement of the closed form.
 */
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include <algorithm>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Shared by Update and UpdateProcedural, so a particle gets the same seed-based values per axis on
// both paths. Changing it in one place only would make them disagree.
const uint32_t kForceRandomOffset = 0x12460F3Bu;
// Sizes the stack arrays below. It has to be a multiple of four, or rounding a full block up would
// run past them.
constexpr size_t kBlock = kParticleCurveBlock;

// Three draws of the stream per group of four, one value per particle each.
void DrawPerFrame(Rand4& random, float* const r[3], size_t count)
{
    // The count must be a multiple of four, since whole groups are written. The order is x, y, z
    // for one group, then the next: 8 particles take 6 draws, and swapping the loops would hand
    // out different values.
    for (size_t i = 0; i < count; i += 4)
        for (int axis = 0; axis < 3; ++axis)
        {
            random.Next();
            for (int lane = 0; lane < 4; ++lane)
                r[axis][i + lane] = RandomUnitFromWord(random.w[lane]);
        }
}

// Adds dt times the rotated force to velocity. Only the velocity pointers are shifted by begin;
// force and dt are block-relative and start at 0.
void Accelerate(ParticleStorage& particles, const Matrix3x3f& m, const float* const force[3], const float* dt,
                size_t begin, size_t count)
{
    float* velocity[3];
    for (int c = 0; c < 3; ++c)
        velocity[c] = particles.velocity[c].data() + begin;
    Lane4f column[3][3];
    // column[i][j] is the share of input axis i in output axis j, hence the swapped arguments to
    // Get.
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
// The first and the double integral from 0 to the normalised ages of one axis curve, in the axis's
// own form, with the particles' random values picking between the min and the max curve.
class AxisIntegrals
{
public:
    // Integration happens once here, so Evaluate4 only has to evaluate. Constant forms need no
    // preparation.
    explicit AxisIntegrals(const MinMaxCurve& curve) : m_Curve(curve), m_Form(curve.GetEvaluateForm())
    {
        if (m_Form == kFormOptimizedCurve || m_Form == kFormOptimizedTwoCurves)
        {
            curve.CopyPolyCurvePair(m_Poly[0], m_Poly[1]);
            IntegratePair(m_Poly);
        }
        else if (m_Form == kFormCurve)
        {
            // False means the curve could not be expressed as pieces; Evaluate4 checks this before
            // using m_Pieces.
            m_Fits = curve.BuildPiecewisePair(m_Pieces[0], m_Pieces[1]);
            IntegratePair(m_Pieces);
        }
    }

    // once[i] and twice[i] for four particles at t[i] with random values r[i].
    void Evaluate4(const float* t, const float* r, float* once, float* twice) const
    {
        // The first index is 0 for the single integral and 1 for the double one.
        float high[2][4], low[2][4];
        switch (m_Form)
        {
        case kFormConstant:
        case kFormTwoConstants:
        {
            const float top = m_Curve.GetScalar();
            // With one constant both ends are equal, so the blend below yields it whatever r
            // holds.
            const float bottom = m_Form == kFormConstant ? top : m_Curve.GetMinScalar();
            for (int k = 0; k < 4; ++k)
            {
                // A constant c integrates to c*t, then to c*t*t/2: for c = 4 and t = 0.5 that
                // gives 2 and 0.5.
                const float square = t[k] * t[k] * 0.5f;
                high[0][k] = top * t[k];
                low[0][k] = bottom * t[k];
                high[1][k] = top * square;
                low[1][k] = bottom * square;
            }
            break;
            }
            case kFormOptimizedCurve:
            case kFormOptimizedTwoCurves:
                for (int k = 0; k < 4; ++k)
                {
                    high[0][k] = m_Poly[0].EvaluateIntegrated(t[k]);
                    low[0][k] = m_Poly[1].EvaluateIntegrated(t[k]);
                    high[1][k] = m_Poly[2].EvaluateDoubleIntegrated(t[k]);
                    low[1][k] = m_Poly[3].EvaluateDoubleIntegrated(t[k]);
                }
                break;
            default:
                if (!m_Fits)
                {
                    // Such curves keep a system off the closed form; nothing is added.
                    std::fill(once, once + 4, 0.0f);
                    std::fill(twice, twice + 4, 0.0f);
                    return;
                }
                m_Pieces[0].EvaluateIntegrated4(t, high[0]);
                m_Pieces[1].EvaluateIntegrated4(t, low[0]);
                m_Pieces[2].EvaluateDoubleIntegrated4(t, high[1]);
                m_Pieces[3].EvaluateDoubleIntegrated4(t, low[1]);
                break;
        }
        for (int k = 0; k < 4; ++k)
        {
            // Blending after integration equals integrating the blended curve, because r stays
            // fixed over a particle's life and integration is linear. r = 0 gives the min curve, r
            // = 1 the max.
            once[k] = low[0][k] + r[k] * (high[0][k] - low[0][k]);
            twice[k] = low[1][k] + r[k] * (high[1][k] - low[1][k]);
        }
    }

private:
    // max, min -> integrated max, integrated min, doubly integrated max, doubly integrated min.
    template <class Form> static void IntegratePair(Form forms[4])
    {
        // The copies must come first, because Integrate changes its object in place and the double
        // integral has to start from the original curve.
        forms[2] = forms[0];
        forms[3] = forms[1];
        forms[0].Integrate();
        forms[1].Integrate();
        forms[2].DoubleIntegrate();
        forms[3].DoubleIntegrate();
    }

    // Held by reference, so the curve must outlive this object and stay unchanged while it is
    // used.
    const MinMaxCurve& m_Curve;
    MinMaxCurveForm m_Form;
    // Integrated max and min, then doubly integrated max and min.
    PolynomialCurve m_Poly[4];
    PiecewisePolyCurve m_Pieces[4];
    bool m_Fits = false;
};
} // namespace

ForceModule::ForceModule(MemLabelId label) : x(label), y(label), z(label)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    // ResetToDefaults leaves the stream alone, so resetting the module later does not restart the
    // per-frame draws.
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

// Handles particles from first up to but excluding end. A stepStride of 0 means steps holds four
// values repeated across the groups; otherwise it holds one per particle, with index 0 belonging
// to first, and is read up to the rounded-up count.
void ForceModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                         ParticleStorage& particles, size_t first, size_t end, const float* steps, size_t stepStride)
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
    // A null entry marks an axis whose form uses no random value; its row of r is then not filled
    // from the seeds.
    float* const seedDraws[3] = {FormDraws(forms[0]) ? r[0] : nullptr, FormDraws(forms[1]) ? r[1] : nullptr,
                                 FormDraws(forms[2]) ? r[2] : nullptr};
    const float* const forces[3] = {force[0], force[1], force[2]};
    for (size_t begin = first; begin < end; begin += kBlock)
    {
        // Rounds up to whole groups: 6 remaining particles become 8, and 1 becomes 4.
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

void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                   ParticleStorage& particles) const
{
    const size_t count = particles.count();
    if (count == 0)
        return;
    const Matrix3x3f m = GetModuleSpaceRotation(settings.moveWithTransform == kSimulationSpaceWorld, inWorldSpace,
                                                state.localToWorld, state.worldToLocal, state.emitterScale);
    // Built once per call, ahead of the block loop, so the curves are not integrated again for
    // every group.
    const AxisIntegrals integrals[3] = {AxisIntegrals(x), AxisIntegrals(y), AxisIntegrals(z)};
    Lane4f column[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            column[i][j] = Lane4Splat(m.Get(j, i));
    alignas(16) float t[kBlock], r[3][kBlock], once[3][4], twice[3][4];
    float* const draws[3] = {r[0], r[1], r[2]};
    for (size_t begin = 0; begin < count; begin += kBlock)
    {
        const size_t padded = (std::min(kBlock, count - begin) + 3) & ~size_t(3);
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        // Always the particle's own values: the closed form has no frames to draw in.
        RandomGroupsFromSeeds(particles.randomSeed.data() + begin, kForceRandomOffset, draws, padded);
        for (size_t i = 0; i < padded; i += 4)
        {
            const size_t p = begin + i;
            for (int c = 0; c < 3; ++c)
                integrals[c].Evaluate4(t + i, r[c] + i, once[c], twice[c]);
            // The integrals run over normalised age, while velocity is per unit of time. Each
            // integration therefore brings in one factor of lifetime: one for velocity, two for
            // position.
            const Lane4f lifetime = Lane4Reciprocal(Lane4Load(particles.invStartLifetime.data() + p));
            const Lane4f square = lifetime * lifetime;
            for (int j = 0; j < 3; ++j)
            {
                const Lane4f dv = Lane4Load(once[0]) * column[0][j] + Lane4Load(once[1]) * column[1][j] +
                                  Lane4Load(once[2]) * column[2][j];
                const Lane4f dp = Lane4Load(twice[0]) * column[0][j] + Lane4Load(twice[1]) * column[1][j] +
                                  Lane4Load(twice[2]) * column[2][j];
                float* position = particles.position[j].data() + p;
                float* velocity = particles.velocity[j].data() + p;
                Lane4Store(position, Lane4Load(position) + square * dp);
                Lane4Store(velocity, Lane4Load(velocity) + lifetime * dv);
            }
        }
    }
}

// Writes the minimum corner to box[0..2] and the maximum to box[3..5]. The range is scaled by T
// squared, matching the squared lifetime applied to position in UpdateProcedural.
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
    // A separate result is needed because box is still read for the later corners.
    float carried[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner)
    {
        // The bits of corner pick min or max per axis: corner 5 takes max x, min y and max z. All
        // eight are needed, since after a rotation any of them may be the extreme.
        const Vector3f p = worldToLocal.MultiplyPoint3(Vector3f(box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1],
                                                                box[(corner & 4) ? 5 : 2]));
        for (int c = 0; c < 3; ++c)
        {
            // The first corner replaces the initial zeros; otherwise the origin would always be
            // drawn into the box.
            carried[c] = corner == 0 ? p[c] : std::min(carried[c], p[c]);
            carried[3 + c] = corner == 0 ? p[c] : std::max(carried[3 + c], p[c]);
        }
    }
    std::copy(carried, carried + 6, box);
}
