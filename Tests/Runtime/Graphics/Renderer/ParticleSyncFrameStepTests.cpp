/*
 * Checks that the installed renderer update step calls SyncAll exactly once on the registered
 * particle system.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/IParticleSystem.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Graphics/RendererFrameSteps.h"
#include "Runtime/Misc/PlayerFrameServices.h"

namespace
{
class CountingParticles : public IParticleSystem
{
public:
    void SyncAll() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST(RendererFrameStepTest, RendererUpdateCompletesTheParticleJobsFirst)
{
    CountingParticles particles;
    SetIParticleSystem(&particles);
    InstallRendererFrameSteps();
    GetPlayerFrameServices().updateAllRenderers();
    RemoveRendererFrameSteps();
    // The particle system lives on the stack, so it is unregistered before it goes out of scope.
    SetIParticleSystem(nullptr);
    EXPECT_EQ(1, particles.calls);
}
