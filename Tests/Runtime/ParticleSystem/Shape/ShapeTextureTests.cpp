/*
 * Checks how a texture colours and ends particles, first on the sampler alone and then through the
 * module. The sampler tests pass in small pixel arrays packed as 32-bit integers, so clipping,
 * filtering and rounding can be compared exactly. The object tests use real textures, which the
 * module picks up in PrepareForUpdate before any particle is placed.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include "Tests/Runtime/ParticleSystem/Shape/ShapeObjectTestSupport.h"

namespace
{
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Red takes the lowest byte and alpha the highest: Pack(1, 2, 3, 4) is 0x04030201.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

struct ClipCase
{
    const char* name;
    float threshold;
    bool colourAffects;
    bool alphaAffects;
    uint32_t sample;
    uint32_t clipped;
};

class ShapeTextureClipTest : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(ShapeTextureClipTest, ClipsOnAlphaAndKeepsOnlyWhatItMayAffect)
{
    const ClipCase& c = GetParam();
    ShapeModule module;
    module.m_TextureClipThreshold = c.threshold;
    module.m_TextureColorAffectsParticles = c.colourAffects;
    module.m_TextureAlphaAffectsParticles = c.alphaAffects;
    const uint32_t pixel = c.sample;
    const ShapeTextureSampler sampler(module, &pixel, 1, 1, 1);
    uint32_t colour = c.sample;
    // Clip changes the colour in place. A clipped sample keeps its colour channels and has its
    // alpha set to 0.
    sampler.Clip(colour);
    EXPECT_EQ(c.clipped, colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeTextureClipTest,
    ::testing::Values(ClipCase{"HalfBelow", 0.5f, true, true, Pack(9, 8, 7, 127), Pack(9, 8, 7, 0)},
                      ClipCase{"HalfAt", 0.5f, true, true, Pack(9, 8, 7, 128), Pack(9, 8, 7, 128)},
                      ClipCase{"TinyTruncatesToNothing", 0.003f, true, true, Pack(9, 8, 7, 0), Pack(9, 8, 7, 0)},
                      ClipCase{"OneClipsAll", 1.0f, true, true, Pack(9, 8, 7, 255), Pack(9, 8, 7, 0)},
                      ClipCase{"NeitherAffects", 0.0f, false, false, Pack(9, 8, 7, 6), Pack(255, 255, 255, 255)},
                      ClipCase{"ColourOnly", 0.0f, true, false, Pack(200, 100, 50, 10), Pack(200, 100, 50, 255)}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(ShapeTextureSamplerTest, TintAndKillEndsOnlyTransparentParticlesWithAThreshold)
{
    ShapeModule module;
    module.m_TextureClipThreshold = 0.5f;
    const uint32_t pixels[2] = {Pack(255, 255, 255, 127), Pack(255, 128, 255, 128)};
    const ShapeTextureSampler sampler(module, pixels, 2, 2, 1);
    ParticleStorage particles(kMemParticles);
    StartParticles(particles, 0, 2);
    // Coordinates come in groups of four even for two particles; StartParticles has reserved room
    // for 32. On a row of two pixels, u = 0.75 falls on the second.
    const float u[4] = {0.0f, 0.75f, 0.0f, 0.0f}, v[4] = {0, 0, 0, 0};
    sampler.TintAndKill(particles, 0, u, v);
    // Alpha 127 is below the cut, so the particle is ended through its age. Alpha 128 passes, and
    // the second particle takes on its tint.
    EXPECT_EQ(kParticleDeadAgePercent, particles.agePercent[0]);
    EXPECT_EQ(0.0f, particles.agePercent[1]);
    EXPECT_EQ(128, particles.color[1].g);
    EXPECT_EQ(128, particles.color[1].a);
}

TEST(ShapeTextureSamplerTest, CoordinatesStayInsideTheCopy)
{
    ShapeModule module;
    const uint32_t pixels[2] = {Pack(0, 0, 0, 255), Pack(200, 100, 50, 255)};
    const ShapeTextureSampler nearest(module, pixels, 2, 2, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Coordinates beyond the right end give the last pixel, while negative ones and NaN give the
    // first, so no lane reads outside the array.
    const float u[4] = {1.0f, 7.0f, -3.0f, nan}, v[4] = {1.0f, nan, -1.0f, 2.0f};
    uint32_t out[4];
    nearest.Sample(u, v, out);
    EXPECT_EQ(pixels[1], out[0]);
    EXPECT_EQ(pixels[1], out[1]);
    EXPECT_EQ(pixels[0], out[2]);
    EXPECT_EQ(pixels[0], out[3]);

    module.m_TextureBilinearFiltering = true;
    const ShapeTextureSampler bilinear(module, pixels, 2, 2, 1);
    const float half[4] = {0.5f, 0.0f, 0.0f, 0.0f}, zero[4] = {0, 0, 0, 0};
    bilinear.Sample(half, zero, out);
    // Halfway between the pixels the second one is weighted 127/256: 200 * 127 >> 8 is 99. Both
    // alphas are 255 and the mix must keep that exactly.
    EXPECT_EQ(Pack(200 * 127 >> 8, 100 * 127 >> 8, 50 * 127 >> 8, 255), out[0]);
    EXPECT_EQ(pixels[0], out[1]);
}

TEST(ShapeTextureSamplerTest, RoundedProductOfColours)
{
    // The product is divided by 255, not shifted by 8: 255 * 255 must stay 255, where a shift
    // would give 254. 200 * 128 / 255 is 100.4 and rounds to 100.
    EXPECT_EQ(Pack(255, 0, 128, 100), MultiplyColors32(Pack(255, 255, 255, 200), Pack(255, 0, 128, 128)));
}

TEST_F(ShapeObjectTest, NonReadableTextureErrsOncePerReference)
{
    const std::vector<ColorRGBA32> pixels(4, ColorRGBA32(10, 20, 30, 40));
    Texture2D& locked = NewTexture(pixels, 2, 2, false);
    Texture2D& open = NewTexture(pixels, 2, 2, true);
    ShapeModule module;
    const char* message = "Ensure Read/Write is enabled on the Particle System's Texture.";
    module.m_Texture.SetInstanceID(locked.GetInstanceID());
    module.PrepareForUpdate(nullptr);
    // A second update with the same reference must not log again.
    module.PrepareForUpdate(nullptr);
    EXPECT_EQ(1u, CountLogged(message));
    module.m_Texture.SetInstanceID(open.GetInstanceID());
    module.PrepareForUpdate(nullptr);
    EXPECT_EQ(1u, CountLogged(message));
    ASSERT_TRUE(ShapeTextureSampler(module).HasTexture());
    // Going back to the locked texture counts as a new reference, so the error is logged a second
    // time.
    module.m_Texture.SetInstanceID(locked.GetInstanceID());
    module.PrepareForUpdate(nullptr);
    EXPECT_EQ(2u, CountLogged(message));
}

TEST_F(ShapeObjectTest, TextureTintsPlacedParticles)
{
    const std::vector<ColorRGBA32> pixels(4, ColorRGBA32(255, 0, 255, 255));
    Texture2D& texture = NewTexture(pixels, 2, 2, true);
    ShapeModule module;
    module.type = kShapeBox;
    module.m_Texture.SetInstanceID(texture.GetInstanceID());
    // The module has to fetch the texture before Place. The particles start white, so the tint
    // alone decides their colour.
    module.PrepareForUpdate(nullptr);
    ParticleStorage particles(kMemParticles);
    Place(module, particles, 5);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(255, particles.color[i].r);
        EXPECT_EQ(0, particles.color[i].g);
    }
}
} // namespace
