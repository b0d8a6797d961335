/*
 * Draws two instanced particle meshes on a GLES device and reads pixels back to see that each
 * lands where its own record puts it. The fixture starts the type system and the device, compiles
 * a small program and binds it, and takes these down again afterwards. The test fills an instance
 * buffer with two records, describes the meshes in a render node and hands that to
 * DrawParticleBatch. The shader finds a record from the base instance plus the instance number, so
 * a wrong base would put both squares in one place.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"

namespace
{
constexpr int kSize = 16;
// Has to agree with the factor 14 in the shader, which steps through the buffer as plain floats.
// Four bytes each give the record size of 56.
constexpr uint32_t kRecordFloats = 14;

// Places each instance by the X, Y and T columns of its record (56 bytes: X, Y, Z, T, colour, frame),
// counted from the draw's base instance; white.
const char kInstancedProgram[] = R"(#version 310 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp float vuruz_BaseInstanceID;
layout(std430) readonly buffer vuruz_ParticleInstanceData { highp float records[]; };
void main()
{
    int base = (int(vuruz_BaseInstanceID) + gl_InstanceID) * 14;
    vec3 x = vec3(records[base], records[base + 1], records[base + 2]);
    vec3 y = vec3(records[base + 3], records[base + 4], records[base + 5]);
    vec3 t = vec3(records[base + 9], records[base + 10], records[base + 11]);
    gl_Position = vec4(x * in_POSITION0.x + y * in_POSITION0.y + t, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
out vec4 SV_Target0;
void main() { SV_Target0 = vec4(1.0); }
#endif
)";

class ParticleInstancedGLESTest : public ::testing::Test
{
protected:
    // The order matters: types before any object is produced, and the device before the program
    // that is created on it. A failed assertion leaves SetUp early and skips the test body, but
    // TearDown still runs, which is why it checks for null.
    void SetUp() override
    {
        CleanupObjectUnit();
        StartFuzzTypeSystem();
        GetMessageHandler().Initialize();
        m_GLES.Start(kSize);
        m_Device = m_GLES.Get();
        ASSERT_NE(nullptr, m_Device);
        RegisterShaderPropertyLookup();
        m_Output.shaderName = &m_Name;
        m_Program.reset(CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(kInstancedProgram), m_Output));
        ASSERT_TRUE(m_Program->IsSupported());
        // An empty sheet is enough because the block only needs the layout of the program's
        // parameters, not values from a material. It is released as soon as the block is written.
        ShaderPropertySheet* empty = CreatePropertySheet(kMemTempAlloc);
        WriteFullShaderParamsBlock(*m_Output.newParams, empty, nullptr, m_Block, 0, nullptr, nullptr);
        empty->Release();
        // One GLSL program holds both the vertex and the fragment stage, so it fills a single slot
        // and the remaining ones stay null.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, m_Output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, m_Block.data()};
        m_Device->SetShadersThreadable(programs, parameters, data);
    }
    void TearDown() override
    {
        // The device destroys the program, so the pointer gives up ownership first; otherwise it
        // would be deleted a second time with the fixture. This has to happen while the device is
        // still running.
        if (m_Device != nullptr && m_Program != nullptr)
            m_Device->DestroyGpuProgram(m_Program.release());
        // Frees the mesh made by NewSquare, which no test deletes itself, while its type is still
        // registered.
        DeleteAllObjects();
        UnregisterShaderPropertyLookup();
        SetGLSLGpuProgramFactory(nullptr);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        m_GLES.Stop();
    }

    // A unit square around the origin, two counter-clockwise triangles.
    static Mesh& NewSquare()
    {
        const Vuruz::Type* type = Mesh::GetStaticType();
        Mesh& mesh = *static_cast<Mesh*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f corners[4] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0),
                                     Vector3f(-0.5f, 0.5f, 0)};
        mesh.SetVertices(corners, 4);
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        return mesh;
    }

    // Lit means pure white, the one colour the fragment shader writes; alpha is ignored. A failed
    // readback is reported and leaves the pixel at zero, so it reads as unlit.
    bool IsLit(int x, int y)
    {
        uint8_t pixel[4] = {};
        ImageReference image(1, 1, 4, kTexFormatRGBA32, pixel);
        EXPECT_TRUE(m_Device->ReadbackImage(image, x, y, 1, 1, 0, 0));
        return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
    }

    GLESTestDevice m_GLES;
    GfxDeviceGLES* m_Device = nullptr;
    core::string m_Name = "InstancedParticles";
    CreateGpuProgramOutput m_Output;
    dynamic_array<uint8_t> m_Block{kMemTempAlloc};
    std::unique_ptr<GlslGpuProgramGLES> m_Program;
};

// Two meshes of one particle each: the second draw reads the second record through its base
// instance, so both squares show, each where its record puts it.
TEST_F(ParticleInstancedGLESTest, EachMeshDrawsItsOwnRecordsFromTheInstanceBuffer)
{
    Mesh& square = NewSquare();
    ComputeBuffer buffer(2, kRecordFloats * 4, 0);
    ASSERT_TRUE(buffer.HasDeviceBuffer());
    float records[2 * kRecordFloats] = {};
    for (int i = 0; i < 2; ++i)
    {
        float* r = records + i * kRecordFloats;
        // The diagonal of the X, Y and Z columns scales the square to half its size, and r[9] is
        // the x of T. The first square covers x from -0.75 to -0.25 in clip space, the second 0.25
        // to 0.75, both with y from -0.25 to 0.25.
        r[0] = r[4] = r[8] = 0.5f;
        r[9] = i == 0 ? -0.5f : 0.5f;
    }
    buffer.SetData(*m_Device, records, sizeof(records), 0);

    ParticleNodeData record;
    record.data.Clear();
    record.renderMode = ParticleSystemRenderMode::kMesh;
    // The total over both meshes, one particle each. The second mesh therefore starts at base
    // instance 1, and the shader reads from float 1 * 14 = 14.
    record.data.particleCount = 2;
    ParticleMeshBlock& block = record.data.meshBlock;
    block.instanced = true;
    block.meshCount = 2;
    for (int k = 0; k < 2; ++k)
    {
        block.meshes[k].renderingData.Init(square, nullptr, nullptr, nullptr);
        block.meshes[k].particleCount = 1;
    }
    // The node only points at the buffer and at the record, so both locals have to live until the
    // draw is done.
    record.data.instanceBuffer = &buffer;
    RenderNodeQueue queue(kMemTempJobAlloc);
    queue.ResizeNodes(1);
    queue.GetNodes()[0] = RenderNode();
    queue.GetNodes()[0].customData = &record;

    // Drawn over whatever is there, from both sides.
    m_Device->BeginFrame();
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncAlways;
    m_Device->SetDepthState(m_Device->CreateDepthState(depth));
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()));
    // Black everywhere first, so a white pixel can only come from the draw.
    m_Device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    const RenderNodeSubset subset = {0, 0};
    DrawParticleBatch(queue, &subset, 1, nullptr);
    EXPECT_EQ(GLenum(GL_NO_ERROR), m_Device->GetApi().gl.glGetError());
    m_Device->EndFrame();
    // Square centres a quarter of the screen in from each side; the middle stays clear.
    EXPECT_TRUE(IsLit(kSize / 4, kSize / 2));
    // On 16 pixels the squares cover columns 2 to 5 and 10 to 13 in rows 6 to 9. Pixels (4, 8) and
    // (12, 8) lie inside them, (8, 8) falls in the gap, and (4, 2) is off the first square
    // vertically.
    EXPECT_TRUE(IsLit(3 * kSize / 4, kSize / 2));
    EXPECT_FALSE(IsLit(kSize / 2, kSize / 2));
    EXPECT_FALSE(IsLit(kSize / 4, kSize / 8));
    // Each Init above is paired with one Release, though both entries use the same mesh.
    for (int k = 0; k < 2; ++k)
        block.meshes[k].renderingData.Release();
}
} // namespace
