/*
 * Runs the custom data module directly on a particle store and checks what lands in its two
 * streams of four components. Born makes particles with known seeds and one shared age, Line
 * prepares a straight curve, and Update then writes the range it is given. Curves and gradients
 * follow the age, while random choices follow the particle's seed, so the same seeds at another
 * age must give the same choice.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/ParticleSystem/Modules/CustomDataModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
// n new particles (custom data all 0) of varied seeds, at age percent age.
void Born(ParticleStorage& p, size_t n, float age)
{
    p.reserve(n + 3);
    // Both streams are enabled even where the module uses one, so a test can read the other and
    // see that it still holds zeroes.
    p.enableCustomData(0);
    p.enableCustomData(1);
    p.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        p.agePercent[i] = age;
        // The multiplication spreads neighbouring indices over the 32-bit range and the cast drops
        // the higher bits, so the seeds are the same in every run.
        p.randomSeed[i] = static_cast<uint32_t>(i * 2654435761u + 17u);
    }
}

// Ages change while the seeds stay, which separates values tied to age from values tied to the
// particle.
void Age(ParticleStorage& p, float age)
{
    for (size_t i = 0; i < p.count(); ++i)
        p.agePercent[i] = age;
}

void Line(MinMaxCurve& curve, float from, float to)
{
    curve.Reset(kMinMaxCurveCurve, 1.0f);
    Keyframe keys[] = {Keyframe(0.0f, from), Keyframe(1.0f, to)};
    // The keys are 1 apart in time, so a slope of to minus from at both ends makes the curve a
    // straight line and expected values simple: from 0 to 2, the value at a quarter is 0.5.
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = to - from;
    curve.GetOrCreateMaxCurve().AssignKeys(keys, keys + 2);
    curve.GetOrCreateMaxCurve().InvalidateCache();
    curve.SetPolynomialValid(curve.BuildCurves());
}
} // namespace

TEST(CustomDataModuleTest, VectorStreamsWriteTheirComponentsAndLeaveTheRest)
{
    CustomDataModule module;
    module.mode[0] = kCustomDataVector;
    module.vectorComponentCount[0] = 2;
    Line(module.vector[0][0], 0.0f, 2.0f);
    module.vector[0][1].Reset(kMinMaxCurveScalar, -3.5f);
    // The third curve is set although the count is 2. Its 9 must not appear, and component 2 keeps
    // the 0 it was born with.
    module.vector[0][2].Reset(kMinMaxCurveScalar, 9.0f);
    ParticleStorage p(kMemTempAlloc);
    Born(p, 6, 25.0f);
    module.Update(p, 0, p.count());
    for (size_t i = 0; i < p.count(); ++i)
    {
        EXPECT_FLOAT_EQ(0.5f, p.customData[0][0][i]) << i;
        EXPECT_EQ(-3.5f, p.customData[0][1][i]) << i;
        EXPECT_EQ(0.0f, p.customData[0][2][i]) << i;
        EXPECT_EQ(0.0f, p.customData[0][3][i]) << i;
        // The disabled stream is not touched.
        EXPECT_EQ(0.0f, p.customData[1][0][i]) << i;
    }
}

TEST(CustomDataModuleTest, EachComponentDrawsItsOwnRandomValue)
{
    CustomDataModule module;
    module.mode[1] = kCustomDataVector;
    for (MinMaxCurve& c : module.vector[1])
    {
        c.Reset(kMinMaxCurveTwoScalars, 10.0f);
        c.SetMinScalar(0.0f);
    }
    ParticleStorage p(kMemTempAlloc);
    Born(p, 8, 0.0f);
    module.Update(p, 0, p.count());
    for (size_t i = 0; i < p.count(); ++i)
    {
        // The four curves are identical, so two components can differ only through their random
        // values. If they shared one draw, each pair would be equal.
        EXPECT_NE(p.customData[1][0][i], p.customData[1][1][i]) << i;
        EXPECT_NE(p.customData[1][2][i], p.customData[1][3][i]) << i;
    }
    // The values belong to the particle: a later step gives the same ones.
    const float first = p.customData[1][0][3];
    Age(p, 80.0f);
    module.Update(p, 0, p.count());
    EXPECT_EQ(first, p.customData[1][0][3]);
}

TEST(CustomDataModuleTest, ColourStreamsFillAllFourComponentsWhateverTheCount)
{
    struct Case
    {
        const char* name;
        uint16_t mode;
    };
    const Case cases[] = {{"two colours", kMinMaxGradientTwoColors}, {"random colour", kMinMaxGradientRandomColor}};
    for (const Case& c : cases)
    {
        CustomDataModule module;
        module.mode[0] = kCustomDataColor;
        // A count of 1 would limit a vector stream to its first component; a colour stream must
        // still write all four.
        module.vectorComponentCount[0] = 1;
        MinMaxGradient& g = module.color[0];
        g.Reset(c.mode);
        g.minColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
        g.maxColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        // Both cases get the two colours and the gradient, and the mode decides which is used.
        // Either way the ends are black and white, so red, green and blue stay equal and one grey
        // value stands for the draw.
        const GradientColorKey keys[] = {{ColorRGBAf(0.0f, 0.0f, 0.0f), 0.0f}, {ColorRGBAf(1.0f, 1.0f, 1.0f), 1.0f}};
        g.GetOrCreateMaxGradient().SetColorKeys(keys, 2);
        ParticleStorage p(kMemTempAlloc);
        Born(p, 8, 10.0f);
        module.Update(p, 0, p.count());
        ParticleStorage later(kMemTempAlloc);
        // The seeds match those of the first store and only the age differs, so each particle must
        // show the same grey in both.
        Born(later, 8, 90.0f);
        module.Update(later, 0, later.count());
        float lowest = 1.0f, highest = 0.0f;
        for (size_t i = 0; i < p.count(); ++i)
        {
            const float grey = p.customData[0][0][i];
            EXPECT_EQ(grey, p.customData[0][1][i]) << c.name << " " << i;
            EXPECT_EQ(grey, p.customData[0][2][i]) << c.name << " " << i;
            EXPECT_EQ(1.0f, p.customData[0][3][i]) << c.name << " " << i;
            // The colour does not change with age.
            EXPECT_EQ(grey, later.customData[0][0][i]) << c.name << " " << i;
            lowest = std::min(lowest, grey);
            highest = std::max(highest, grey);
        }
        // The bounds start reversed, at 1 and 0, so this passes only if at least two particles got
        // different greys.
        EXPECT_LT(lowest, highest) << c.name << ": one grey level per particle";
    }
}

TEST(CustomDataModuleTest, AGradientStreamFollowsTheAgeInFloats)
{
    CustomDataModule module;
    module.mode[1] = kCustomDataColor;
    module.color[1].Reset(kMinMaxGradientGradient);
    const GradientColorKey keys[] = {{ColorRGBAf(0.0f, 1.0f, 0.0f), 0.0f}, {ColorRGBAf(1.0f, 0.0f, 0.0f), 1.0f}};
    module.color[1].GetOrCreateMaxGradient().SetColorKeys(keys, 2);
    ParticleStorage p(kMemTempAlloc);
    Born(p, 4, 25.0f);
    module.Update(p, 0, p.count());
    // Not rounded to bytes.
    EXPECT_NEAR(0.25f, p.customData[1][0][2], 1e-4f);
    // At 25 percent from green to red, green is 0.75. Rounded to a byte it would be 191 of 255, or
    // 0.7490, which is about ten times the tolerance away.
    EXPECT_NEAR(0.75f, p.customData[1][1][2], 1e-4f);
}
