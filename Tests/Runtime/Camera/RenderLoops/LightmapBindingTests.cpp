/*
 * Calls the lightmap, shadowmask and light occlusion binding functions on plain CPU-side state,
 * then reads back the texture ids, vectors and keywords they wrote. The fixture tests share one
 * light, one set of lightmap tables and one pass context between the calls of a test, so a later
 * call starts from the keywords an earlier one left, and several checks rely on that. The last two
 * tests use a LightProbeContext on its own, with hand-made probes whose weighted sums can be
 * worked out on paper.
 */
#include <gtest/gtest.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
class LightmapBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Light = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
        // An entry lists the lightmap, its directional texture and its shadowmask, in that order.
        // Baked entry 1 has 0 as its shadowmask, which stands for having none and leads to the
        // fallback texture.
        m_Data.bakedTextures = {{11, 12, 13}, {21, 22, 0}};
        m_Data.realtimeTextures = {{31, 32, 33}};
        // The fallback id is set through a free function and outlives the fixture, so TearDown
        // puts it back to 0. The value 99 appears in neither table, so finding it in a slot means
        // the fallback was bound.
        SetShadowMaskFallbackTextureID(99);
    }
    void TearDown() override
    {
        SetShadowMaskFallbackTextureID(0);
        m_Light->Release();
    }

    bool On(int keyword) const { return m_Context.keywords.IsEnabled(keyword); }

    SharedLightState* m_Light = nullptr;
    LightmapSharedData m_Data;
    DeviceBuiltinValues m_Builtins;
    ShaderPassContext m_Context;
};
} // namespace

TEST_F(LightmapBindingTest, NoLightmapsSwitchesEveryLightmapKeywordOff)
{
    // The keywords start switched on, because a context where they were already off could not tell
    // a call that clears them from one that ignores them.
    m_Context.keywords.Enable(kKeywordLightmapOn);
    m_Context.keywords.Enable(kKeywordDynamicLightmapOn);
    m_Context.keywords.Enable(kKeywordDirLightmapCombined);
    // The first index is for the baked table and the second for the realtime one; 65535 in both
    // means the node has no lightmap of either kind.
    BindLightmaps(m_Builtins, m_Data, RendererLightmapIndices{65535, 65535}, m_Context, false);
    EXPECT_FALSE(On(kKeywordLightmapOn));
    EXPECT_FALSE(On(kKeywordDynamicLightmapOn));
    EXPECT_FALSE(On(kKeywordDirLightmapCombined));
}

TEST_F(LightmapBindingTest, BakedAndRealtimeLightmapsBindTheirTablesEntries)
{
    // The two indices go into separate tables: baked entry 1 gives 21 and 22, realtime entry 0
    // gives 31 and 32.
    BindLightmaps(m_Builtins, m_Data, RendererLightmapIndices{1, 0}, m_Context, false);
    EXPECT_TRUE(On(kKeywordLightmapOn));
    EXPECT_TRUE(On(kKeywordDynamicLightmapOn));
    EXPECT_TRUE(On(kKeywordDirLightmapCombined));
    EXPECT_EQ(21u, m_Builtins.textures[kShaderTexLightmap].textureID);
    EXPECT_EQ(22u, m_Builtins.textures[kShaderTexLightmapInd].textureID);
    EXPECT_EQ(31u, m_Builtins.textures[kShaderTexDynamicLightmap].textureID);
    EXPECT_EQ(32u, m_Builtins.textures[kShaderTexDynamicDirectionality].textureID);
    EXPECT_TRUE(m_Builtins.dirty);
}

TEST_F(LightmapBindingTest, BakedIndexBeyondTheTableBindsNothingButKeepsTheKeyword)
{
    // A leftover id of 5 makes the 0 expected below proof of a write to the slot.
    m_Builtins.textures[kShaderTexLightmap].textureID = 5;
    // Index 7 lies past the two baked entries but is still a lightmap index, so the keyword stays
    // on while the textures become 0. The realtime index 65534 counts as no lightmap, as 65535
    // does, and leaves its keyword off.
    BindLightmaps(m_Builtins, m_Data, RendererLightmapIndices{7, 65534}, m_Context, false);
    EXPECT_TRUE(On(kKeywordLightmapOn));
    EXPECT_FALSE(On(kKeywordDynamicLightmapOn));
    EXPECT_EQ(0u, m_Builtins.textures[kShaderTexLightmap].textureID);
    EXPECT_EQ(0u, m_Builtins.textures[kShaderTexLightmapInd].textureID);
}

