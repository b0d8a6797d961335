// Nodes merged by the dynamic batcher, copied by geometry jobs on the job queue's workers and drawn on
// the OpenGL ES device (Mesa, surfaceless), directly and through a render thread, then read back.
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Fixtures/Allocator/LiveBlockCounter.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
constexpr int kSize = 64;
// Position and colour, as the batcher packs them.
constexpr uint32_t kChannels = (1u << 0) | (1u << 3);
constexpr uint32_t kStride = 16;

int32_t SelectOpenGLES3()
{
    return 3;
}

// A quad of one colour, 0.8 clip units wide round the origin, as two triangles.
struct ColouredQuad
{
    explicit ColouredQuad(const uint8_t (&rgba)[4])
    {
        const float corners[4][2] = {{-0.4f, -0.4f}, {-0.4f, 0.4f}, {0.4f, 0.4f}, {0.4f, -0.4f}};
        for (int v = 0; v < 4; ++v)
        {
            const float position[3] = {corners[v][0], corners[v][1], 0.0f};
            std::memcpy(vertices + v * kStride, position, sizeof(position));
            std::memcpy(vertices + v * kStride + 12, rgba, 4);
        }
        sub.indexCount = 6;
        sub.vertexCount = 4;
        mesh.vertexCount = 4;
        mesh.channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        mesh.channels.channels[3] = ChannelInfo{0, 12, kVertexFormatColor, 4};
        mesh.subMeshes = &sub;
        mesh.subMeshCount = 1;
        mesh.vertices = vertices;
        mesh.vertexStride = kStride;
        mesh.indices = indices;
        mesh.indexCount = 6;
        mesh.hasCPUData = true;
    }
    ColouredQuad(const ColouredQuad&) = delete;
    ColouredQuad& operator=(const ColouredQuad&) = delete;

    uint8_t vertices[4 * kStride];
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    DynamicBatchingSubMesh sub;
    DynamicBatchingMesh mesh;
};

class BatchedNodesGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Label routing, so that the temporary-job label has an allocator of its own to count.
        MemoryManager& memory = GetMemoryManager();
        if (!memory.IsInitialized())
            memory.ThreadInitialize(1 << 20);
        ASSERT_TRUE(InitMainGLESTestContext()) << "no GL context";
        ResetGraphicsCaps();
        m_SavedHooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
        RegisterGfxDeviceGLES();
        SetShaderPropertyLookup(&m_Lookup);
        CreateJobQueue("GeometryJobs", "Worker", 2);
        {
            CapturedOutput quiet;
            m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        }
        ASSERT_NE(nullptr, m_Device);
        ASSERT_TRUE(m_Device->CreateOffscreenBackBuffer(kSize, kSize));
        BindVertexColourProgram();
    }
    void TearDown() override
    {
        // The context comes back to this thread before the render thread ends.
        if (m_Client != nullptr)
            m_Client->AcquireThreadOwnership();
        if (m_Device != nullptr && m_Program != nullptr)
            m_Device->DestroyGpuProgram(m_Program.release());
        if (m_Client != nullptr)
        {
            // The client's render thread deletes the device it drove.
            m_ClientOverDevice.Stop();
            m_Client = nullptr;
            m_Device = nullptr;
        }
        if (m_Device != nullptr)
            VZ_DELETE(m_Device, kMemGfxDevice);
        DestroyJobQueue();
        SetShaderPropertyLookup(nullptr);
        SetGLSLGpuProgramFactory(nullptr);
        RegisterGfxDeviceGLESFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_SavedHooks;
        ResetGraphicsCaps();
    }

    // Bound on the real device before any render thread takes it over; the GL program stays bound.
    void BindVertexColourProgram()
    {
        const std::string text = LoadShaderFixture("VertexColor.glsl");
        ASSERT_FALSE(text.empty());
        m_Output.shaderName = &m_ProgramName;
        m_Program.reset(
            CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()), m_Output));
        ASSERT_TRUE(m_Program->IsSupported());
        FakePropertySheet sheet;
        WriteFullShaderParamsBlock(*m_Output.newParams, sheet.Get(), nullptr, m_Block, 0, nullptr, nullptr);
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, m_Output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, m_Block.data()};
        m_Device->SetShadersThreadable(programs, parameters, data);
    }

    // The device itself, or a client over it in that threading mode. A forwarding client from before is
    // let go of the device first, so that the device outlives it.
    GfxDevice& Target(int32_t mode)
    {
        if (m_Client != nullptr)
        {
            m_Client->AttachRealDevice(nullptr);
            m_ClientOverDevice.Stop();
            m_Client = nullptr;
        }
        if (mode == kGfxThreadingModeDirect)
            return *m_Device;
        m_Client = m_ClientOverDevice.Start(m_Device, mode, 0x100000);
        return *m_Client;
    }

    // One frame: the red quad's node half a clip unit to the left, the green one's to the right.
    static void DrawFrame(GfxDevice& device, const DynamicBatchingNode (&nodes)[2])
    {
        device.BeginFrame();
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        EXPECT_EQ(1, DynamicBatching::BuildAndDrawBatches(device, nodes, 0, 2, kChannels, kPrimitiveTriangles,
                                                          GetJobQueueWorkerCount()));
        device.EndFrame();
        device.EndGraphicsJobsFrame(kGfxJobsSyncForce);
    }

    static std::vector<uint8_t> Pixel(GfxDevice& device, int x, int y)
    {
        std::vector<uint8_t> pixel(4, 0);
        ImageReference image(1, 1, 4, kTexFormatRGBA32, pixel.data());
        EXPECT_TRUE(device.ReadbackImage(image, x, y, 1, 1, 0, 0));
        return pixel;
    }

    GfxDeviceGLES* m_Device = nullptr;
    GfxDeviceClient* m_Client = nullptr;

