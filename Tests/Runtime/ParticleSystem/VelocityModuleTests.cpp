#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Math/EulerAngles.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/VelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
const char* const kMixedModes = "Particle Velocity curves must all be in the same mode";

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
    curve.InvalidateCache();
}

// Forms 0-4 as the loops name them: two constants, a constant, two polynomial curves, one polynomial
// curve, and keyframe curves too long for the polynomial form, two of them or one; member picks each
// member's keys.
void SetForm(MinMaxCurve& curve, int form, float scale, int member, bool twoKeyframeCurves = true)
{
    const float lean = 0.2f * static_cast<float>(member);
    switch (form)
    {
        case 0:
            curve.Reset(kMinMaxCurveTwoScalars, scale);
            curve.SetMinScalar(-0.5f * scale + lean);
            break;
        case 1:
            curve.Reset(kMinMaxCurveScalar, scale * (1.0f - lean));
            break;
        case 2:
            curve.Reset(kMinMaxCurveTwoCurves, scale);
            SetKeys(curve.GetOrCreateMinCurve(), {Keyframe(0.0f, -0.4f + lean), Keyframe(1.0f, 0.6f)});
            break;
        case 3:
            curve.Reset(kMinMaxCurveCurve, scale);
            SetKeys(curve.GetOrCreateMaxCurve(), {Keyframe(0.0f, 0.3f), Keyframe(0.5f, 1.0f - lean), Keyframe(1.0f, -0.2f)});
            break;
        default:
            curve.Reset(twoKeyframeCurves ? kMinMaxCurveTwoCurves : kMinMaxCurveCurve, scale);
            SetKeys(curve.GetOrCreateMaxCurve(), {Keyframe(0.0f, 0.1f), Keyframe(0.3f, 0.9f - lean),
                                                  Keyframe(0.6f, -0.4f), Keyframe(1.0f, 1.0f)});
            if (twoKeyframeCurves)
                SetKeys(curve.GetOrCreateMinCurve(), {Keyframe(0.0f, -0.3f), Keyframe(1.0f, 0.2f + lean)});
            break;
    }
    curve.SetPolynomialValid(curve.BuildCurves());
}

void SetTriple(MinMaxCurve* const curves[3], int form, float scale, bool twoKeyframeCurves = true)
{
    for (int k = 0; k < 3; ++k)
        SetForm(*curves[k], form, scale, k, twoKeyframeCurves);
}

// n particles with varied positions, ages, seeds and animated velocities; room for exactly three
// more, which a last group may write.
void Fill(ParticleStorage& p, size_t n, bool modifiers)
{
    p.reserve(n + 3);
    if (modifiers)
        p.enableSpeedModifier();
    p.resize(n);
    uint32_t state = 777u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (size_t i = 0; i < n; ++i)
    {
        for (int c = 0; c < 3; ++c)
        {
            p.position[c][i] = (next() - 0.5f) * 8.0f;
            p.velocity[c][i] = 0.0f;
            p.animatedVelocity[c][i] = (next() - 0.5f) * 2.0f;
        }
        p.agePercent[i] = next() * 100.0f;
        p.invStartLifetime[i] = 0.5f;
        p.randomSeed[i] = state;
        if (modifiers)
            p.speedModifier[i] = 1.0f;
    }
}

// One particle at a place, at rest, with the given modifier (none when negative).
void FillOne(ParticleStorage& p, Vector3f at, float modifier = -1.0f)
{
    Fill(p, 1, modifier >= 0.0f);
    for (int c = 0; c < 3; ++c)
    {
        p.position[c][0] = at[c];
        p.animatedVelocity[c][0] = 0.0f;
    }
    if (modifier >= 0.0f)
        p.speedModifier[0] = modifier;
}

template <class Array> std::vector<uint32_t> Bits(const Array& a, size_t first, size_t end)
{
    std::vector<uint32_t> bits(end - first);
    std::memcpy(bits.data(), a.data() + first, bits.size() * 4);
    return bits;
}

Vector3f Animated(const ParticleStorage& p, size_t i)
{
    return Vector3f(p.animatedVelocity[0][i], p.animatedVelocity[1][i], p.animatedVelocity[2][i]);
}

