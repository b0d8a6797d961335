/*
 * Checks how custom render textures queue, time and split their updates, by counts and arrays
 * rather than by pixels. A new texture enters the manager's list, its requests wait in two queues,
 * and UpdateFrame empties them; realtime textures run without requests. The zone tests skip the
 * manager and call RebuildZones, which turns a texture's zones into update passes and the arrays
 * of centres, sizes and ids. The manager is shared within a test, so frame numbers have to keep
 * rising.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/CustomRenderTexture.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Tests/Runtime/Graphics/CustomRenderTextureTestSupport.h"
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"

namespace
{
// Adds a manager to the render target fixture. It is created after the base is set up and
// destroyed before the base is torn down, so the base's device outlives it.
class CustomRenderTextureTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        CustomRenderTextureManager::Create();
        m_Manager = GetCustomRenderTextureManager();
    }
    void TearDown() override
    {
        CustomRenderTextureManager::Destroy();
        RenderTargetTest::TearDown();
    }

    static CustomRenderTexture& NewCustomTexture(int32_t width = 64, int32_t height = 32)
    {
        return NewCustomRenderTexture(width, height);
    }
    static CustomRenderTextureUpdateZone Zone(float u, float v, float size, int32_t pass = -1, bool swap = false)
    {
        return MakeUpdateZone(u, v, size, pass, swap);
    }

    // One entry per update pass, holding the number of zones drawn by it.
    static std::vector<int32_t> ZoneCounts(const CustomRenderTexture& texture)
    {
        std::vector<int32_t> counts;
        for (const CustomRenderTextureUpdatePass& pass : texture.GetUpdatePasses())
            counts.push_back(pass.zoneCount);
        return counts;
    }

    CustomRenderTextureManager* m_Manager = nullptr;
};
} // namespace

TEST_F(CustomRenderTextureTest, RequestsListATextureOnceForInitialisationAndPerUpdateUnlessRealtime)
{
    // Creating the texture is enough to register it with the manager.
    CustomRenderTexture& texture = NewCustomTexture();
    EXPECT_EQ(1u, m_Manager->GetTextureCount());
    texture.RequestInitialize();
    texture.RequestInitialize();
    // Updates are queued once per requested run, so three entries appear, while the repeated
    // initialisation above stays a single entry.
    texture.RequestUpdate(3);
    EXPECT_EQ(1u, m_Manager->GetInitializeRequests().size());
    EXPECT_EQ(3u, m_Manager->GetUpdateRequests().size());

    m_Device.ClearCalls();
    // Set after the request and still used, because the colour is read when the request runs.
    texture.SetInitializationColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    m_Manager->UpdateFrame(1, 0.0f, false);
    EXPECT_TRUE(m_Manager->GetInitializeRequests().empty());
    EXPECT_TRUE(m_Manager->GetUpdateRequests().empty());
    EXPECT_EQ(1, m_Manager->GetInitializeCount());
    EXPECT_EQ(3, texture.GetUpdateCount());
    ASSERT_FALSE(m_Device.clearColors.empty());
    EXPECT_EQ(0.5f, m_Device.clearColors.back().g);
    // The same frame again does nothing unless forced.
    texture.RequestUpdate(1);
    // Frame 1 has already run, so the request stays queued until the forced call below performs it
    // and raises the count to 4.
    m_Manager->UpdateFrame(1, 0.0f, false);
    EXPECT_EQ(3, texture.GetUpdateCount());
    m_Manager->UpdateFrame(1, 0.0f, true);
    EXPECT_EQ(4, texture.GetUpdateCount());

    // Realtime textures are on their own lists: requests add nothing, every frame runs them.
    texture.SetInitMode(CustomRenderTexture::kModeRealtime);
    texture.SetUpdateMode(CustomRenderTexture::kModeRealtime);
    texture.RequestInitialize();
    texture.RequestUpdate(2);
    EXPECT_TRUE(m_Manager->GetInitializeRequests().empty());
    EXPECT_TRUE(m_Manager->GetUpdateRequests().empty());
    // Each realtime list runs once in the frame: the update count goes from 4 to 5, not to 6,
    // because the request for two was ignored.
    m_Manager->UpdateFrame(2, 0.0f, false);
    EXPECT_EQ(2, m_Manager->GetInitializeCount());
    EXPECT_EQ(5, texture.GetUpdateCount());

    // Realtime textures are left out here too; once both modes are back to 0 the same call queues
    // one initialisation and one update.
    m_Manager->InitializeAll();
    EXPECT_TRUE(m_Manager->GetInitializeRequests().empty());
    texture.SetInitMode(0);
    texture.SetUpdateMode(0);
    m_Manager->InitializeAll();
    EXPECT_EQ(1u, m_Manager->GetInitializeRequests().size());
    EXPECT_EQ(1u, m_Manager->GetUpdateRequests().size());
    // Deleting the texture also takes its pending requests out of the queue.
    DeleteObject(&texture);
    EXPECT_EQ(0u, m_Manager->GetTextureCount());
    EXPECT_TRUE(m_Manager->GetUpdateRequests().empty());
}

TEST_F(CustomRenderTextureTest, RealtimeTexturesUpdateWhenTheirPeriodHasPassed)
{
    struct Case
    {
        float interval;
        float frameTime;
        std::vector<int32_t> counts;
    };
    // At 0.2 a frame, a period of 0.5 is first passed on the third frame at 0.6 and again on the
    // sixth. A period of 0 updates every frame. In the last row 1.5 seconds hold seven whole
    // periods of 0.2, yet only six updates run, since a frame gives at most one.
    const Case cases[] = {
        {0.5f, 0.2f, {0, 0, 1, 1, 1, 2}},
        {0.0f, 0.2f, {1, 2, 3, 4, 5, 6}},
        {0.2f, 0.25f, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        CustomRenderTexture& texture = NewCustomTexture();
        texture.SetUpdateMode(CustomRenderTexture::kModeRealtime);
        texture.SetUpdateInterval(c.interval);
        std::vector<int32_t> counts;
        for (int32_t frame = 0; frame < 6; ++frame)
        {
            // The manager lives on through all cases, so the number continues from its last frame;
            // starting again at a fixed number could repeat a frame and be skipped.
            m_Manager->UpdateFrame(m_Manager->GetLastUpdateFrame() + 1, c.frameTime, false);
            counts.push_back(texture.GetUpdateCount());
        }
        EXPECT_EQ(c.counts, counts) << c.interval << " " << c.frameTime;
        DeleteObject(&texture);
    }
}

TEST_F(CustomRenderTextureTest, ZonesAreDrawnSixteenPerCallSplitAtSwapsAndPassChanges)
{
    CustomRenderTexture& texture = NewCustomTexture();
    texture.SetDefaultPass(2);
    struct Case
    {
        std::vector<CustomRenderTextureUpdateZone> zones;
        std::vector<int32_t> counts;
    };
    const std::vector<CustomRenderTextureUpdateZone> seventeen(17, Zone(0.5f, 0.5f, 0.1f));
    std::vector<CustomRenderTextureUpdateZone> swapped(3, Zone(0.5f, 0.5f, 0.1f));
    // A zone that needs a swap starts a new pass, and the zone after it joins that pass, which
    // gives {1, 2}.
    swapped[1].needsSwap = true;
    const Case cases[] = {
        {seventeen, {16, 1}},
        {swapped, {1, 2}},
        // -1 and the default pass draw together; another pass does not.
        {{Zone(0.5f, 0.5f, 0.1f, -1), Zone(0.5f, 0.5f, 0.1f, 2), Zone(0.5f, 0.5f, 0.1f, 3)}, {2, 1}},
        {{}, {1}},
    };
    for (const Case& c : cases)
    {
        texture.SetZones(c.zones);
        texture.RebuildZones();
        EXPECT_EQ(c.counts, ZoneCounts(texture)) << c.zones.size();
    }
    // Still the state of the last case, which has no zones: the implicit zone keeps pass -1 rather
    // than the resolved default of 2.
    EXPECT_EQ(-1, texture.GetUpdatePasses()[0].pass);
    EXPECT_EQ(0.5f, texture.GetZoneCenters()[0].x);

    // Without zones in pixel space, one zone covers the texture.
    texture.SetZoneSpace(CustomRenderTexture::kZoneSpacePixel);
    texture.RebuildZones();
    // The texture is 64x32, so the covering zone is centred at x = 32 and is 32 high.
    EXPECT_EQ(32.0f, texture.GetZoneCenters()[0].x);
    EXPECT_EQ(32.0f, texture.GetZoneSizesAndRotations()[0].y);
}

TEST_F(CustomRenderTextureTest, WrappedZonesAddCopiesAcrossTheEdgesTheyCross)
{
    CustomRenderTexture& texture = NewCustomTexture();
    texture.SetWrapZones(true);
    struct Case
    {
        float u;
        float v;
        std::vector<Vector3f> centers;
    };
    // Zones are 0.2 wide and so reach 0.1 to each side. From 0.95 that crosses 1, adding a copy at
    // -0.05; from 0.05 it crosses 0, adding one at 1.05. A corner zone is copied along u first,
    // then both are copied along v, making four in that order.
    const Case cases[] = {
        {0.95f, 0.5f, {Vector3f(0.95f, 0.5f, 0.5f), Vector3f(-0.05f, 0.5f, 0.5f)}},
        {0.5f, 0.5f, {Vector3f(0.5f, 0.5f, 0.5f)}},
        {0.05f,
         0.95f,
         {Vector3f(0.05f, 0.95f, 0.5f), Vector3f(1.05f, 0.95f, 0.5f), Vector3f(0.05f, -0.05f, 0.5f),
          Vector3f(1.05f, -0.05f, 0.5f)}},
    };
    for (const Case& c : cases)
    {
        texture.SetZones({Zone(c.u, c.v, 0.2f)});
        texture.RebuildZones();
        // Stops the test on a wrong size, because the loop below indexes both arrays together.
        ASSERT_EQ(c.centers.size(), texture.GetZoneCenters().size()) << c.u << " " << c.v;
        for (size_t i = 0; i < c.centers.size(); ++i)
        {
            EXPECT_NEAR(c.centers[i].x, texture.GetZoneCenters()[i].x, 1e-6f) << i;
            EXPECT_NEAR(c.centers[i].y, texture.GetZoneCenters()[i].y, 1e-6f) << i;
            // Copies keep the zone's index.
            EXPECT_EQ(0, texture.GetZonePrimitiveIDs()[i]);
        }
    }
}

TEST_F(CustomRenderTextureTest, UpdatesDrawIntoMaskedFacesAndTheSlicesZonesCover)
{
    CustomRenderTexture& cube = NewCustomTexture(16, 16);
    cube.SetDimension(kTexDimCube);
    // 0x25 is binary 100101, so bits 0, 2 and 5 select the faces.
    cube.SetFaceMask(0x25);
    EXPECT_EQ((std::vector<int32_t>{0, 2, 5}), cube.GetUpdateTargets());

    CustomRenderTexture& volume = NewCustomTexture(16, 16);
    volume.SetDimension(kTexDim3D);
    volume.SetVolumeDepth(8);
    // Without zones every slice of the volume is a target.
    EXPECT_EQ(8u, volume.GetUpdateTargets().size());
    struct Case
    {
        float centerZ;
        float sizeZ;
        int32_t space;
        std::vector<int32_t> slices;
    };
    // Normalized ranges are scaled by the depth of 8: 0.5 +- 0.125 gives 3 to 5, hence slices 3
    // and 4. 0.9 +- 0.25 runs from 5.2 past the end and is cut at slice 7. In pixel space 2 +- 1
    // covers slices 1 and 2, and 20 +- 1 lies wholly outside.
    const Case cases[] = {
        {0.5f, 0.25f, 0, {3, 4}},
        {0.9f, 0.5f, 0, {5, 6, 7}},
        {2.0f, 2.0f, CustomRenderTexture::kZoneSpacePixel, {1, 2}},
        {20.0f, 2.0f, CustomRenderTexture::kZoneSpacePixel, {}},
    };
    for (const Case& c : cases)
    {
        CustomRenderTextureUpdateZone zone;
        zone.center = Vector3f(0.5f, 0.5f, c.centerZ);
        zone.size = Vector3f(1.0f, 1.0f, c.sizeZ);
        volume.SetZones({zone});
        volume.SetZoneSpace(c.space);
        EXPECT_EQ(c.slices, volume.GetUpdateTargets()) << c.centerZ;
    }
    // An empty range still counts the update.
    volume.RequestUpdate(1);
    m_Manager->UpdateFrame(1, 0.0f, false);
    EXPECT_EQ(1, volume.GetUpdateCount());
}