private:
    GfxDeviceStartupHooks m_SavedHooks;
    FakeShaderPropertyLookup m_Lookup;
    core::string m_ProgramName = "VertexColor";
    CreateGpuProgramOutput m_Output;
    dynamic_array<uint8_t> m_Block{kMemTempAlloc};
    std::unique_ptr<GlslGpuProgramGLES> m_Program;
    ThreadedClientOverDevice m_ClientOverDevice;
};
} // namespace

TEST_F(BatchedNodesGLESTest, TwoQuadsOfOneMaterialDrawInOneCallInBothColoursAndEveryJobBlockIsFreedInEachMode)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    const ColouredQuad left(red), right(green);
    DynamicBatchingNode nodes[2];
    nodes[0].worldMatrix.SetTranslate(Vector3f(-0.5f, 0, 0));
    nodes[0].mesh = &left.mesh;
    nodes[1].worldMatrix.SetTranslate(Vector3f(0.5f, 0, 0));
    nodes[1].mesh = &right.mesh;

    // The render thread last: it keeps the device.
    for (const int32_t mode : {kGfxThreadingModeDirect, kGfxThreadingModeNonThreadedClient, kGfxThreadingModeThreaded})
    {
        SCOPED_TRACE("threading mode " + std::to_string(mode));
        GfxDevice& device = Target(mode);
        device.FinishRendering();
        const LiveBlockCounter jobBlocks(kMemTempJobAlloc);
        const int32_t drawCalls = m_Device->GetFrameStats().draws.drawCalls;
        DrawFrame(device, nodes);
        device.FinishRendering();
        EXPECT_EQ(1, m_Device->GetFrameStats().draws.drawCalls - drawCalls);
        // The quads span clip x -0.9 to -0.1 and 0.1 to 0.9: pixels 3 to 28 and 35 to 60.
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(device, 16, 32));
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(device, 48, 32));
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(device, 32, 32));

        for (int frame = 1; frame < 100; ++frame)
            DrawFrame(device, nodes);
        device.FinishRendering();
        EXPECT_EQ(0u, jobBlocks.GetLiveCount());
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(device, 48, 32));
    }
}
