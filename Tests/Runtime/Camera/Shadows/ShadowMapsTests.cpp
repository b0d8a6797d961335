/*
 * Checks shadow map sizes, atlas cells, keywords and device support with tables of cases, then
 * takes directional shadow maps from their job header to the actual draws. MakeDirectionalHeader
 * prepares a header with camera data, cascade splits and a queue of casters,
 * ComputeShadowMatricesJob turns it into casters, atlas cells and matrices, and RenderShadowMaps
 * draws from that. Tests that build a header empty its caster queue and release it at the end. The
 * graphics capabilities are shared state, so tests that change them also reset them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Only the viewport is set and the rest stays zero, so the size calculation must get by with these
// two values.
ShadowCullData MakeCullData(float width, float height)
{
    ShadowCullData data = {};
    data.viewportWidth = width;
    data.viewportHeight = height;
    return data;
}

class ShadowMapSize : public ::testing::Test
{
protected:
    // Runs even when a fatal check ends the test early, so the altered limits don't reach the next
    // test.
    void TearDown() override { ResetGraphicsCaps(); }
};

TEST_F(ShadowMapSize, SizesFollowTheLightTypeTheirLimitsAndTheCustomResolution)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.maxRenderTextureSize = 8192;
    caps.maxCubemapSize = 4096;
    caps.videoMemoryMB = 1024.0f;
    // The screen sizes are fractions of the viewport, and a custom value of -1 asks for the
    // automatic size. For the point light 0.3 x 1000 = 300 beats 0.2 x 800 = 160 and rounds up to
    // 512; the spot light doubles 300 to 600, rounds to 1024 and shifts down once to 512.
    struct Case
    {
        int32_t type;
        float viewportWidth, viewportHeight, screenWidth, screenHeight;
        int32_t shift, custom, expected;
    };
    const Case cases[] = {
        {kLightSpot, 1000, 800, 0.5f, 0.5f, 0, 100, 128},            // a custom 100 rounds up
        {kLightDirectional, 1000, 800, 0, 0, 0, 100000, 8192},      // custom: the device limit only
        {kLightPoint, 1000, 800, 0, 0, 0, 100000, 4096},            // cube maps: the cube limit
        {kLightDirectional, 4, 4, 0, 0, 3, -1, 32},                 // tiny automatic sizes are raised
        {kLightPoint, 4, 4, 0.01f, 0.01f, 0, -1, 16},
        {kLightSpot, 4, 4, 0.01f, 0.01f, 0, -1, 16},
        {kLightSpot, 1000, 800, 0.3f, 0.2f, 1, -1, 512},            // 2 x 300 -> 1024, shift 1
        {kLightPoint, 1000, 800, 0.3f, 0.2f, 0, -1, 512},
        {kLightDirectional, 1000, 800, 0, 0, 0, -1, 4096},          // 1000 x 3.8 -> 4096
        {kLightDirectional, 1000, 800, 0, 0, 1, -1, 2048},          // 4096 >> 1, automatic limit 2048
        {kLightRectangle, 1000, 800, 1, 1, 0, -1, 128},
        {kLightDirectional, 1000, 800, 0, 0, -2, -1, 2048},         // a stored level above 3: no negative shift
    };
    for (const Case& c : cases)
    {
        const ShadowCullData data = MakeCullData(c.viewportWidth, c.viewportHeight);
        EXPECT_EQ(c.expected, CalculateShadowMapSize(data, c.type, c.screenWidth, c.screenHeight, c.shift, c.custom))
            << "type " << c.type << " custom " << c.custom;
    }
    // Less graphics memory halves the automatic limits.
    caps.videoMemoryMB = 256.0f;
    // The arguments are type, custom size and shift. For a directional light the automatic limit
    // drops from 4096 to 2048, and a shift of 1 halves it again to 1024.
    EXPECT_EQ(2048, GetShadowMapMaxSize(kLightDirectional, -1, 0));
    EXPECT_EQ(1024, GetShadowMapMaxSize(kLightDirectional, -1, 1));
    EXPECT_EQ(1024, GetShadowMapMaxSize(kLightSpot, -1, 0));
    EXPECT_EQ(512, GetShadowMapMaxSize(kLightPoint, -1, 0));
    // A custom size ignores both the memory rule and the light type's automatic limit, leaving the
    // device's 8192.
    EXPECT_EQ(8192, GetShadowMapMaxSize(kLightSpot, 300, 0));
}

TEST(ShadowAtlas, CascadeCellsByCount)
{
    struct Case
    {
        int32_t cascades, width, height, columns, rows, cellWidth, cellHeight;
    };
    // Two cascades split only the width, so a 2048 x 1024 map still yields square cells of 1024.
    // Counts other than 2 and 4, such as 3 here, get one cell that fills the map.
    const Case cases[] = {
        {4, 2048, 2048, 2, 2, 1024, 1024},
        {2, 2048, 1024, 2, 1, 1024, 1024},
        {1, 2048, 2048, 1, 1, 2048, 2048},
        {3, 1024, 1024, 1, 1, 1024, 1024},
    };
    for (const Case& c : cases)
    {
        const ShadowAtlasLayout layout = ComputeShadowAtlasLayout(c.cascades, c.width, c.height);
        EXPECT_EQ(c.columns, layout.columns);
        EXPECT_EQ(c.rows, layout.rows);
        EXPECT_EQ(c.cellWidth, layout.cellWidth);
        EXPECT_EQ(c.cellHeight, layout.cellHeight);
    }
}

TEST(ShadowKeywords, SplitSpheresOnlyForStableFitAndExactlyOneSamplingKeyword)
{
    struct Case
    {
        int32_t type, shadowType, projection;
        bool screen, softAllowed;
        bool soft, spheres;
        int32_t sampling;
    };
    // Soft shadows need a shadow type of 2 as well as permission, so the third row stays hard.
    // Split spheres need a directional light with projection 1; the point and spot rows use that
    // projection too and still get none.
    const Case cases[] = {
        {kLightDirectional, 1, 1, true, true, false, true, kKeywordShadowsScreen},
        {kLightDirectional, 2, 0, false, true, true, false, kKeywordShadowsDepth},
        {kLightDirectional, 2, 1, false, false, false, true, kKeywordShadowsDepth},
        {kLightPoint, 2, 1, false, true, true, false, kKeywordShadowsCube},
        {kLightSpot, 1, 1, false, true, false, false, kKeywordShadowsDepth},
    };
    for (const Case& c : cases)
    {
        ShaderKeywordSet keywords;
        // Two sampling keywords are switched on beforehand as if left by an earlier light. Setting
        // the new one has to switch off those that don't apply, or two variants would be selected
        // together.
        keywords.Enable(kKeywordShadowsCube);
        keywords.Enable(kKeywordShadowsScreen);
        SetShadowKeywords(keywords, c.type, c.shadowType, c.projection, c.screen, c.softAllowed);
        EXPECT_EQ(c.soft, keywords.IsEnabled(kKeywordShadowsSoft));
        EXPECT_EQ(c.spheres, keywords.IsEnabled(kKeywordShadowsSplitSpheres));
        for (int32_t k : {kKeywordShadowsScreen, kKeywordShadowsDepth, kKeywordShadowsCube})
            EXPECT_EQ(k == c.sampling, keywords.IsEnabled(k)) << k;
        ClearShadowKeywords(keywords);
        // Walks the keyword ids as one unbroken range, so the shadow keywords must keep
        // consecutive values between these two.
        for (int32_t k = kKeywordShadowsDepth; k <= kKeywordShadowsSingleCascade; ++k)
            EXPECT_FALSE(keywords.IsEnabled(k));
    }
}

TEST(ShadowSupport, SoftShadowsNeedQualityDistanceAndNoRestriction)
{
    EXPECT_TRUE(SoftShadowsAllowed(2, 10.0f));
    EXPECT_FALSE(SoftShadowsAllowed(1, 10.0f));
    EXPECT_FALSE(SoftShadowsAllowed(2, 0.0f));
    // Quality and distance are the same as in the first check, so the flag alone causes the
    // refusal.
    GetGraphicsCapsForUpdate().restrictSoftShadows = true;
    EXPECT_FALSE(SoftShadowsAllowed(2, 10.0f));
    // One missing prerequisite is enough to report no shadow support.
    GetGraphicsCapsForUpdate().shadowPrerequisites[2] = false;
    EXPECT_FALSE(DeviceSupportsShadows());
    // This test has no fixture to clean up after it, and the check that follows needs the default
    // capabilities back.
    ResetGraphicsCaps();
    EXPECT_TRUE(DeviceSupportsShadows());
}

// Shadow maps over the loop fixture's materials and node queue.
class ShadowMapJobTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the shader and material helpers used below belong to
        // it.
        RenderLoopTest::SetUp();
        Shader& shader = MakeLightModeShader("Caster", {"FORWARDBASE", "SHADOWCASTER"});
        m_Caster = MakeMaterial(shader);
        // Lacks the SHADOWCASTER pass, so geometry using this material must never become a caster.
        Shader& plain = MakeLightModeShader("NoCaster", {"FORWARDBASE"});
        m_NoCaster = MakeMaterial(plain);
    }

    // A perspective camera at the origin looking down -z, far 100, shadow distance 60.
    static void FillCameraCullData(ShadowCullData& data)
    {
        CullingSetup setup = {};
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        ExtractFrustumPlanes(projection, setup.cameraCullPlanes);
        InvertMatrix4x4Full(projection, setup.clipToWorld);
        // The camera has an identity transform, so the projection serves as the world-to-clip
        // matrix as well.
        setup.worldToClip = projection;
        setup.implicitProjection = projection;
        setup.cameraToWorld.SetIdentity();
        setup.viewDirection = Vector3f(0, 0, -1);
        setup.cameraNear = 0.3f;
        setup.cameraFar = 100.0f;
        setup.parameters.lodParameters.fieldOfView = 60.0f;
        setup.screenRect = Rectf{0, 0, 1024, 768};
        SetupShadowCullData(setup, true, 60.0f, data);
    }

    // Returns a header the caller must release. It holds 21 nodes, of which 20 can cast.
    ShadowMapJobHeader* MakeDirectionalHeader(int32_t cascades, int32_t width, int32_t height)
    {
        m_Light.m_Type = kLightDirectional;
        Matrix4x4f rotation;
        const float h = std::sqrt(0.5f);
        // The third axis is the direction of the light, (0, -h, -h): downward and away from the
        // camera at 45 degrees.
        rotation.SetBasis(Vector3f(1, 0, 0), Vector3f(0, h, -h), Vector3f(0, -h, -h));
        m_Light.m_LocalToWorld = rotation;
        ShadowMapJobHeader* header = VZ_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(m_Light);
        FillCameraCullData(header->cullData);
        header->width = width;
        header->height = height;
        header->cascadeCount = cascades;
        // The entry at the cascade count is forced to 1, so the last cascade always ends at the
        // full shadow distance. Four cascades use the table as it stands; two give 0, 0.1, 1, 1,
        // 1.
        const float percentages[5] = {0.0f, 0.1f, 0.25f, 0.5f, 1.0f};
        for (int32_t k = 0; k <= 4; ++k)
            header->splitPercentages[k] = k <= cascades ? (k == cascades ? 1.0f : percentages[k]) : 1.0f;
        // Maps the fractions onto the range from the near plane at 0.3 to the shadow distance of
        // 60. With four cascades this gives 0.3, 6.27, 15.225, 30.15 and 60.
        for (int32_t k = 0; k <= 4; ++k)
            header->splitDistances[k] = 0.3f + 59.7f * header->splitPercentages[k];
        // Casters run from z = -2 to z = -2 - 2.5 x 19 = -49.5, so they spread over the cascades
        // while x cycles from -2 to 2.
        for (int32_t i = 0; i < 20; ++i)
            AddNodeTo(header->casterQueue, Vector3f(static_cast<float>(i % 5) - 2.0f, 0.0f, -2.0f - 2.5f * i),
                      {{m_Caster, -1}});
        AddNodeTo(header->casterQueue, Vector3f(0, 0, -5), {{m_NoCaster, -1}});
        return header;
    }

    SharedMaterialData* m_Caster = nullptr;
    SharedMaterialData* m_NoCaster = nullptr;
    SharedLightState m_Light{kMemDefault};
};

TEST_F(ShadowMapJobTest, FourCascadesOnA2048MapUseFour1024Cells)
{
    ShadowMapJobHeader* header = MakeDirectionalHeader(4, 2048, 2048);
    // Called as a plain function on this thread, so its results can be read straight away without
    // a fence.
    ComputeShadowMatricesJob(header);
    // The queue has 21 nodes; the one without a caster pass is left out.
    EXPECT_EQ(20u, header->casters.size());
    EXPECT_EQ(2, header->atlas.columns);
    EXPECT_EQ(2, header->atlas.rows);
    EXPECT_EQ(1024, header->atlas.cellWidth);
    EXPECT_EQ(1024, header->atlas.cellHeight);
    for (int32_t s = 0; s < 4; ++s)
    {
        ASSERT_TRUE(header->splits[s].valid) << s;
        // A caster point near the far end of the cascade's slice lands in the cascade's quarter.
        const float depth = std::min(header->splits[s].farDistance - 0.5f, 49.0f);
        // The depth is capped at 49 because the casters end at 49.5: a far distance of 60 would
        // otherwise put the point at 59.5, past the last of them.
        const Vector3f p(0.0f, 0.0f, -depth);
        const Matrix4x4f& m = header->worldToShadow[s];
        // The matrix is stored by columns, so elements 0, 4, 8 and 12 form its first row. There is
        // no division by w, as a directional light projects orthographically and w stays 1.
        const float u = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float v = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        // Cells fill row by row in steps of half the map: cascade 1 starts at (0.5, 0), cascade 2
        // at (0, 0.5) and cascade 3 at (0.5, 0.5).
        const float column = static_cast<float>(s % 2) * 0.5f;
        const float row = static_cast<float>(s / 2) * 0.5f;
        EXPECT_GE(u, column) << s;
        EXPECT_LE(u, column + 0.5f) << s;
        EXPECT_GE(v, row) << s;
        EXPECT_LE(v, row + 0.5f) << s;
    }
    // A mask of zero would mean a caster that was kept but is drawn into no cascade.
    for (uint8_t mask : header->casterSplitMasks)
        EXPECT_NE(0u, mask);
    // The fixture owns the nodes' materials; the queue must not release them.
    header->casterQueue.ResizeNodes(0);
    header->Release();
}

TEST_F(ShadowMapJobTest, CascadesBeyondTheCountMapEveryPointToOneDepth)
{
    ShadowMapJobHeader* header = MakeDirectionalHeader(2, 2048, 1024);
    ComputeShadowMatricesJob(header);
    EXPECT_EQ(2, header->atlas.columns);
    EXPECT_EQ(1, header->atlas.rows);
    EXPECT_EQ(1024, header->atlas.cellWidth);
    EXPECT_EQ(1024, header->atlas.cellHeight);
    EXPECT_TRUE(header->splits[0].valid);
    EXPECT_TRUE(header->splits[1].valid);
    for (int32_t s = 2; s < 4; ++s)
    {
        // Only the last element is set, so any point becomes (0, 0, 0, 1). A lookup through an
        // unused cascade thus gives one constant position instead of leftover values.
        const Matrix4x4f& m = header->worldToShadow[s];
        for (int32_t i = 0; i < 15; ++i)
            EXPECT_EQ(0.0f, m[i]) << s << " " << i;
        EXPECT_EQ(1.0f, m[15]);
    }
    // The fixture owns the nodes' materials; the queue must not release them.
    header->casterQueue.ResizeNodes(0);
    header->Release();
}

TEST_F(ShadowMapJobTest, EmptyCasterBoundsGiveNoJobHeader)
{
    CameraLoopContext& context = MakeContext(0);
    ShadowCullData cullData;
    FillCameraCullData(cullData);
    VisibleLightData light = {};
    light.light = &m_Light;
    // Left as constructed, with no casters and empty bounds, which is the condition for the early
    // return.
    ShadowCasterCullRecord casters;
    // An unchanged count shows that the early return keeps no reference to the light.
    const int32_t before = m_Light.GetRefCount();
    EXPECT_EQ(nullptr, PrepareShadowMaps(context, cullData, light, casters));
    EXPECT_EQ(before, m_Light.GetRefCount());
}

TEST_F(ShadowMapJobTest, OnlyNodesWithACasterPassGetDrawRecords)
{
    dynamic_array<ShadowCasterEntry> casters(kMemTempAlloc);
    dynamic_array<ShadowCasterDrawRecord> records(kMemTempAlloc);
    // The first submesh has no caster pass and the other two do, so this node should give two
    // records that keep the submesh numbers 1 and 2 rather than being renumbered from 0.
    const uint32_t both = AddNode(Vector3f(0, 0, -3), {{m_NoCaster, -1}, {m_Caster, -1}, {m_Caster, -1}});
    const uint32_t none = AddNode(Vector3f(0, 0, -4), {{m_NoCaster, -1}});
    const ReplacementShader noReplacement = {nullptr, 0};
    EXPECT_TRUE(AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(both), both, noReplacement));
    // A node without any caster pass must add neither an entry nor a record; the sizes checked
    // below would reveal either.
    EXPECT_FALSE(AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(none), none, noReplacement));
    ASSERT_EQ(1u, casters.size());
    EXPECT_EQ(0u, casters[0].firstDrawRecord);
    // The end is one past the last record, so the node owns records 0 and 1.
    EXPECT_EQ(2u, casters[0].endDrawRecord);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(1u, records[0].subMeshIndex);
    EXPECT_EQ(2u, records[1].subMeshIndex);
}
// What the billboard built-ins held at each caster draw, against the device's view then.
struct BillboardAtDraw
{
    Vector4f tangent;
    Vector4f params;
    // Worked out from the view matrix in force at the moment of the draw, since each cascade may
    // set its own.
    BillboardBasis expected;
};
// Kept at file scope because the draw callbacks are plain functions; the test has to clear it
// before drawing.
std::vector<BillboardAtDraw> s_BillboardDraws;

void RecordBillboardAtDraw(const RenderNodeQueue&, uint32_t, int32_t, void*)
{
    GfxDevice& device = GetGfxDevice();
    const DeviceBuiltinValues& builtins = device.GetBuiltinValues();
    // Copies the values instead of keeping references, because the built-ins are overwritten
    // later, at the latest when the camera's values return.
    s_BillboardDraws.push_back(BillboardAtDraw{builtins.vectors[kShaderVecBillboardTangent],
                                               builtins.vectors[kShaderVecBillboardCameraParams],
                                               CalculateBillboardBasis(device.GetViewMatrix())});
}

// Splits a batch into its subsets so that batched and single draws leave the same kind of record.
void RecordBillboardAtBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void*)
{
    for (uint32_t i = 0; i < count; ++i)
        RecordBillboardAtDraw(queue, subsets[i].nodeIndex, subsets[i].subsetIndex, nullptr);
}

TEST_F(ShadowMapJobTest, CastersDrawWithTheLightsBillboardValuesAndTheCamerasComeBackAfterwards)
{
    s_BillboardDraws.clear();
    // The shadow map needs a depth target the device can render.
    for (uint32_t& usage : GetGraphicsCapsForUpdate().formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageRender);
    ShadowMapJobHeader* header = MakeDirectionalHeader(2, 2048, 1024);
    // Both callbacks are replaced, before the job reads the queue, so that draws are recorded
    // whether or not the nodes are batched.
    for (uint32_t i = 0; i < header->casterQueue.GetNodeCount(); ++i)
    {
        header->casterQueue.GetNodes()[i].drawNode = &RecordBillboardAtDraw;
        header->casterQueue.GetNodes()[i].drawBatch = &RecordBillboardAtBatch;
    }
    ComputeShadowMatricesJob(header);

    ShaderPassContext& context = GetDefaultPassContext();
    DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValuesForUpdate();
    // A camera looking down +x: its billboards spread along z, the light's along x.
    Matrix4x4f cameraView;
    cameraView.SetBasisTransposed(Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0));
    SetupBillboardCameraParams(context.keywords, builtins, true, cameraView, Vector3f(1, 2, 3));
    // Copies, not references: they must keep the camera's values while the shadow draws change the
    // built-ins.
    const Vector4f tangent = builtins.vectors[kShaderVecBillboardTangent];
    const Vector4f normal = builtins.vectors[kShaderVecBillboardNormal];
    const Vector4f params = builtins.vectors[kShaderVecBillboardCameraParams];

    RenderTexture* map = RenderShadowMaps(*header, context, 0);
    ASSERT_NE(nullptr, map);
    // The map comes from the temporary buffer pool and the caller has to hand it back, here before
    // the pool is cleaned up.
    GetRenderBufferManager().ReleaseTempBuffer(map);
    // Without a recorded draw the loop below would pass without checking anything, and reading the
    // first element would be invalid.
    ASSERT_FALSE(s_BillboardDraws.empty());
    for (const BillboardAtDraw& draw : s_BillboardDraws)
    {
        const Vector3f& t = draw.expected.tangent;
        EXPECT_EQ(Vector4f(t.x, t.y, t.z, 0.0f), draw.tangent);
        // For the shadow view only the angle in w is set; the position part stays zero instead of
        // holding the camera's (1, 2, 3).
        EXPECT_EQ(Vector4f(0.0f, 0.0f, 0.0f, draw.expected.angle), draw.params);
    }
    // Proves that the light's values really differed from the camera's, without which the restore
    // checks below would pass even if nothing had been changed.
    EXPECT_NE(tangent, s_BillboardDraws[0].tangent);
    EXPECT_EQ(tangent, builtins.vectors[kShaderVecBillboardTangent]);
    EXPECT_EQ(normal, builtins.vectors[kShaderVecBillboardNormal]);
    EXPECT_EQ(params, builtins.vectors[kShaderVecBillboardCameraParams]);
    // The camera setup switched this keyword on, so it has to be on again along with the three
    // vectors.
    EXPECT_TRUE(context.keywords.IsEnabled(GetBillboardFaceCameraKeyword()));
    // The fixture owns the nodes' materials; the queue must not release them.
    header->casterQueue.ResizeNodes(0);
    header->Release();
    CleanupRenderBufferManager();
    ResetGraphicsCaps();
}
} // namespace
