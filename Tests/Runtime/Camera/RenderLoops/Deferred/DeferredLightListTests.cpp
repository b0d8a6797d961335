/*
 * Checks which visible lights enter the deferred light list, which stencil bits and layers follow
 * from their culling masks, and with which mesh or quad a light is drawn. The list tests append
 * records to a snapshot that the fixture hangs into the loop context, set the group counts by
 * hand, then build, inspect and release the list. The counts split the records by position, so
 * lights must be appended as directional, spot, point and then off-screen spot. The shape tests
 * draw through a capturing device and read back its draws.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/DeferredLightList.h"
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLightingTestSupport.h"

namespace
{
// Builds a table from pairs of layer and stencil bit; layers that aren't named keep -1, which
// means no bit.
DeferredLayerStencilTable TableWith(std::initializer_list<std::pair<int32_t, int32_t>> layerBits)
{
    DeferredLayerStencilTable table;
    table.mask = 0;
    table.count = 0;
    for (int32_t& bit : table.bits)
        bit = -1;
    for (const auto& entry : layerBits)
    {
        // A pair with bit -1 still enters the mask and the count: the layer is culled by some
        // light but got no stencil bit. The pair 12 and -1 sets mask bit 12 this way.
        table.bits[entry.first] = entry.second;
        table.mask |= 1u << entry.first;
        ++table.count;
    }
    return table;
}

VisibleLightData LightRecord(SharedLightState* state, int32_t type, bool onScreen, uint32_t cullingMask)
{
    VisibleLightData record;
    // Zeroing has to come first, as it would wipe the fields set after it. The baking output then
    // gets its own default, which need not be all zeros.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.light = state;
    record.bakingOutput = LightBakingOutput();
    record.lightType = type;
    record.cullingMask = cullingMask;
    record.onScreen = onScreen;
    record.offScreen = !onScreen;
    record.shadowRecordIndex = 0;
    return record;
}

class DeferredLightListTest : public DeferredLightingTest
{
protected:
    void SetUp() override
    {
        DeferredLightingTest::SetUp();
        m_Snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
        m_Context->cullingOutput = m_Snapshot;
    }
    void TearDown() override
    {
        // The context borrows the snapshot, so its pointer is cleared before the snapshot is
        // released.
        m_Context->cullingOutput = nullptr;
        m_Snapshot->Release();
        DeferredLightingTest::TearDown();
    }
    // Appends a light of its own state; the set keeps the only reference.
    const VisibleLightData& Append(int32_t type, bool onScreen, int32_t id)
    {
        SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
        state->m_Type = type;
        state->m_OwnerInstanceID = id;
        m_Snapshot->lights.Append(LightRecord(state, type, onScreen, ~0u));
        state->Release();
        // The reference points into the set's records, so use it before the next Append, which may
        // move them.
        return m_Snapshot->lights.records.back();
    }

    RendererSceneSnapshot* m_Snapshot = nullptr;
};
} // namespace

TEST_F(DeferredLightListTest, VisibleLightsKeepTheirOrderAndTheMainLightStandsApart)
{
    VisibleLightSet& lights = m_Snapshot->lights;
    Append(kLightDirectional, true, 1);
    Append(kLightSpot, true, 2);
    Append(kLightSpot, false, 3);
    Append(kLightPoint, true, 4);
    // Beyond the three groups: an off-screen spot light is never drawn.
    Append(kLightSpot, true, 5);
    // These counts cut the records into lights 1, then 2 and 3, then 4, then 5. Light 3 is left
    // out of the list because it is off screen, and light 5 because of its group, although its own
    // flag says on screen.
    lights.directionalCount = 1;
    lights.spotCount = 2;
    lights.pointCount = 1;
    lights.offScreenSpotCount = 1;
    LightShadowCache cache;
    LightShadowData data = {};
    // The cache is keyed by the light's owner instance ID, so light 4 is the one that finds a
    // cached shadow.
    cache.Store(4, data);
    m_Context->shadowDataCache = &cache;

    // With a main light, light 1 moves to the list's main record and 2 and 4 remain. Without one
    // it stays in front, giving 1, 2, 4.
    const struct
    {
        bool hasMain;
        std::vector<int32_t> ids;
    } cases[] = {{true, {2, 4}}, {false, {1, 2, 4}}};
    for (const auto& c : cases)
    {
        lights.hasMainLight = c.hasMain;
        DeferredLightList list;
        // Receivers exist, but shadow casting needs a culled camera: no job without one.
        MinMaxAABB receivers = {Vector3f(-1, -1, -1), Vector3f(1, 1, 1)};
        m_Context->camera = nullptr;
        BuildDeferredLightList(list, *m_Context, receivers);
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < list.count; ++i)
        {
            ids.push_back(list.records[i].light->light->m_OwnerInstanceID);
            EXPECT_EQ(nullptr, list.records[i].shadowJob);
            EXPECT_EQ(ids.back() == 4, list.records[i].cachedShadow != nullptr);
        }
        EXPECT_EQ(c.ids, ids);
        if (c.hasMain)
        {
            ASSERT_NE(nullptr, list.mainRecord.light);
            EXPECT_EQ(1, list.mainRecord.light->light->m_OwnerInstanceID);
        }
        else
            EXPECT_EQ(nullptr, list.mainRecord.light);
        // Releasing must also reset the list, so that a count left behind can't lead to records
        // that are gone.
        ReleaseDeferredLightList(list);
        EXPECT_EQ(0u, list.count);
        EXPECT_EQ(nullptr, list.records);
    }
    // The cache is local to this test, so the context has to let go of it before it goes out of
    // scope.
    m_Context->shadowDataCache = nullptr;
}

TEST_F(DeferredLightListTest, WithoutReceiversNoLightGetsAShadowJob)
{
    VisibleLightSet& lights = m_Snapshot->lights;
    // The light asks for shadows, so the missing job can't be put down to the light's own
    // settings.
    Append(kLightSpot, true, 7).light->m_Shadows.m_Type = 1;
    lights.spotCount = 1;
    DeferredLightList list;
    // A minimum of plus infinity and a maximum of minus infinity is the empty box, the value that
    // bounds have before anything is added to them.
    BuildDeferredLightList(
        list, *m_Context,
        MinMaxAABB{Vector3f(INFINITY, INFINITY, INFINITY), Vector3f(-INFINITY, -INFINITY, -INFINITY)});
    ASSERT_EQ(1u, list.count);
    EXPECT_EQ(nullptr, list.records[0].shadowJob);
    ReleaseDeferredLightList(list);
}

TEST(DeferredLayerMasks, ALightsStencilMaskHoldsTheBitsOfTheLayersItSkips)
{
    // Layers 3, 5, 8 and 9 have bits 3, 2, 1 and 0; layer 12 was the fifth and has none.
    const DeferredLayerStencilTable table = TableWith({{3, 3}, {5, 2}, {8, 1}, {9, 0}, {12, -1}});
    // A skipped layer adds the value of its bit, 1 shifted left by that bit: skipping layer 5
    // gives 4, and skipping 3 and 9 gives 8 + 1 = 9. Layer 12 has no bit and layer 30 isn't in the
    // table, so neither adds anything. A mask of 0 skips all layers and gives 15.
    const struct
    {
        uint32_t cullingMask;
        uint32_t bits;
    } cases[] = {
        {~0u, 0},
        {~(1u << 5), 4},
        {~((1u << 3) | (1u << 9)), 8 | 1},
        {~(1u << 12), 0},
        {~((1u << 8) | (1u << 12) | (1u << 30)), 2},
        {0u, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bits, LayerStencilMaskForLight(c.cullingMask, table)) << std::hex << c.cullingMask;
}

TEST(DeferredLayerMasks, TheCulledLayersAreThoseSomeLightWithAMaskSkips)
{
    // The result is the union of the layers skipped by each light: skipping 3 and skipping 5 gives
    // 8 + 32 = 40.
    const struct
    {
        std::vector<uint32_t> masks;
        uint32_t culled;
    } cases[] = {
        {{}, 0},
        {{~0u}, 0},
        {{~(1u << 3), ~(1u << 5)}, (1u << 3) | (1u << 5)},
        // A light with no layers at all does not count.
        {{~(1u << 3), 0u}, 1u << 3},
    };
    for (const auto& c : cases)
    {
        VisibleLightSet lights;
        for (uint32_t mask : c.masks)
        {
            SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
            lights.Append(LightRecord(state, kLightPoint, true, mask));
            state->Release();
        }
        EXPECT_EQ(c.culled, LightCulledLayerMask(lights));
    }
}

TEST_F(DeferredLightListTest, LightShapesPickTheirMeshByTypeAndScreenSize)
{
    // The shapes are drawn from shared meshes, which have to be loaded before the first
    // DrawLightShape call.
    LoadLightMeshes();
    // A point light uses the finer sphere at a screen height of 0.3 and the coarser one at 0.2.
    // The asQuad flag turns a spot light from a pyramid into a quad, while directional and
    // rectangle lights are quads without it.
    const struct Case
    {
        int32_t type;
        float rectHeight;
        bool asQuad;
        bool quad;
        uint32_t indexCount;
    } cases[] = {
        {kLightPoint, 0.3f, false, false, kIcosphereIndexCount},
        {kLightPoint, 0.2f, false, false, kIcosahedronIndexCount},
        {kLightSpot, 0.3f, false, false, kPyramidIndexCount},
        {kLightSpot, 0.3f, true, true, 0},
        {kLightDirectional, 1.0f, false, true, 0},
        {kLightRectangle, 0.3f, false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " height " << c.rectHeight);
        VisibleLightData& light = AddLight(c.type, Vector3f(1, 2, 10), 5.0f);
        light.screenRect[0].height = c.rectHeight;
        m_Capture.draws.clear();
        DrawLightShape(m_Capture, *m_Camera, DeferredLightRecord{&light, nullptr, nullptr}, Vector3f(1, 2, 10),
                       light.light->m_LocalToWorld, c.asQuad, 0);
        ASSERT_EQ(1u, m_Capture.draws.size());
        const LightingDraw& draw = m_Capture.draws[0];
        EXPECT_EQ(c.quad, draw.quad);
        if (c.quad)
        {
            // The quad lies just beyond the near plane, by a factor of 1.001, so that it isn't
            // clipped. The absolute value leaves the sign of view-space z open.
            EXPECT_NEAR(m_Camera->GetProjectionNear() * 1.001f, std::fabs(draw.quadViewZ), 1e-5f);
            continue;
        }
        EXPECT_EQ(c.indexCount, draw.indexCount);
        const Vector3f position = draw.world.GetPosition();
        EXPECT_FLOAT_EQ(1.0f, position.x);
        EXPECT_FLOAT_EQ(10.0f, position.z);
        if (c.type == kLightSpot)
        {
            // The unit pyramid reaches from -1 to 1 at depth 1, so its sides scale by range over
            // cotangent: 5 / 1.732 is about 2.887. Its depth scales by the range itself.
            const float s = 5.0f / light.light->m_SpotCotangent;
            EXPECT_NEAR(s, draw.world.Get(0, 0), 1e-5f);
            EXPECT_NEAR(s, draw.world.Get(1, 1), 1e-5f);
            EXPECT_NEAR(5.0f, draw.world.Get(2, 2), 1e-5f);
        }
        else
            for (int32_t axis = 0; axis < 3; ++axis)
                EXPECT_FLOAT_EQ(5.0f, draw.world.Get(axis, axis));
    }
}

TEST_F(DeferredLightListTest, InSinglePassStereoEachEyeGetsAQuadOverItsOwnRectangle)
{
    VisibleLightData& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    // The right edge is left plus width: 0 + 0.5 = 0.5 for the first eye and 0.25 + 0.5 = 0.75 for
    // the second. The different edges show which rectangle each quad used.
    light.screenRect[0] = LightScreenRect{0.0f, 0.0f, 0.5f, 1.0f};
    light.screenRect[1] = LightScreenRect{0.25f, 0.0f, 0.5f, 1.0f};
    m_Capture.GetSinglePassStereoBlock().SetSinglePassStereo(1);
    DrawLightShape(m_Capture, *m_Camera, DeferredLightRecord{&light, nullptr, nullptr}, Vector3f(0, 0, 0),
                   light.light->m_LocalToWorld, false, 0);
    m_Capture.GetSinglePassStereoBlock().SetSinglePassStereo(0);
    ASSERT_EQ(2u, m_Capture.draws.size());
    EXPECT_FLOAT_EQ(0.5f, m_Capture.draws[0].quadRight);
    EXPECT_FLOAT_EQ(0.75f, m_Capture.draws[1].quadRight);
}