void SetSystemMatrix(ParticleSystemState& state, const Matrix4x4f& localToWorld)
{
    state.localToWorld = localToWorld;
    InvertMatrix4x4Full(localToWorld, state.worldToLocal);
}

class VelocityModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module.SetEnabled(true);
        settings.moveWithTransform = kSimulationSpaceLocal;
    }
    void Step(ParticleStorage& p, float dt)
    {
        const float steps[4] = {dt, dt, dt, dt};
        module.Update(settings, state, p, 0, p.count(), steps, 0);
    }

    VelocityModule module;
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
};
} // namespace

TEST_F(VelocityModuleTest, TriplesOfMixedModesLogAndWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(VelocityModule&)> mix;
        bool closedForm;
    };
    const Case cases[] = {
        {"linear", [](VelocityModule& m) { m.x.Reset(kMinMaxCurveCurve, 1.0f); }, false},
        {"orbital", [](VelocityModule& m) { m.orbitalY.Reset(kMinMaxCurveTwoScalars, 1.0f); m.orbitalX.Reset(kMinMaxCurveScalar, 2.0f); }, false},
        {"offset", [](VelocityModule& m) { m.radial.Reset(kMinMaxCurveScalar, 1.0f); m.orbitalOffsetZ.Reset(kMinMaxCurveCurve, 3.0f); }, false},
        {"closed form", [](VelocityModule& m) { m.z.Reset(kMinMaxCurveTwoScalars, 2.0f); }, true},
    };
    for (const Case& c : cases)
    {
        module.ResetToDefaults();
        module.speedModifier.Reset(kMinMaxCurveScalar, 3.0f);
        module.y.Reset(kMinMaxCurveScalar, 5.0f);
        c.mix(module);
        ParticleStorage p(kMemTempAlloc);
        Fill(p, 6, true);
        const std::vector<uint32_t> before[] = {Bits(p.animatedVelocity[0], 0, 9), Bits(p.animatedVelocity[1], 0, 9),
                                                Bits(p.position[0], 0, 9), Bits(p.speedModifier, 0, 9)};
        TestLogRecorder log;
        if (c.closedForm)
            module.UpdateClosedForm(settings, state, p);
        else
            Step(p, 0.1f);
        EXPECT_EQ(1u, log.Count(kMixedModes)) << c.name;
        const std::vector<uint32_t> after[] = {Bits(p.animatedVelocity[0], 0, 9), Bits(p.animatedVelocity[1], 0, 9),
                                               Bits(p.position[0], 0, 9), Bits(p.speedModifier, 0, 9)};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(before[k], after[k]) << c.name << " array " << k;
    }
}

TEST_F(VelocityModuleTest, LinearVelocityIsAddedInTheSimulationSpace)
{
    ParticleStorage p(kMemTempAlloc);
    Fill(p, 5, false);
    const std::vector<float> x(p.animatedVelocity[0].begin(), p.animatedVelocity[0].end());
    module.x.Reset(kMinMaxCurveScalar, 2.0f);
    Step(p, 0.02f);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(x[i] + 2.0f, p.animatedVelocity[0][i]) << i;

    // A world velocity in a world system stretched along x.
    settings.moveWithTransform = kSimulationSpaceWorld;
    state.emitterScale = Vector3f(2.0f, 1.0f, 1.0f);
    module.x.Reset(kMinMaxCurveScalar, 1.0f);
    module.inWorldSpace = true;
    ParticleStorage one(kMemTempAlloc);
    FillOne(one, Vector3f(1, 2, 3));
    Step(one, 0.02f);
    EXPECT_EQ(Vector3f(2.0f, 0.0f, 0.0f), Animated(one, 0));
}

