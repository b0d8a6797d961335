/*
 * Checks the callbacks that tie render target work to the player's frame: temporary buffer
 * collection, async upload and readback, screen resolution and custom render textures. Installing
 * fills slots in global tables, the tests call those slots directly in place of a running player
 * loop, and removal empties them. Because the tables outlive a test, each test that installs the
 * steps also removes them. A separate test covers the reset of the matrix stack.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include "Runtime/Graphics/RenderTargetFrameSteps.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

TEST_F(RenderTargetTest, InstalledFrameStepsCollectTemporaryBuffersAndRemovalUnbindsThem)
{
    InstallRenderTargetFrameSteps();
    PlayerFrameServices& services = GetPlayerFrameServices();
    ASSERT_NE(nullptr, services.releaseTemporaryTextures);
    ASSERT_NE(nullptr, services.asyncUploadTimeSlicedUpdate);
    ASSERT_NE(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateAsyncReadbackManager]);
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(32, 32, 0, 0, 0, 0, 1, 0);
    // The id is saved because the step below destroys the texture, after which the pointer must
    // not be used.
    const int32_t id = texture->GetInstanceID();
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    services.releaseTemporaryTextures(0);
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
    // Nothing is queued here, so the two calls check that the steps can run while idle.
    services.asyncUploadTimeSlicedUpdate();
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateAsyncReadbackManager]();
    RemoveRenderTargetFrameSteps();
    EXPECT_EQ(nullptr, services.releaseTemporaryTextures);
    EXPECT_EQ(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateAsyncReadbackManager]);
}

#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 100; }
    int32_t GetHeight() const override { return 50; }
    // Records the width instead of switching a display mode, so the test can see that a request
    // has arrived.
    bool SetResolutionImmediate(int32_t width, int32_t, int32_t, int32_t) override
    {
        appliedWidth = width;
        return true;
    }
    int32_t appliedWidth = 0;
};
} // namespace

TEST_F(RenderTargetTest, ScreenStepsReachTheInstalledScreenManager)
{
    InstallRenderTargetFrameSteps();
    PlayerFrameServices& services = GetPlayerFrameServices();
    // The steps must cope with a missing screen manager: the query answers false and the update
    // does nothing harmful.
    EXPECT_FALSE(services.screenExists());
    services.screenUpdateResolution();
    // The plain pointer stays usable for the checks until ReleaseScreenManager.
    FixedScreen* screen = new FixedScreen();
    InitScreenManager(screen);
    EXPECT_TRUE(services.screenExists());
    screen->RequestResolution(64, -1, -1, -1);
    services.screenUpdateResolution();
    EXPECT_EQ(64, screen->appliedWidth);
    ReleaseScreenManager();
    RemoveRenderTargetFrameSteps();
}

TEST_F(RenderTargetTest, CustomRenderTextureStepRunsOncePerFrameWithEmptyLists)
{
    InstallRenderTargetFrameSteps();
    CustomRenderTextureManager::Create();
    CustomRenderTextureManager* manager = GetCustomRenderTextureManager();
    ASSERT_NE(nullptr, manager);
    // The starting value of -1 differs from frame 0, so the very first frame still counts as not
    // yet updated.
    EXPECT_EQ(-1, manager->GetLastUpdateFrame());
    GetPlayerFrameServices().updateCustomRenderTextures();
    EXPECT_EQ(0, manager->GetLastUpdateFrame());
    manager->InitializeAll();
    EXPECT_EQ(0u, manager->GetTextureCount());
    CustomRenderTextureManager::Destroy();
    // The step stays installed after the manager is destroyed and must tolerate its absence.
    GetPlayerFrameServices().updateCustomRenderTextures();
    RemoveRenderTargetFrameSteps();
}

TEST(MatrixStack, ResetPutsTheIdentityOnTop)
{
    MatrixStack stack;
    // Filling the stack with 3 makes any element that Reset fails to write stand out.
    for (Matrix4x4f& matrix : stack.matrices)
        for (float& value : matrix.m_Data)
            value = 3.0f;
    stack.depth = 5;
    stack.Reset();
    EXPECT_EQ(1, stack.depth);
    // In a 4 x 4 matrix of 16 values the diagonal lies at indices 0, 5, 10 and 15, the multiples
    // of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, stack.GetTop().m_Data[i]);
    // Reset rewrites the bottom matrix and the depth; the entry above keeps its old content, so
    // nothing may read it before a push.
    EXPECT_EQ(3.0f, stack.matrices[1].m_Data[0]);
}
