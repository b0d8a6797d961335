// The velocity module's four-wide loops: one template per family, an instance per combination of
// curve forms, so that a group of four holds no mode test but the keyframe form's own-mode blend.
#include <algorithm>
#include <type_traits>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
// Sizes the draw buffers on the stack; longer ranges are worked through in chunks of this many
// particles.
constexpr size_t kBlock = kParticleCurveBlock;

// Carries the form in a type, so that a generic lambda can recover it through decltype and use it
// as a template argument.
template <MinMaxCurveForm kForm> using FormTag = std::integral_constant<MinMaxCurveForm, kForm>;

// Calls run with the form as a compile-time tag.
template <class Run> void WithForm(MinMaxCurveForm form, Run&& run)
{
    // There is no default branch: a value outside these five forms calls nothing. A new form needs
    // a case here as well as entries in ReadsAge and Draws where they apply.
    switch (form)
    {
    case kFormTwoConstants:
        return run(FormTag<kFormTwoConstants>());
    case kFormConstant:
        return run(FormTag<kFormConstant>());
    case kFormOptimizedTwoCurves:
        return run(FormTag<kFormOptimizedTwoCurves>());
    case kFormOptimizedCurve:
        return run(FormTag<kFormOptimizedCurve>());
    case kFormCurve:
        return run(FormTag<kFormCurve>());
    }
}

// Constants do not depend on age, so the loops skip the load for them and pass 0.
constexpr bool ReadsAge(MinMaxCurveForm form)
{
    return form == kFormOptimizedTwoCurves || form == kFormOptimizedCurve || form == kFormCurve;
}

// The keyframe form counts as drawing because it serves single curves and pairs alike, and which
// one it is becomes known only at run time.
constexpr bool Draws(MinMaxCurveForm form)
{
    return form == kFormTwoConstants || form == kFormOptimizedTwoCurves || form == kFormCurve;
}

// One member of a triple in its triple's form, its draw given: the triples take outputs 1 to 3 of one
// stream, where MinMaxCurveLanes draws output 1 itself. Constants and cubics are read once per call.
template <MinMaxCurveForm kForm> class MemberLanes
{
public:
    // The polynomials are copied only for forms that read them; the scalars are cheap enough to be
    // read for all.
    explicit MemberLanes(const MinMaxCurve& curve)
        : m_Curve(curve), m_Low(Lane4Splat(curve.GetMinScalar())),
          m_Span(Lane4Splat(curve.GetScalar() - curve.GetMinScalar())), m_Scalar(Lane4Splat(curve.GetScalar())),
          m_Max(Poly(curve.GetMaxPolyCurve(), kForm == kFormOptimizedCurve || kForm == kFormOptimizedTwoCurves)),
          m_Min(Poly(curve.GetMinPolyCurve(), kForm == kFormOptimizedTwoCurves))
    {
    }

    // kForm is a constant of the instance, so these tests cost nothing in the loop. t is ignored
    // by the constant forms, and r by the forms without a draw.
    Lane4f Evaluate4(Lane4f t, Lane4f r) const
    {
        if (kForm == kFormConstant)
            return m_Scalar;
        // Low 1 and scalar 3 give a span of 2, so r 0.25 yields 1.5.
        if (kForm == kFormTwoConstants)
            return m_Low + r * m_Span;
        if (kForm == kFormOptimizedCurve)
            return m_Max.Evaluate4(t);
        if (kForm == kFormOptimizedTwoCurves)
        {
            const Lane4f low = m_Min.Evaluate4(t);
            return low + r * (m_Max.Evaluate4(t) - low);
        }
        return m_Curve.EvaluateGeneral4(t, r);
    }

private:
    // An unused or absent polynomial becomes a default one, so the constructor never dereferences
    // null.
    static PolynomialCurve Poly(const PolynomialCurve* curve, bool used)
    {
        return used && curve != nullptr ? *curve : PolynomialCurve{};
    }

    // Not owned: the curve must outlive this object. After construction only the keyframe form
    // still reads it.
    const MinMaxCurve& m_Curve;
    Lane4f m_Low, m_Span, m_Scalar;
    PolynomialCurve::Lanes m_Max, m_Min;
};