TEST_F(VelocityModuleTest, OrbitsAndRadialPushesTravelTheirStepThroughTheAnimatedVelocity)
{
    struct Case
    {
        const char* name;
        float orbitalY, radial, dt, modifier;
        Vector3f at, expected;
    };
    const float halfPi = 1.5707964f;
    // δ of a 0.2 radian turn about y from (1, 0, 0), travelled in 0.1 s after the core's doubling.
    const Vector3f turned(std::cos(0.2f) - 1.0f, 0.0f, -std::sin(0.2f));
    const Case cases[] = {
        {"quarter turn", halfPi, 0.0f, 1.0f, -1.0f, Vector3f(1, 0, 0), Vector3f(-1, 0, -1)},
        {"radial", 0.0f, 2.0f, 0.5f, -1.0f, Vector3f(3, 4, 0), Vector3f(1.2f, 1.6f, 0)},
        {"at the centre", 0.0f, 5.0f, 0.5f, -1.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
        {"no time", 1.0f, 5.0f, 0.0f, -1.0f, Vector3f(3, 4, 0), Vector3f(0, 0, 0)},
        {"modifier 2", 1.0f, 0.0f, 0.1f, 2.0f, Vector3f(1, 0, 0), turned / 2.0f / 0.1f},
        {"modifier 0", 1.0f, 1.0f, 0.1f, 0.0f, Vector3f(1, 0, 0), Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        module.orbitalY.Reset(kMinMaxCurveScalar, c.orbitalY);
        module.radial.Reset(kMinMaxCurveScalar, c.radial);
        // A modifier curve of 1 keeps the stored modifier of the case.
        module.speedModifier.Reset(kMinMaxCurveScalar, c.modifier >= 0.0f ? c.modifier : 1.0f);
        ParticleStorage p(kMemTempAlloc);
        FillOne(p, c.at, c.modifier);
        Step(p, c.dt);
        const Vector3f got = Animated(p, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.expected[k], got[k], 2e-5f) << c.name << " axis " << k;
        if (c.expected == Vector3f(0, 0, 0))
        {
            EXPECT_EQ(Vector3f(0, 0, 0), got) << c.name;
        }
    }
}

// Every orbital, offset and radial form against the scalar form, with the linear and modifier forms
// cycling, in a turned world system with per-particle steps, over ranges of five from each start mod 4.
TEST_F(VelocityModuleTest, EveryLoopInstanceEqualsTheScalarFormFromAnyStart)
{
    settings.moveWithTransform = kSimulationSpaceWorld;
    state.emitterScale = Vector3f(1.5f, 0.5f, 2.0f);
    Matrix4x4f localToWorld;
    localToWorld.SetTRS(Vector3f(1, -2, 0.5f), EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.6f), kOrderZXY),
                        Vector3f(1.5f, 0.5f, 2.0f));
    SetSystemMatrix(state, localToWorld);
    MinMaxCurve* const linear[3] = {&module.x, &module.y, &module.z};
    MinMaxCurve* const orbital[3] = {&module.orbitalX, &module.orbitalY, &module.orbitalZ};
    MinMaxCurve* const offset[3] = {&module.orbitalOffsetX, &module.orbitalOffsetY, &module.orbitalOffsetZ};
    Matrix4x4f toSimulation, toLocal;
    GetModuleSpaceTransforms(true, false, state.localToWorld, state.worldToLocal, toSimulation, toLocal);
    int combination = 0;
    for (int o = 0; o < 5; ++o)
        for (int f = 0; f < 5; ++f)
            for (int r = 0; r < 5; ++r, ++combination)
            {
                SetTriple(orbital, o, 2.5f);
                // The keyframe forms blend for the orbit and the linear triple, not for the others.
                SetTriple(offset, f, 1.5f, false);
                SetForm(module.radial, r, 3.0f, 0, false);
                SetTriple(linear, combination % 5, 4.0f);
                SetForm(module.speedModifier, (combination / 5 + r) % 5, 1.5f, 1, combination % 2 == 0);
                module.inWorldSpace = combination % 2 == 0;
                const Matrix3x3f lin = GetModuleSpaceRotation(true, module.inWorldSpace, state.localToWorld,
                                                              state.worldToLocal, state.emitterScale);
                for (size_t first = 1; first <= 4; ++first)
                {
                    const size_t end = first + 5;
                    ParticleStorage wide(kMemTempAlloc), one(kMemTempAlloc);
                    Fill(wide, end, true);
                    Fill(one, end, true);
                    float steps[12];
                    for (size_t k = 0; k < 12; ++k)
                        steps[k] = k == 2 ? 0.0f : 0.01f + 0.004f * static_cast<float>(k);
                    module.Update(settings, state, wide, first, end, steps, 4);
                    VelocityOneByOne(module, one, first, end, steps, lin, toSimulation, toLocal);
                    const std::string at = std::to_string(o) + std::to_string(f) + std::to_string(r) + " from " +
                                           std::to_string(first);
                    for (int c = 0; c < 3; ++c)
                    {
                        EXPECT_EQ(Bits(one.animatedVelocity[c], 0, end), Bits(wide.animatedVelocity[c], 0, end)) << at;
                        EXPECT_EQ(Bits(one.position[c], 0, end), Bits(wide.position[c], 0, end)) << at;
                    }
                    EXPECT_EQ(Bits(one.speedModifier, 0, end), Bits(wide.speedModifier, 0, end)) << at;
                }
            }
}

