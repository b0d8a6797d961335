#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
class CommandBufferDrawTest : public CameraRenderingTest
{
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        MakeEveryFormatRenderable();
        buffer = new (MallocWithLabel(sizeof(RenderingCommandBuffer), kMemRenderer, alignof(RenderingCommandBuffer),
                                      __FILE__, __LINE__)) RenderingCommandBuffer(kMemRenderer);
    }
    void TearDown() override
    {
        buffer->Release();
        CleanupRenderBufferManager();
        CameraRenderingTest::TearDown();
    }
    void Run() { ExecuteCommandBuffer(*buffer, context, 0, nullptr, kQueueGraphics, nullptr); }

    RenderingCommandBuffer* buffer = nullptr;
};
} // namespace

TEST_F(CommandBufferDrawTest, ProceduralDrawRunsEachSelectedPassOrRefusesABadIndex)
{
    Material& material = NewMaterial(MakeShader("Two", 2));
    struct Case
    {
        int32_t pass;
        size_t draws;
        const char* error;
    };
    const Case cases[] = {{-1, 2, nullptr},
                          {1, 1, nullptr},
                          {5, 0, "RenderingCommandBuffer: invalid pass index 5 in DrawProcedural"},
                          {-3, 0, "RenderingCommandBuffer: invalid pass index -3 in DrawProcedural"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        buffer->ClearCommands();
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
        buffer->AddDrawProcedural(matrix, &material, c.pass, kPrimitiveTriangles, 3, 1, nullptr);
        device.ClearCalls();
        log.clear();
        Run();
        EXPECT_EQ(c.draws, device.CountCalls("DrawNullGeometry"));
        EXPECT_EQ(c.error != nullptr ? std::vector<std::string>{c.error} : std::vector<std::string>{}, log);
        // The run puts the world matrix back.
        EXPECT_EQ(0.0f, device.GetWorldMatrix()[12]);
    }
}

TEST_F(CommandBufferDrawTest, DrawWhoseMaterialIsGoneDrawsNothingSilently)
{
    Material& material = NewMaterial(MakeShader("One", 1));
    buffer->AddDrawProcedural(Matrix4x4f::identity, &material, -1, kPrimitiveTriangles, 3, 1, nullptr);
    DeleteObject(&material);
    device.ClearCalls();
    Run();
    EXPECT_EQ(0u, device.CountCalls("DrawNullGeometry"));
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandBufferDrawTest, TemporaryIsTargetableByNameAndGoesBackToThePoolAtTheEnd)
{
    RenderTextureDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.depthBufferFormat = 0;
    const int32_t name = FastPropertyName("_Temp").index;
    for (bool released : {false, true})
    {
        SCOPED_TRACE(released);
        buffer->ClearCommands();
        buffer->AddGetTemporaryRT(name, &desc, 1);
        RenderTargetIdentifier target;
        target.builtinType = 0;
        target.nameID = name;
        buffer->AddSetRenderTarget(target, 0, 0, 0, 0);
        if (released)
            buffer->AddReleaseTemporaryRT(name);
        device.renderTargetSetups.clear();
        Run();
        ASSERT_GE(device.renderTargetSetups.size(), 1u);
        const RenderSurfaceBase* surface = device.renderTargetSetups[0].color[0];
        ASSERT_NE(nullptr, surface);
        EXPECT_EQ(32, surface->width);
        EXPECT_EQ(16, surface->height);
        EXPECT_EQ(0u, GetRenderBufferManager().GetLentCount());
        EXPECT_EQ(1u, GetRenderBufferManager().GetPooledCount());
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(CommandBufferDrawTest, ReleasingAnUnknownTemporaryDoesNothing)
{
    buffer->AddReleaseTemporaryRT(FastPropertyName("_Never").index);
    Run();
    EXPECT_EQ(0u, GetRenderBufferManager().GetLentCount());
    EXPECT_TRUE(log.empty());
}
