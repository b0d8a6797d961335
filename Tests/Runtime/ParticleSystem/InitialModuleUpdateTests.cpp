#include <gtest/gtest.h>
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
const char kMissingPhysics[] =
    "The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value  of "
    "9.81m/sec/sec for gravity. Disable stripping in Player Settings to fix this.";

// count particles with velocity (0, 2, 0), an animated velocity and a seed each, in a store with
// exactly the room a four-wide loop from any start needs.
void FillParticles(ParticleStorage& particles, size_t count)
{
    particles.reserve(count + 3);
    particles.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.velocity[axis][i] = axis == 1 ? 2.0f : 0.0f;
            particles.animatedVelocity[axis][i] = 3.0f;
        }
        particles.randomSeed[i] = static_cast<uint32_t>(i * 7919u);
    }
}

int CountMissingPhysics(const TestLogRecorder& log)
{
    int n = 0;
    for (const std::string& message : log.Messages())
        n += message == kMissingPhysics ? 1 : 0;
    return n;
}
} // namespace

TEST(InitialModuleUpdateTest, GravityWithoutPhysicsFallsAtTheDefaultAndSaysSoOnce)
{
    InitialModule::ResetMissingPhysicsWarning();
    TestLogRecorder log;
    InitialModule initial;
    initial.gravityModifier.Reset(kMinMaxCurveScalar, 1.0f);
    ParticleSystemReadOnlyState settings;
    settings.moveWithTransform = kSimulationSpaceWorld;
    ParticleSystemState state;
    const float dt[4] = {0.1f, 0.1f, 0.1f, 0.1f};
    // Ranges starting at every offset of a group, over a count that fills its groups.
    for (size_t first : {0u, 1u, 2u, 3u})
    {
        ParticleStorage particles(kMemParticles);
        FillParticles(particles, 32);
        initial.Update(settings, state, particles, first, 32, dt, false);
        for (size_t i = 0; i < 32; ++i)
        {
            EXPECT_EQ(i < first ? 2.0f : 2.0f + 0.1f * -9.81f, particles.velocity[1][i]) << first << " " << i;
            EXPECT_EQ(0.0f, particles.velocity[0][i]);
            EXPECT_EQ(i < first ? 3.0f : 0.0f, particles.animatedVelocity[2][i]);
        }
    }
    EXPECT_EQ(1, CountMissingPhysics(log));
}

TEST(InitialModuleUpdateTest, ModifierFormsScaleTheFall)
{
    InitialModule initial;
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    // Local space with the emitter turned 90 degrees about z: world down is local +x.
    state.worldToLocal.SetIdentity();
    state.worldToLocal.Get(0, 0) = 0.0f;
    state.worldToLocal.Get(0, 1) = -1.0f;
    state.worldToLocal.Get(1, 0) = 1.0f;
    state.worldToLocal.Get(1, 1) = 0.0f;
    const float dt[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    TestLogRecorder quiet;

    // No gravity at all when the scalar is 0, whatever the other end.
    initial.gravityModifier.Reset(kMinMaxCurveTwoScalars, 0.0f);
    initial.gravityModifier.SetMinScalar(2.0f);
    ParticleStorage still(kMemParticles);
    FillParticles(still, 8);
    initial.Update(settings, state, still, 0, 8, dt, true);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), initial.GetGravity());
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(2.0f, still.velocity[1][i]);

    // Two constants 1 and 3: each particle its own modifier in between, along local +x.
    initial.gravityModifier.Reset(kMinMaxCurveTwoScalars, 3.0f);
    initial.gravityModifier.SetMinScalar(1.0f);
    ParticleStorage picked(kMemParticles);
    FillParticles(picked, 8);
    initial.Update(settings, state, picked, 0, 8, dt, false);
    bool differ = false;
    for (size_t i = 0; i < 8; ++i)
    {
        const float dv = picked.velocity[0][i];
        EXPECT_GE(dv, 0.5f * 9.81f * 1.0f - 1e-4f) << i;
        EXPECT_LE(dv, 0.5f * 9.81f * 3.0f + 1e-4f) << i;
        EXPECT_NEAR(2.0f, picked.velocity[1][i], 1e-5f);
        differ = differ || dv != picked.velocity[0][0];
    }
    EXPECT_TRUE(differ);
}
