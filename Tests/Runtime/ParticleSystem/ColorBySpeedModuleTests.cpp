/*
 * Compares the colour-by-speed module's Update bit for bit with ColorBySpeedOneByOne, which serves
 * as the reference, for each gradient form in a table and from several start indices. Set turns a
 * row of the table into a filled gradient, with MakeGradient supplying the keys. The remaining
 * tests use small hand-computed cases: clamping of the speed, rounding of the channel product, a
 * random colour that depends on the seed, and the tint of a single particle record.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Tests/Runtime/ParticleSystem/ModuleTestParticles.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"

namespace
{
// The shift moves the second colour key later and the middle alpha key earlier, so two gradients
// built here differ in key times: 0.15 puts them at 0.40 and 0.35. It must stay below 0.35, or the
// second colour key would pass the third at 0.6.
void MakeGradient(Gradient& g, bool fixed, float shift)
{
    const GradientColorKey colors[] = {{ColorRGBAf(1.0f, 0.0f, 0.2f), 0.0f},
                                       {ColorRGBAf(0.1f, 0.9f, 0.5f), 0.25f + shift},
                                       {ColorRGBAf(0.7f, 0.3f, 1.0f), 0.6f},
                                       {ColorRGBAf(0.0f, 1.0f, 0.0f), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.25f, 0.5f - shift}, {0.8f, 1.0f}};
    g.SetColorKeys(colors, 4);
    g.SetAlphaKeys(alphas, 3);
    g.SetMode(fixed ? kGradientModeFixed : kGradientModeBlend);
}

// The fixed flags are applied to both gradients whatever the mode, but a flag matters only where
// the mode reads that gradient.
struct GradientForm
{
    const char* name;
    uint16_t mode;
    bool maxFixed;
    bool minFixed;
};

// The seven loops: a blended and a fixed gradient, two gradients in the four key-mode pairs, and the
// general loop (here two colours; colour and random colour below).
const GradientForm kForms[] = {
    {"blend", kMinMaxGradientGradient, false, false},
    {"fixed", kMinMaxGradientGradient, true, false},
    {"blend/blend", kMinMaxGradientTwoGradients, false, false},
    {"max fixed", kMinMaxGradientTwoGradients, true, false},
    {"min fixed", kMinMaxGradientTwoGradients, false, true},
    {"fixed/fixed", kMinMaxGradientTwoGradients, true, true},
    {"two colours", kMinMaxGradientTwoColors, false, false},
    {"colour", kMinMaxGradientColor, false, false},
    {"random colour", kMinMaxGradientRandomColor, true, false},
};

// Both colours and both gradients are filled for all modes, with different contents, so a loop
// that reads the wrong source gives a wrong colour instead of passing by luck.
void Set(MinMaxGradient& g, const GradientForm& form)
{
    g.Reset(form.mode);
    g.minColor = ColorRGBAf(0.1f, 0.8f, 0.3f, 0.5f);
    g.maxColor = ColorRGBAf(0.9f, 0.2f, 0.6f, 1.0f);
    MakeGradient(g.GetOrCreateMaxGradient(), form.maxFixed, 0.0f);
    MakeGradient(g.GetOrCreateMinGradient(), form.minFixed, 0.15f);
}

uint32_t Word(ColorRGBA32 c)
{
    uint32_t w;
    std::memcpy(&w, &c, 4);
    return w;
}
} // namespace

TEST(ColorBySpeedModuleTest, EachLoopEqualsItsScalarFormFromAnyStart)
{
    ColorBySpeedModule module;
    module.range = Vector2f(1.0f, 9.0f);
    // Ending at 301 from starts 1 to 4 leaves 300, 299, 298 and 297 particles, which covers each
    // remainder of a division by four.
    const size_t count = 301;
    for (const GradientForm& form : kForms)
        for (size_t first : {size_t(1), size_t(2), size_t(3), size_t(4)})
        {
            Set(module.gradient, form);
            ParticleStorage p(kMemTempAlloc);
            FillMovingParticles(p, count);
            // The three spare entries leave room for groups of four: from 4, the last group would
            // end at 304. The scalar copy is taken before Update runs, so both forms start from
            // the same colours, and the comparison leaves the spare entries out.
            std::vector<ColorRGBA32> wide(p.color.data(), p.color.data() + count + 3), scalar = wide;
            module.Update(p, wide.data(), first, count);
            ColorBySpeedOneByOne(module, p, scalar.data(), first, count);
            EXPECT_EQ(ArrayBits(scalar, count), ArrayBits(wide, count)) << form.name << " from " << first;
        }
}

TEST(ColorBySpeedModuleTest, ChannelsMultiplyRoundedAndSpeedsOutsideTheRangeClamp)
{
    ColorBySpeedModule module;
    module.range = Vector2f(2.0f, 4.0f);
    // Black at speed 2 and below, white at 4 and above.
    const GradientColorKey keys[] = {{ColorRGBAf(0, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 1, 1, 1), 1.0f}};
    module.gradient.Reset(kMinMaxGradientGradient);
    module.gradient.GetOrCreateMaxGradient().SetColorKeys(keys, 2);
    ParticleStorage p(kMemTempAlloc);
    FillMovingParticles(p, 4);
    // Over the range 2 to 4 these map to -1, -0.5, 1 and 24, which clamp to 0, 0, 1 and 1.
    const float speeds[4] = {0.0f, 1.0f, 4.0f, 50.0f};
    std::vector<ColorRGBA32> colors(4, ColorRGBA32(255, 128, 0, 200));
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
        {
            // All motion is put on one axis and the animated velocity is cleared, so the speed is
            // exactly the listed value.
            p.velocity[c][i] = c == 1 ? speeds[i] : 0.0f;
            p.animatedVelocity[c][i] = 0.0f;
        }
    module.Update(p, colors.data(), 0, 4);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 200), colors[0]);
    EXPECT_EQ(colors[0], colors[1]);
    // One unit of slack allows for rounding when the gradient is evaluated at its last key.
    EXPECT_GE(colors[2].r, 254);
    EXPECT_EQ(colors[2], colors[3]);
    // A grey of 128 halves 255 to 128; 0 stays 0.
    module.gradient.Reset(kMinMaxGradientColor);
    module.gradient.maxColor = ColorRGBAf(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);
    std::vector<ColorRGBA32> grey(4, ColorRGBA32(255, 0, 255, 255));
    module.Update(p, grey.data(), 0, 4);
    EXPECT_EQ(ColorRGBA32(128, 0, 128, 255), grey[3]);
}

TEST(ColorBySpeedModuleTest, ARandomColourIgnoresTheSpeed)
{
    ColorBySpeedModule module;
    // Index 8 is the random colour row of kForms; moving rows in that table means changing this
    // index.
    Set(module.gradient, kForms[8]);
    ParticleStorage p(kMemTempAlloc);
    FillMovingParticles(p, 8);
    for (int i = 4; i < 8; ++i)
    {
        // The second four particles repeat the seeds of the first four but get other velocities,
        // so equal colours show that the seed alone made the choice.
        p.randomSeed[i] = p.randomSeed[i - 4];
        for (int c = 0; c < 3; ++c)
            p.velocity[c][i] = p.velocity[c][i - 4] * 7.0f + 3.0f;
    }
    std::vector<ColorRGBA32> colors(8, ColorRGBA32(200, 200, 200, 200));
    module.Update(p, colors.data(), 0, 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colors[i], colors[i + 4]) << i;
}

TEST(ColorBySpeedModuleTest, TheSingleTintMatchesTheLoopsUnderWhiteAndRoundsDown)
{
    ColorBySpeedModule module;
    ParticleSystemParticle record = {};
    record.velocity = Vector3f(0.3f, 0.0f, 0.4f);
    ColorRGBA32 c(200, 255, 0, 200);
    // EvaluateSingle returns the tint and also multiplies the colour passed to it in place. The
    // gradient has not been touched yet, and its white tint leaves the colour as it was.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), module.EvaluateSingle(record, c));
    EXPECT_EQ(ColorRGBA32(200, 255, 0, 200), c);
    module.gradient.Reset(kMinMaxGradientColor);
    module.gradient.maxColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(ColorRGBA32(128, 128, 128, 255), module.EvaluateSingle(record, c));
    // The tint of 128 gives 200 * 128 / 255 = 100.4, stored as 100, and 255 becomes 128; the
    // tint's alpha of 255 keeps 200.
    EXPECT_EQ(ColorRGBA32(100, 128, 0, 200), c);
    EXPECT_NE(0u, Word(c));
}