// All three members are evaluated in one form, which is why the triple's modes have to match
// before a loop is chosen.
template <MinMaxCurveForm kForm> struct TripleLanes
{
    explicit TripleLanes(const MinMaxCurve* const curves[3]) : member{MemberLanes<kForm>(*curves[0]), MemberLanes<kForm>(*curves[1]), MemberLanes<kForm>(*curves[2])} {}
    MemberLanes<kForm> member[3];
};

// The draws of a chunk: outputs 1 to count of the stream at offset, for padded particles from seeds.
template <MinMaxCurveForm kForm>
void DrawChunk(const uint32_t* seeds, uint32_t offset, float (*draws)[kBlock], int count, size_t padded)
{
    // The buffers then stay uninitialised, so readers must make the same test before loading from
    // them.
    if (!Draws(kForm))
        return;
    // Rows beyond count are passed as null and not even addressed. This matters for the radial
    // draw, which takes the last row of its buffer and has no rows after it.
    float* const outputs[3] = {draws[0], count > 1 ? draws[1] : nullptr, count > 2 ? draws[2] : nullptr};
    RandomGroupsFromSeeds(seeds, offset, outputs, padded);
}

// 1/dt, or 0 in lanes whose step is not above 1e-6 (not a number included).
Lane4f InverseStep(Lane4f dt)
{
    // The reciprocal is worked out in every lane and then masked, so a zero step gives 0 rather
    // than infinity, and the orbit adds no velocity there. A step of 0.02 gives about 50.
    return Lane4Select(dt > Lane4Splat(1e-6f), Lane4Reciprocal(dt), Lane4Splat(0.0f));
}
} // namespace

MinMaxCurveForm GetTripleEvaluateForm(const MinMaxCurve& first, const MinMaxCurve& second, const MinMaxCurve& third)
{
    // Only the first mode is read, so callers with curves that may differ have to compare the
    // modes beforehand.
    const uint16_t mode = first.GetMode();
    const bool optimized = first.IsPolynomialValid() && second.IsPolynomialValid() && third.IsPolynomialValid();
    if (mode == kMinMaxCurveTwoScalars)
        return kFormTwoConstants;
    if (mode == kMinMaxCurveScalar)
        return kFormConstant;
    // A pair that is not fully polynomial falls through to the last line: if x and y are
    // polynomial but z is not, all three run as kFormCurve.
    if (mode == kMinMaxCurveTwoCurves && optimized)
        return kFormOptimizedTwoCurves;
    return optimized ? kFormOptimizedCurve : kFormCurve;
}

// Overwrites the modifiers, while the velocity loops add to what is there. The lanes make their
// own draw from the seeds, since a single curve needs just the first output.
template <MinMaxCurveForm kForm>
void VelocityModule::EvaluateSpeedModifier(const MinMaxCurve& curve, ParticleStorage& particles, size_t first,
                                           size_t end)
{
    const MinMaxCurveLanes<kForm> lanes(curve);
    float* modifier = particles.speedModifier.data();
    const float* age = particles.agePercent.data();
    const uint32_t* seeds = particles.randomSeed.data();
    // With first 0 and end 5 this writes elements 0 to 7, so the arrays must have room for the
    // full last group.
    for (size_t i = first; i < end; i += 4)
    {
        const Lane4f t = ReadsAge(kForm) ? Lane4Load(age + i) * Lane4Splat(0.01f) : Lane4Splat(0.0f);
        const Lane4u seed = Draws(kForm) ? Lane4Load(seeds + i) : Lane4Splat(0u);
        Lane4Store(modifier + i, lanes.Evaluate4(t, seed, kSpeedModifierStream));
    }
}

