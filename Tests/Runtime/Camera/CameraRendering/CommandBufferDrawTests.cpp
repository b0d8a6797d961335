#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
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
        // The process-wide property look-up, which another test may have taken away, and the
        // instancing built-ins' names through it.
        RegisterShaderPropertyLookup();
        InitializeInstancingBuiltins();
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

    // Two triangles over four vertices.
    static Mesh& NewQuadMesh()
    {
        Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
        object->ResetFields();
        Mesh& mesh = static_cast<Mesh&>(*object);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 4);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        return mesh;
    }
    // One pass whose programs read the object matrices per instance from an instancing buffer that
    // holds two instances.
    Shader& MakeInstancedShader()
    {
        SerializedShader serialized;
        serialized.m_Name = "Instanced";
        SerializedSubShader subShader;
        SerializedPass pass;
        pass.m_State.m_Name = "P";
        SerializedSubProgram program;
        program.m_GpuProgramType = 24;
        program.AddConstantBuffer("VuruzInstancing_PerDraw0", 128);
        program.AddStructParam("vuruz_Builtins0Array", 0, 2, 64);
        program.AddMatrixParam("vuruz_Builtins0Array.vuruz_ObjectToWorldArray", 0, 0, 0, 4);
        pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
        pass.progVertex.m_SubPrograms.push_back(program);
        pass.progFragment.m_SubPrograms.push_back(program);
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        return MakeParsedTestShader(serialized);
    }
    // Compute support with draws whose arguments come from a GPU buffer.
    static void AllowIndirectDraws()
    {
        GetGraphicsCapsForUpdate().shaderCaps |= (1u << 11) | (1u << 14);
    }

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

TEST_F(CommandBufferDrawTest, DrawMeshDrawsTheMeshForEachPassAtTheRecordedMatrix)
{
    Mesh& mesh = NewQuadMesh();
    Material& material = NewMaterial(MakeShader("Two", 2));
    struct Case
    {
        int32_t pass;
        bool meshGone;
        size_t draws;
    };
    const Case cases[] = {{-1, false, 2}, {1, false, 1}, {2, false, 0}, {-1, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        Mesh& drawn = c.meshGone ? NewQuadMesh() : mesh;
        buffer->ClearCommands();
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(4.0f, 5.0f, 6.0f));
        buffer->AddDrawMesh(matrix, &drawn, &material, 0, c.pass, nullptr);
        if (c.meshGone)
            DeleteObject(&drawn);
        device.draws.clear();
        device.worldAtDraw.clear();
        Run();
        ASSERT_EQ(c.draws, device.draws.size());
        for (size_t i = 0; i < device.draws.size(); ++i)
        {
            EXPECT_TRUE(device.draws[i].indexed);
            EXPECT_EQ(4.0f, device.worldAtDraw[i][12]);
            EXPECT_EQ(6.0f, device.worldAtDraw[i][14]);
        }
        // The run's own node queue released the mesh's draw data, and the world matrix is back.
        EXPECT_EQ(0.0f, device.GetWorldMatrix()[12]);
    }
}

