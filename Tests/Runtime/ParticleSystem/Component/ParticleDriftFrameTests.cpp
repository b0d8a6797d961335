#include <vector>
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
class ParticleDriftFrameTest : public ParticleFrameTest
{
};
} // namespace

// The noise runs its jobs from inside the systems' update jobs on the workers; its field scrolls with
// the frames' steps and starts over when a stopped system plays again.
TEST_F(ParticleDriftFrameTest, NoiseInheritAndColourBySpeedActInTheUpdateJobs)
{
    CreateJobQueue("Job", "Worker", 2);
    ResetClock();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 4; ++i)
    {
        ParticleSystem& system = NewEmitter("drifting", 11 + i);
        system.GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
        ParticleSystemModules& m = system.GetModules();
        m.emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 400.0f + 100.0f * i);
        m.initial.startLifetime.Reset(kMinMaxCurveScalar, 3.0f);
        m.initial.startSpeed.Reset(kMinMaxCurveScalar, 0.0f);
        m.noise.SetEnabled(true);
        m.noise.strength.Reset(kMinMaxCurveScalar, 2.0f);
        m.noise.scrollSpeed.Reset(kMinMaxCurveScalar, 3.0f);
        m.noise.sizeAmount.Reset(kMinMaxCurveScalar, 0.5f);
        m.inheritVelocity.SetEnabled(true);
        m.inheritVelocity.m_Mode = kInheritVelocityCurrent;
        m.inheritVelocity.m_Curve.Reset(kMinMaxCurveScalar, 1.0f);
        m.colorBySpeed.SetEnabled(true);
        m.colorBySpeed.gradient.Reset(kMinMaxGradientColor);
        m.colorBySpeed.gradient.maxColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
        system.Play();
        // Particles from the first step on: the field scrolls only while there are particles to move.
        system.Emit(20);
        systems.push_back(&system);
    }
    for (int frame = 0; frame < 60; ++frame)
        Frame(1.0f / 30.0f);
    ParticleSystem::SyncAllJobs();
    for (ParticleSystem* system : systems)
    {
        const ParticleStorage& p = system->GetParticles();
        ASSERT_GT(p.count(), 500u);
        ASSERT_TRUE(p.usesNoiseImpulse);
        const float played = system->GetState().playbackTime;
        EXPECT_GT(played, 1.5f);
        EXPECT_NEAR(3.0f * played, system->GetModules().noise.GetScrollOffset(), 1e-3f);
        size_t moved = 0, resized = 0;
        for (size_t i = 0; i < p.count(); ++i)
        {
            moved += p.velocity[0][i] != 0.0f || p.position[1][i] != p.position[2][i] ? 1 : 0;
            resized += p.currentSize[0][i] != p.startSize[0][i] ? 1 : 0;
        }
        EXPECT_GT(moved, p.count() / 2);
        EXPECT_GT(resized, p.count() / 2);
        std::vector<ColorRGBA32> colors((p.count() + 3) & ~size_t(3));
        ComputeRenderColors(system->GetModules(), p, colors.data(), nullptr, false);
        for (size_t i = 0; i < p.count(); ++i)
            ASSERT_EQ(0, colors[i].r + colors[i].g + colors[i].b) << i;
    }
    ParticleSystem& again = *systems[0];
    again.StopEmittingAtEnd(false);
    again.Play();
    EXPECT_EQ(0.0f, again.GetModules().noise.GetScrollOffset());
    for (ParticleSystem* system : systems)
        system->GetGameObjectPtr()->SetActive(false);
    DestroyJobQueue();
}

// Velocity over lifetime moves the particles in the frame's update and widens the bounds by what it
// can still move them.
TEST_F(ParticleDriftFrameTest, VelocityOverLifetimeMovesAndWidensTheBounds)
{
    CreateJobQueue("Job", "Worker", 2);
    ResetClock();
    ParticleSystem& system = NewEmitter("carried", 5);
    ParticleSystemModules& m = system.GetModules();
    m.emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 0.0f);
    m.initial.startLifetime.Reset(kMinMaxCurveScalar, 3.0f);
    m.initial.startSpeed.Reset(kMinMaxCurveScalar, 0.0f);
    m.shape.SetEnabled(false);
    m.velocity.SetEnabled(true);
    m.velocity.x.Reset(kMinMaxCurveScalar, 2.0f);
    system.Play();
    system.Emit(4);
    for (int frame = 0; frame < 30; ++frame)
        Frame(1.0f / 30.0f);
    ParticleSystem::SyncAllJobs();
    const ParticleStorage& p = system.GetParticles();
    ASSERT_EQ(p.count(), 4u);
    for (size_t i = 0; i < p.count(); ++i)
        EXPECT_NEAR(p.position[0][i], 2.0f * p.agePercent[i] * 0.03f, 1e-3f) << i;
    // Whatever the road, the box holds the 2 x 3 units a particle can travel in its lifetime.
    UpdateParticleSystemBounds(system);
    EXPECT_GE(system.GetState().boundsMax.x, 6.0f);
    system.GetGameObjectPtr()->SetActive(false);
    DestroyJobQueue();
}
