/*
 * Checks how the environment cube map reaches the lighting kit and how its texels and hash are
 * derived from the render settings. GIEnvironment gets a draw callback and compares the sky's hash
 * with the last one sent, which the fixture keeps in m_SentHash; a difference queues kit commands,
 * and a flush must run them before the kit's average shows the result. Later tests call
 * ProcessSkybox and the hash functions directly. The draw counter and sky value are globals
 * because the callbacks are plain functions, so SetUp resets them.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/GI/Enlighten/GIChangeHashes.h"
#include "Runtime/GI/Enlighten/GIEnvironment.h"
#include "Runtime/GI/Enlighten/GISkybox.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"

namespace
{
int s_SkyDraws = 0;
float s_SkyValue = 0.0f;
// Fills six faces of faceSize x faceSize texels with four floats each, 8 * 8 * 6 * 4 = 1536 at the
// default size. The one value goes into all channels, so the kit's average must equal it.
bool DrawFlatSky(int32_t faceSize, float* out)
{
    ++s_SkyDraws;
    for (size_t i = 0; i < size_t(faceSize) * faceSize * 6 * 4; ++i)
        out[i] = s_SkyValue;
    return true;
}
// Allocator that always fails, for the case where the faces cannot be held.
void* NoMemory(size_t)
{
    return nullptr;
}
// Counts the attempt and fails without touching the buffer.
bool FailToDrawSky(int32_t, float*)
{
    ++s_SkyDraws;
    return false;
}

class GIEnvironmentTest : public GISceneTest
{
protected:
    void SetUp() override
    {
        GISceneTest::SetUp();
        s_SkyDraws = 0;
        s_SkyValue = 0.5f;
    }
    // The target points at the fixture's kit and hash, so all environments in one test share the
    // record of what was sent last.
    GIEnvironmentTarget Target(int32_t resolution = 8)
    {
        return GIEnvironmentTarget{&m_Kit, Geo::GeoGuid{{0, 8}}, resolution, &m_SentHash};
    }
    // Commands queued by one call, after the kit ran them.
    template <class F> uint64_t Queued(F call)
    {
        // The difference is taken after the flush, so this relies on the count being a running
        // total that running the commands does not lower.
        const uint64_t before = m_Kit.GetQueuedCommandCount();
        call();
        m_Kit.Flush();
        return m_Kit.GetQueuedCommandCount() - before;
    }
    // Meaningful after a flush, since queued commands have not yet changed the kit. Zero stands
    // for no environment in these tests.
    float KitEnvironmentRed()
    {
        float average[3];
        m_Kit.GetEnvironmentAverage(average);
        return average[0];
    }

    Enlighten::UpdateManager m_Kit;
    Hash128 m_SentHash;
};

TEST_F(GIEnvironmentTest, SetEnvironmentDataTakesExactlySixFacesOfTexels)
{
    GIEnvironment environment(&DrawFlatSky);
    const Hash128 current(5, 6);
    // One float short, one too many, and 96, which would be right for 2 x 2 faces (2 * 2 * 6 * 4)
    // but not for 8 x 8. A refused array must leave both the kit and the hash untouched.
    for (size_t count : {size_t(1535), size_t(1537), size_t(96)})
    {
        std::vector<float> wrong(count, 1.0f);
        EXPECT_EQ(0u, Queued([&] { EXPECT_FALSE(environment.SetData(Target(), current, wrong.data(), count)); }));
        EXPECT_EQ(Hash128(), m_SentHash);
    }
    std::vector<float> texels(1536, 0.25f);
    EXPECT_LT(0u, Queued([&] { EXPECT_TRUE(environment.SetData(Target(), current, texels.data(), 1536)); }));
    EXPECT_EQ(current, m_SentHash);
    EXPECT_FLOAT_EQ(0.25f, KitEnvironmentRed());
    // The caller's data stays until the sky's hash moves on.
    EXPECT_EQ(0u, Queued([&] { environment.Update(Target(), current); }));
    // The hash stored by SetData equals the current one, so Update sees no change and does not
    // draw over the caller's data.
    EXPECT_EQ(0, s_SkyDraws);
    // An empty array forgets the hash and sends nothing.
    EXPECT_EQ(0u, Queued([&] { EXPECT_TRUE(environment.SetData(Target(), current, nullptr, 0)); }));
    EXPECT_EQ(Hash128(), m_SentHash);
}

TEST_F(GIEnvironmentTest, TheSkyIsSentOnlyWhenItsHashChanges)
{
    GIEnvironment environment(&DrawFlatSky);
    EXPECT_LT(0u, Queued([&] { EXPECT_TRUE(environment.Update(Target(), Hash128(1, 2))); }));
    EXPECT_EQ(1, s_SkyDraws);
    EXPECT_FLOAT_EQ(0.5f, KitEnvironmentRed());
    EXPECT_EQ(0u, Queued([&] { EXPECT_FALSE(environment.Update(Target(), Hash128(1, 2))); }));
    // Invalidated: sent again.
    m_SentHash = Hash128(~uint64_t(0), ~uint64_t(0));
    s_SkyValue = 0.75f;
    EXPECT_TRUE(environment.Update(Target(), Hash128(1, 2)));
    m_Kit.Flush();
    EXPECT_FLOAT_EQ(0.75f, KitEnvironmentRed());
    // No sky: removed once, then left alone.
    EXPECT_TRUE(environment.Update(Target(), Hash128()));
    m_Kit.Flush();
    EXPECT_EQ(0.0f, KitEnvironmentRed());
    EXPECT_EQ(0u, Queued([&] { EXPECT_FALSE(environment.Update(Target(), Hash128())); }));
    // Two draws: the first send and the one after invalidation. Removing the sky needs no draw.
    EXPECT_EQ(2, s_SkyDraws);
}

// Covers a failed draw and a failed allocation. Each step uses a new hash, since a repeated one
// would be skipped as unchanged, and a visible 0.5 sky is put back before each removal so that a
// zero average proves something.
TEST_F(GIEnvironmentTest, ASkyThatCannotBeHeldOrDrawnIsRemovedAndNeverDrawnInto)
{
    GIEnvironment failing(&FailToDrawSky);
    failing.Update(Target(), Hash128(1, 2));
    GIEnvironment drawn(&DrawFlatSky);
    drawn.Update(Target(), Hash128(3, 4));
    m_Kit.Flush();
    ASSERT_FLOAT_EQ(0.5f, KitEnvironmentRed());
    failing.Update(Target(), Hash128(5, 6));
    m_Kit.Flush();
    EXPECT_EQ(0.0f, KitEnvironmentRed());
    // Without memory for the faces nothing is drawn and the last sky goes.
    drawn.Update(Target(), Hash128(7, 8));
    m_Kit.Flush();
    ASSERT_FLOAT_EQ(0.5f, KitEnvironmentRed());
    GIEnvironment starved(&DrawFlatSky, &NoMemory);
    // Reset so that the zero below speaks for the starved environment alone.
    s_SkyDraws = 0;
    EXPECT_TRUE(starved.Update(Target(), Hash128(9, 10)));
    m_Kit.Flush();
    EXPECT_EQ(0, s_SkyDraws);
    EXPECT_EQ(0.0f, KitEnvironmentRed());
    // The hash is stored although nothing could be drawn, so the same sky is not tried again at
    // each update.
    EXPECT_EQ(Hash128(9, 10), m_SentHash);
    const std::vector<float> texels(1536, 1.0f);
    // The count is right here, so the refusal comes from the failed allocation.
    EXPECT_FALSE(starved.SetData(Target(), Hash128(11, 12), texels.data(), texels.size()));
}

TEST_F(GIEnvironmentTest, FlatAmbientFillsEveryFaceWithTheLinearSkyColour)
{
    m_Render->SetAmbientMode(3);
    m_Render->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1));
    // Starting at -1 exposes any float left unwritten. Red and green are set as the other two
    // ambient colours so that using them by mistake would show.
    std::vector<float> faces(GIEnvironment::GetFloatCount(8), -1.0f);
    ASSERT_TRUE(ProcessSkybox(8, faces.data()));
    for (size_t i = 0; i < faces.size(); i += 4)
    {
        // 0.5 in sRGB is ((0.5 + 0.055) / 1.055)^2.4, about 0.2140, in linear light. Alpha is not
        // converted and is 1.
        ASSERT_NEAR(0.2140f, faces[i], 1e-4f) << i;
        ASSERT_NEAR(0.2140f, faces[i + 1], 1e-4f) << i;
        ASSERT_NEAR(0.2140f, faces[i + 2], 1e-4f) << i;
        ASSERT_EQ(1.0f, faces[i + 3]) << i;
    }
    // Skybox mode without a material is flat too.
    m_Render->SetAmbientMode(0);
    m_Render->SetSkyboxMaterial(0);
    std::vector<float> sky(faces.size(), -1.0f);
    ASSERT_TRUE(ProcessSkybox(8, sky.data()));
    EXPECT_EQ(faces, sky);
}

TEST_F(GIEnvironmentTest, AGradientLightsTheSidesWithTheEquatorAndClampsAboveOne)
{
    m_Render->SetAmbientMode(1);
    m_Render->SetAmbientColors(ColorRGBAf(2.0f, 0.0f, 0.0f, 1.0f), ColorRGBAf(0.0f, 0.5f, 0.0f, 1.0f),
                               ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    const int32_t n = 2;
    std::vector<float> faces(GIEnvironment::GetFloatCount(n));
    ASSERT_TRUE(ProcessSkybox(n, faces.data()));
    // Floats per face, 2 * 2 * 4 = 16. Faces are stored in the order +x, -x, +y, -y, +z, -z, so +y
    // begins at 32 and -y at 48.
    const size_t face = size_t(n) * n * 4;
    // +y is the sky (clamped to 1), -y the ground, the rest the equator through an 8-bit image.
    EXPECT_EQ(1.0f, faces[2 * face + 0]);
    EXPECT_EQ(1.0f, faces[3 * face + 2]);
    for (int f : {0, 1, 4, 5})
    {
        // The 8-bit step shows in the number: 0.5 * 255 = 127.5 rounds to 128, and 128 / 255
        // converts to 0.21586, where an unrounded 0.5 would give 0.21404.
        EXPECT_NEAR(0.2158605f, faces[f * face + 1], 1e-6f) << f;
        EXPECT_EQ(0.0f, faces[f * face + 0]) << f;
    }
}

// Alpha adds no light, so changing it from 0 to 1 must not cause the sky to be sent again. The
// last case shows that a small change in red still alters the hash.
TEST_F(GIEnvironmentTest, ABlackFlatAmbientHashesAlikeWhateverItsAlpha)
{
    m_Render->SetAmbientMode(3);
    m_Render->SetAmbientColors(ColorRGBAf(0, 0, 0, 0), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    const Hash128 clear = ComputeEnvironmentHash(*m_Render, nullptr, 1.0f);
    m_Render->SetAmbientColors(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(clear, ComputeEnvironmentHash(*m_Render, nullptr, 1.0f));
    m_Render->SetAmbientColors(ColorRGBAf(0.1f, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    EXPECT_NE(clear, ComputeEnvironmentHash(*m_Render, nullptr, 1.0f));
}

TEST_F(GIEnvironmentTest, TheSkyIsGoneWhileBakedLightmapsLightTheEnvironment)
{
    m_Render->SetAmbientMode(3);
    m_Render->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    // The query is global, so it is set back to null at the end of the test. Until then it reports
    // support for any bake type.
    SetLightmapBakeTypeSupportQuery([](int32_t) { return true; });
    GISettings& settings = m_Lightmaps->GetGISettingsForUpdate();
    settings.m_EnableRealtimeLightmaps = true;
    settings.m_EnableBakedLightmaps = true;
    settings.m_EnvironmentLightingMode = 0;
    EXPECT_NE(Hash128(), GetCurrentEnvironmentHash());
    settings.m_EnvironmentLightingMode = 1;
    // An empty hash is what makes Update remove the sky. It takes both mode 1 and baked lightmaps:
    // turning baked lightmaps off below brings the sky back with the mode unchanged.
    EXPECT_EQ(Hash128(), GetCurrentEnvironmentHash());
    settings.m_EnableBakedLightmaps = false;
    EXPECT_NE(Hash128(), GetCurrentEnvironmentHash());
    SetLightmapBakeTypeSupportQuery(nullptr);
}
} // namespace
