#include <gtest/gtest.h>
#include <cmath>
#include "Platform/GIKit/KitLights.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Camera/LightFalloffTable.h"
#include "Runtime/Camera/VuruzInputLightFalloffTable.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GILightCollection.h"
#include "Runtime/GI/Enlighten/GILightSync.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"

namespace
{
class GILightSyncTest : public GISceneTest
{
protected:
    // Syncs and waits for the kit; returns the commands the sync queued.
    uint64_t Sync(const SharedLightState* const* visible = nullptr, size_t visibleCount = 0)
    {
        const uint64_t before = m_Kit.GetQueuedCommandCount();
        if (visible != nullptr)
            m_Sync.UpdateLights(visible, visibleCount);
        m_Sync.SyncLights(true, &m_Kit);
        m_Kit.Flush();
        return m_Kit.GetQueuedCommandCount() - before;
    }
    Hash128 KeyOf(const Light& light) { return GetLightKey(light.GetLightData(), GetGILightColorMode()); }

    Enlighten::UpdateManager m_Kit;
    GILightSync m_Sync;
};

TEST_F(GILightSyncTest, AnUnchangedFrameSendsNothing)
{
    NewLight(kLightPoint);
    NewLight(kLightSpot);
    EXPECT_EQ(2u, Sync());
    EXPECT_EQ(2u, m_Kit.GetLightCount());
    EXPECT_EQ(0u, Sync());
    EXPECT_EQ(2u, m_Kit.GetLightCount());
}

TEST_F(GILightSyncTest, ANewIntensityRemovesTheOldKeyAndSendsOneCommand)
{
    Light& light = NewLight(kLightPoint);
    NewLight(kLightDirectional);
    Sync();
    const Hash128 oldKey = KeyOf(light);
    light.SetIntensity(2.0f);
    const Hash128 newKey = KeyOf(light);
    ASSERT_NE(oldKey, newKey);
    EXPECT_EQ(2u, Sync()) << "one removal and one light command";
    Enlighten::PointLight sent;
    EXPECT_FALSE(m_Kit.GetLight(Geo::GeoGuid::FromBytes(oldKey.u64), &sent, sizeof(sent)));
    ASSERT_TRUE(m_Kit.GetLight(Geo::GeoGuid::FromBytes(newKey.u64), &sent, sizeof(sent)));
    EXPECT_EQ(Enlighten::kLightKindPoint, sent.m_Header.m_Type);
    EXPECT_EQ(2u, m_Kit.GetLightCount());
}

TEST_F(GILightSyncTest, AMovedDirectionalLightSendsNothingButARotatedOneIsSentAgain)
{
    Light& light = NewLight(kLightDirectional);
    Sync();
    light.GetTransformPtr()->SetPosition(Vector3f(10.0f, -3.0f, 7.0f));
    light.OnTransformChanged();
    EXPECT_EQ(0u, Sync());
    light.GetTransformPtr()->SetRotation(Quaternionf(0.0f, std::sin(0.25f), 0.0f, std::cos(0.25f)));
    light.OnTransformChanged();
    EXPECT_EQ(2u, Sync());
    // A moved point light is another light.
    Light& point = NewLight(kLightPoint);
    Sync();
    point.GetTransformPtr()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    point.OnTransformChanged();
    EXPECT_EQ(2u, Sync());
}

TEST_F(GILightSyncTest, AnAreaLightIsKeptButNotSent)
{
    Light& area = NewLight(kLightRectangle);
    const SharedLightState* visible[] = {&area.GetLightData()};
    EXPECT_EQ(0u, Sync(visible, 1));
    EXPECT_EQ(1u, m_Sync.GetSentLights().Size());
    EXPECT_TRUE(m_Sync.GetSentLights().Find(KeyOf(area)));
    EXPECT_EQ(0u, m_Kit.GetLightCount());
    GILightRecord record;
    FillLightRecord(record, area.GetLightData(), GetGILightColorMode());
    EXPECT_FALSE(SendLightToEnlighten(record, &m_Kit));
}

TEST_F(GILightSyncTest, ALightBothGatheredAndVisibleIsSentOnceAndOneThatBouncesNothingIsNotReported)
{
    Light& light = NewLight(kLightSpot);
    Light& dark = NewLight(kLightPoint);
    dark.GetLightData().m_BounceIntensity = 0.0f;
    dark.SetEnabled(false);
    const SharedLightState* visible[] = {&light.GetLightData(), &dark.GetLightData()};
    EXPECT_EQ(1u, Sync(visible, 2));
    EXPECT_EQ(1u, m_Kit.GetLightCount());
}

TEST_F(GILightSyncTest, ClearingSendsEveryLightAgainAndNoManagerSendsNothing)
{
    NewLight(kLightPoint);
    m_Sync.SyncLights(true, nullptr);
    EXPECT_EQ(1u, m_Sync.GetSentLights().Size());
    EXPECT_EQ(0u, Sync());
    m_Sync.Clear();
    EXPECT_EQ(1u, Sync());
    EXPECT_EQ(1u, m_Kit.GetLightCount());
}

TEST_F(GILightSyncTest, SpotAnglesAreFullConesInRadians)
{
    Light& spot = NewLight(kLightSpot);
    spot.SetSpotAngle(90.0f);
    GILightRecord record;
    FillLightRecord(record, spot.GetLightData(), GILightColorMode());
    EXPECT_NEAR(1.5708f, record.spotAngle, 1e-4f);
    EXPECT_NEAR(1.2464f, record.innerSpotAngle, 1e-4f);
    Light& point = NewLight(kLightPoint);
    FillLightRecord(record, point.GetLightData(), GILightColorMode());
    EXPECT_EQ(0.0f, record.spotAngle);
    EXPECT_EQ(0.0f, record.direction[0] + record.direction[1] + record.direction[2]);
}

TEST_F(GILightSyncTest, GammaColoursConvertPerChannelAndAlphaStaysLinear)
{
    Light& light = NewLight(kLightPoint, 2.0f);
    light.SetColor(ColorRGBAf(0.02f, 0.25f, 0.75f, 0.5f));
    light.GetLightData().m_BounceIntensity = 1.0f;
    GILightRecord record;
    FillLightRecord(record, light.GetLightData(), GILightColorMode());
    EXPECT_FLOAT_EQ(0.04f / 12.92f, record.colour[0]);
    EXPECT_FLOAT_EQ(std::pow((0.5f + 0.055f) / 1.055f, 2.4f), record.colour[1]);
    EXPECT_FLOAT_EQ(std::pow(1.5f, 2.2f), record.colour[2]);
    EXPECT_FLOAT_EQ(1.0f, record.colour[3]);
}

TEST_F(GILightSyncTest, PointLightsCarryTheRuntimesFalloffTable)
{
    GIFalloffTableOwner owner;
    SetGIFalloffTableOwner(&owner);
    Light& light = NewLight(kLightPoint);
    light.GetLightData().Reset();
    light.SetRange(4.0f);
    Sync();
    Enlighten::PointLight sent;
    ASSERT_TRUE(m_Kit.GetLight(Geo::GeoGuid::FromBytes(KeyOf(light).u64), &sent, sizeof(sent)));
    ASSERT_NE(nullptr, owner.table);
    EXPECT_EQ(owner.table->GetData(), sent.m_FalloffTable);
    EXPECT_EQ(4.0f, sent.m_Range);
    EXPECT_EQ(1.0f, sent.m_Position[3]);
    DestroyGameObjects();
    SetGIFalloffTableOwner(nullptr);
    ReleaseGIFalloffTable(owner);
}

TEST(GILightFalloff, TheTableHoldsTheLightFalloffAtTheKitsDistances)
{
    float table[kGIFalloffTableSize];
    BuildGIFalloffTable(table);
    const struct
    {
        int entry;
        float value;
    } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.0793f}, {8, 0.3902f}, {14, 0.8869f}, {15, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, table[c.entry], 1e-4f) << "entry " << c.entry;
}