// Adds the turned linear velocity to the animated velocity without looking at the step or the
// speed modifier.
template <MinMaxCurveForm kForm>
void VelocityModule::UpdateLinear(const MinMaxCurve* const axes[3], ParticleStorage& particles, size_t first,
                                  size_t end, const Matrix3x3f& toSimulation)
{
    // Built once outside the loops, so constants and polynomials are not read again for each
    // group.
    const TripleLanes<kForm> triple(axes);
    Lane4f column[3][3];
    // Each matrix element is spread over four lanes, so one multiplication serves four particles.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            column[c][row] = Lane4Splat(toSimulation.Get(row, c));
    alignas(16) float draws[3][kBlock];
    const float* age = particles.agePercent.data();
    for (size_t begin = first; begin < end; begin += kBlock)
    {
        const size_t padded = (std::min(kBlock, end - begin) + 3) & ~size_t(3);
        // The draws depend on seed and stream alone, not on time, so a particle keeps its place
        // between two curves from step to step while its seed stays the same.
        DrawChunk<kForm>(particles.randomSeed.data() + begin, kLinearStream, draws, 3, padded);
        for (size_t k = 0; k < padded; k += 4)
        {
            const size_t i = begin + k;
            const Lane4f t = ReadsAge(kForm) ? Lane4Load(age + i) * Lane4Splat(0.01f) : Lane4Splat(0.0f);
            Lane4f v[3];
            // The draw buffer is touched only in forms that filled it.
            for (int c = 0; c < 3; ++c)
                v[c] = triple.member[c].Evaluate4(t, Draws(kForm) ? Lane4Load(draws[c] + k) : Lane4Splat(0.0f));
            for (int row = 0; row < 3; ++row)
            {
                float* animated = particles.animatedVelocity[row].data() + i;
                Lane4Store(animated, Lane4Load(animated) + (column[0][row] * v[0] + column[1][row] * v[1] +
                                                            column[2][row] * v[2]));
            }
        }
    }
}

