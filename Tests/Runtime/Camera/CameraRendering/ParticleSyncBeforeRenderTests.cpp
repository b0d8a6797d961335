/*
 * Records the order in which a standalone render syncs particle jobs and updates the scene.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/IParticleSystem.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
std::vector<std::string> s_Order;

class RecordingParticles : public IParticleSystem
{
public:
    void SyncAll() override { s_Order.push_back("particles"); }
};

void UpdateScene()
{
    s_Order.push_back("scene");
}
} // namespace

TEST_F(CameraRenderingTest, ParticleJobsCompleteBeforeTheSceneUpdateOfARender)
{
    RecordingParticles particles;
    SetIParticleSystem(&particles);
    CameraRenderingHooks hooks = {};
    hooks.updateSceneBeforeRender = &UpdateScene;
    SetCameraRenderingHooks(hooks);
    Camera& camera = NewCamera("Cam");
    s_Order.clear();
    camera.StandaloneRender(0, nullptr, 0);
    // Unregistered before the assertions, since a failing ASSERT leaves the function and the
    // registry would keep a pointer to a local object.
    SetIParticleSystem(nullptr);
    // Further entries are allowed; only the first two are compared.
    ASSERT_LE(2u, s_Order.size());
    EXPECT_EQ("particles", s_Order[0]);
    EXPECT_EQ("scene", s_Order[1]);
}