// A polynomial keeps the scalar it was built with; the keyframe form reads the scalar of the moment.
TEST_F(VelocityModuleTest, OneOrbitalMemberWithoutItsPolynomialTurnsTheTripleToKeyframes)
{
    MinMaxCurve* const orbital[3] = {&module.orbitalX, &module.orbitalY, &module.orbitalZ};
    SetTriple(orbital, 2, 1.0f);
    for (MinMaxCurve* c : orbital)
        c->SetScalar(2.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The reference reads one step per particle.
    const float steps[8] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    for (bool keyframes : {false, true})
    {
        module.orbitalZ.SetPolynomialValid(!keyframes);
        ParticleStorage wide(kMemTempAlloc), one(kMemTempAlloc);
        Fill(wide, 8, false);
        Fill(one, 8, false);
        module.Update(settings, state, wide, 0, 8, steps, 0);
        // The reference evaluates every member in the triple's form, built here by hand.
        VelocityOneByOne(module, one, 0, 8, steps, Matrix3x3f::identity, identity, identity);
        EXPECT_EQ(Bits(one.animatedVelocity[1], 0, 8), Bits(wide.animatedVelocity[1], 0, 8)) << keyframes;
    }
    // Both forms ran, and they differ by the scalar.
    ParticleStorage polynomial(kMemTempAlloc), keyframe(kMemTempAlloc);
    Fill(polynomial, 4, false);
    Fill(keyframe, 4, false);
    module.orbitalZ.SetPolynomialValid(true);
    module.Update(settings, state, polynomial, 0, 4, steps, 0);
    module.orbitalZ.SetPolynomialValid(false);
    module.Update(settings, state, keyframe, 0, 4, steps, 0);
    EXPECT_NE(Bits(polynomial.animatedVelocity[1], 0, 4), Bits(keyframe.animatedVelocity[1], 0, 4));
}

TEST_F(VelocityModuleTest, OffsetsOfTwoConstantsDrawTheirOwnStream)
{
    module.radial.Reset(kMinMaxCurveScalar, 1.0f);
    MinMaxCurve* const offset[3] = {&module.orbitalOffsetX, &module.orbitalOffsetY, &module.orbitalOffsetZ};
    for (MinMaxCurve* c : offset)
    {
        c->Reset(kMinMaxCurveTwoScalars, 4.0f);
        c->SetMinScalar(-4.0f);
    }
    ParticleStorage p(kMemTempAlloc);
    Fill(p, 4, false);
    for (size_t i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            p.animatedVelocity[c][i] = 0.0f;
    Step(p, 0.5f);
    for (size_t i = 0; i < 4; ++i)
    {
        Rand stream = Rand::FromSeed(p.randomSeed[i] + 0x348BBBC3u);
        Vector3f centre;
        for (int c = 0; c < 3; ++c)
            centre[c] = -4.0f + stream.GetFloat() * 8.0f;
        const Vector3f away = Normalize(Vector3f(p.position[0][i], p.position[1][i], p.position[2][i]) - centre);
        // A push of radial × dt along the way from the centre, travelled in dt.
        const Vector3f got = Animated(p, i);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(away[c], got[c], 1e-4f) << i << " axis " << c;
    }
}

TEST_F(VelocityModuleTest, TheClosedFormMovesByTheIntegralAndAddsThePresentVelocity)
{
    struct Case
    {
        const char* name;
        std::function<void(MinMaxCurve&)> set;
        float agePercent, lifetime, moved, added;
    };
    const Case cases[] = {
        {"constant", [](MinMaxCurve& x) { x.Reset(kMinMaxCurveScalar, 3.0f); }, 50.0f, 2.0f, 3.0f, 3.0f},
        {"line", [](MinMaxCurve& x) { x.Reset(kMinMaxCurveCurve, 2.0f); }, 100.0f, 1.0f, 1.0f, 2.0f},
        {"at birth", [](MinMaxCurve& x) { x.Reset(kMinMaxCurveCurve, 2.0f); }, 0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        module.ResetToDefaults();
        c.set(module.x);
        // The other axes in x's mode, at 0.
        module.y.Reset(module.x.GetMode(), 0.0f);
        module.z.Reset(module.x.GetMode(), 0.0f);
        ParticleStorage p(kMemTempAlloc);
        FillOne(p, Vector3f(1, 1, 1));
        p.agePercent[0] = c.agePercent;
        p.invStartLifetime[0] = 1.0f / c.lifetime;
        module.UpdateClosedForm(settings, state, p);
        EXPECT_NEAR(1.0f + c.moved, p.position[0][0], 1e-5f) << c.name;
        EXPECT_NEAR(c.added, p.animatedVelocity[0][0], 1e-5f) << c.name;
        EXPECT_EQ(1.0f, p.position[1][0]) << c.name;
    }
}

TEST_F(VelocityModuleTest, TheBoundsMarginSpansTheLinearVelocityOverTheLifetime)
{
    module.x.Reset(kMinMaxCurveScalar, -2.0f);
    module.y.Reset(kMinMaxCurveScalar, 3.0f);
    Matrix4x4f swap;
    swap.SetIdentity();
    swap.Get(0, 0) = 0.0f;
    swap.Get(1, 1) = 0.0f;
    swap.Get(0, 1) = 1.0f;
    swap.Get(1, 0) = 1.0f;
    float box[6];
    module.GetBoundsMargin(box, swap, 5.0f);
    EXPECT_EQ((std::vector<float>{-10, 0, 0, 0, 15, 0}), std::vector<float>(box, box + 6));
    module.inWorldSpace = true;
    module.GetBoundsMargin(box, swap, 5.0f);
    EXPECT_EQ((std::vector<float>{0, -10, 0, 15, 0, 0}), std::vector<float>(box, box + 6));
}

// Every prefix that cuts a value fails without reading past it; whole records read back equal.
TEST_F(VelocityModuleTest, TheRecordReadsBackEqualAndATruncatedOneFails)
{
    EnsureCommonStringTable();
    module.inWorldSpace = true;
    module.y.Reset(kMinMaxCurveTwoCurves, 3.0f);
    SetKeys(module.y.GetOrCreateMinCurve(), {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 0.0f)});
    module.orbitalZ.Reset(kMinMaxCurveTwoScalars, 2.0f);
    module.radial.Reset(kMinMaxCurveCurve, -1.0f);
    module.speedModifier.Reset(kMinMaxCurveScalar, 0.5f);
    // The cut reads report what they miss.
    TestLogRecorder log;
    TypeTree tree;
    GenerateTree(module, tree);
    std::vector<std::string> names;
    for (TypeTreeIterator node = tree.Root().Children(); !node.IsNull(); node = node.Next())
        names.push_back(node.Name());
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "z", "orbitalX", "orbitalY", "orbitalZ", "orbitalOffsetX",
                                        "orbitalOffsetY", "orbitalOffsetZ", "radial", "speedModifier", "inWorldSpace"}),
              names);
    const std::vector<uint8_t> bytes = WriteStream(module);
    VelocityModule streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    EXPECT_EQ(bytes, WriteStream(streamed));
    EXPECT_EQ(bytes, WriteStream(converted));
    EXPECT_TRUE(converted.inWorldSpace);
    EXPECT_EQ(kMinMaxCurveTwoCurves, converted.y.GetMode());
    EXPECT_TRUE(converted.radial.IsPolynomialValid());
    for (size_t length = 0; length + 3 < bytes.size(); length += 3)
    {
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        VelocityModule cut, cutConverted;
        EXPECT_FALSE(ReadStream(prefix, cut)) << length;
        EXPECT_FALSE(ReadConverting(tree, prefix, cutConverted)) << length;
    }
}

