/*
 * Tests the per-particle loops of the particle modules: speed limit and drag, force, size, colour,
 * rotation, custom data and sheet animation. Helpers fill a ParticleStorage with repeatable
 * pseudo-random particles and put curves and gradients into numbered forms, so that a test can
 * step through the evaluation paths by index. Most tests set a module up, run its Update over a
 * range and compare the arrays it wrote with values worked out by hand. One large table-driven
 * test instead runs the module loops beside one-at-a-time versions and demands equal bits. Modules
 * that build on one another, such as size and size by speed, must be updated in that order.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"

namespace
{
// n particles of varied velocities, ages, seeds and sizes, with exactly the room module loops
// need: three past the last particle.
void Fill(ParticleStorage& p, size_t n, bool threeD)
{
    // Reserving before the resize fixes the capacity at n + 3. A loop that writes four particles
    // at a time and starts on the last one touches three more, so less room would be overrun and
    // more would hide a loop that reaches too far.
    p.reserve(n + 3);
    if (threeD)
    {
        p.enable3DSize();
        p.enable3DRotation();
    }
    p.enableCurrentSize();
    p.enableAngularVelocity();
    p.enableCustomData(0);
    p.enableCustomData(1);
    p.resize(n);
    // The generator starts from the same constant in each call, so two stores filled with equal
    // arguments hold identical particles. Comparisons between two stores rest on this. Adding,
    // dropping or reordering a draw changes the later values in both.
    uint32_t state = 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 fit a float exactly and give a value from 0 up to, but
        // not including, 1. Velocities therefore lie in [-10, 10), animated velocities in [-2, 2)
        // and start sizes in [0.5, 2.5).
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (size_t i = 0; i < n; ++i)
    {
        for (int c = 0; c < 3; ++c)
        {
            p.velocity[c][i] = (next() - 0.5f) * 20.0f;
            p.animatedVelocity[c][i] = (next() - 0.5f) * 4.0f;
            // Without 3D rotation just the z spin is filled, as the x and y arrays were not
            // enabled.
            if (threeD || c == 2)
                p.angularVelocity[c][i] = next();
        }
        for (int c = 0; c < (threeD ? 3 : 1); ++c)
        {
            p.startSize[c][i] = 0.5f + next() * 2.0f;
            p.currentSize[c][i] = p.startSize[c][i];
        }
        p.agePercent[i] = next() * 100.0f;
        // An inverse lifetime of 0.25 means a life of 4 seconds, so one second is 25 percent of
        // age.
        p.invStartLifetime[i] = 0.25f;
        p.randomSeed[i] = state;
        p.color[i] = ColorRGBA32(uint8_t(state >> 24), uint8_t(state >> 16), uint8_t(state >> 8), uint8_t(state));
    }
}

// One particle at rest but for its velocity.
void FillOne(ParticleStorage& p, Vector3f velocity, Vector3f animated = Vector3f(0, 0, 0))
{
    // Seed, sizes, colour and spin keep the values Fill drew, so a test that depends on one of
    // them must overwrite it after this call. Calling it on a store already in use shrinks that
    // store to one particle.
    Fill(p, 1, false);
    for (int c = 0; c < 3; ++c)
    {
        p.velocity[c][0] = velocity[c];
        p.animatedVelocity[c][0] = animated[c];
    }
    p.agePercent[0] = 0.0f;
}

// Copies the raw 32-bit patterns of elements [first, end), so a comparison tells 0 from -0 and
// treats equal NaN patterns as equal, which comparing floats would not. The elements must be four
// bytes wide, as floats and ColorRGBA32 are.
template <class Array> std::vector<uint32_t> Bits(const Array& a, size_t first, size_t end)
{
    std::vector<uint32_t> bits(end - first);
    std::memcpy(bits.data(), a.data() + first, bits.size() * 4);
    return bits;
}

// Four colour keys and three alpha keys, blended or fixed.
void MakeGradient(Gradient& g, bool fixed, float shift)
{
    // The shift moves the second colour key later and the middle alpha key earlier. With 0.15 they
    // sit at 0.45 and 0.35 instead of 0.3 and 0.5, so two gradients built with different shifts
    // change segment at different ages.
    const GradientColorKey colors[] = {{ColorRGBAf(1.0f, 0.0f, 0.2f), 0.0f},
                                       {ColorRGBAf(0.1f, 0.9f, 0.5f), 0.3f + shift},
                                       {ColorRGBAf(0.7f, 0.3f, 1.0f), 0.7f},
                                       {ColorRGBAf(0.0f, 1.0f, 0.0f), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.25f, 0.5f - shift}, {0.8f, 1.0f}};
    g.SetColorKeys(colors, 4);
    g.SetAlphaKeys(alphas, 3);
    g.SetMode(fixed ? kGradientModeFixed : kGradientModeBlend);
}

// Forms 0-4: a constant, a blended and a fixed gradient, two colours, a random point of a gradient.
void MakeColorForm(MinMaxGradient& g, int form)
{
    const uint16_t modes[] = {kMinMaxGradientColor, kMinMaxGradientGradient, kMinMaxGradientGradient,
                              kMinMaxGradientTwoColors, kMinMaxGradientRandomColor};
    g.Reset(modes[form]);
    g.minColor = ColorRGBAf(0.1f, 0.8f, 0.3f, 0.5f);
    g.maxColor = ColorRGBAf(0.9f, 0.2f, 0.6f, 1.0f);
    // Forms 1, 2 and 4 read a gradient; forms 0 and 3 use the plain colours set above. Form 2
    // differs from form 1 in its fixed keys alone.
    if (form != 0 && form != 3)
        MakeGradient(g.GetOrCreateMaxGradient(), form == 2, 0.0f);
}

// Two gradients in the four key-mode pairs; form 4 has a one-key gradient, which stays white.
void MakeTwoGradientForm(MinMaxGradient& g, int form)
{
    g.Reset(kMinMaxGradientTwoGradients);
    // The maximum is fixed in forms 1 and 3, the minimum from form 2 on. Forms 0 to 3 thus run
    // through blend with blend, fixed with blend, blend with fixed and fixed with fixed, naming
    // the maximum first.
    MakeGradient(g.GetOrCreateMaxGradient(), form == 1 || form == 3, 0.0f);
    MakeGradient(g.GetOrCreateMinGradient(), form >= 2, 0.15f);
    if (form == 4)
        g.GetOrCreateMinGradient().SetNumColorKeys(1);
}

Matrix4x4f Rotated(const Vector3f& degrees)
{
    const float toRadians = 3.14159265f / 180.0f;
    Matrix4x4f m;
    // No translation and unit scale leave a pure rotation, so vectors keep their length. The
    // angles come in degrees and are turned into radians here.
    m.SetTRS(Vector3f(0, 0, 0), EulerToQuaternion(degrees * toRadians, kOrderZXY), Vector3f(1, 1, 1));
    return m;
}

void SetSystemMatrix(ParticleSystemState& state, const Matrix4x4f& localToWorld)
{
    state.localToWorld = localToWorld;
    // Both matrices are set together, because the modules are given a state in which one must be
    // the inverse of the other.
    InvertMatrix4x4Full(localToWorld, state.worldToLocal);
}

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
    // The keys have just been replaced, so anything cached from the old ones must go before the
    // curve is evaluated.
    curve.InvalidateCache();
}

// Every form a curve can take: constant, two constants, a polynomial curve, two of them, and a
// keyframe curve too long for the polynomial form.
void MakeForm(MinMaxCurve& curve, int form, float scale)
{
    // Forms 2 and 3 keep the default maximum curve, a line from 0 to 1 that the scalar stretches.
    // The default branch gives the maximum four keys, hence three segments, which is what pushes
    // it out of the polynomial form. A negative scale turns the values negative.
    switch (form)
    {
        case 0:
            curve.Reset(kMinMaxCurveScalar, 3.0f * scale);
            break;
        case 1:
            curve.Reset(kMinMaxCurveTwoScalars, 4.0f * scale);
            curve.SetMinScalar(1.0f * scale);
            break;
        case 2:
            curve.Reset(kMinMaxCurveCurve, 5.0f * scale);
            break;
        case 3:
            curve.Reset(kMinMaxCurveTwoCurves, 5.0f * scale);
            SetKeys(curve.GetOrCreateMinCurve(), {Keyframe(0.0f, 0.2f), Keyframe(1.0f, 0.6f)});
            break;
        default:
            curve.Reset(kMinMaxCurveTwoCurves, 4.0f * scale);
            SetKeys(curve.GetOrCreateMaxCurve(),
                    {Keyframe(0.0f, 0.1f), Keyframe(0.3f, 0.9f), Keyframe(0.6f, 0.4f), Keyframe(1.0f, 1.0f)});
            break;
    }
    // BuildCurves reports whether the curve fits the polynomial form, and the flag chooses how it
    // is evaluated. This has to come last, after the mode and keys are final, or the flag would
    // describe an earlier curve.
    curve.SetPolynomialValid(curve.BuildCurves());
}

class ParticleModuleLoopTest : public ::testing::Test
{
protected:
    // Runs the limit on one particle as the core does, steps all equal.
    void Limit(ParticleStorage& p, float dt)
    {
        // Four equal steps serve a single group of four particles, which is enough for the
        // one-particle stores the callers pass.
        const float steps[4] = {dt, dt, dt, dt};
        limit.Update(settings, state, p, 0, p.count(), steps, 0);
    }

    ClampVelocityModule limit;
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
};
} // namespace

TEST_F(ParticleModuleLoopTest, TheSpeedLimitTakesTheDampenedShareOfTheExcessEachStep)
{
    // With a limit of 4 and half dampening, a speed of 10 loses half of its excess of 6 and
    // becomes 7. The next step takes half of the remaining 3 and leaves 5.5.
    limit.magnitude.Reset(kMinMaxCurveScalar, 4.0f);
    limit.dampen = 0.5f;
    ParticleStorage p(kMemTempAlloc);
    FillOne(p, Vector3f(0, 10, 0));
    Limit(p, 1.0f / 30.0f);
    EXPECT_NEAR(7.0f, p.velocity[1][0], 1e-4f);
    Limit(p, 1.0f / 30.0f);
    EXPECT_NEAR(5.5f, p.velocity[1][0], 1e-4f);
    // Without dampening no limit acts at all.
    limit.dampen = 0.0f;
    // The speed of 5.5 is still above the limit of 4 here, so an unchanged value shows that the
    // limit was skipped, even over a step of a whole second.
    Limit(p, 1.0f);
    EXPECT_NEAR(5.5f, p.velocity[1][0], 1e-4f);
}

TEST_F(ParticleModuleLoopTest, LimitsAndDragActOnTheTotalAndWriteTheVelocityAlone)
{
    struct Case
    {
        const char* name;
        std::function<void(ClampVelocityModule&)> set;
        Vector3f velocity, animated;
        float dt;
        Vector3f expected;
    };
    const float pi = 3.1415927f;
    // In "axes", -10 is held to -4 with its sign kept, while 2 is under its limit. In "animated",
    // the total of 5 + 3 is cut to 4, and taking the animated 3 off again leaves 1 to store. In
    // "at rest", the two velocities cancel, so there is no direction to scale along and the
    // velocity must stay 2. Plain drag takes 2 * 0.1 off a speed of 5, leaving 4.8 along the same
    // direction. At a speed of 0.1 the same loss stops the particle rather than reversing it.
    const Case cases[] = {
        {"axes", [](ClampVelocityModule& m) { m.separateAxis = true; m.x.Reset(0, 4); m.y.Reset(0, 4); m.z.Reset(0, 4); m.dampen = 1; },
         Vector3f(-10, 2, 0), Vector3f(0, 0, 0), 0.1f, Vector3f(-4, 2, 0)},
        {"animated", [](ClampVelocityModule& m) { m.magnitude.Reset(0, 4); m.dampen = 1; }, Vector3f(0, 5, 0),
         Vector3f(0, 3, 0), 0.1f, Vector3f(0, 1, 0)},
        {"at rest", [](ClampVelocityModule& m) { m.magnitude.Reset(0, 4); m.dampen = 1; }, Vector3f(0, 2, 0),
         Vector3f(0, -2, 0), 0.1f, Vector3f(0, 2, 0)},
        {"plain drag", [](ClampVelocityModule& m) { m.drag.Reset(0, 2); m.multiplyDragByParticleSize = false; m.multiplyDragByParticleVelocity = false; },
         Vector3f(3, 0, 4), Vector3f(0, 0, 0), 0.1f, Vector3f(3 * 4.8f / 5, 0, 4 * 4.8f / 5)},
        {"drag stops", [](ClampVelocityModule& m) { m.drag.Reset(0, 2); m.multiplyDragByParticleSize = false; m.multiplyDragByParticleVelocity = false; },
         Vector3f(0.1f, 0, 0), Vector3f(0, 0, 0), 0.1f, Vector3f(0, 0, 0)},
        // Size 2 gives pi, speed 3 gives 9.
        {"full drag", [](ClampVelocityModule& m) { m.drag.Reset(0, 0.01f); }, Vector3f(3, 0, 0), Vector3f(0, 0, 0),
         0.1f, Vector3f(3 - 0.1f * 0.01f * 9 * pi, 0, 0)},
        // A zero scalar skips drag even with a lower constant.
        {"drag skipped", [](ClampVelocityModule& m) { m.drag.Reset(kMinMaxCurveTwoScalars, 0); m.drag.SetMinScalar(3); },
         Vector3f(3, 0, 0), Vector3f(0, 0, 0), 0.1f, Vector3f(3, 0, 0)},
    };
    for (const Case& c : cases)
    {
        limit.ResetToDefaults();
        // A limit of 1 lies below the speed of 3 in the drag cases. Their expected values hold
        // because the default dampening leaves the limit without effect; a case that wants the
        // limit sets dampen itself. The case's own settings must follow this line so that they
        // win.
        limit.magnitude.Reset(0, 1);
        c.set(limit);
        ParticleStorage p(kMemTempAlloc);
        FillOne(p, c.velocity, c.animated);
        // A size of 2 is a radius of 1, whose disc has area pi, the factor in the full drag case.
        // The random size from Fill would make that result unpredictable.
        p.startSize[0][0] = p.currentSize[0][0] = 2.0f;
        Limit(p, c.dt);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(c.expected[axis], p.velocity[axis][0], 1e-4f) << c.name << " axis " << axis;
    }
}

TEST_F(ParticleModuleLoopTest, LocalLimitsOfAWorldSystemFollowItsAxes)
{
    // A world simulation with local limits makes the module turn velocities into the system's
    // axes, limit them there and turn them back. The limits of 100 on y and z are out of reach, so
    // just the system's x can be clamped, and full dampening clamps it in one step.
    settings.moveWithTransform = kSimulationSpaceWorld;
    SetSystemMatrix(state, Rotated(Vector3f(0, 90, 0)));
    limit.separateAxis = true;
    limit.x.Reset(0, 1);
    limit.y.Reset(0, 100);
    limit.z.Reset(0, 100);
    limit.dampen = 1.0f;
    ParticleStorage p(kMemTempAlloc);
    // World x is the system's -z: under its limit of 100, so nothing changes.
    FillOne(p, Vector3f(10, 0, 0));
    Limit(p, 0.1f);
    EXPECT_NEAR(10.0f, p.velocity[0][0], 1e-4f);
    // World z is the system's x, held to 1.
    FillOne(p, Vector3f(0, 0, 10));
    Limit(p, 0.1f);
    EXPECT_NEAR(1.0f, std::fabs(p.velocity[2][0]), 1e-4f);
    EXPECT_NEAR(0.0f, p.velocity[0][0], 1e-4f);
}

TEST_F(ParticleModuleLoopTest, SizesFollowTheirCurvesAndNeverGoNegative)
{
    SizeModule size;
    ParticleStorage p(kMemTempAlloc);
    Fill(p, 2, false);
    // The default curve is a line from 0 to 1 over the life, so a start size of 2 gives 0.5 at 25
    // percent of age and 2 at the end.
    p.startSize[0][0] = p.startSize[0][1] = 2.0f;
    p.agePercent[0] = 25.0f;
    p.agePercent[1] = 100.0f;
    size.Update(p, 0, 2);
    EXPECT_FLOAT_EQ(0.5f, p.currentSize[0][0]);
    EXPECT_FLOAT_EQ(2.0f, p.currentSize[0][1]);
    // A factor of -2 would make the size -4; the result is held at 0.
    size.curve.Reset(kMinMaxCurveScalar, -2.0f);
    size.Update(p, 0, 2);
    EXPECT_EQ(0.0f, p.currentSize[0][0]);

    // Range (2, 10): speed 6 sits halfway; the size factor applies on top of the size module's.
    SizeBySpeedModule bySpeed;
    bySpeed.range = Vector2f(2.0f, 10.0f);
    size.curve.Reset(kMinMaxCurveScalar, 3.0f);
    // The factor is (speed - 2) / 8 clamped to [0, 1]: 6 gives 0.5, 1 falls below the range and
    // gives 0, and 20 lies above it and gives 1. Multiplied by the start size 2 and the constant
    // 3, the sizes are 3, 0 and 6.
    for (const auto& row : {std::pair<float, float>{6.0f, 0.5f}, {1.0f, 0.0f}, {20.0f, 1.0f}})
    {
        FillOne(p, Vector3f(0, row.first, 0));
        p.startSize[0][0] = 2.0f;
        // The size module must run first. It rewrites the current size from the start size, which
        // was changed after the fill, and the speed module then scales what it finds there.
        size.Update(p, 0, 1);
        bySpeed.Update(p, 0, 1, true);
        EXPECT_NEAR(2.0f * 3.0f * row.second, p.currentSize[0][0], 1e-5f) << row.first;
    }
}

TEST_F(ParticleModuleLoopTest, ColoursMultiplyByTheirFactorRoundedToTheNearestByte)
{
    struct Case
    {
        const char* name;
        std::function<void(MinMaxGradient&)> set;
        uint8_t in, expected;
        float age;
        // Seeds whose colour draw is exactly 1.
        bool drawIsOne;
    };
    auto ramp = [](MinMaxGradient& g) {
        // Black to white under both: the random value 1 leaves one step short of the white one.
        g.Reset(kMinMaxGradientTwoGradients);
        const GradientColorKey black[] = {{ColorRGBAf(0, 0, 0), 0.0f}, {ColorRGBAf(0, 0, 0), 1.0f}};
        const GradientColorKey white[] = {{ColorRGBAf(1, 1, 1), 0.0f}, {ColorRGBAf(1, 1, 1), 1.0f}};
        g.GetOrCreateMinGradient().SetColorKeys(black, 2);
        g.GetOrCreateMaxGradient().SetColorKeys(white, 2);
    };
    // The defaults multiply by white, so bytes must come back unchanged, including the extremes 0
    // and 255. Half grey is a factor byte of 128, and 200 * 128 / 255 is 100.4, which rounds to
    // 100. In the ramp case a draw of 1 between black and white gives 254.
    const Case cases[] = {
        {"default keeps 0", [](MinMaxGradient&) {}, 0, 0, 0.3f, false},
        {"default keeps 1", [](MinMaxGradient&) {}, 1, 1, 0.3f, false},
        {"default keeps 200", [](MinMaxGradient&) {}, 200, 200, 0.99f, false},
        {"default keeps 255", [](MinMaxGradient&) {}, 255, 255, 0.0f, false},
        {"half grey", [](MinMaxGradient& g) { g.Reset(kMinMaxGradientColor); g.maxColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f); }, 200, 100, 0.5f, false},
        {"ramp at r 1", ramp, 255, 254, 0.5f, true},
    };
    ColorModule color;
    for (const Case& c : cases)
    {
        color.ResetToDefaults();
        c.set(color.gradient);
        ParticleStorage p(kMemTempAlloc);
        Fill(p, 4, false);
        // Four equal particles fill one whole group, so the check covers all four lanes of the
        // loop.
        for (size_t i = 0; i < 4; ++i)
        {
            p.agePercent[i] = c.age * 100.0f;
            p.color[i] = ColorRGBA32(c.in, c.in, c.in, 255);
        }
        if (c.drawIsOne)
        {
            uint32_t seed = 0;
            // Searches upwards for a seed whose colour draw hits the top of the range exactly, as
            // random fills could easily miss that edge.
            while (RandomFromSeed(seed + 0x591BC05Cu) != 1.0f)
                ++seed;
            for (size_t i = 0; i < 4; ++i)
                p.randomSeed[i] = seed;
        }
        color.Update(p, p.color.data(), 0, 4);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(c.expected, p.color[i].r) << c.name << " particle " << i;
    }

    // One particle's record halves 200 under a factor byte of 128, and keeps it under white.
    ParticleSystemParticle record = {};
    // One second left of two puts the record at half its life. The gradients used here are
    // constant in time, so the age does not affect the result.
    record.startLifetime = 2.0f;
    record.remainingLifetime = 1.0f;
    ColorRGBA32 c(200, 255, 0, 200);
    color.ResetToDefaults();
    // ApplyToParticle returns the factor and multiplies the colour passed to it in place. The
    // white factor leaves c as it was, which the second half relies on as its starting value.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), color.ApplyToParticle(record, c));
    EXPECT_EQ(ColorRGBA32(200, 255, 0, 200), c);
    color.gradient.Reset(kMinMaxGradientColor);
    // The factor bytes are 128 for the colour channels and 255 for alpha. That takes 255 to 128
    // and 200 to 100, while 0 and the alpha of 200 stay.
    color.gradient.maxColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 255), color.ApplyToParticle(record, c));
    EXPECT_EQ(ColorRGBA32(100, 128, 0, 200), c);
}

TEST_F(ParticleModuleLoopTest, SheetPositionsFollowAgeSpeedOrFramesPerSecond)
{
    struct Case
    {
        const char* name;
        std::function<void(UVModule&)> set;
        Vector3f velocity;
        float agePercent, invStartLifetime, expected;
    };
    // Expected values are positions across the whole sheet, from 0 up to but not including 1. The
    // default curve ends at 0.9999 rather than 1, so a quarter of life gives 0.249975 and the end
    // of life stays in the last frame instead of wrapping to the first.
    const Case cases[] = {
        {"a quarter of the default life", [](UVModule&) {}, Vector3f(0, 0, 0), 25.0f, 1.0f, 0.249975f},
        {"the default at the end of life", [](UVModule&) {}, Vector3f(0, 0, 0), 100.0f, 1.0f, 0.9999f},
        // 30 frames a second over 30 tiles, 2.25 s into a 4 s life.
        {"FPS",
         [](UVModule& m)
         {
             // The life of 4 s at 56.25 percent is 2.25 s, or 67.5 frames. Divided by 30 tiles
             // that is 2.25 passes over the sheet, and the fraction 0.25 is the position.
             m.timeMode = UVTimeMode::kFPS;
             m.tilesX = 5;
             m.tilesY = 6;
         },
         Vector3f(0, 0, 0), 56.25f, 0.25f, 0.25f},
        {"FPS just born",
         [](UVModule& m)
         {
             // At age 0 no frames have passed, so the start frame alone gives the position.
             m.timeMode = UVTimeMode::kFPS;
             m.startFrame.Reset(kMinMaxCurveScalar, 0.5f);
         },
         Vector3f(0, 0, 0), 0.0f, 0.25f, 0.5f},
        {"speed halfway",
         [](UVModule& m)
         {
             // Speed 5 lies halfway through the range. The start frame is added to 0.999999 times
             // that half; the factor just under 1 keeps the top speed inside the sheet.
             m.timeMode = UVTimeMode::kSpeed;
             m.speedRange = Vector2f(0, 10);
             m.startFrame.Reset(kMinMaxCurveScalar, 0.25f);
         },
         Vector3f(0, 5, 0), 0.0f, 1.0f, 0.25f + 0.999999f * 0.5f},
        // Above the range the last frame holds rather than wrapping to the first.
        {"speed above the range",
         [](UVModule& m)
         {
             m.timeMode = UVTimeMode::kSpeed;
             m.speedRange = Vector2f(0, 10);
         },
         Vector3f(30, 0, 0), 0.0f, 1.0f, 0.999999f},
        {"speed at rest",
         [](UVModule& m)
         {
             // A speed of 0 lies below the range and counts as its lower end, leaving the start
             // frame alone.
             m.timeMode = UVTimeMode::kSpeed;
             m.speedRange = Vector2f(2, 4);
             m.startFrame.Reset(kMinMaxCurveScalar, 0.5f);
         },
         Vector3f(0, 0, 0), 0.0f, 1.0f, 0.5f},
        // Row 2 of 4 spans [0.5, 0.75).
        {"row 2",
         [](UVModule& m)
         {
             // The position inside the row is squeezed into a quarter of the sheet: 2 / 4 + 0.5 /
             // 4 = 0.625.
             m.tilesX = m.tilesY = 4;
             m.animationType = UVAnimationType::kSingleRow;
             m.randomRow = false;
             m.rowIndex = 2;
             m.frameOverTime.Reset(kMinMaxCurveScalar, 0.5f);
         },
         Vector3f(0, 0, 0), 0.0f, 1.0f, 0.625f},
        {"row past the last",
         [](UVModule& m)
         {
             // Row 7 of 4 is held to the last row, 3, which starts at 0.75.
             m.tilesX = m.tilesY = 4;
             m.animationType = UVAnimationType::kSingleRow;
             m.randomRow = false;
             m.rowIndex = 7;
             m.frameOverTime.Reset(kMinMaxCurveScalar, 0.0f);
         },
         Vector3f(0, 0, 0), 0.0f, 1.0f, 0.75f},
        {"row before the first",
         [](UVModule& m)
         {
             // Row -1 is held to row 0, so half of the row is 0.5 / 4 = 0.125.
             m.tilesX = m.tilesY = 4;
             m.animationType = UVAnimationType::kSingleRow;
             m.randomRow = false;
             m.rowIndex = -1;
             m.frameOverTime.Reset(kMinMaxCurveScalar, 0.5f);
         },
         Vector3f(0, 0, 0), 0.0f, 1.0f, 0.125f},
        // By age in seconds and by speed the row still holds the frame: row 1 of 4 and row 3 of 4.
        {"FPS in row 1",
         [](UVModule& m)
         {
             // The start frame 0.5 is placed inside row 1: 1 / 4 + 0.5 / 4 = 0.375.
             m.timeMode = UVTimeMode::kFPS;
             m.tilesX = m.tilesY = 4;
             m.animationType = UVAnimationType::kSingleRow;
             m.randomRow = false;
             m.rowIndex = 1;
             m.startFrame.Reset(kMinMaxCurveScalar, 0.5f);
         },
         Vector3f(0, 0, 0), 0.0f, 1.0f, 0.375f},
        {"speed in row 3",
         [](UVModule& m)
         {
             // Half of the speed range is scaled into the last quarter of the sheet, which starts
             // at 0.75.
             m.timeMode = UVTimeMode::kSpeed;
             m.speedRange = Vector2f(0, 10);
             m.tilesX = m.tilesY = 4;
             m.animationType = UVAnimationType::kSingleRow;
             m.randomRow = false;
             m.rowIndex = 3;
         },
         Vector3f(0, 5, 0), 0.0f, 1.0f, 0.75f + 0.999999f * 0.5f * 0.25f},
        // Sprites ignore the row settings.
        {"sprites",
         [](UVModule& m)
         {
             // With single-row mode in force, the half would land inside one row of four. Getting
             // 0.5 back shows that the whole sheet was used.
             m.mode = UVAnimationMode::kSprites;
             m.animationType = UVAnimationType::kSingleRow;
             m.tilesY = 4;
             m.frameOverTime.Reset(kMinMaxCurveScalar, 0.5f);
         },
         Vector3f(0, 0, 0), 0.0f, 1.0f, 0.5f},
    };
    UVModule uv;
    for (const Case& c : cases)
    {
        uv.ResetToDefaults();
        c.set(uv);
        ParticleStorage p(kMemTempAlloc);
        FillOne(p, c.velocity);
        p.agePercent[0] = c.agePercent;
        p.invStartLifetime[0] = c.invStartLifetime;
        // One particle still needs a buffer of four floats, because the loop stores whole groups.
        // Just the first value is checked.
        float sheet[4] = {-1, -1, -1, -1};
        uv.Update(p, sheet, 0, 1);
        EXPECT_NEAR(c.expected, sheet[0], 1e-6f) << c.name;
        // The frame curve takes no part by speed or by age in seconds.
        uv.frameOverTime.Reset(kMinMaxCurveScalar, 0.3f);
        float again[4];
        uv.Update(p, again, 0, 1);
        if (uv.timeMode != UVTimeMode::kLifetime)
        {
            EXPECT_EQ(sheet[0], again[0]) << c.name;
        }
    }
}

TEST_F(ParticleModuleLoopTest, RandomRowsStayWithTheirParticlesAndCoverTheGrid)
{
    UVModule uv;
    uv.tilesX = 2;
    uv.tilesY = 3;
    uv.animationType = UVAnimationType::kSingleRow;
    // A frame curve of 0 puts a particle at the start of its row, so positions can be just 0, 1/3
    // and 2/3, and the row can be read back from the position.
    uv.frameOverTime.Reset(kMinMaxCurveScalar, 0.0f);
    ParticleStorage p(kMemTempAlloc);
    Fill(p, 64, false);
    // One particle's row draw is exactly 1: it gets the last row, not one past it.
    uint32_t seed = 0;
    // Looks for the seed at the very top of the range. Multiplying a draw of 1 by three rows gives
    // row 3, one past the last, so the module has to hold it to row 2, which starts at 2/3.
    while (RandomFromSeed(seed + 0xAF502044u) != 1.0f)
        ++seed;
    p.randomSeed[0] = seed;
    std::vector<float> sheet(64 + 3), later(64 + 3);
    uv.Update(p, sheet.data(), 0, 64);
    EXPECT_FLOAT_EQ(2.0f / 3.0f, sheet[0]);
    int seen[3] = {};
    for (size_t i = 0; i < 64; ++i)
    {
        // Adding a half before cutting to an integer rounds to the nearest row, so a position
        // slightly below 2/3 does not count as row 1. The next check then makes sure that the
        // position really was at a row start.
        const int row = static_cast<int>(sheet[i] * 3.0f + 0.5f);
        ASSERT_TRUE(row >= 0 && row < 3) << i;
        EXPECT_NEAR(row / 3.0f, sheet[i], 1e-6f) << i;
        ++seen[row];
    }
    // The fill is repeatable, so this check on random rows gives the same answer on each run.
    EXPECT_TRUE(seen[0] > 0 && seen[1] > 0 && seen[2] > 0);
    // Older particles keep their rows.
    for (size_t i = 0; i < 64; ++i)
        p.agePercent[i] = std::min(p.agePercent[i] + 10.0f, 100.0f);
    // Ages changed and seeds did not, so equal buffers show that the row comes from the seed
    // alone. Otherwise particles would jump between rows as they age.
    uv.Update(p, later.data(), 0, 64);
    EXPECT_EQ(sheet, later);
}

TEST_F(ParticleModuleLoopTest, TheSpriteTableFallsBackToOneWholeEntry)
{
    UVModule uv;
    uv.mode = UVAnimationMode::kSprites;
    // Off, the table is left as it was.
    EXPECT_EQ(0u, uv.BuildSpriteUVTable());
    EXPECT_EQ(0u, uv.GetSpriteUVTable().size());
    // The default list holds one empty reference: one entry covering nothing at scale 1.
    uv.SetEnabled(true);
    // The returned number stays 0 although the table now has an entry, so it must not be taken for
    // the table's size.
    EXPECT_EQ(0u, uv.BuildSpriteUVTable());
    ASSERT_EQ(1u, uv.GetSpriteUVTable().size());
    // The entry is read before the table is built again below. Its texture rectangle is empty, its
    // pivot offset is zero and its scales are 1, so it leaves sizes as they are.
    const SpriteUVTable& entry = uv.GetSpriteUVTable()[0];
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0, 0, 1, 1}),
              (std::vector<float>{entry.uMin, entry.vMin, entry.uMax, entry.vMax, entry.pivotOffsetX,
                                  entry.pivotOffsetY, entry.sizeScaleX, entry.sizeScaleY}));
    // An enabled module in grid mode with an empty sprite list still ends up with one entry, so
    // index 0 can be read in this case too.
    uv.mode = UVAnimationMode::kGrid;
    uv.sprites.clear();
    EXPECT_EQ(0u, uv.BuildSpriteUVTable());
    EXPECT_EQ(1u, uv.GetSpriteUVTable().size());
}

// Each loop over ranges starting at 1, 2 and 3 past a group, at counts of whole blocks of 32, against
// the one-at-a-time form: every bit the same, and the particles outside the range untouched.
TEST_F(ParticleModuleLoopTest, FourWideLoopsEqualTheirScalarFormsFromAnyStart)
{
    // One row describes a module loop: set puts the shared modules into one of five forms,
    // fourWide runs the module's Update, oneByOne runs the reference version, and output names the
    // arrays to compare.
    struct Loop
    {
        const char* name;
        bool threeD;
        std::function<void(int form)> set;
        std::function<void(ParticleStorage&, size_t, size_t, const float*)> fourWide, oneByOne;
        // Null in the rows that compare colours or sheet positions; the comparison below leaves
        // through those branches before it calls output.
        const ParticleFloatArray* (*output)(ParticleStorage&);
        // The loop writes the particles' colours rather than the output.
        bool colors = false;
        // Arrays of the output compared, when not the axes.
        int components = 0;
        // The loop writes sheet positions, into a buffer of its own for each side.
        bool sheet = false;
    };
    ColorModule color;
    SizeModule size;
    SizeBySpeedModule bySpeed;
    ForceModule force;
    Rand4 stream;
    // A world system, tilted about all three axes and with an uneven emitter scale, leaves no
    // matrix element or axis that could be mixed up without changing the result.
    settings.moveWithTransform = kSimulationSpaceWorld;
    state.emitterScale = Vector3f(1.0f, 2.0f, 0.5f);
    SetSystemMatrix(state, Rotated(Vector3f(20, 70, -30)));
    // The world system's local limits: into the system's space and back out.
    Matrix3x3f carry[2];
    ASSERT_TRUE(GetModuleSpaceRotations(true, false, state.localToWorld, state.worldToLocal, carry[1], carry[0]));
    RotationModule rotation;
    RotationBySpeedModule spinBySpeed;
    // A flip share strictly between 0 and 1 gives a mix of particles turning either way, so the
    // choice of direction is compared too.
    const float flip = 0.3f;
    auto spinOut = [](ParticleStorage& p) -> const ParticleFloatArray* { return p.angularVelocity; };
    auto velocityOut = [](ParticleStorage& p) -> const ParticleFloatArray* { return p.velocity; };
    auto sizeOut = [](ParticleStorage& p) -> const ParticleFloatArray* { return p.currentSize; };
    CustomDataModule custom;
    auto customRun = [&](ParticleStorage& p, size_t f, size_t e, const float*) { custom.Update(p, f, e); };
    auto customScalar = [&](ParticleStorage& p, size_t f, size_t e, const float*)
    { CustomDataOneByOne(custom, p, f, e); };
    auto customOut = [](ParticleStorage& p) -> const ParticleFloatArray* { return p.customData[0]; };
    auto secondCustomOut = [](ParticleStorage& p) -> const ParticleFloatArray* { return p.customData[1]; };
    auto limitRun = [&](ParticleStorage& p, size_t f, size_t e, const float* steps)
    { limit.Update(settings, state, p, f, e, steps, 4); };
    // The reference takes the rotations just for separate local limits. A limit on overall speed
    // does not depend on axes, and world limits in a world system need no turning, so those cases
    // pass null.
    auto limitScalar = [&](ParticleStorage& p, size_t f, size_t e, const float* steps)
    { ClampVelocityOneByOne(limit, p, f, e, steps, limit.separateAxis && !limit.inWorldSpace ? carry : nullptr); };
    auto forceRun = [&](ParticleStorage& p, size_t f, size_t e, const float* steps)
    { force.Update(settings, state, p, f, e, steps, 4); };
    auto forceScalar = [&](ParticleStorage& p, size_t f, size_t e, const float* steps)
    {
        // The matrix is fetched on each run because the form decides whether the force is local or
        // in world space.
        const Matrix3x3f m = GetModuleSpaceRotation(true, force.inWorldSpace, state.localToWorld, state.worldToLocal,
                                                    state.emitterScale);
        ForceOneByOne(force, p, f, e, steps, m, stream);
    };
    auto colorRun = [&](ParticleStorage& p, size_t f, size_t e, const float*)
    { color.Update(p, p.color.data(), f, e); };
    auto colorScalar = [&](ParticleStorage& p, size_t f, size_t e, const float*)
    { ColorOneByOne(color, p, p.color.data(), f, e); };
    UVModule uv;
    // Ten whole blocks of 32 particles. Starting at 1, 2 or 3 then leaves a range whose length is
    // not a multiple of four.
    const size_t count = 320;
    // Exactly the room the loops need; what lies before the range must stay as it was.
    std::vector<float> sheetWide(count + 3), sheetScalar(count + 3);
    auto sheetRun = [&](ParticleStorage& p, size_t f, size_t e, const float*) { uv.Update(p, sheetWide.data(), f, e); };
    auto sheetScalarRun = [&](ParticleStorage& p, size_t f, size_t e, const float*)
    { SheetOneByOne(uv, p, sheetScalar.data(), f, e); };
    // Start frames of every form (all five row layouts and curve forms meet over the forms).
    auto sheetSettings = [&](int time, int form) {
        // The row layouts follow the form: 0 and 3 play the whole sheet, 1 a fixed row, 2 a random
        // row, and 4 asks for a fixed row in sprite mode, where it is ignored.
        uv.ResetToDefaults(); uv.timeMode = time; uv.tilesX = 3 + form; uv.tilesY = 2 + form % 3; uv.rowIndex = form - 1;
        // The speed range narrows as the form rises, from (1, 9) down to (5, 5) in form 4. The
        // last has no width, so both versions must also agree where dividing by the width is not
        // possible.
        uv.cycles = 1.0f + 0.5f * form; uv.fps = 7.0f + form; uv.speedRange = Vector2f(1.0f + form, 9.0f - form);
        uv.mode = form == 4 ? 1 : 0; uv.animationType = form % 3 != 0 ? 1 : 0; uv.randomRow = form % 3 == 2;
        // The start frame is two forms ahead of the frame curve, so the two are evaluated in
        // different ways within one run. Rows that want other pairings overwrite these curves
        // after the call.
        MakeForm(uv.startFrame, (form + 2) % 5, 0.1f); MakeForm(uv.frameOverTime, form, 0.2f); };
    // The last three fields are given by position: a lone true marks colours, "false, 4" sets the
    // component count, and "false, 0, true" marks sheet positions. The modules are shared by the
    // rows, so a setting that a row does not reset carries over to later ones.
    const Loop loops[] = {
        {"colour", false, [&](int form) { MakeColorForm(color.gradient, form); }, colorRun, colorScalar, nullptr, true},
        {"two gradients", false, [&](int form) { MakeTwoGradientForm(color.gradient, form); }, colorRun, colorScalar,
         nullptr, true},
        {"rotation", true,
         [&](int form)
         {
             // Form 2 turns about z alone. The store still has x and y spins and all three are
             // compared, so a loop that touched them by mistake would differ.
             rotation.separateAxes = form != 2;
             MakeForm(rotation.curve, form, 1.0f);
             MakeForm(rotation.x, (form + 1) % 5, 2.0f);
             MakeForm(rotation.y, (form + 3) % 5, -1.0f);
         },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { rotation.Update(p, flip, f, e); },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { RotationOneByOne(rotation, p, flip, f, e); },
         spinOut},
        {"rotation by speed", true,
         [&](int form)
         {
             spinBySpeed.separateAxes = form % 2 == 0;
             // The range runs backwards, from 8 down to 2, so faster particles sit earlier on the
             // curve.
             spinBySpeed.range = Vector2f(8.0f, 2.0f);
             MakeForm(spinBySpeed.curve, form, 1.0f);
             MakeForm(spinBySpeed.x, (form + 2) % 5, 1.0f);
             MakeForm(spinBySpeed.y, (form + 4) % 5, 3.0f);
         },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { spinBySpeed.Update(p, flip, f, e); },
         [&](ParticleStorage& p, size_t f, size_t e, const float*)
         { RotationBySpeedOneByOne(spinBySpeed, p, flip, f, e); },
         spinOut},
        {"force", false,
         [&](int form)
         {
             force.ResetToDefaults();
             force.inWorldSpace = form % 2 == 1;
             force.randomizePerFrame = form == 1;
             force.random.SetSeed(99);
             // The copy is taken after seeding and before the module runs, so the reference draws
             // the same random numbers. Running the module first would move its stream on and put
             // the two out of step. Form 1 is the one that draws per frame.
             stream = force.random;
             MakeForm(force.x, form, 1.0f);
             MakeForm(force.y, (form + 2) % 5, -1.0f);
             MakeForm(force.z, (form + 4) % 5, 2.0f);
         },
         forceRun, forceScalar, velocityOut},
        {"speed limit", false,
         [&](int form)
         {
             limit.ResetToDefaults();
             MakeForm(limit.magnitude, form, 1.0f);
             limit.dampen = 0.3f;
         },
         limitRun, limitScalar, velocityOut},
        {"axis limits", false,
         [&](int form)
         {
             limit.ResetToDefaults();
             limit.separateAxis = true;
             limit.dampen = 0.6f;
             MakeForm(limit.x, form, 1.0f);
             MakeForm(limit.y, (form + 1) % 5, 1.0f);
             MakeForm(limit.z, (form + 3) % 5, 1.0f);
         },
         limitRun, limitScalar, velocityOut},
        {"world axis limits", false,
         [&](int form)
         {
             limit.ResetToDefaults();
             limit.separateAxis = true;
             limit.dampen = 1.0f;
             // World limits in a world system apply to the velocities as stored, which covers the
             // path without rotation.
             limit.inWorldSpace = true;
             MakeForm(limit.x, form, 1.0f);
             MakeForm(limit.y, form, 0.5f);
             MakeForm(limit.z, form, 2.0f);
         },
         limitRun, limitScalar, velocityOut},
        {"drag", true,
         [&](int form)
         {
             limit.ResetToDefaults();
             MakeForm(limit.drag, form, 0.01f);
             // Together the two flags take all four combinations over the forms: both in 0 and 2,
             // size alone in 1, neither in 3 and speed alone in 4.
             limit.multiplyDragByParticleVelocity = form % 2 == 0;
             limit.multiplyDragByParticleSize = form < 3;
         },
         limitRun, limitScalar, velocityOut},
        {"size", false, [&](int form) { MakeForm(size.curve, form, 1.0f); },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { size.Update(p, f, e); },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { SizeOneByOne(size, p, f, e); }, sizeOut},
        {"separate sizes", true,
         [&](int form)
         {
             // No row sets this back to false, so the plain size row must stay ahead of this one.
             // After it, that row would run with separate axes on a store without 3D sizes.
             size.separateAxes = true;
             MakeForm(size.curve, form, 1.0f);
             MakeForm(size.y, (form + 2) % 5, 1.0f);
             MakeForm(size.z, (form + 4) % 5, -1.0f);
         },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { size.Update(p, f, e); },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { SizeOneByOne(size, p, f, e); }, sizeOut},
        {"size by speed", true,
         [&](int form)
         {
             // Odd forms use three curves and even forms one, on a store with 3D sizes in both
             // cases.
             bySpeed.separateAxes = form % 2 == 1;
             bySpeed.range = Vector2f(1.0f, 9.0f);
             MakeForm(bySpeed.curve, form, 1.0f);
             MakeForm(bySpeed.y, (form + 1) % 5, 1.0f);
             MakeForm(bySpeed.z, (form + 2) % 5, 1.0f);
         },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { bySpeed.Update(p, f, e, true); },
         [&](ParticleStorage& p, size_t f, size_t e, const float*) { SizeBySpeedOneByOne(bySpeed, p, f, e, true); },
         sizeOut},
        {"custom vectors", false,
         [&](int form)
         {
             // One stream is active and the other off, and the colour rows swap the two. Here the
             // four components take four different forms, the third with negative values.
             custom.mode[0] = kCustomDataVector;
             custom.vectorComponentCount[0] = 4;
             custom.mode[1] = kCustomDataDisabled;
             for (int c = 0; c < 4; ++c)
                 MakeForm(custom.vector[0][c], (form + c) % 5, c == 2 ? -1.0f : 1.0f);
         },
         customRun, customScalar, customOut, false, 4},
        {"custom colour", false,
         [&](int form)
         {
             // The first stream is off and the second carries a colour, so these rows read their
             // results from the second stream's arrays.
             custom.mode[0] = kCustomDataDisabled;
             custom.mode[1] = kCustomDataColor;
             MakeColorForm(custom.color[1], form);
         },
         customRun, customScalar, secondCustomOut, false, 4},
        {"custom two gradients", false,
         [&](int form)
         {
             custom.mode[0] = kCustomDataDisabled;
             custom.mode[1] = kCustomDataColor;
             MakeTwoGradientForm(custom.color[1], form);
         },
         customRun, customScalar, secondCustomOut, false, 4},
        {"sheet by lifetime", false, [&](int form) { sheetSettings(0, form); }, sheetRun, sheetScalarRun, nullptr,
         false, 0, true},
        {"sheet by lifetime, other form pairs", false,
         [&](int form)
         {
             sheetSettings(0, form);
             MakeForm(uv.startFrame, form, 0.1f);
             MakeForm(uv.frameOverTime, (form + 4) % 5, 0.3f);
         },
         sheetRun, sheetScalarRun, nullptr, false, 0, true},
        {"sheet by speed", false,
         [&](int form)
         {
             sheetSettings(1, form);
             MakeForm(uv.startFrame, form, 0.1f);
         },
         sheetRun, sheetScalarRun, nullptr, false, 0, true},
        {"sheet by FPS", false,
         [&](int form)
         {
             sheetSettings(2, form);
             MakeForm(uv.startFrame, form, 0.1f);
         },
         sheetRun, sheetScalarRun, nullptr, false, 0, true},
    };
    // The steps repeat after 17, a length that shares no factor with the group size of four. A
    // given lane therefore sees a different step from one group to the next, and a loop that
    // picked another particle's step would produce different bits.
    std::vector<float> steps(count + 4);
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = 0.005f + 0.001f * static_cast<float>(i % 17);
    for (const Loop& loop : loops)
        for (int form = 0; form < 5; ++form)
            for (size_t first : {size_t(1), size_t(2), size_t(3)})
            {
                // The form is set again for each start, not just once per form, because running a
                // module can change it: the per-frame force moves its random stream on.
                loop.set(form);
                ParticleStorage wide(kMemTempAlloc), scalar(kMemTempAlloc);
                // Two separate fills with the same arguments give identical stores, so a
                // difference afterwards comes from the loops.
                Fill(wide, count, loop.threeD);
                Fill(scalar, count, loop.threeD);
                // Guards the premise of the test: with more room than this, writes past the last
                // three places would go unnoticed.
                ASSERT_EQ(count + 3, wide.capacity());
                loop.fourWide(wide, first, count, steps.data());
                loop.oneByOne(scalar, first, count, steps.data());
                if (loop.sheet)
                {
                    // The comparison starts at 0 rather than first, so a write ahead of the range
                    // is caught as well.
                    EXPECT_EQ(Bits(sheetScalar, 0, count), Bits(sheetWide, 0, count))
                        << loop.name << " form " << form << " from " << first;
                    // The two buffers live on through all runs. Without the refill, a loop that
                    // failed to write could pass on results left by the run before.
                    std::fill(sheetWide.begin(), sheetWide.end(), -1.0f);
                    std::fill(sheetScalar.begin(), sheetScalar.end(), -1.0f);
                    continue;
                }
                if (loop.colors)
                {
                    EXPECT_EQ(Bits(scalar.color, 0, count), Bits(wide.color, 0, count))
                        << loop.name << " form " << form << " from " << first;
                    continue;
                }
                // Velocity has three axes in any store, while spins and sizes have three just in
                // the 3D ones. Reading further axes of a flat store would touch arrays that were
                // not enabled.
                const int axes =
                    loop.components != 0 ? loop.components
                                         : (loop.threeD || loop.output(wide) == wide.velocity ? 3 : 1);
                for (int axis = 0; axis < axes; ++axis)
                    EXPECT_EQ(Bits(loop.output(scalar)[axis], 0, count), Bits(loop.output(wide)[axis], 0, count))
                        << loop.name << " form " << form << " from " << first << " axis " << axis;
            }
}

TEST_F(ParticleModuleLoopTest, ForceAddsItsStepAndTurnsWithTheSystem)
{
    ForceModule force;
    force.y.Reset(kMinMaxCurveScalar, -10.0f);
    ParticleStorage p(kMemTempAlloc);
    FillOne(p, Vector3f(0, 0, 0));
    // A step of 0.01 s under a force of -10 adds -0.1 to the velocity.
    const float steps[4] = {0.01f, 0.01f, 0.01f, 0.01f};
    force.Update(settings, state, p, 0, 1, steps, 0);
    EXPECT_FLOAT_EQ(-0.1f, p.velocity[1][0]);

    // A world system turned about y: the local force along x acts along the system's x in the world.
    settings.moveWithTransform = kSimulationSpaceWorld;
    SetSystemMatrix(state, Rotated(Vector3f(0, 90, 0)));
    force.y.Reset(kMinMaxCurveScalar, 0.0f);
    force.x.Reset(kMinMaxCurveScalar, 1.0f);
    FillOne(p, Vector3f(0, 0, 0));
    force.Update(settings, state, p, 0, 1, steps, 0);
    // The expected push is taken from the matrix itself, so the test does not depend on which way
    // a positive turn about y goes.
    const Vector3f axis = state.localToWorld.MultiplyVector3(Vector3f(0.01f, 0, 0));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(axis[c], p.velocity[c][0], 1e-6f) << c;
    // A world force on a world system is scaled by the emitter.
    force.inWorldSpace = true;
    // The force of 1 is doubled by the emitter scale and lasts 0.01 s, giving 0.02. It acts along
    // world x although the system is still turned.
    state.emitterScale = Vector3f(2, 2, 2);
    FillOne(p, Vector3f(0, 0, 0));
    force.Update(settings, state, p, 0, 1, steps, 0);
    EXPECT_FLOAT_EQ(0.02f, p.velocity[0][0]);
}

TEST_F(ParticleModuleLoopTest, TheClosedFormForceIsWhatTheStepsSumTo)
{
    ForceModule force;
    force.y.Reset(kMinMaxCurveScalar, 3.0f);
    ParticleStorage p(kMemTempAlloc);
    // Lifetime 4 s at half its age: 2 s of a constant c gain 2c and c (2 s)^2 / 2.
    FillOne(p, Vector3f(0, 0, 0));
    p.invStartLifetime[0] = 0.25f;
    p.agePercent[0] = 50.0f;
    // The fill does not set positions, so they are zeroed wherever the closed form's travel is
    // compared.
    p.position[1][0] = 0.0f;
    force.UpdateProcedural(settings, state, p);
    // A force of 3 over 2 s gives a velocity of 3 * 2 = 6 and a distance of 3 * 2 * 2 / 2 = 6.
    EXPECT_FLOAT_EQ(6.0f, p.velocity[1][0]);
    EXPECT_FLOAT_EQ(6.0f, p.position[1][0]);
    EXPECT_EQ(0.0f, p.velocity[0][0]);

    // Every form, the three axes in different ones, against small steps over the same two seconds.
    const float dt = 0.0005f;
    const float steps[4] = {dt, dt, dt, dt};
    for (int form = 0; form < 5; ++form)
    {
        MakeForm(force.x, form, 1.0f);
        MakeForm(force.y, (form + 1) % 5, -2.0f);
        MakeForm(force.z, (form + 3) % 5, 0.5f);
        ParticleStorage closed(kMemTempAlloc), stepped(kMemTempAlloc);
        // Both stores get the same seed from the fill, so forms that pick between two values pick
        // the same one on both sides.
        for (ParticleStorage* q : {&closed, &stepped})
        {
            FillOne(*q, Vector3f(0, 0, 0));
            q->invStartLifetime[0] = 0.25f;
            for (int c = 0; c < 3; ++c)
                q->position[c][0] = 0.0f;
        }
        closed.agePercent[0] = 50.0f;
        force.UpdateProcedural(settings, state, closed);
        // 4000 steps of 0.0005 s make up the 2 s that the closed form covers in one call.
        for (int step = 0; step < 4000; ++step)
        {
            // The force at the step's middle age, as the exact sums take it.
            stepped.agePercent[0] = (step + 0.5f) * dt * 25.0f;
            // Update changes the velocity alone, so the test moves the particle itself. It uses
            // the mean of the velocities before and after the step, which is exact while the force
            // is constant in the step and close otherwise; the tolerance below covers the rest.
            float before[3];
            for (int c = 0; c < 3; ++c)
                before[c] = stepped.velocity[c][0];
            force.Update(settings, state, stepped, 0, 1, steps, 0);
            for (int c = 0; c < 3; ++c)
                stepped.position[c][0] += 0.5f * (before[c] + stepped.velocity[c][0]) * dt;
        }
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(stepped.velocity[c][0], closed.velocity[c][0], 2e-3f) << "form " << form << " axis " << c;
            EXPECT_NEAR(stepped.position[c][0], closed.position[c][0], 2e-3f) << "form " << form << " axis " << c;
        }
    }
}

TEST_F(ParticleModuleLoopTest, PerFrameForcesChangeEachStepAndRepeatAfterAReseed)
{
    ForceModule force;
    force.x.Reset(kMinMaxCurveTwoScalars, 10.0f);
    force.x.SetMinScalar(0.0f);
    // With a step of one second, the gain in velocity equals the force that was drawn.
    const float steps[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    auto twoSteps = [&](ForceModule& m)
    {
        // A fresh store gives the particle the same seed in each call, so results from two calls
        // can be compared directly.
        ParticleStorage p(kMemTempAlloc);
        FillOne(p, Vector3f(0, 0, 0));
        m.Update(settings, state, p, 0, 1, steps, 0);
        const float first = p.velocity[0][0];
        m.Update(settings, state, p, 0, 1, steps, 0);
        return std::make_pair(first, p.velocity[0][0] - first);
    };
    const auto fixed = twoSteps(force);
    // Without per-frame draws the random value comes from the particle's seed and does not change
    // between steps.
    EXPECT_EQ(fixed.first, fixed.second);
    force.randomizePerFrame = true;
    // Seeded after the first pair of steps, so nothing that happened to the stream earlier can
    // affect the draws.
    force.random.SetSeed(7);
    const auto drawn = twoSteps(force);
    EXPECT_NE(drawn.first, drawn.second);
    ForceModule other;
    other.x = force.x;
    other.randomizePerFrame = true;
    other.random.SetSeed(7);
    // A second module with the same curve and seed must repeat both draws, so the stream depends
    // on its seed and not on the module or its past.
    EXPECT_EQ(drawn, twoSteps(other));
}

TEST_F(ParticleModuleLoopTest, ForceBoundsHoldTheDoubleIntegralOverTheLifetime)
{
    ForceModule force;
    float box[6];
    // A constant c over a life of 3 s carries a particle c * 3 * 3 / 2, which is 18 for 4 and -18
    // for -4. The other end of the range is 0, since the box also holds the starting point.
    for (const auto& row : {std::pair<float, std::pair<float, float>>{4.0f, {0.0f, 18.0f}}, {-4.0f, {-18.0f, 0.0f}}})
    {
        force.y.Reset(kMinMaxCurveScalar, row.first);
        force.CalculateProceduralBounds(box, Matrix4x4f::identity, 3.0f);
        // Index 1 is the lower and index 4 the upper bound on y, the axis of the force.
        EXPECT_FLOAT_EQ(row.second.first, box[1]) << row.first;
        EXPECT_FLOAT_EQ(row.second.second, box[4]) << row.first;
    }
}

TEST_F(ParticleModuleLoopTest, SpinsAddUpWithOneDirectionPerParticle)
{
    RotationModule rotation;
    RotationBySpeedModule bySpeed;
    ParticleStorage p(kMemTempAlloc);
    Fill(p, 64, false);
    for (size_t i = 0; i < 64; ++i)
        p.angularVelocity[2][i] = 0.0f;
    rotation.Update(p, 0.0f, 0, 64);
    // With no particles flipped, the default spin is pi / 4 radians per second, or 45 degrees.
    for (size_t i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ(0.7853982f, p.angularVelocity[2][i]) << i;
    // Every particle turns the other way at 1, about half at 0.5, each the same way under both modules.
    rotation.curve.Reset(kMinMaxCurveScalar, 1.0f);
    // A constant curve has the same value at any speed, so the random velocities do not matter
    // here.
    bySpeed.curve.Reset(kMinMaxCurveScalar, 2.0f);
    // The second number is the exact count of particles turning the other way, or -1 where just a
    // rough share can be expected.
    for (const auto& row : {std::pair<float, int>{1.0f, 64}, {0.5f, -1}})
    {
        for (size_t i = 0; i < 64; ++i)
            p.angularVelocity[2][i] = 0.0f;
        rotation.Update(p, row.first, 0, 64);
        bySpeed.Update(p, row.first, 0, 64);
        int negative = 0;
        for (size_t i = 0; i < 64; ++i)
        {
            // The spins of 1 and 2 add up to 3 when both modules turn a particle the same way. Had
            // they chosen separately, some particles would end at 1.
            EXPECT_FLOAT_EQ(3.0f, std::fabs(p.angularVelocity[2][i])) << i;
            negative += p.angularVelocity[2][i] < 0.0f ? 1 : 0;
        }
        if (row.second >= 0)
            EXPECT_EQ(row.second, negative);
        else
        {
            // About half of 64 would be 32; the wide margins allow for the scatter of the seeds.
            EXPECT_GT(negative, 16);
            EXPECT_LT(negative, 48);
        }
    }
    // Range (0, 10), a line from 0 to 2, speed 5: one radian per second.
    bySpeed.range = Vector2f(0.0f, 10.0f);
    bySpeed.curve.Reset(kMinMaxCurveCurve, 2.0f);
    // The mode has changed from a constant to a curve, so the polynomial form must be built and
    // its flag set again before evaluation, as MakeForm does.
    bySpeed.curve.SetPolynomialValid(bySpeed.curve.BuildCurves());
    FillOne(p, Vector3f(0, 5, 0));
    p.enableAngularVelocity();
    // FillOne leaves a random spin behind, which would be added to the result. From zero, speed 5
    // of 10 reads the middle of the line, 1.
    p.angularVelocity[2][0] = 0.0f;
    bySpeed.Update(p, 0.0f, 0, 1);
    EXPECT_NEAR(1.0f, std::fabs(p.angularVelocity[2][0]), 1e-5f);
}