TEST_F(LightmapBindingTest, ShadowmaskLightWithoutAShadowmaskTextureBindsTheFallback)
{
    m_Light->m_Type = kLightPoint;
    m_Light->m_BakingOutput.isBaked = true;
    m_Light->m_BakingOutput.lightmapBakeType = kLightmapBakeMixed;
    m_Light->m_BakingOutput.mixedLightingMode = kMixedLightingShadowmask;
    m_Light->m_BakingOutput.occlusionMaskChannel = 2;
    // Baked entry 1 has no shadowmask, so the slot gets 99. Occlusion channel 2 becomes a one in
    // the third component of the selector, (0, 0, 1, 0).
    SetupForwardLightShadowMask(m_Builtins, true, *m_Light, m_Data, RendererLightmapIndices{1, 65535}, m_Context);
    EXPECT_EQ(99u, m_Builtins.textures[kShaderTexShadowMask].textureID);
    EXPECT_TRUE(On(kKeywordShadowsShadowmask));
    EXPECT_TRUE(On(kKeywordLightmapShadowMixing));
    EXPECT_EQ(Vector4f(0, 0, 1, 0), m_Builtins.vectors[kShaderVecOcclusionMaskSelector]);

    // Entry 0 brings its own shadowmask, 13. The mixing keyword is still on from the first call,
    // so with false as the second argument the function has to switch it off itself.
    SetupForwardLightShadowMask(m_Builtins, false, *m_Light, m_Data, RendererLightmapIndices{0, 65535}, m_Context);
    EXPECT_EQ(13u, m_Builtins.textures[kShaderTexShadowMask].textureID);
    EXPECT_FALSE(On(kKeywordLightmapShadowMixing));
}

// Without a lightmap a node has no shadowmask texture; lit through a proxy volume it still samples a
// shadowmask light's occlusion, from the volume.
TEST_F(LightmapBindingTest, ProxyVolumeNodesKeepTheShadowmaskVariantOfShadowmaskLightsOnly)
{
    m_Light->m_Type = kLightPoint;
    m_Light->m_BakingOutput.isBaked = true;
    m_Light->m_BakingOutput.lightmapBakeType = kLightmapBakeMixed;
    m_Light->m_BakingOutput.occlusionMaskChannel = 1;
    struct Case
    {
        int32_t mixedLightingMode;
        bool shadowmask;
    };
    // The shadowmask case runs first and leaves its keyword on, so the subtractive case also shows
    // that the next forward setup clears it.
    for (const Case c : {Case{kMixedLightingShadowmask, true}, Case{kMixedLightingSubtractive, false}})
    {
        m_Light->m_BakingOutput.mixedLightingMode = c.mixedLightingMode;
        SetupForwardLightShadowMask(m_Builtins, true, *m_Light, m_Data, RendererLightmapIndices{65535, 65535},
                                    m_Context);
        EXPECT_FALSE(On(kKeywordShadowsShadowmask)) << c.mixedLightingMode;
        // This has to follow SetupForwardLightShadowMask, which switches the shadowmask keyword
        // off for a node without a lightmap; in the reverse order the variant would be lost. The
        // call is not handed m_Builtins, and the selector checked below is the one the forward
        // setup wrote for channel 1.
        SetupProxyVolumeOcclusion(*m_Light, m_Context);
        EXPECT_EQ(c.shadowmask, On(kKeywordShadowsShadowmask)) << c.mixedLightingMode;
        EXPECT_EQ(Vector4f(0, 1, 0, 0), m_Builtins.vectors[kShaderVecOcclusionMaskSelector]);
    }
}

TEST_F(LightmapBindingTest, BakeTypeOfAreaAndUnbakedLights)
{
    struct Case
    {
        int32_t type;
        bool baked;
        int32_t bakeType;
        int32_t expected;
    };
    // The rectangle and disc lights come out as baked whatever their baking output says. A point
    // light keeps its bake type only while isBaked is set: the third row asks for baked but is not
    // baked, so it counts as realtime.
    const Case cases[] = {
        {kLightRectangle, false, kLightmapBakeRealtime, kLightmapBakeBaked},
        {kLightDisc, true, kLightmapBakeMixed, kLightmapBakeBaked},
        {kLightPoint, false, kLightmapBakeBaked, kLightmapBakeRealtime},
        {kLightPoint, true, kLightmapBakeMixed, kLightmapBakeMixed},
    };
    for (const Case& c : cases)
    {
        m_Light->m_Type = c.type;
        m_Light->m_BakingOutput.isBaked = c.baked;
        m_Light->m_BakingOutput.lightmapBakeType = c.bakeType;
        m_Light->m_BakingOutput.mixedLightingMode = kMixedLightingSubtractive;
        const LightmapBakeResult result = GetLightmapBakeType(*m_Light);
        EXPECT_EQ(c.expected, result.bakeType) << c.type;
        // The mixed lighting mode is passed through even when the bake type is overridden.
        EXPECT_EQ(kMixedLightingSubtractive, result.mixedLightingMode);
    }
    // Subtractive mixed and baked lights mix with the lightmap; realtime ones do not.
    m_Light->m_Type = kLightPoint;
    m_Light->m_BakingOutput.isBaked = true;
    m_Light->m_BakingOutput.lightmapBakeType = kLightmapBakeMixed;
    // The mixed lighting mode is still subtractive from the loop above, and this result depends on
    // it.
    SetupLightOcclusion(m_Builtins, true, *m_Light, m_Context);
    EXPECT_TRUE(On(kKeywordLightmapShadowMixing));
    EXPECT_FALSE(On(kKeywordShadowsShadowmask));
    EXPECT_EQ(Vector4f(1, 0, 0, 0), m_Builtins.vectors[kShaderVecOcclusionMaskSelector]);
    m_Light->m_BakingOutput.isBaked = false;
    SetupLightOcclusion(m_Builtins, true, *m_Light, m_Context);
    EXPECT_FALSE(On(kKeywordLightmapShadowMixing));
}

