/*
 * Fills a particle system's storage by hand, lets its lights module make lights from the flagged
 * particles, then invokes the custom-light callbacks directly. No frame runs here: the test calls
 * the module's Update itself, so the lights come from the arrays it wrote.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleSystemTestSupport.h"

namespace
{
class ParticleLightGatheringTest : public ParticleSystemTest
{
};

// The class registers one custom-light callback: culling passes get the lights of every listed
// system whose lights module is on, for the requested type only.
TEST_F(ParticleLightGatheringTest, CullingGetsTheLightsOfEnabledSystemsThroughTheCustomCallback)
{
    ParticleSystem& system = NewSystem();
    // Nothing plays this system, so it is listed by hand for the callback to find it.
    system.AddToManager();
    ParticleStorage& particles = system.GetParticles();
    particles.reserve(8);
    particles.enableLights();
    particles.resize(3);
    for (size_t i = 0; i < 3; ++i)
    {
        for (int c = 0; c < 3; ++c)
            particles.position[c][i] = particles.velocity[c][i] = particles.animatedVelocity[c][i] = 0.0f;
        particles.position[2][i] = 5.0f;
        particles.startSize[0][i] = 1.0f;
        particles.agePercent[i] = 0.0f;
        particles.invStartLifetime[i] = 1.0f;
        particles.randomSeed[i] = uint32_t(i);
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        // Particles 0 and 2 carry a light and particle 1 does not, hence the expected count of 2
        // below.
        particles.hasLight.Set(i, i != 1);
    }
    system.GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
    LightsModule& lights = system.GetModules().lights;
    SharedLightState* point = VZ_NEW(SharedLightState, kMemParticles)(kMemParticles);
    point->m_Type = kLightPoint;
    point->m_CullingMask = ~0u;
    lights.SetTemplateState(point, 77);
    // Gives up the reference the test got at creation; point must not be used after this.
    point->Release();
    lights.Update(system.GetModules(), system.GetReadOnlyState(), system.GetState(), particles, 0, 3);

    // The particles sit at z = 5, on the side the normal points to, so the plane rejects none of
    // their lights.
    LightCullingPlane plane{Vector3f(0.0f, 0.0f, 1.0f), 0.0f, 100.0f, false, ~0u};
    const struct
    {
        bool enabled;
        int32_t type;
        uint32_t expected;
    } cases[] = {{true, kLightPoint, 2}, {true, kLightSpot, 0}, {false, kLightPoint, 0}};
    for (const auto& c : cases)
    {
        lights.SetEnabled(c.enabled);
        // A fresh set and counter for each case keep the counts from adding up across cases.
        VisibleLightSet set;
        uint32_t counter = 0;
        GetCustomLightCallbacks().Invoke(&plane, nullptr, &set, &counter, c.type);
        EXPECT_EQ(c.expected, counter) << c.enabled << " " << c.type;
        EXPECT_EQ(c.expected, set.GetCount()) << c.enabled << " " << c.type;
    }
}
} // namespace