// Works out where the orbit and the push would take four particles in this step, then stores the
// move as a velocity. Position is only read, so the motion happens when the core integrates. With
// step 0.5, modifier 2, radial 3 and no rotation, h is 1 and the push 3 units; the velocity added
// is 3 * 2 / 2 = 3, and integrating it as 3 * 2 * 0.5 gives the 3 units back.
void VelocityModule::ApplyOrbitalAndRadial(ParticleStorage& particles, size_t i, const OrbitFrame& frame, Lane4f dt,
                                           Lane4f inverseDt, const Lane4f orbital[3], const Lane4f offset[3],
                                           Lane4f radial)
{
    const bool modified = particles.usesSpeedModifier != 0;
    const Lane4f modifier = modified ? Lane4Load(particles.speedModifier.data() + i) : Lane4Splat(1.0f);
    // The modifier speeds up the orbit by lengthening the step, so it affects the angles and the
    // push alike.
    const Lane4f h = modified ? dt * modifier : dt;
    Lane4f sx, sy, sz;
    // The orbital values are angular speeds in radians per second; times h they are the angles of
    // this step.
    const Lane4f cx = shape4::SinCos4(h * orbital[0], sx);
    const Lane4f cy = shape4::SinCos4(h * orbital[1], sy);
    const Lane4f cz = shape4::SinCos4(h * orbital[2], sz);
    // Ry * Rx * Rz: z turns first, then x, then y.
    const Lane4f rotation[3][3] = {{cy * cz + sx * sy * sz, sx * sy * cz - cy * sz, cx * sy},
                                   {cx * sz, cx * cz, -sx},
                                   {sx * cy * sz - sy * cz, sx * cy * cz + sy * sz, cx * cy}};
    const Lane4f p[3] = {Lane4Load(particles.position[0].data() + i), Lane4Load(particles.position[1].data() + i),
                         Lane4Load(particles.position[2].data() + i)};
    Lane4f q[3], turned[3];
    // Position relative to the orbit's centre, in the local frame. The offset is taken off after
    // the change of frame because it is given in local units.
    for (int row = 0; row < 3; ++row)
        q[row] = (frame.carried ? frame.toLocal[0][row] * p[0] + frame.toLocal[1][row] * p[1] +
                                      frame.toLocal[2][row] * p[2] + frame.toLocal[3][row]
                                : p[row]) -
                 offset[row];
    for (int row = 0; row < 3; ++row)
        turned[row] = rotation[row][0] * q[0] + rotation[row][1] * q[1] + rotation[row][2] * q[2];
    const Lane4f n = turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2];
    // A particle at the centre has no outward direction; without this mask its zero length would
    // put infinities or NaN into the velocity.
    const Lane4i away = n > Lane4Splat(1e-30f);
    // Holds the reciprocal of the length, so turned * length is the unit vector pointing away from
    // the centre.
    const Lane4f length = Lane4ReciprocalSqrt(n);
    const Lane4f push = h * radial;
    Lane4f delta[3];
    for (int row = 0; row < 3; ++row)
    {
        // The push follows the already turned direction. A negative radial value pulls inwards,
        // and nothing stops it at the centre.
        turned[row] = turned[row] + Lane4Select(away, push * turned[row] * length, Lane4Splat(0.0f));
        // Both points are relative to the same centre, so the offset cancels and the difference is
        // the pure displacement.
        delta[row] = turned[row] - q[row];
    }
    // The core multiplies by the modifier again: divide it out, and nothing where it is about 0.
    const Lane4f scale = modified ? Lane4Select(Lane4Abs(modifier) > Lane4Splat(1e-9f), inverseDt / modifier,
                                                Lane4Splat(0.0f))
                                  : inverseDt;
    for (int row = 0; row < 3; ++row)
    {
        // Three columns are enough, since a displacement has no translation to carry.
        const Lane4f d = frame.carried ? frame.toSimulation[0][row] * delta[0] + frame.toSimulation[1][row] * delta[1] +
                                             frame.toSimulation[2][row] * delta[2]
                                       : delta[row];
        float* animated = particles.animatedVelocity[row].data() + i;
        Lane4Store(animated, Lane4Load(animated) + d * scale);
    }
}

template <MinMaxCurveForm kOrbital>
void VelocityModule::UpdateDispatch(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                                    const OrbitFrame& frame, const float* steps, size_t stepStride)
{
    // The orbital form is fixed by now; this adds the offset triple's form as the second template
    // argument.
    WithForm(GetTripleEvaluateForm(*curves.offset[0], *curves.offset[1], *curves.offset[2]),
             [&](auto offset) {
                 UpdateDispatchRadial<kOrbital, decltype(offset)::value>(curves, particles, first, end, frame, steps,
                                                                         stepStride);
             });
}

template <MinMaxCurveForm kOrbital, MinMaxCurveForm kOffset>
void VelocityModule::UpdateDispatchRadial(const OrbitCurves& curves, ParticleStorage& particles, size_t first,
                                          size_t end, const OrbitFrame& frame, const float* steps, size_t stepStride)
{
    // The radial curve stands alone, so it reports its own form. Five forms on each of three
    // levels make 125 instances of UpdateLoop, and a sixth form would make 216.
    WithForm(curves.radial->GetEvaluateForm(),
             [&](auto radial) {
                 UpdateLoop<kOrbital, kOffset, decltype(radial)::value>(curves, particles, first, end, frame, steps,
                                                                        stepStride);
             });
}

