#include <vector>
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightState.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
// Systems with a renderer that no camera sees until a test says so: the camera's culling raises
// the renderer's became-visible and became-invisible events, which the tests raise by hand.
class ParticleCullingFrameTest : public ParticleFrameTest
{
protected:
    // Looping, local space, constant settings: the settings alone say where its particles can be.
    static ParticleSystem& NewLoopingEmitter(int32_t cullingMode)
    {
        ParticleSystem& system = NewEmitter("sparks");
        system.GetReadOnlyState().cullingMode = cullingMode;
        system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 20.0f);
        return system;
    }

    static Renderer& RendererOf(ParticleSystem& system)
    {
        Renderer* renderer = system.GetRenderer();
        EXPECT_NE(nullptr, renderer);
        return *renderer;
    }

    static bool FollowsTransform(ParticleSystem& system)
    {
        const TransformAccess access = system.GetGameObjectPtr()->QueryComponent<Transform>()->GetTransformAccess();
        const int32_t bit = __builtin_ctzll(ParticleSystem::GetTransformChangeMask());
        return GetTransformChangeDispatch()->GetSystemInterested(*access.hierarchy, access.index, bit);
    }

    // Non-looping, 0.2 s of emission, a light on every particle.
    static ParticleSystem& NewLitEmitter()
    {
        GameObject& lamp = CreateGameObject("lamp", "Transform", "Light", nullptr);
        ParticleSystem& system = NewLoopingEmitter(kCullingAlwaysSimulate);
        system.GetReadOnlyState().looping = false;
        system.GetReadOnlyState().lengthInSec = 0.2f;
        system.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 0.25f);
        LightsModule& lights = system.GetModules().lights;
        lights.SetEnabled(true);
        lights.ratio = 1.0f;
        lights.light.SetInstanceID(lamp.QueryComponent<Light>()->GetInstanceID());
        return system;
    }

    static std::vector<float> Depths(const ParticleSystem& system)
    {
        const ParticleFloatArray& z = system.GetParticles().position[2];
        return std::vector<float>(z.begin(), z.begin() + system.GetParticleCount());
    }
};
} // namespace

TEST_F(ParticleCullingFrameTest, AnUnseenLoopingSystemSleepsAfterItsUpdateAndWakesWhenSeen)
{
    ParticleSystem& system = NewLoopingEmitter(kCullingAutomatic);
    Renderer& renderer = RendererOf(system);
    system.Play();
    ASSERT_TRUE(system.GetState().supportsProcedural);
    ASSERT_TRUE(renderer.IsInScene());

    Frame(0.1f);
    ASSERT_EQ(2u, system.GetParticleCount());
    EXPECT_TRUE(system.GetState().culled);
    EXPECT_EQ(-1, system.GetManagerIndex());
    EXPECT_DOUBLE_EQ(system.GetGameTime(), system.GetState().cullTime);
    // Asleep, it stays in the scene so that a camera can find it, and it still counts as playing.
    EXPECT_TRUE(renderer.IsInScene());
    EXPECT_TRUE(system.IsPlaying());
    const std::vector<float> asleep = Depths(system);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_EQ(asleep, Depths(system));

    renderer.BecameVisible();
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_GE(system.GetManagerIndex(), 0);
    // Seen, it simulates frame after frame again.
    for (int i = 0; i < 3; ++i)
    {
        const size_t before = system.GetParticleCount();
        Frame(0.1f);
        EXPECT_FALSE(system.GetState().culled) << i;
        EXPECT_EQ(before + 2, system.GetParticleCount()) << i;
    }
    EXPECT_GT(system.GetParticles().position[2][0], asleep[0]);

    renderer.BecameInvisible();
    EXPECT_TRUE(system.GetState().culled);
    EXPECT_EQ(-1, system.GetManagerIndex());
}

TEST_F(ParticleCullingFrameTest, TheCullingModeDecidesWhoSleeps)
{
    const struct
    {
        int32_t mode;
        bool looping;
        int32_t space;
        bool sleeps;
    } cases[] = {
        {kCullingAlwaysSimulate, true, kSimulationSpaceLocal, false},
        {kCullingAlwaysSimulate, false, kSimulationSpaceWorld, false},
        {kCullingPauseAndCatchup, true, kSimulationSpaceLocal, true},
        {kCullingPauseAndCatchup, false, kSimulationSpaceWorld, true},
        {kCullingPause, true, kSimulationSpaceLocal, true},
        {kCullingPause, false, kSimulationSpaceWorld, true},
        // Automatic: only a looping system whose settings alone bound its particles.
        {kCullingAutomatic, true, kSimulationSpaceLocal, true},
        {kCullingAutomatic, false, kSimulationSpaceLocal, false},
        {kCullingAutomatic, true, kSimulationSpaceWorld, false},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = NewLoopingEmitter(c.mode);
        system.GetReadOnlyState().looping = c.looping;
        system.GetReadOnlyState().moveWithTransform = c.space;
        system.Play();
        for (int i = 0; i < 2; ++i)
            Frame(0.1f);
        EXPECT_EQ(c.sleeps, system.GetState().culled) << c.mode << c.looping << c.space;
        EXPECT_EQ(c.sleeps, system.GetManagerIndex() < 0) << c.mode << c.looping << c.space;
        EXPECT_EQ(c.sleeps ? 2u : 4u, system.GetParticleCount()) << c.mode << c.looping << c.space;
        system.GetGameObjectPtr()->SetActive(false);
    }
}