// Two constants 1 to 3 in each setting (0 to 0 in the other members of its triple): every particle
// reads its own draw of the setting's stream.
TEST_F(VelocityModuleTest, EachSettingDrawsFromItsOwnStream)
{
    struct Case
    {
        const char* name;
        MinMaxCurve VelocityModule::*curve;
        // The setting's triple, or the setting alone.
        std::vector<MinMaxCurve VelocityModule::*> triple;
        uint32_t offset;
        int output;
        float dt;
        // The setting's value as the step left it in the particle.
        std::function<float(const ParticleStorage&, size_t)> read;
        float tolerance;
    };
    using V = VelocityModule;
    const auto animated = [](int axis)
    { return [axis](const ParticleStorage& p, size_t i) { return p.animatedVelocity[axis][i]; }; };
    const Case cases[] = {
        {"speed modifier",
         &V::speedModifier,
         {&V::speedModifier},
         0xBA821F34u,
         1,
         0.1f,
         [](const ParticleStorage& p, size_t i) { return p.speedModifier[i]; },
         0.0f},
        {"x", &V::x, {&V::x, &V::y, &V::z}, 0xE0FBD834u, 1, 0.1f, animated(0), 0.0f},
        {"z", &V::z, {&V::x, &V::y, &V::z}, 0xE0FBD834u, 3, 0.1f, animated(2), 0.0f},
        // From (0, 5, 0) a push straight up, and a small turn about z that travels along -x.
        {"radial", &V::radial, {&V::radial}, 0xCAB3921Du, 1, 0.5f, animated(1), 1e-5f},
        {"orbital z",
         &V::orbitalZ,
         {&V::orbitalX, &V::orbitalY, &V::orbitalZ},
         0xD1293BACu,
         3,
         0.01f,
         [](const ParticleStorage& p, size_t i) { return -p.animatedVelocity[0][i] / 5.0f; },
         2e-3f},
    };
    for (const Case& c : cases)
    {
        module.ResetToDefaults();
        for (MinMaxCurve VelocityModule::*member : c.triple)
            (module.*member).Reset(kMinMaxCurveTwoScalars, 0.0f);
        (module.*c.curve).Reset(kMinMaxCurveTwoScalars, 3.0f);
        (module.*c.curve).SetMinScalar(1.0f);
        ParticleStorage p(kMemTempAlloc);
        Fill(p, 8, c.curve == &VelocityModule::speedModifier);
        for (size_t i = 0; i < 8; ++i)
            for (int axis = 0; axis < 3; ++axis)
            {
                p.position[axis][i] = axis == 1 ? 5.0f : 0.0f;
                p.animatedVelocity[axis][i] = 0.0f;
            }
        Step(p, c.dt);
        for (size_t i = 0; i < 8; ++i)
        {
            Rand stream = Rand::FromSeed(p.randomSeed[i] + c.offset);
            float r = 0.0f;
            for (int k = 0; k < c.output; ++k)
                r = stream.GetFloat();
            EXPECT_NEAR(1.0f + r * 2.0f, c.read(p, i), c.tolerance) << c.name << " particle " << i;
        }
    }
}