TEST_F(CommandBufferDrawTest, IndirectDrawsFindTheirArgumentBufferByItsId)
{
    AllowIndirectDraws();
    GetGraphicsCapsForUpdate().shaderCaps |= 0x4000;
    ComputeBuffer arguments(5, 4, ComputeBuffer::kTypeIndirectArguments);
    ASSERT_NE(nullptr, arguments.GetBuffer());
    ASSERT_EQ(arguments.GetBuffer(), ComputeBuffer::FindDeviceBuffer(arguments.GetBufferID()));
    Mesh& mesh = NewQuadMesh();
    Material& material = NewMaterial(MakeShader("One", 1));
    material.SetEnableInstancingVariants(true);
    struct Case
    {
        bool mesh;
        uint32_t handle;
        size_t draws;
        const char* error;
    };
    const Case cases[] = {{false, arguments.GetBufferID(), 1, nullptr},
                          {false, arguments.GetBufferID() + 100, 0,
                           "Graphics.DrawProceduralIndirect with invalid buffer"},
                          {true, arguments.GetBufferID(), 1, nullptr},
                          {true, arguments.GetBufferID() + 100, 0, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mesh << " " << c.handle);
        buffer->ClearCommands();
        if (c.mesh)
            buffer->AddDrawMeshInstancedIndirect(&mesh, 0, &material, -1, c.handle, 12, nullptr);
        else
            buffer->AddDrawProceduralIndirect(Matrix4x4f::identity, &material, -1, kPrimitiveTriangles, c.handle, 12,
                                              nullptr);
        device.indirectDraws.clear();
        log.clear();
        Run();
        ASSERT_EQ(c.draws, device.indirectDraws.size());
        if (c.draws == 1)
        {
            EXPECT_EQ(arguments.GetBuffer(), device.indirectDraws[0].arguments);
            EXPECT_EQ(12u, device.indirectDraws[0].offset);
            EXPECT_EQ(c.mesh, device.indirectDraws[0].mesh);
        }
        EXPECT_EQ(c.error != nullptr ? std::vector<std::string>{c.error} : std::vector<std::string>{}, log);
    }
    // A released buffer is no longer found.
    const ComputeBufferID id = arguments.GetBufferID();
    arguments.ReleaseBuffer();
    EXPECT_EQ(nullptr, ComputeBuffer::FindDeviceBuffer(id));
}

TEST_F(CommandBufferDrawTest, InstancedIndirectMeshNeedsAMaterialThatEnablesInstancing)
{
    GetGraphicsCapsForUpdate().shaderCaps |= 0x4000;
    ComputeBuffer arguments(5, 4, ComputeBuffer::kTypeIndirectArguments);
    Mesh& mesh = NewQuadMesh();
    Material& material = NewMaterial(MakeShader("One", 1));
    material.SetName("M");
    buffer->AddDrawMeshInstancedIndirect(&mesh, 0, &material, -1, arguments.GetBufferID(), 0, nullptr);
    Run();
    Run();
    EXPECT_TRUE(device.indirectDraws.empty());
    EXPECT_EQ((std::vector<std::string>{"CommandBuffer: material 'M' cannot be used with DrawMeshInstanced because it "
                                        "doesn't enable instancing."}),
              log);
}

TEST_F(CommandBufferDrawTest, InstancedMeshDrawsEveryMatrixOfTheSheetInRunsTheLayoutHolds)
{
    Mesh& mesh = NewQuadMesh();
    Material& material = NewMaterial(MakeInstancedShader());
    material.SetEnableInstancingVariants(true);
    ShaderPropertySheet* sheet = VZ_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    Matrix4x4f matrices[5];
    for (int i = 0; i < 5; ++i)
        matrices[i].SetTranslate(Vector3f(static_cast<float>(i + 1), 0.0f, 0.0f));
    sheet->SetArrayProperty(FastPropertyName("vuruz_ObjectToWorldArray"), kSheetMatrix, matrices, 5);
    buffer->AddDrawMeshInstanced(&mesh, 0, &material, -1, sheet);
    sheet->Release();
    Run();
    // The buffer holds two instances: 5 become runs of 2, 2 and 1.
    ASSERT_EQ(3u, device.draws.size());
    EXPECT_EQ(2u, device.draws[0].instanceCount);
    EXPECT_EQ(2u, device.draws[1].instanceCount);
    EXPECT_EQ(1u, device.draws[2].instanceCount);
    ASSERT_EQ(3u, device.instanceBlocks.size());
    // Run 2's first instance is the sheet's third matrix; its translation x is element 12.
    ASSERT_GE(device.instanceBlocks[1].size(), 32u);
    EXPECT_EQ(3.0f, device.instanceBlocks[1][12]);
    EXPECT_EQ(4.0f, device.instanceBlocks[1][16 + 12]);
    EXPECT_EQ(5.0f, device.instanceBlocks[2][12]);
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandBufferDrawTest, InstancedMeshWithoutAnInstancingLayoutOrSheetDrawsNothing)
{
    Mesh& mesh = NewQuadMesh();
    // Plain passes declare no instancing buffer.
    Material& plain = NewMaterial(MakeShader("Plain", 1));
    plain.SetEnableInstancingVariants(true);
    ShaderPropertySheet* sheet = VZ_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    Matrix4x4f matrices[3];
    sheet->SetArrayProperty(FastPropertyName("vuruz_ObjectToWorldArray"), kSheetMatrix, matrices, 3);
    buffer->AddDrawMeshInstanced(&mesh, 0, &plain, -1, sheet);
    sheet->Release();
    Run();
    EXPECT_TRUE(device.draws.empty());
    // No sheet: nothing is recorded at all.
    buffer->ClearCommands();
    buffer->AddDrawMeshInstanced(&mesh, 0, &plain, -1, nullptr);
    EXPECT_EQ(0u, buffer->GetStream().GetUsedSize());
}

