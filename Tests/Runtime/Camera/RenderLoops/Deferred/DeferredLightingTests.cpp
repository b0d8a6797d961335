/*
 * Draws deferred lights, singly or as a list, into a capturing device and checks the raster,
 * depth, stencil and blend states in force at the draws, along with the material floats, keywords,
 * shader vectors and pool counts left behind. Draw wraps RenderDeferredLight, so a case edits a
 * VisibleLightData and hands over a record; the list test goes through RenderDeferredLights
 * instead. Keywords live in the default pass context and blend factors on the fixture's material,
 * so both outlast a draw, and several tests rely on the next draw overwriting them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLightingTestSupport.h"

namespace
{
// Four different components let the baked light test tell which one ended up in which shader
// vector.
const Vector4f kFade(0.5f, 0.25f, 0.75f, 1.0f);

// Installed as the stereo query, this sends a light down the stereo path without changing the
// camera.
bool AlwaysStereo(const Camera&)
{
    return true;
}

class DeferredLightPassTest : public DeferredLightingTest
{
protected:
    // The quality level is read afresh on each call, so a SetShadows between two draws takes
    // effect on the second. With no table given, no layer is excluded.
    void Draw(const DeferredLightRecord& record, bool hdr, bool leftoverReceivers = false,
              const DeferredLayerStencilTable* table = nullptr)
    {
        const DeferredDeviceMatrices saved = SaveDeferredDeviceMatrices(m_Capture);
        const QualitySetting& quality = m_Quality->GetCurrent();
        RenderDeferredLight(PassState(hdr), record, quality.shadows, quality.shadowProjection, nullptr, nullptr,
                            nullptr, saved, kFade, table != nullptr ? *table : m_NoCulledLayers, leftoverReceivers,
                            nullptr);
    }
    // Every level is written, so the result does not depend on which one is current.
    void SetShadows(int32_t shadows)
    {
        for (QualitySetting& level : m_Quality->GetLevelsForUpdate())
            level.shadows = shadows;
    }
};
} // namespace

TEST_F(DeferredLightPassTest, PointLightVolumesFollowTheNearAndFarPlanes)
{
    const struct Case
    {
        int32_t type;
        bool nearCross;
        bool farCross;
        int32_t bakingClass;
        bool quad;
        uint32_t cull;
        uint8_t depthFunc;
        // True when a separate stencil draw precedes the light, so two draws are expected instead
        // of one.
        bool marked;
        // Mask and reference are equal in each case, so a pixel is lit only if all the masked bits
        // are set. With 144 (128 + 16), a stencil value of 128 reads as 128 and fails, while 208
        // reads as 144 and passes.
        uint8_t readMask;
        int32_t reference;
    } cases[] = {
        // Holds the camera, ends before the far plane: the back faces behind the surface.
        {kLightPoint, true, false, 0, false, kCullFront, kFuncGreater, false, 128, 128},
        {kLightPoint, true, true, 0, true, kCullBack, kFuncLEqual, false, 128, 128},
        {kLightPoint, false, false, 0, false, kCullBack, kFuncLEqual, true, 144, 144},
        // Mixed lights light only pixels without lightmaps or probes, and are never marked.
        {kLightPoint, false, false, 1, false, kCullBack, kFuncLEqual, false, 192, 192},
        // Area lights are always a quad over their rectangle.
        {kLightRectangle, false, false, 2, true, kCullBack, kFuncLEqual, false, 128, 128},
    };
    LoadLightMeshes();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " near " << c.nearCross << " far " << c.farCross
                                        << " bake " << c.bakingClass);
        VisibleLightData& light = AddLight(c.type, Vector3f(0, 0, 10), 3.0f);
        // These flags choose between quad and volume, not the geometry: the sphere spans z 7 to 13
        // and touches neither plane in any case.
        light.reachesNearPlane = c.nearCross;
        light.reachesFarPlane = c.farCross;
        light.bakingClass = c.bakingClass;
        m_Capture.draws.clear();
        Draw(DeferredLightRecord{&light, nullptr, nullptr}, true);

        // Asserted rather than expected, because back and front below need a non-empty vector.
        ASSERT_EQ(c.marked ? 2u : 1u, m_Capture.draws.size());
        const LightingDraw& lit = m_Capture.draws.back();
        EXPECT_EQ(c.quad, lit.quad);
        if (c.quad)
        {
            // The quad lies just beyond the near plane, at 0.3 * 1.001 = 0.3003, so near clipping
            // cannot remove it. The sign of the view-space z is ignored.
            EXPECT_NEAR(m_Camera->GetProjectionNear() * 1.001f, std::fabs(lit.quadViewZ), 1e-5f);
            // Quads are placed in viewport units, 0 to 1 on both axes, with depth running from 0
            // to the far distance.
            Matrix4x4f ortho;
            ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, m_Camera->GetProjectionFar());
            EXPECT_TRUE(CompareApproximately(ortho, lit.projection, 1e-6f));
        }
        else
            EXPECT_EQ(static_cast<uint32_t>(kIcosphereIndexCount), lit.indexCount);
        EXPECT_EQ(c.cull, lit.raster.cullMode);
        EXPECT_EQ(c.depthFunc, lit.depth.depthFunc);
        // A light that wrote depth would change what later lights are tested against.
        EXPECT_EQ(0, lit.depth.depthWrite);
        EXPECT_EQ(1, lit.stencil.enabled);
        EXPECT_EQ(kFuncEqual, lit.stencil.front.comparison);
        EXPECT_EQ(c.readMask, lit.stencil.readMask);
        EXPECT_EQ(c.reference, lit.stencilRef);
        if (c.marked)
        {
            // Both faces toggle bit 4 where they fail the depth test; colour stays untouched.
            const LightingDraw& mark = m_Capture.draws.front();
            // Culling must be off so both faces count. A surface in front of the volume fails both
            // faces and is toggled back to its old value; one inside fails only the back face and
            // keeps the mark; one behind fails neither.
            EXPECT_EQ(kCullOff, mark.raster.cullMode);
            EXPECT_EQ(0x10, mark.stencil.writeMask);
            EXPECT_EQ(kStencilOpInvert, mark.stencil.front.depthFailOperation);
            EXPECT_EQ(kStencilOpInvert, mark.stencil.back.depthFailOperation);
            EXPECT_EQ(192, mark.stencilRef);
            EXPECT_EQ(0, mark.blend.targets[0].writeMask);
            // The light clears the mark on every pixel it reads.
            EXPECT_EQ(0x10, lit.stencil.writeMask);
            // The mark is made by inverting, so it only works from a cleared bit: one left behind
            // would flip the meaning of the next light's mark.
            EXPECT_EQ(kStencilOpZero, lit.stencil.front.passOperation);
            EXPECT_EQ(kStencilOpZero, lit.stencil.back.failOperation);
        }
        else
            EXPECT_EQ(kStencilOpKeep, lit.stencil.front.passOperation);
    }
}

TEST_F(DeferredLightPassTest, HdrCamerasAddLightsAndLdrCamerasMultiplyTheBuffer)
{
    const struct
    {
        bool hdr;
        float src;
        float dst;
    } cases[] = {{true, 1.0f, 1.0f}, {false, 2.0f, 0.0f}};
    VisibleLightData& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    // Both cases share one light and one material, so the second proves that the factors are set
    // again at each draw and not kept from the HDR one.
    for (const auto& c : cases)
    {
        Draw(DeferredLightRecord{&light, nullptr, nullptr}, c.hdr);
        EXPECT_EQ(c.src, m_DeferredMaterial->GetFloat(FastPropertyName("_SrcBlend"))) << c.hdr;
        EXPECT_EQ(c.dst, m_DeferredMaterial->GetFloat(FastPropertyName("_DstBlend"))) << c.hdr;
    }
}

TEST_F(DeferredLightPassTest, LayersALightSkipsAreExcludedThroughTheirStencilBits)
{
    DeferredLayerStencilTable table = m_NoCulledLayers;
    // Layer 8 has a bit but stays in the light's culling mask, so its value 1 << 3 = 8 must not
    // appear in the read mask.
    table.bits[8] = 3;
    table.bits[9] = 2;
    VisibleLightData& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    // Layer 20 has no bit (a fifth culled layer): its pixels are lit anyway.
    light.cullingMask = ~((1u << 9) | (1u << 20));
    Draw(DeferredLightRecord{&light, nullptr, nullptr}, true, false, &table);
    ASSERT_EQ(1u, m_Capture.draws.size());
    // Layer 9 adds 1 << 2 = 4 to the mask but not to the reference. A layer 9 pixel holding 132
    // reads as 132 and is rejected, while 128 equals the reference and is lit.
    EXPECT_EQ(128 | 4, m_Capture.draws[0].stencil.readMask);
    EXPECT_EQ(128, m_Capture.draws[0].stencilRef);
}

TEST_F(DeferredLightPassTest, ListLightsDrawInOrderWithTheMainLightLastAndLeaveTheStencilOff)
{
    LoadLightMeshes();
    VisibleLightData& main = AddLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    VisibleLightData& spot = AddLight(kLightSpot, Vector3f(0, 0, 20), 4.0f);
    VisibleLightData& point = AddLight(kLightPoint, Vector3f(0, 0, 10), 2.0f);
    // A light this low on screen gets the coarser icosahedron of 60 indices; the first test's
    // point lights get the icosphere of 240.
    point.screenRect[0].height = 0.2f;
    // Both hold the camera: one draw each, no stencil mark.
    spot.reachesNearPlane = true;
    point.reachesNearPlane = true;
    DeferredLightRecord records[2] = {{&spot, nullptr, nullptr}, {&point, nullptr, nullptr}};
    DeferredLightList list;
    list.records = records;
    list.count = 2;
    list.mainRecord = DeferredLightRecord{&main, nullptr, nullptr};
    RenderTexture* targets[kDeferredGBufferTargetCount] = {};
    ShaderPassContext& passContext = GetDefaultPassContext();
    // Switched on beforehand, so the check after the list proves that the keyword is really
    // cleared.
    passContext.keywords.Enable(kKeywordShadowsDepth);
    RenderDeferredLights(PassState(true), list, nullptr, targets, kFade, m_NoCulledLayers, false, nullptr);

    ASSERT_EQ(3u, m_Capture.draws.size());
    EXPECT_EQ(static_cast<uint32_t>(kPyramidIndexCount), m_Capture.draws[0].indexCount);
    EXPECT_EQ(static_cast<uint32_t>(kIcosahedronIndexCount), m_Capture.draws[1].indexCount);
    EXPECT_TRUE(m_Capture.draws[2].quad);
    EXPECT_FALSE(passContext.keywords.IsEnabled(kKeywordShadowsDepth));
    // Only the final stencil call tells what state the list leaves to whatever draws next, so
    // earlier ones are overwritten.
    const RecordedGfxCall* last = nullptr;
    for (const RecordedGfxCall& call : m_Capture.GetCalls())
        if (call.name == "SetStencilState")
            last = &call;
    ASSERT_NE(nullptr, last);
    EXPECT_EQ("ptr,0", last->arguments);
}

TEST_F(DeferredLightPassTest, SoftShadowsFallBackToHardWhenTheQualityLevelAllowsOnlyHard)
{
    RenderTexture* map = TemporaryTexture(64, 64);
    ASSERT_NE(nullptr, map);
    // Handing the map over as cached data, with no shadow job, means the draw has nothing to
    // render and only picks keywords.
    LightShadowData cached = {};
    cached.shadowTexture = map;
    const struct
    {
        int32_t shadows;
        bool depth;
        bool soft;
    } cases[] = {{2, true, true}, {1, true, false}, {0, false, false}};
    VisibleLightData& light = AddLight(kLightSpot, Vector3f(0, 0, 10), 4.0f);
    // The light asks for soft shadows throughout, so the quality level alone makes the difference:
    // 2 keeps both keywords, 1 drops the soft one and 0 drops both.
    light.light->m_Shadows.m_Type = 2;
    ShaderPassContext& passContext = GetDefaultPassContext();
    for (const auto& c : cases)
    {
        SetShadows(c.shadows);
        Draw(DeferredLightRecord{&light, nullptr, &cached}, true);
        EXPECT_EQ(c.depth, passContext.keywords.IsEnabled(kKeywordShadowsDepth)) << c.shadows;
        EXPECT_EQ(c.soft, passContext.keywords.IsEnabled(kKeywordShadowsSoft)) << c.shadows;
    }
    // A cached map belongs to the cache: the light never hands it back.
    EXPECT_EQ(1u, GetRenderBufferManager().GetLentCount());
    // The test borrowed the map, so the test returns it.
    GetRenderBufferManager().ReleaseTempBuffer(map);
}

TEST_F(DeferredLightPassTest, ASpotShadowMapReturnsToThePoolExactlyOnceWhetherTheCacheOrTheLightOwnsIt)
{
    const struct Case
    {
        bool stereo;
        bool leftoverReceivers;
        // The cache takes the map if either flag is set, since another draw may still need it;
        // with neither, the light returns it at once.
        bool cached;
    } cases[] = {
        {true, true, true},
        {true, false, true},
        {false, true, true},
        {false, false, false},
    };
    RenderBufferManager& pool = GetRenderBufferManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stereo " << c.stereo << " leftovers " << c.leftoverReceivers);
        SetDeferredCameraStereoFunction(c.stereo ? &AlwaysStereo : nullptr);
        // With an empty pool the shadow map must be newly made. Otherwise the 128 x 128 map of the
        // previous case could be reused, and the pooled count would not rise when it came back.
        pool.Cleanup();
        LightShadowCache* cache = CreateLightShadowCache();
        m_Context->shadowDataCache = cache;
        VisibleLightData& light = AddLight(kLightSpot, Vector3f(0, 0, 10), 4.0f);
        light.light->m_Shadows.m_Type = 1;
        light.shadowRecordIndex = 0;
        ShadowMapJobHeader* job = VZ_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(*light.light);
        job->width = 128;
        job->height = 128;
        job->lightRange = 4.0f;
        job->shadowType = 1;
        const size_t lent = pool.GetLentCount();
        const size_t pooled = pool.GetPooledCount();

        Draw(DeferredLightRecord{&light, job, nullptr}, true, c.leftoverReceivers);
        // Cached shadow data is found by the instance ID of the light's owner.
        const LightShadowData* stored = FindLightShadowData(*cache, light.light->m_OwnerInstanceID);
        ASSERT_EQ(c.cached, stored != nullptr);
        // A cached map is still on loan here (lent + 1, pooled unchanged); an uncached one has
        // already gone back (lent unchanged, pooled + 1).
        EXPECT_EQ(lent + (c.cached ? 1 : 0), pool.GetLentCount());
        EXPECT_EQ(pooled + (c.cached ? 0 : 1), pool.GetPooledCount());

        ClearLightShadowCache(*cache);
        // Both ways end in the same counts. A map returned by both the light and the cache would
        // show up as pooled + 2.
        EXPECT_EQ(lent, pool.GetLentCount());
        EXPECT_EQ(pooled + 1, pool.GetPooledCount());
        // Cleared before the cache is destroyed, so the context never points at a dead cache.
        m_Context->shadowDataCache = nullptr;
        DestroyLightShadowCache(cache);
        EXPECT_EQ(pooled + 1, pool.GetPooledCount());
        // Drops the reference the test has held since creating the job; the draw leaves it in
        // place.
        job->Release();
    }
}

TEST_F(DeferredLightPassTest, BakedAndMixedLightsFadeTheirShadowsThroughTheLightmapTerms)
{
    const struct
    {
        int32_t bakingClass;
        // A realtime light keeps z and w of the fade in its shadow data, with zeros here; for the
        // other two classes they move to this vector and the shadow data holds the zeros.
        Vector4f lightmapFade;
        Vector4f shadowData;
    } cases[] = {
        {0, Vector4f(0.5f, 0.25f, 0.0f, 0.0f), Vector4f(0.75f, 0.25f, 0.75f, 1.0f)},
        {1, Vector4f(0.5f, 0.25f, 0.75f, 1.0f), Vector4f(0.75f, 0.25f, 0.0f, 0.0f)},
        {2, Vector4f(0.5f, 0.25f, 0.75f, 1.0f), Vector4f(0.75f, 0.25f, 0.0f, 0.0f)},
    };
    VisibleLightData& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    // The first shadow data component is one minus the strength: 1 - 0.25 = 0.75.
    light.light->m_Shadows.m_Strength = 0.25f;
    // A reference to the device's live values, so each case reads what its own draw has set.
    const DeviceBuiltinValues& builtins = m_Capture.GetBuiltinValues();
    for (const auto& c : cases)
    {
        light.bakingClass = c.bakingClass;
        Draw(DeferredLightRecord{&light, nullptr, nullptr}, true);
        EXPECT_EQ(c.lightmapFade, builtins.vectors[kShaderVecLightmapFade]) << c.bakingClass;
        EXPECT_EQ(c.shadowData, builtins.vectors[kShaderVecLightShadowData]) << c.bakingClass;
    }
}