TEST(LightProbeContextTest, OuterCellBlendsThreeProbesAndUnlistedLightsAreUnoccluded)
{
    SphericalHarmonicsL2 probes[4];
    // Probe i holds i + 1 in its first coefficient, so the blend below is 0.5 * 1 + 0.25 * 2 +
    // 0.25 * 3 = 1.75.
    for (int32_t i = 0; i < 4; ++i)
        probes[i].GetCoefficient(0, 0) = static_cast<float>(i + 1);
    // The -1 in the fourth slot marks an outer cell with three probes; the sample's fourth weight
    // is 0 to match.
    const LightProbeContext::Tetrahedron tetrahedra[] = {{{0, 1, 2, -1}}};
    const LightProbeContext::ProbeOcclusion occlusion[4] = {
        {{5, -1, -1, -1}, {0.5f, 1, 1, 1}, {1, -1, -1, -1}},
        {{5, -1, -1, -1}, {0.25f, 1, 1, 1}, {1, -1, -1, -1}},
        {{-1, -1, -1, -1}, {1, 1, 1, 1}, {-1, -1, -1, -1}},
        {{-1, -1, -1, -1}, {1, 1, 1, 1}, {-1, -1, -1, -1}},
    };
    LightProbeContext context;
    // Init comes before the arrays are attached. The context keeps pointers and counts for these
    // local arrays, so they have to outlive its lookups.
    context.Init(SphericalHarmonicsL2(), true, true);
    context.tetrahedra = tetrahedra;
    context.tetrahedronCount = 1;
    context.probeSH = probes;
    context.probeCount = 4;
    context.probeOcclusion = occlusion;

    LightProbeSample sample = {{0.5f, 0.25f, 0.25f, 0.0f}, 0, 1};
    SphericalHarmonicsL2 sh;
    context.GetInterpolatedSH(sample, 4, sh);
    EXPECT_FLOAT_EQ(0.5f * 1 + 0.25f * 2 + 0.25f * 3, sh.GetCoefficient(0, 0));
    // Probes 0 and 1 list light 5 with 0.5 and 0.25. Probe 2 does not list it and counts as
    // unoccluded, which gives 0.25 + 0.0625 + 0.25 = 0.5625.
    EXPECT_FLOAT_EQ(0.5f * 0.5f + 0.25f * 0.25f + 0.25f * 1.0f, context.GetLightOcclusion(sample, 5));
    EXPECT_EQ(1.0f, context.GetLightOcclusion(sample, 9));
    const Vector4f channels = context.GetProbesOcclusion(sample);
    EXPECT_EQ(1.0f, channels.x);
    // Light 5 sits in channel 1, hence y. Unlike in the lookup by light, probe 2 adds nothing
    // here, so the sum is 0.25 + 0.0625 = 0.3125, while x, a channel no probe uses, stays 1.
    EXPECT_FLOAT_EQ(0.5f * 0.5f + 0.25f * 0.25f, channels.y);

    // Outside the tetrahedra: zero SH and no occlusion.
    sample.index = 4;
    // The output still holds 1.75 from the first lookup, so the zero expected next has to be
    // written, not just left in place.
    context.GetInterpolatedSH(sample, 4, sh);
    EXPECT_EQ(SphericalHarmonicsL2(), sh);
    EXPECT_EQ(1.0f, context.GetLightOcclusion(sample, 5));
}

TEST(LightProbeContextTest, WithoutProbesLookupsGiveZeroAndOne)
{
    LightProbeContext context;
    context.Init(SphericalHarmonicsL2(), false, false);
    LightProbeSample sample;
    // The result names probe 3 directly and is not interpolated, although this context has no
    // probes at all; the lookups below have to cope with that.
    LightProbeContext::MakeProbeResult(3, sample);
    EXPECT_EQ(0, sample.interpolated);
    SphericalHarmonicsL2 sh;
    sh.GetCoefficient(1, 1) = 4.0f;
    context.GetInterpolatedSH(sample, 2, sh);
    EXPECT_EQ(SphericalHarmonicsL2(), sh);
    EXPECT_EQ(1.0f, context.GetLightOcclusion(sample, 0));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), context.GetProbesOcclusion(sample));
}