TEST_F(CommandBufferDrawTest, DrawMeshDrawsTheRangeAndTopologyOfItsSubMesh)
{
    Mesh& mesh = NewQuadMesh();
    mesh.SetSubMeshCount(2);
    const uint32_t lines[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(1, kPrimitiveLines, lines, 4, true, 0));
    Material& material = NewMaterial(MakeShader("One", 1));
    struct Case
    {
        int32_t subMesh;
        GfxPrimitiveType topology;
        uint32_t indexCount;
        bool secondRange;
    };
    // A sub-mesh past the last one draws the last one.
    const Case cases[] = {
        {0, kPrimitiveTriangles, 6, false}, {1, kPrimitiveLines, 4, true}, {7, kPrimitiveLines, 4, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMesh);
        buffer->ClearCommands();
        buffer->AddDrawMesh(Matrix4x4f::identity, &mesh, &material, c.subMesh, 0, nullptr);
        device.draws.clear();
        Run();
        ASSERT_EQ(1u, device.draws.size());
        EXPECT_TRUE(device.draws[0].indexed);
        EXPECT_EQ(c.topology, device.draws[0].topology);
        EXPECT_EQ(c.indexCount, device.draws[0].indexCount);
        EXPECT_EQ(c.secondRange, device.draws[0].firstIndexByte > 0);
    }
}

TEST_F(CommandBufferDrawTest, SetRenderTargetActivatesTheTextureAtItsMipAndTheRestoreBringsBackTheSavedTarget)
{
    RenderTexture& texture = static_cast<RenderTexture&>(
        *Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    texture.ResetFields();
    texture.SetWidth(64);
    texture.SetHeight(32);
    texture.SetMipMap(true);
    RenderSurfaceBase savedColor = {};
    savedColor.colorSurface = true;
    savedColor.width = 640;
    savedColor.height = 480;
    struct Case
    {
        int32_t mip;
        int32_t expectedMip;
        int32_t width;
        int32_t height;
    };
    // 64 x 32 has seven levels; the last is 1 x 1.
    const Case cases[] = {{1, 1, 32, 16}, {9, 6, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mip);
        device.activeColorSurfaces[0] = &savedColor;
        device.activeColorCount = 1;
        buffer->ClearCommands();
        RenderTargetIdentifier target;
        target.instanceID = texture.GetInstanceID();
        target.mipLevel = c.mip;
        buffer->AddSetRenderTarget(target, 2, 3, 0, 0);
        device.renderTargetSetups.clear();
        device.viewport = GfxRectInt{0, 0, 0, 0};
        device.ClearCalls();
        Run();
        ASSERT_EQ(2u, device.renderTargetSetups.size());
        const RenderTargetsDesc& set = device.renderTargetSetups[0];
        EXPECT_EQ(texture.GetColorSurface(), set.color[0]);
        EXPECT_EQ(c.expectedMip, set.mipLevel);
        EXPECT_EQ(2, set.colorLoadAction[0]);
        EXPECT_EQ(3, set.colorStoreAction[0]);
        const RecordedGfxCall* viewport = device.FindCall("SetViewport");
        ASSERT_NE(nullptr, viewport);
        EXPECT_EQ("0 0 " + std::to_string(c.width) + " " + std::to_string(c.height), viewport->arguments);
        // The saved target comes back as the run leaves, and the viewport follows it.
        EXPECT_EQ(&savedColor, device.renderTargetSetups[1].color[0]);
        EXPECT_EQ(0, device.renderTargetSetups[1].mipLevel);
        EXPECT_EQ(640, device.viewport.width);
        EXPECT_EQ(480, device.viewport.height);
    }
}
