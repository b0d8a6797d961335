/*
 * Runs a LightsModule over fifty lit particles and checks the lights it makes from them. The
 * fixture places the particles, gives the module a point light as template and sets up a culling
 * plane. A test then changes a setting or a particle, calls Frame to bring the in-use list up to
 * date, and reads that list or hands it on through AddVisibleLights. A visible set keeps a hold on
 * the lights it was given, so its lifetime decides which states the next Frame can reuse. The
 * selection and stream tests work without Frame.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/ParticleSystem/Modules/LightsModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightState.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
// count particles in front of a camera looking down +z, each one unit further away, all lit.
class LightsModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCommonStringTable();
        particles.reserve(count + 4);
        particles.enableLights();
        particles.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            particles.position[0][i] = 0.0f;
            particles.position[1][i] = 0.0f;
            // The depth also identifies the particle: a light found at z = 5 + k belongs to
            // particle k.
            particles.position[2][i] = 5.0f + float(i);
            for (int c = 0; c < 3; ++c)
                particles.velocity[c][i] = particles.animatedVelocity[c][i] = 0.0f;
            particles.startSize[0][i] = 1.0f;
            particles.agePercent[i] = 10.0f;
            particles.invStartLifetime[i] = 1.0f;
            particles.randomSeed[i] = uint32_t(i);
            particles.color[i] = ColorRGBA32(255, 128, 0, 255);
            // Set by hand because Frame only updates; choosing which particles get a light is the
            // separate SelectNewParticles step.
            particles.hasLight.Set(i, true);
        }
        settings.moveWithTransform = kSimulationSpaceWorld;
        state.emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
        lights.SetEnabled(true);
        SharedLightState* point = VZ_NEW(SharedLightState, kMemParticles)(kMemParticles);
        point->m_Type = kLightPoint;
        point->m_Range = 10.0f;
        point->m_Intensity = 1.0f;
        point->m_CullingMask = ~0u;
        lights.SetTemplateState(point, 1234);
        // Gives up the fixture's own reference once the module has the template; point is not used
        // after this.
        point->Release();
        // The plane faces +z from the origin and reaches to 1000, so the particles at z = 5 to 54
        // are all in front of it and a negative z is behind it.
        plane.normal = Vector3f(0.0f, 0.0f, 1.0f);
        plane.distance = 0.0f;
        plane.farDistance = 1000.0f;
        plane.shadowsPossible = false;
        plane.cullingMask = ~0u;
    }
    void Frame() { lights.Update(modules, settings, state, particles, 0, count); }

    // Must stay above the limit of 20 that the first tests run into, or that limit would not show.
    static constexpr size_t count = 50;
    ParticleStorage particles{kMemParticles};
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    ParticleSystemModules modules;
    // Refers into modules, so a setting changed through it is also what Update sees through its
    // modules argument.
    LightsModule& lights = modules.lights;
    LightCullingPlane plane;
};

TEST_F(LightsModuleTest, AtMostMaxLightsAreHandedOverLowestParticlesFirst)
{
    Frame();
    ASSERT_EQ(count, lights.GetInUseLights().count);
    VisibleLightSet visible;
    uint32_t counter = 0;
    lights.AddVisibleLights(plane, visible, counter, kLightPoint);
    // No test sets the limit before this, so 20 is the module's default for maxLights; the other
    // 30 of the 50 lights are held back.
    ASSERT_EQ(20u, counter);
    ASSERT_EQ(20u, visible.GetCount());
    for (size_t k = 0; k < 20; ++k)
        EXPECT_EQ(5.0f + float(k), visible.records[k].position.z) << k;
    // Other light types get nothing from a point template.
    lights.AddVisibleLights(plane, visible, counter, kLightSpot);
    EXPECT_EQ(20u, visible.GetCount());
}

TEST_F(LightsModuleTest, LightsBehindTheCameraCountTowardsTheLimitButAreNotHandedOver)
{
    // Particles 0 to 4 are among the first 20, so they use up five places and 20 - 5 = 15 lights
    // remain. If lights behind the plane were skipped before counting, the result would be 20.
    for (size_t i = 0; i < 5; ++i)
        particles.position[2][i] = -100.0f;
    Frame();
    VisibleLightSet visible;
    uint32_t counter = 0;
    lights.AddVisibleLights(plane, visible, counter, kLightPoint);
    EXPECT_EQ(15u, counter);
}

TEST_F(LightsModuleTest, ALightTakesItsParticlesColourAndSize)
{
    particles.startSize[0][0] = 2.0f;
    Frame();
    // The in-use list holds particle 0 at its back; going along prev from there visits the
    // particles in rising order.
    const ParticleLightState& first = *lights.GetInUseLights().back;
    EXPECT_FLOAT_EQ(1.0f, first.m_Color.r);
    // The green byte 128 becomes 128 / 255 = 0.50196.
    EXPECT_NEAR(0.50196f, first.m_Color.g, 0.00001f);
    EXPECT_EQ(0.0f, first.m_Color.b);
    EXPECT_EQ(1.0f, first.m_Color.a);
    // The template's range of 10 times the particle's size of 2.
    EXPECT_FLOAT_EQ(20.0f, first.m_Range);
    EXPECT_EQ(5.0f, first.m_LocalToWorld.GetPosition().z);
}

// Point lights take a shortcut to their inverse placement: it must be the general inverse to the bit,
// signed zeros and infinities included; a NaN must be a NaN where the general inverse has one (which
// NaN an operation gives is the compiler's and the processor's choice).
TEST_F(LightsModuleTest, APointLightsInverseIsTheGeneralInverseBitForBit)
{
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -1e-40f, 3e38f, -3e38f,
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    // A fixed seed keeps a failing round repeatable.
    std::mt19937 random(119);
    std::uniform_real_distribution<float> exponent(-30.0f, 30.0f);
    // Both ends are included, so k runs from 0 to 33 for the 11 special values. A k below 11 picks
    // a special, about one coordinate in three; the others get a magnitude between 2^-30 and 2^30,
    // with the sign taken from k being even or odd.
    std::uniform_int_distribution<int> pick(0, 3 * int(std::size(specials)));
    for (int round = 0; round < 200; ++round)
    {
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
            {
                const int k = pick(random);
                float v = std::exp2(exponent(random)) * (k % 2 == 0 ? 1.0f : -1.0f);
                if (k < int(std::size(specials)))
                    v = specials[k];
                particles.position[c][i] = v;
            }
        Frame();
        size_t i = 0;
        for (const ParticleLightState* s = lights.GetInUseLights().back; s != nullptr; s = s->prev, ++i)
        {
            Matrix4x4f expected;
            InvertMatrix3x4(s->m_LocalToWorld, expected);
            bool same = true;
            // Comparing bytes tells -0 from +0, which == would treat as equal.
            for (int e = 0; e < 16; ++e)
                same = same && (std::isnan(expected.m_Data[e]) ? std::isnan(s->m_WorldToLocal.m_Data[e])
                                                               : std::memcmp(&expected.m_Data[e], &s->m_WorldToLocal.m_Data[e],
                                                                             sizeof(float)) == 0);
            ASSERT_TRUE(same)
                << "round " << round << " particle " << i << " at " << particles.position[0][i] << ", "
                << particles.position[1][i] << ", " << particles.position[2][i];
        }
        // Proves that the walk met one light for each particle, so that no position, not even a
        // NaN, went unchecked.
        ASSERT_EQ(count, i);
    }
}

TEST_F(LightsModuleTest, ASteadySystemReusesItsLightStates)
{
    std::set<const void*> firstFrame;
    {
        Frame();
        // This set dies with the block, before the next Frame. If it lived on, its lights would
        // still be held and the later frames would have to use other states.
        VisibleLightSet visible;
        uint32_t counter = 0;
        lights.AddVisibleLights(plane, visible, counter, kLightPoint);
        for (const ParticleLightState* s = lights.GetInUseLights().front; s != nullptr; s = s->next)
            firstFrame.insert(s);
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        std::set<const void*> now;
        // Only the addresses are compared: the same set means that no state was replaced, and the
        // empty free list that none was left over.
        for (const ParticleLightState* s = lights.GetInUseLights().front; s != nullptr; s = s->next)
            now.insert(s);
        EXPECT_EQ(firstFrame, now) << frame;
        EXPECT_EQ(0u, lights.GetFreeLights().count);
    }
}

TEST_F(LightsModuleTest, ALightHeldByRenderingIsNotReused)
{
    Frame();
    VisibleLightSet visible;
    uint32_t counter = 0;
    // With a limit of 1 only particle 0's light goes to the visible set, so exactly one state is
    // held through the next Frame.
    lights.maxLights = 1;
    lights.AddVisibleLights(plane, visible, counter, kLightPoint);
    Frame();
    // The held state stays in the list beside the 50 that the frame needs, which makes 51.
    EXPECT_EQ(count + 1, lights.GetInUseLights().count);
    visible.Clear();
    Frame();
    EXPECT_EQ(count, lights.GetInUseLights().count);
    // After Clear nothing holds the extra state, so of the 51 the frame uses 50 and one goes to
    // the free list.
    EXPECT_EQ(1u, lights.GetFreeLights().count);
}

TEST_F(LightsModuleTest, SelectionFollowsRatioAndDistribution)
{
    struct Case
    {
        float ratio;
        bool random;
        const char* pattern;
    };
    // Without random distribution the lights are evenly spaced, and the first one comes only when
    // the ratios add up to one: at 0.5 that is the second particle, at 0.25 the fourth.
    const Case cases[] = {{0.0f, true, "000000"}, {1.0f, true, "111111"}, {0.5f, false, "010101"},
                          {0.25f, false, "000100"}};
    for (const Case& c : cases)
    {
        lights.ratio = c.ratio;
        lights.randomDistribution = c.random;
        lights.SeedRandom(7);
        // A copy of the generator taken after seeding; for ratio 0 its state must be unchanged
        // after the selection.
        const Rand before = lights.random;
        lights.SelectNewParticles(particles, 0, 6);
        std::string got;
        for (size_t i = 0; i < 6; ++i)
            got += particles.hasLight.Get(i) ? '1' : '0';
        EXPECT_EQ(c.pattern, got) << c.ratio;
        for (size_t i = 6; i < count && !c.random; ++i)
        {
            EXPECT_FALSE(particles.hasLight.Get(i)) << i;
        }
        if (c.ratio == 0.0f)
        {
            EXPECT_EQ(before.w, lights.random.w) << "ratio 0 draws nothing";
        }
    }
}

TEST_F(LightsModuleTest, StoredValuesOutOfRangeAreKept)
{
    LightsModule stored;
    stored.maxLights = -5;
    stored.ratio = 2.0f;
    const std::vector<uint8_t> bytes = WriteStream(stored);
    LightsModule read;
    ASSERT_TRUE(ReadStream(bytes, read));
    // A round trip brings the values into range: -5 lights come back as 0 and a ratio of 2 as 1.
    EXPECT_EQ(0, read.maxLights);
    EXPECT_EQ(1.0f, read.ratio);
    // Each stream tried here ends at least four bytes early, and reading it must report failure.
    for (size_t length = 0; length + 3 < bytes.size(); length += 3)
    {
        LightsModule cut;
        EXPECT_FALSE(ReadStream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), cut)) << length;
    }
}
} // namespace