template <MinMaxCurveForm kOrbital, MinMaxCurveForm kOffset, MinMaxCurveForm kRadial>
void VelocityModule::UpdateLoop(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                                const OrbitFrame& frame, const float* steps, size_t stepStride)
{
    // With stepStride 0 these four lanes serve every group, and the reciprocal is worked out just
    // once.
    Lane4f dt = Lane4Load(steps);
    Lane4f inverseDt = InverseStep(dt);
    if (first >= end)
        return;
    const TripleLanes<kOrbital> orbital(curves.orbital);
    const TripleLanes<kOffset> offset(curves.offset);
    const MemberLanes<kRadial> radial(*curves.radial);
    // One age load serves all seven curves, and is left out only when none of them reads it.
    constexpr bool readsAge = ReadsAge(kOrbital) || ReadsAge(kOffset) || ReadsAge(kRadial);
    // Orbital x, y, z, offset x, y, z, radial.
    alignas(16) float draws[7][kBlock];
    const float* age = particles.agePercent.data();
    const uint32_t* seeds = particles.randomSeed.data();
    // Gives 0 for the forms that DrawChunk skips, whose rows hold no values. The two tests must
    // stay in step.
    const auto drawn = [&](MinMaxCurveForm form, int k, size_t at)
    { return form == kFormConstant || form == kFormOptimizedCurve ? Lane4Splat(0.0f) : Lane4Load(draws[k] + at); };
    for (size_t begin = first; begin < end; begin += kBlock)
    {
        const size_t padded = (std::min(kBlock, end - begin) + 3) & ~size_t(3);
        // The three calls fill rows 0 to 2, 3 to 5 and 6. Separate streams keep the orbital,
        // offset and radial draws of one particle independent of each other.
        DrawChunk<kOrbital>(seeds + begin, kOrbitalStream, draws, 3, padded);
        DrawChunk<kOffset>(seeds + begin, kOffsetStream, draws + 3, 3, padded);
        DrawChunk<kRadial>(seeds + begin, kRadialStream, draws + 6, 1, padded);
        for (size_t k = 0; k < padded; k += 4)
        {
            const size_t i = begin + k;
            if (stepStride != 0)
            {
                // Steps are counted from first, not from the start of the storage. With first 8
                // and end 13 the last group reads steps 4 to 7, so the array has to be filled up
                // to a whole group.
                dt = Lane4Load(steps + (i - first));
                inverseDt = InverseStep(dt);
            }
            const Lane4f t = readsAge ? Lane4Load(age + i) * Lane4Splat(0.01f) : Lane4Splat(0.0f);
            Lane4f orbit[3], centre[3];
            for (int c = 0; c < 3; ++c)
            {
                orbit[c] = orbital.member[c].Evaluate4(t, drawn(kOrbital, c, k));
                centre[c] = offset.member[c].Evaluate4(t, drawn(kOffset, 3 + c, k));
            }
            // Runs after Update has refreshed the speed modifiers, which this call reads for the
            // same particles.
            ApplyOrbitalAndRadial(particles, i, frame, dt, inverseDt, orbit, centre,
                                  radial.Evaluate4(t, drawn(kRadial, 6, k)));
        }
    }
}

// A single curve has no partners to agree with, so its own form is used directly.
void VelocityModule::RunSpeedModifier(const MinMaxCurve& curve, ParticleStorage& particles, size_t first, size_t end)
{
    WithForm(curve.GetEvaluateForm(),
             [&](auto form) { EvaluateSpeedModifier<decltype(form)::value>(curve, particles, first, end); });
}

// The form is chosen once for the whole range, which keeps the test out of the loops.
void VelocityModule::RunLinear(const MinMaxCurve* const axes[3], ParticleStorage& particles, size_t first, size_t end,
                               const Matrix3x3f& toSimulation)
{
    WithForm(GetTripleEvaluateForm(*axes[0], *axes[1], *axes[2]),
             [&](auto form) { UpdateLinear<decltype(form)::value>(axes, particles, first, end, toSimulation); });
}

void VelocityModule::RunOrbit(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                              const OrbitFrame& frame, const float* steps, size_t stepStride)
{
    // First of the three levels: the orbital form is settled here, then UpdateDispatch and
    // UpdateDispatchRadial add theirs before UpdateLoop runs.
    WithForm(GetTripleEvaluateForm(*curves.orbital[0], *curves.orbital[1], *curves.orbital[2]), [&](auto form) {
        UpdateDispatch<decltype(form)::value>(curves, particles, first, end, frame, steps, stepStride);
    });
}
