/*
 * Checks how the wind system feeds registered wind states from the engine's wind service. A fake
 * service gives fixed answers, and Update is called with whole seconds so that phases and
 * strengths can be worked out by hand. A state gets new wind and advances its phases only when
 * RequestUpdate was called for it before the Update; otherwise just its clock moves.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Environment/TreeWindSystem.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
// Answers a fixed wind per mode and counts the scene-wide questions.
class FixedWind : public IWind
{
public:
    Vector4f ComputeWindForce(const AABB&) override { return Vector4f(0.0f, 0.0f, 0.0f, 0.0f); }
    Vector3f ComputeWindDirection(const AABB&, int32_t mode) override
    {
        // Mode 0 is the scene-wide question and the only one counted; other modes get the local
        // wind.
        if (mode == 0)
            ++sceneQueries;
        return mode == 0 ? scene : local;
    }
    WindSource* GetWindSources() override { return nullptr; }
    WindSource* GetWindSourceData(GameObject&) override { return nullptr; }

    Vector3f scene{0.0f, 0.0f, 0.0f};
    Vector3f local{0.0f, 0.0f, 0.0f};
    int sceneQueries = 0;
};

class TreeWindSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service pointer is global and m_Wind belongs to the fixture, so the previous one is
        // kept and put back in TearDown. Otherwise later tests would call into a destroyed object.
        m_Previous = GetIWind();
        SetIWind(&m_Wind);
    }
    void TearDown() override { SetIWind(m_Previous); }

    static SpeedTreeWind::Parameters Responsive()
    {
        SpeedTreeWind::Parameters p = SpeedTreeWind::Parameters();
        // A response of 0.1 is far below the one-second steps, so a change is complete within a
        // step.
        p.strengthResponse = 0.1f;
        p.directionResponse = 0.1f;
        // A flat curve of 1 makes oscillator 0 run at one per second at any strength, so its phase
        // equals the seconds advanced.
        for (int i = 0; i < SpeedTreeWind::kCurveSamples; ++i)
            p.frequencies[0][i] = 1.0f;
        return p;
    }

    FixedWind m_Wind;
    IWind* m_Previous = nullptr;
    MemoryPool m_Pool{kMemTerrain, false, "test", TreeWindSystem::kLocalWindElementSize, 16 * 1024, 16};
};

TEST_F(TreeWindSystemTest, ARequestedStateFollowsTheSceneWindAndAnUnrequestedOneOnlyTheClock)
{
    TreeWindSystem system(&m_Pool);
    SpeedTreeWind observed(Responsive()), hidden(Responsive());
    observed.SetGustsEnabled(false);
    hidden.SetGustsEnabled(false);
    system.AddWind(observed);
    system.AddWind(hidden);
    m_Wind.scene = Vector3f(0.0f, 0.0f, 0.5f);

    for (int frame = 1; frame <= 10; ++frame)
    {
        system.RequestUpdate(observed);
        system.Update(frame * 1.0);
    }
    EXPECT_FLOAT_EQ(0.5f, observed.GetStrength());
    EXPECT_NEAR(1.0f, observed.GetDirection().z, 1e-5f);
    // Ten updates make nine seconds, because the first one has no earlier time to count from.
    EXPECT_FLOAT_EQ(9.0f, observed.GetPhase(0));
    // The unrequested state keeps phase 0 but follows the clock to 10.0, so a later request would
    // not make it jump by the time it sat out.
    EXPECT_EQ(0.0f, hidden.GetPhase(0));
    EXPECT_EQ(10.0, hidden.GetLastTime());
    // One scene query per update, although two states are registered.
    EXPECT_EQ(10, m_Wind.sceneQueries);

    // Calm keeps where the wind came from and lets the strength fall.
    m_Wind.scene = Vector3f(0.0f, 0.0f, 0.0f);
    system.RequestUpdate(observed);
    system.Update(11.0);
    system.RequestUpdate(observed);
    system.Update(12.0);
    // A zero wind has no direction to normalise, so the last target stays.
    EXPECT_NEAR(1.0f, observed.GetTargetDirection().z, 1e-6f);
    EXPECT_FLOAT_EQ(0.0f, observed.GetStrength());
}

TEST_F(TreeWindSystemTest, ALocalTreeAddsTheNearbyZonesToTheSceneWind)
{
    TreeWindSystem system(&m_Pool);
    LocalTreeWind* record = system.CreateLocalWind(AABB(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    ASSERT_NE(nullptr, record);
    // The state is replaced inside the record. The updates below still reach it without a call to
    // AddWind.
    record->wind = SpeedTreeWind(Responsive());
    record->wind.SetGustsEnabled(false);
    m_Wind.scene = Vector3f(0.3f, 0.0f, 0.0f);
    m_Wind.local = Vector3f(0.0f, 0.4f, 0.0f);

    for (int frame = 1; frame <= 5; ++frame)
    {
        system.RequestUpdate(record->wind);
        system.Update(frame * 1.0);
    }
    // Scene (0.3, 0, 0) plus local (0, 0.4, 0) has length 0.5, and dividing by that gives the
    // direction (0.6, 0.8, 0).
    EXPECT_FLOAT_EQ(0.5f, record->wind.GetStrength());
    EXPECT_NEAR(0.6f, record->wind.GetDirection().x, 1e-5f);
    EXPECT_NEAR(0.8f, record->wind.GetDirection().y, 1e-5f);
    system.DestroyLocalWind(record);
}

TEST_F(TreeWindSystemTest, WithoutAWindServiceTheSceneWindIsZero)
{
    SetIWind(nullptr);
    TreeWindSystem system(&m_Pool);
    SpeedTreeWind wind(Responsive());
    system.AddWind(wind);
    system.RequestUpdate(wind);
    system.Update(1.0);
    EXPECT_EQ(0.0f, Magnitude(system.GetGlobalWind()));
    // The missing service does not stop the update: the state's clock still moves.
    EXPECT_EQ(1.0, wind.GetLastTime());
}
} // namespace
