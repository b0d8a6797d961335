#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
class ParticleRendererBoundsFrameTest : public ParticleFrameTest
{
};
} // namespace

// Culling reads the renderer's bounds after the frame's renderer update: they must be the bounds of
// this frame's particles, not of the frame before.
TEST_F(ParticleRendererBoundsFrameTest, TheRendererUpdateTakesTheBoundsOfTheFramesUpdate)
{
    ParticleSystem& system = NewEmitter("Sparks");
    ParticleSystemRenderer* renderer = system.GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(nullptr, renderer);
    ASSERT_TRUE(renderer->IsInScene());
    // World space: the bounds follow the particles frame by frame instead of being worked out ahead.
    system.GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
    system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 30.0f);
    system.Play();
    float depth = 0.0f;
    for (int frame = 0; frame < 6; ++frame)
    {
        Frame(0.1f);
        GetPlayerFrameServices().updateAllRenderers();
        const ParticleSystemState& state = system.GetState();
        ASSERT_GT(system.GetParticleCount(), 0u) << frame;
        // Particles fly along z at speed 5, so every frame reaches further.
        EXPECT_GT(state.boundsMax.z, depth) << frame;
        depth = state.boundsMax.z;
        EXPECT_EQ((state.boundsMin + state.boundsMax) * 0.5f, renderer->localBounds.center) << frame;
        EXPECT_EQ((state.boundsMax - state.boundsMin) * 0.5f, renderer->localBounds.extent) << frame;
    }
}