// The orbit's four-lane sine and cosine against the lane-by-lane form the scalar step uses: the same
// bits for signed zeros, turns and their halves and quarters (rounding ties), large and tiny angles,
// and within the polynomial's error of the library.
TEST(VelocityOrbitSinCos, FourLanesEqualTheLaneByLaneForm)
{
    const float turn = 6.2831855f;
    const float angles[][4] = {{0.0f, -0.0f, turn, -turn},
                               {turn * 0.5f, -turn * 0.5f, turn * 0.25f, -turn * 0.75f},
                               {1e-20f, -3e-7f, 12345.678f, -98765.43f},
                               {0.7853982f, 2.0f, -19.5f, 20.0f}};
    for (const auto& theta : angles)
    {
        float sines[4], cosines[4];
        shape4::SinCos4(theta, sines, cosines);
        Lane4f sine;
        const Lane4f cosine = shape4::SinCos4(Lane4Load(theta), sine);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(Lane4Bits(sine)[k], Lane4Bits(Lane4Splat(sines[k]))[k]) << theta[k];
            EXPECT_EQ(Lane4Bits(cosine)[k], Lane4Bits(Lane4Splat(cosines[k]))[k]) << theta[k];
            if (std::fabs(theta[k]) <= 20.0f)
            {
                EXPECT_NEAR(sine[k], std::sin(static_cast<double>(theta[k])), 2e-6) << theta[k];
                EXPECT_NEAR(cosine[k], std::cos(static_cast<double>(theta[k])), 2e-6) << theta[k];
            }
        }
    }
}