TEST_F(GILightSyncTest, OnlyEnabledSceneLightsWithIntensityAreRealtimeGILights)
{
    Light& kept = NewLight(kLightPoint);
    NewLight(kLightPoint, 0.0f);
    NewLight(kLightSpot).SetEnabled(false);
    NewLight(kLightDirectional).GetGameObject().SetActive(false);
    Light& baked = NewLight(kLightPoint);
    baked.GetLightData().m_BakingOutput.isBaked = true;
    baked.GetLightData().m_BakingOutput.lightmapBakeType = kLightmapBakeBaked;
    dynamic_array<Light*> lights(kMemTempAlloc);
    EXPECT_EQ(1, CollectRealtimeGILights(lights));
    ASSERT_EQ(1u, lights.size());
    EXPECT_EQ(&kept, lights[0]);
}

bool s_MixedSupported = false;
bool MixedQuery(int32_t)
{
    return s_MixedSupported;
}

TEST_F(GILightSyncTest, AMixedLightCountsAsRealtimeWhenThePipelineCannotMix)
{
    SharedLightState& light = NewLight(kLightPoint).GetLightData();
    light.m_Lightmapping = kLightmapBakeMixed;
    SetLightmapBakeTypeSupportQuery(&MixedQuery);
    s_MixedSupported = false;
    EXPECT_EQ(kLightmapBakeRealtime, GetEffectiveLightmapBakeType(light, 0).bakeType);
    s_MixedSupported = true;
    EXPECT_EQ(kLightmapBakeMixed, GetEffectiveLightmapBakeType(light, 0).bakeType);
    SetLightmapBakeTypeSupportQuery(nullptr);
    light.m_Type = kLightDisc;
    EXPECT_EQ(kLightmapBakeBaked, GetEffectiveLightmapBakeType(light, 0).bakeType);
}
} // namespace

TEST(GIRuntimeFalloffTableTest, TheRuntimeManagerOwnsTheTableForItsLifetime)
{
    ASSERT_EQ(nullptr, GetEnlightenRuntimeManager());
    CreateEnlightenRuntimeManager();
    GIFalloffTableOwner& owner = GetEnlightenRuntimeManager()->GetFalloffTableOwner();
    EXPECT_EQ(&owner, GetGIFalloffTableOwner());
    GILightData light;
    RefreshLightFalloffTable(light);
    ASSERT_NE(nullptr, light.falloffTable);
    EXPECT_EQ(owner.table, light.falloffTable);
    DestroyEnlightenRuntimeManager();
    EXPECT_EQ(nullptr, GetGIFalloffTableOwner());
    // A light loaded later gets no table; one that has it keeps its reference.
    GILightData later;
    RefreshLightFalloffTable(later);
    EXPECT_EQ(nullptr, later.falloffTable);
    EXPECT_EQ(1.0f, GetLightFalloffTableData(light)[15]);
    ReleaseLightFalloffTable(light);
}
