/*
 * Turns the velocity curves into particle motion, either step by step in Update or at once in
 * UpdateClosedForm, and bounds how far the linear part can reach. Update checks the modes,
 * prepares the matrices and passes the loops to the Run functions: speed modifiers, linear
 * velocity, then orbit. UpdateClosedForm handles only x, y and z, taking the distance from
 * LinearIntegrals. Both use the same linear stream of a particle's seed, so both pick the same
 * point between two curves. Both work in groups of four, so the particle arrays need room up to a
 * full last group.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include <algorithm>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Has to be a multiple of four: the padded counts are rounded up to four and index arrays of this
// size.
constexpr size_t kBlock = kParticleCurveBlock;

// The loops read the second and third members of a triple in the first one's form, which needs
// blocks a member of another mode need not have.
bool SameMode(const MinMaxCurve& a, const MinMaxCurve& b, const MinMaxCurve& c)
{
    return a.GetMode() == b.GetMode() && a.GetMode() == c.GetMode();
}

// In these modes a zero GetScalar does not rule out motion, because the other bound can differ: a
// draw between -3 and 0 still gives a velocity.
bool PicksBetweenTwo(const MinMaxCurve& curve)
{
    return curve.GetMode() == kMinMaxCurveTwoCurves || curve.GetMode() == kMinMaxCurveTwoScalars;
}

// The integral over normalised age from 0 of each linear axis, prepared in the triple's form.
class LinearIntegrals
{
public:
    // Copies are integrated, so the module's own curves stay usable for looking up the velocity
    // itself. The axes must already share a mode, as the form follows the first one's.
    explicit LinearIntegrals(const MinMaxCurve* const axes[3])
        : m_Form(GetTripleEvaluateForm(*axes[0], *axes[1], *axes[2]))
    {
        for (int c = 0; c < 3; ++c)
        {
            const MinMaxCurve& curve = *axes[c];
            m_Scalar[c] = curve.GetScalar();
            // For a single constant both bounds are equal, so the blend in Evaluate4 returns that
            // constant whatever the draw.
            m_MinScalar[c] = m_Form == kFormTwoConstants ? curve.GetMinScalar() : curve.GetScalar();
            if (m_Form == kFormOptimizedCurve || m_Form == kFormOptimizedTwoCurves)
            {
                curve.CopyPolyCurvePair(m_Poly[c][0], m_Poly[c][1]);
                m_Poly[c][0].Integrate();
                m_Poly[c][1].Integrate();
            }
            else if (m_Form == kFormCurve)
            {
                // A curve beyond the piecewise form keeps a system off the closed form; it moves nothing.
                m_Fits[c] = curve.BuildPiecewisePair(m_Pieces[c][0], m_Pieces[c][1]);
                m_Pieces[c][0].Integrate();
                m_Pieces[c][1].Integrate();
            }
        }
    }

    // t is the normalised age and r the particle's draw. The two bounds are integrated apart and
    // blended afterwards, which equals integrating the blend because r is the same over the whole
    // age. The result is not yet scaled by the lifetime; the caller does that.
    Lane4f Evaluate4(int c, Lane4f t, Lane4f r) const
    {
        alignas(16) float high[4], low[4];
        switch (m_Form)
        {
        case kFormConstant:
        case kFormTwoConstants:
        {
            const Lane4f bottom = Lane4Splat(m_MinScalar[c]);
            // Bounds 1 and 3 with r 0.5 and t 0.25 give 2 * 0.25 = 0.5.
            return (bottom + r * (Lane4Splat(m_Scalar[c]) - bottom)) * t;
            }
            case kFormOptimizedCurve:
            case kFormOptimizedTwoCurves:
                for (int k = 0; k < 4; ++k)
                {
                    high[k] = m_Poly[c][0].EvaluateIntegrated(t[k]);
                    low[k] = m_Poly[c][1].EvaluateIntegrated(t[k]);
                }
                break;
            default:
            {
                // Only this axis loses its displacement; the other two still move the particle,
                // and the caller adds the velocity of all three.
                if (!m_Fits[c])
                    return Lane4Splat(0.0f);
                alignas(16) float times[4];
                Lane4Store(times, t);
                m_Pieces[c][0].EvaluateIntegrated4(times, high);
                m_Pieces[c][1].EvaluateIntegrated4(times, low);
                break;
            }
        }
        const Lane4f a = Lane4Load(low);
        return a + r * (Lane4Load(high) - a);
    }

private:
    // Decides which members below are filled: the polynomials for the optimized forms, the pieces
    // for the keyframe form. The scalars are set in every form.
    MinMaxCurveForm m_Form;
    float m_Scalar[3];
    float m_MinScalar[3];
    // Max, then min, of each axis.
    PolynomialCurve m_Poly[3][2];
    PiecewisePolyCurve m_Pieces[3][2];
    // Set and read only in the keyframe form.
    bool m_Fits[3] = {false, false, false};
};
} // namespace

VelocityModule::VelocityModule(MemLabelId label)
    : x(label), y(label), z(label), orbitalX(label), orbitalY(label), orbitalZ(label), orbitalOffsetX(label),
      orbitalOffsetY(label), orbitalOffsetZ(label), radial(label), speedModifier(label), inWorldSpace(false)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalX.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalY.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalZ.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalOffsetX.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalOffsetY.Reset(kMinMaxCurveScalar, 1.0f);
    orbitalOffsetZ.Reset(kMinMaxCurveScalar, 1.0f);
    radial.Reset(kMinMaxCurveScalar, 1.0f);
    speedModifier.Reset(kMinMaxCurveScalar, 1.0f);
    // Has the last word over the values above, so a new module starts disabled, with inWorldSpace
    // off and its curves at their neutral values.
    ResetToDefaults();
}

void VelocityModule::ResetToDefaults()
{
    enabled = false;
    inWorldSpace = false;
    x.Reset(kMinMaxCurveScalar, 0.0f);
    y.Reset(kMinMaxCurveScalar, 0.0f);
    z.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalX.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalY.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalZ.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalOffsetX.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalOffsetY.Reset(kMinMaxCurveScalar, 0.0f);
    orbitalOffsetZ.Reset(kMinMaxCurveScalar, 0.0f);
    radial.Reset(kMinMaxCurveScalar, 0.0f);
    // A factor rather than a velocity, so its neutral value is 1 where the others have 0.
    speedModifier.Reset(kMinMaxCurveScalar, 1.0f);
}

void VelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                            ParticleStorage& particles, size_t first, size_t end, const float* steps,
                            size_t stepStride) const
{
    // Also decides whether the orbital and offset modes are checked at all: while this is false, a
    // mismatch among them raises no error and the linear velocity still runs.
    const bool orbits = orbitalX.GetScalar() != 0.0f || orbitalY.GetScalar() != 0.0f ||
                        orbitalZ.GetScalar() != 0.0f || radial.GetScalar() != 0.0f || PicksBetweenTwo(orbitalX);
    if (!SameMode(x, y, z) ||
        (orbits && (!SameMode(orbitalX, orbitalY, orbitalZ) || !SameMode(orbitalOffsetX, orbitalOffsetY, orbitalOffsetZ))))
    {
        ErrorString("Particle Velocity curves must all be in the same mode");
        return;
    }
    if (first >= end)
        return;
    // Whole ranges one after the other: the orbit reads the modifiers written here.
    if (particles.usesSpeedModifier)
        RunSpeedModifier(speedModifier, particles, first, end);
    const bool world = settings.moveWithTransform == kSimulationSpaceWorld;
    // Looking at x alone is enough to know whether the triple picks between two values, since the
    // three modes are known to be equal here.
    if (x.GetScalar() != 0.0f || y.GetScalar() != 0.0f || z.GetScalar() != 0.0f || PicksBetweenTwo(x))
    {
        const Matrix3x3f toSimulation =
            GetModuleSpaceRotation(world, inWorldSpace, state.localToWorld, state.worldToLocal, state.emitterScale);
        const MinMaxCurve* const axes[3] = {&x, &y, &z};
        RunLinear(axes, particles, first, end, toSimulation);
    }
    if (!orbits)
        return;
    // The orbit is always worked out in the system's local frame.
    Matrix4x4f toSimulation, toLocal;
    OrbitFrame frame;
    frame.carried = GetModuleSpaceTransforms(world, false, state.localToWorld, state.worldToLocal, toSimulation, toLocal);
    // Get takes the row first, while the frame is indexed by column first. The fourth column is
    // the translation, which only toLocal needs: toSimulation carries differences between
    // positions, where a translation cancels out.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row)
        {
            if (c < 3)
                frame.toSimulation[c][row] = Lane4Splat(toSimulation.Get(row, c));
            frame.toLocal[c][row] = Lane4Splat(toLocal.Get(row, c));
        }
    const OrbitCurves curves = {{&orbitalX, &orbitalY, &orbitalZ}, {&orbitalOffsetX, &orbitalOffsetY, &orbitalOffsetZ},
                                &radial};
    RunOrbit(curves, particles, first, end, frame, steps, stepStride);
}

// Adds to position and animated velocity, so a second call at the same age would move the
// particles twice. Orbit, radial push and speed modifier play no part in it.
void VelocityModule::UpdateClosedForm(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                      ParticleStorage& particles) const
{
    if (!SameMode(x, y, z))
    {
        ErrorString("Particle Velocity curves must all be in the same mode");
        return;
    }
    const size_t count = particles.count();
    if (count == 0)
        return;
    const Matrix3x3f m = GetModuleSpaceRotation(settings.moveWithTransform == kSimulationSpaceWorld, inWorldSpace,
                                                state.localToWorld, state.worldToLocal, state.emitterScale);
    Lane4f column[3][3];
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            column[c][row] = Lane4Splat(m.Get(row, c));
    const MinMaxCurve* const axes[3] = {&x, &y, &z};
    const LinearIntegrals integrals(axes);
    alignas(16) float draws[3][kBlock];
    float* const outputs[3] = {draws[0], draws[1], draws[2]};
    for (size_t begin = 0; begin < count; begin += kBlock)
    {
        // Rounded up to whole groups: 5 particles left give 8. The lanes past count are computed
        // and written like the others.
        const size_t padded = (std::min(kBlock, count - begin) + 3) & ~size_t(3);
        // The per-frame step's draws of the same particles.
        RandomGroupsFromSeeds(particles.randomSeed.data() + begin, kLinearStream, outputs, padded);
        for (size_t k = 0; k < padded; k += 4)
        {
            const size_t i = begin + k;
            // Percent to normalised age: 25 becomes 0.25.
            const Lane4f t = Lane4Load(particles.agePercent.data() + i) * Lane4Splat(0.01f);
            const Lane4f inverseLifetime = Lane4Load(particles.invStartLifetime.data() + i);
            Lane4f moved[3], velocity[3];
            for (int c = 0; c < 3; ++c)
            {
                const Lane4f r = Lane4Load(draws[c] + k);
                // Dividing by the inverse lifetime turns the integral over normalised age into one
                // over seconds. A constant 2 at t 0.25 with inverse lifetime 0.2 gives 0.5 / 0.2 =
                // 2.5, the same as 2 units a second for 1.25 seconds.
                moved[c] = integrals.Evaluate4(c, t, r) / inverseLifetime;
                // Each axis by its own form here: the value, unlike the integral, needs nothing prepared.
                velocity[c] = axes[c]->EvaluateWithRandom4(t, r);
            }
            for (int row = 0; row < 3; ++row)
            {
                float* position = particles.position[row].data() + i;
                float* animated = particles.animatedVelocity[row].data() + i;
                // The matrix of this call is applied to the whole distance since birth, whatever
                // the emitter's rotation was in between.
                Lane4Store(position, Lane4Load(position) + (column[0][row] * moved[0] + column[1][row] * moved[1] +
                                                            column[2][row] * moved[2]));
                Lane4Store(animated, Lane4Load(animated) + (column[0][row] * velocity[0] +
                                                            column[1][row] * velocity[1] + column[2][row] * velocity[2]));
            }
        }
    }
}

// Takes each axis at its extreme velocities held for the full lifetime: a range of -1 to 2 over 5
// seconds gives -5 to 10. Only x, y and z are counted.
void VelocityModule::GetBoundsMargin(float box[6], const Matrix4x4f& worldToLocal, float lifetime) const
{
    const MinMaxCurve* const axes[3] = {&x, &y, &z};
    MinMaxAABB margin;
    for (int c = 0; c < 3; ++c)
    {
        const ValueRange range = axes[c]->FindMinMax();
        margin.minimum[c] = lifetime * range.min;
        margin.maximum[c] = lifetime * range.max;
    }
    if (inWorldSpace)
    {
        // A copy, so that the transform does not read the box it is writing.
        const MinMaxAABB local = margin;
        TransformMinMaxAABB(local, worldToLocal, margin);
    }
    for (int c = 0; c < 3; ++c)
    {
        box[c] = margin.minimum[c];
        box[3 + c] = margin.maximum[c];
    }
}