// Out of the scene there is nothing for a camera to see or miss: the system keeps simulating.
TEST_F(ParticleCullingFrameTest, ARendererOutsideTheSceneNeverPutsItsSystemToSleep)
{
    ParticleSystem& system = NewLoopingEmitter(kCullingPause);
    Renderer& renderer = RendererOf(system);
    renderer.SetEnabled(false);
    system.Play();
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_EQ(6u, system.GetParticleCount());
    system.CullIfInvisible();
    EXPECT_FALSE(system.GetState().culled);

    // Leaving the scene while seen raises the became-invisible event on the way out.
    renderer.SetEnabled(true);
    renderer.BecameVisible();
    Frame(0.1f);
    renderer.SetEnabled(false);
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_GE(system.GetManagerIndex(), 0);
}

TEST_F(ParticleCullingFrameTest, AStoppedEmptySystemLeavesTheSceneAndPlayBringsItBack)
{
    ParticleSystem& system = NewLitEmitter();
    LightsModule& lights = system.GetModules().lights;
    Renderer& renderer = RendererOf(system);
    system.Play();
    Frame(0.1f);
    // Seen: the way out of the scene then passes the became-invisible event.
    renderer.BecameVisible();
    Frame(0.1f);
    ASSERT_GT(system.GetParticleCount(), 0u);
    ASSERT_GT(lights.GetInUseLights().count, 0u);
    EXPECT_TRUE(FollowsTransform(system));

    // Emission ends at 0.2 s and the last particle dies at 0.45 s. Rendering holds each frame's
    // lights into the next frame's update and lets go of them before that frame ends, so the update
    // itself cannot take them back.
    std::vector<ParticleLightState*> held;
    for (int i = 0; i < 4 && system.GetManagerIndex() >= 0; ++i)
    {
        for (ParticleLightState* s = lights.GetInUseLights().front; s != nullptr; s = s->next)
        {
            s->Retain();
            held.push_back(s);
        }
        s_Now += 0.1;
        m_Time->Update();
        ParticleSystem::BeginUpdateAllStep();
        system.SyncJobs(false);
        for (ParticleLightState* s : held)
            s->Release();
        held.clear();
        ParticleSystem::EndUpdateAll();
    }
    ASSERT_EQ(0u, system.GetParticleCount());
    EXPECT_EQ(kParticleSystemStopped, system.GetState().playState);
    EXPECT_EQ(-1, system.GetManagerIndex());
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_FALSE(FollowsTransform(system));
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_EQ(0u, lights.GetInUseLights().count);
    EXPECT_GT(lights.GetFreeLights().count, 0u);

    system.Play();
    EXPECT_GE(system.GetManagerIndex(), 0);
    EXPECT_TRUE(FollowsTransform(system));
    Frame(0.1f);
    EXPECT_TRUE(renderer.IsInScene());
    EXPECT_GT(system.GetParticleCount(), 0u);
    EXPECT_TRUE(FollowsTransform(system));
}

// Playing a sleeping system keeps it asleep, but in the scene, where a camera can wake it.
TEST_F(ParticleCullingFrameTest, PlayingASleepingSystemPutsItsRendererBackInTheScene)
{
    ParticleSystem& system = NewLoopingEmitter(kCullingPause);
    Renderer& renderer = RendererOf(system);
    system.Play();
    Frame(0.1f);
    ASSERT_TRUE(system.GetState().culled);
    renderer.SetVisibilityEnabled(false);
    ASSERT_FALSE(renderer.IsInScene());

    Frame(0.1f);
    system.Play();
    EXPECT_TRUE(renderer.IsInScene());
    EXPECT_TRUE(system.GetState().culled);
    EXPECT_EQ(-1, system.GetManagerIndex());
    EXPECT_DOUBLE_EQ(system.GetGameTime(), system.GetState().cullTime);

    renderer.BecameVisible();
    EXPECT_FALSE(system.GetState().culled);
    EXPECT_GE(system.GetManagerIndex(), 0);
}

// Stopping with the particles cleared gives their lights back at once.
TEST_F(ParticleCullingFrameTest, AClearedStopReleasesTheLights)
{
    for (const bool deactivate : {true, false})
    {
        ParticleSystem& system = NewLitEmitter();
        const LightsModule& lights = system.GetModules().lights;
        system.Play();
        Frame(0.1f);
        ASSERT_GT(lights.GetInUseLights().count, 0u) << deactivate;
        if (deactivate)
            system.GetGameObjectPtr()->SetActive(false);
        else
            system.StopEmittingAtEnd(false);
        EXPECT_EQ(0u, system.GetParticleCount()) << deactivate;
        EXPECT_EQ(kParticleSystemStopped, system.GetState().playState) << deactivate;
        EXPECT_EQ(0u, lights.GetInUseLights().count) << deactivate;
        EXPECT_GT(lights.GetFreeLights().count, 0u) << deactivate;
        system.GetGameObjectPtr()->SetActive(false);
    }
}
