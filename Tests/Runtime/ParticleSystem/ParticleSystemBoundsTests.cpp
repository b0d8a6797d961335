/*
 * Checks the box that UpdateParticleSystemBounds stores in the state, and its conversion to world
 * space. The fixture holds the particles, state, settings and modules which the update takes; a
 * test changes them, calls Update and compares the stored minimum and maximum. The box comes
 * either from the settings alone, for a system that supports it, or from the live particle
 * positions. Both ways widen it by a margin of 0.71 times the particle size.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
class ParticleSystemBoundsTest : public ::testing::Test
{
protected:
    // Reserving ahead leaves room behind the live particles, where the update writes filler copies
    // to complete its last group of four.
    ParticleSystemBoundsTest() : particles(kMemParticles) { particles.reserve(32); }

    void Update(const ParticleRendererBoundsSettings* renderer = nullptr)
    {
        UpdateParticleSystemBounds(particles, state, settings, modules, renderer);
    }
    // Appends one particle of size 1 and age 0. The resize comes first because it creates the slot
    // that the writes go to.
    void AddParticle(const Vector3f& position, const Vector3f& velocity = Vector3f(0, 0, 0))
    {
        const size_t i = particles.count();
        particles.resize(i + 1);
        const float p[3] = {position.x, position.y, position.z};
        const float v[3] = {velocity.x, velocity.y, velocity.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.position[axis][i] = p[axis];
            particles.velocity[axis][i] = v[axis];
            particles.animatedVelocity[axis][i] = 0.0f;
        }
        particles.rotation[2][i] = 0.0f;
        particles.startSize[0][i] = 1.0f;
        particles.agePercent[i] = 0.0f;
    }
    // Lifetime 5, speed 5, sizes 1, no shape: the settings-only box.
    void MakeProcedural()
    {
        // The shape is enabled by default, and its extent would otherwise count towards the box.
        modules.shape.SetEnabled(false);
        state.supportsProcedural = true;
        state.proceduralDisabled = false;
    }
    void ExpectBox(const Vector3f& minimum, const Vector3f& maximum)
    {
        EXPECT_NEAR(minimum.x, state.boundsMin.x, 1e-4f);
        EXPECT_NEAR(minimum.y, state.boundsMin.y, 1e-4f);
        EXPECT_NEAR(minimum.z, state.boundsMin.z, 1e-4f);
        EXPECT_NEAR(maximum.x, state.boundsMax.x, 1e-4f);
        EXPECT_NEAR(maximum.y, state.boundsMax.y, 1e-4f);
        EXPECT_NEAR(maximum.z, state.boundsMax.z, 1e-4f);
    }

    ParticleStorage particles;
    ParticleSystemState state;
    ParticleSystemReadOnlyState settings;
    ParticleSystemModules modules;
};

TEST_F(ParticleSystemBoundsTest, EmptyParticleBoxIsAPointAtTheOriginOrTheEmitter)
{
    state.supportsProcedural = false;
    state.localToWorld.SetTranslate(Vector3f(4, 5, 6));
    // In local space the emitter's translation of (4, 5, 6) must not show up in the box.
    Update();
    ExpectBox(Vector3f(-0.00001f, -0.00001f, -0.00001f), Vector3f(0.00001f, 0.00001f, 0.00001f));

    settings.moveWithTransform = kSimulationSpaceWorld;
    // In world space the same empty system shrinks to the emitter's position instead.
    Update();
    ExpectBox(Vector3f(4 - 0.00001f, 5 - 0.00001f, 6 - 0.00001f), Vector3f(4 + 0.00001f, 5 + 0.00001f, 6 + 0.00001f));
}

TEST_F(ParticleSystemBoundsTest, ProceduralBoxSpansTheFlightAlongZPlusTheMargin)
{
    MakeProcedural();
    Update();
    // A speed of 5 over a lifetime of 5 reaches z = 25, and the margin makes it 25.71. The other
    // sides are the margin alone.
    ExpectBox(Vector3f(-0.71f, -0.71f, -0.71f), Vector3f(0.71f, 0.71f, 25.71f));
}

TEST_F(ParticleSystemBoundsTest, ProceduralBoxFallsByGravityOverTheLongestLife)
{
    MakeProcedural();
    modules.initial.gravityModifier.Reset(kMinMaxCurveScalar, 1.0f);
    Update();
    // The fall is 0.5 * 9.81 * 5 * 5 = 122.625. It lowers the minimum only, as the box still
    // includes the starting point.
    ExpectBox(Vector3f(-0.71f, -122.625f - 0.71f, -0.71f), Vector3f(0.71f, 0.71f, 25.71f));
}

TEST_F(ParticleSystemBoundsTest, ProceduralBoxIgnoresTheParticles)
{
    MakeProcedural();
    // If the particles were read, this one would push the maximum x to 100.71.
    AddParticle(Vector3f(100, 0, 0));
    Update();
    EXPECT_NEAR(0.71f, state.boundsMax.x, 1e-4f);
}

TEST_F(ParticleSystemBoundsTest, WorldSpaceMarginFollowsTheLargestEmitterScale)
{
    state.supportsProcedural = false;
    settings.moveWithTransform = kSimulationSpaceWorld;
    state.emitterScale = Vector3f(1, 3, 2);
    AddParticle(Vector3f(1, 2, 3));
    Update();
    // The largest scale component, 3, widens all three axes alike: 0.71 * 3 = 2.13.
    const float m = 0.71f * 3.0f;
    ExpectBox(Vector3f(1 - m, 2 - m, 3 - m), Vector3f(1 + m, 2 + m, 3 + m));
}

TEST_F(ParticleSystemBoundsTest, ScriptSizeRaisesTheMargin)
{
    state.supportsProcedural = false;
    // The particle's own size stays 1, so the margin of 7.1 can only come from this value.
    state.maxScriptSize = 10.0f;
    AddParticle(Vector3f(0, 0, 0));
    Update();
    ExpectBox(Vector3f(-7.1f, -7.1f, -7.1f), Vector3f(7.1f, 7.1f, 7.1f));
}

TEST_F(ParticleSystemBoundsTest, StretchedParticleAddsItsTail)
{
    state.supportsProcedural = false;
    AddParticle(Vector3f(0, 0, 0), Vector3f(0, 0, 10));
    // The 0.5 scales the velocity and the 2 scales the size, so the tail is 10 * 0.5 + 1 * 2 = 7
    // units long.
    ParticleRendererBoundsSettings renderer = {ParticleSystemRenderMode::kStretch, 0.5f, 2.0f, Vector3f(0, 0, 0),
                                               EmptyMinMaxAABB()};
    Update(&renderer);
    // Tail at -v (0.5 + 1 * 2 / 10) = (0, 0, -7).
    ExpectBox(Vector3f(-0.71f, -0.71f, -7.71f), Vector3f(0.71f, 0.71f, 0.71f));
}

TEST_F(ParticleSystemBoundsTest, ParticleBoxEqualsThePlainExtremes)
{
    state.supportsProcedural = false;
    // 224 is seven times 32 and leaves space for the filler behind the 203 particles.
    particles.reserve(224);
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    // The start values lie far outside the range of -50 to 50, so the first particle replaces them
    // all.
    Vector3f lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    // Not a multiple of four, so the last group holds filler copies.
    for (int i = 0; i < 203; ++i)
    {
        const Vector3f p(value(random), value(random), value(random));
        AddParticle(p);
        lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    Update();
    const Vector3f m(0.71f, 0.71f, 0.71f);
    ExpectBox(lo - m, hi + m);
    // 203 is 50 * 4 + 3, so slot 203 completes the last group. It repeats particle 202, and a copy
    // of a real particle cannot move the extremes.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(particles.position[axis][202], particles.position[axis].data()[203]);
}

TEST_F(ParticleSystemBoundsTest, WorldBoxOfALocalSystemGoesThroughItsTransform)
{
    state.boundsMin = Vector3f(-1, -2, -3);
    state.boundsMax = Vector3f(1, 2, 3);
    state.localToWorld.SetTRS(Vector3f(10, 0, 0), Quaternionf::identity(), Vector3f(2, 1, 1));
    const AABB world = GetParticleSystemBoundsInWorld(settings, state);
    // The local box has centre 0 and half size (1, 2, 3). The translation moves the centre to x =
    // 10 and the scale doubles the x half size to 2, leaving z at 3.
    EXPECT_NEAR(10.0f, world.center.x, 1e-5f);
    EXPECT_NEAR(2.0f, world.extent.x, 1e-5f);
    EXPECT_NEAR(3.0f, world.extent.z, 1e-5f);

    // A world space system stores its box in world space already, so the transform must not be
    // applied a second time.
    settings.moveWithTransform = kSimulationSpaceWorld;
    EXPECT_NEAR(0.0f, GetParticleSystemBoundsInWorld(settings, state).center.x, 1e-5f);
}
} // namespace
