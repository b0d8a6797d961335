/*
 * Exercises the GL ES 3.x graphics device at context level 3 against a live GL context: compute
 * dispatch, storage buffers and their barriers, transform feedback skinning, and indirect and
 * procedural draws. A base fixture creates the device with a 16x16 offscreen back buffer and
 * tracks the buffers it must delete, while a derived fixture adds a skin pose buffer and builds
 * skinning requests from a small mesh. Tests push known data through the device, then read pixels
 * or buffer contents back and compare them with constants or a CPU calculation. Counted GL calls
 * show where work must happen once or not at all. Graphics caps, startup hooks and the property
 * lookup are global state, so they are set before use and put back in teardown.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinPoseBuffer.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
// The shell's API code 4 asks for OpenGL ES 3.1: compute, images and storage buffers.
int32_t SelectLevel3()
{
    return 4;
}

// The translation goes in the last four arguments because the matrix is stored column by column:
// x, y and z land in m_Data[12] to m_Data[14], where the skinning tests read them.
Matrix4x4f Translation(float x, float y, float z)
{
    return Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

// Gives each test its own device and undoes the global changes afterwards. What a test registers
// in buffers is deleted here, while render surfaces, compute programs and pose buffers are the
// test's own to destroy before it ends.
class GfxDeviceGLESLevel3Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitMainGLESTestContext()) << "no GL context";
        ResetGraphicsCaps();
        // The hooks are copied before the next line overrides the API selection, so that teardown
        // can restore them for other tests in the process.
        m_SavedHooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectLevel3;
        RegisterGfxDeviceGLES();
        // The global lookup now points into this fixture, so teardown has to clear it before the
        // member is destroyed.
        SetShaderPropertyLookup(&lookup);
        // Captures the output logged while the device is created; it goes out of scope at the end
        // of SetUp, so messages in the test body are not swallowed by it.
        CapturedOutput quiet;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        // The tests below need level 3, so a device that came up at a lower level stops the test
        // here and not in some later, less clear failure.
        ASSERT_EQ(3, device->GetContextLevel());
        ASSERT_TRUE(device->CreateOffscreenBackBuffer(16, 16));
    }
    void TearDown() override
    {
        // The order matters: the program and the buffers go while the device still exists, since
        // buffers are deleted through it, and the device goes last.
        program.reset();
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        // A fatal failure in SetUp still leads to TearDown, so the device may not have been
        // created.
        if (device != nullptr)
            VZ_DELETE(device, kMemGfxDevice);
        SetShaderPropertyLookup(nullptr);
        SetGLSLGpuProgramFactory(nullptr);
        RegisterGfxDeviceGLESFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_SavedHooks;
        ResetGraphicsCaps();
    }
    // Creates and fills a buffer and hands its deletion to TearDown. A test that deletes such a
    // buffer itself must also take it out of the list, or it would be deleted twice. The data may
    // be null, which leaves the contents to a later write.
    GfxBuffer* MakeBuffer(const void* data, uint32_t size, uint32_t stride)
    {
        GfxBufferDesc desc;
        desc.size = size;
        desc.stride = stride;
        desc.target = kGfxBufferTargetVertex;
        GfxBuffer* buffer = device->CreateBuffer(desc);
        device->InitBuffer(buffer, data);
        buffers.push_back(buffer);
        return buffer;
    }
    // The solid-colour program with its block bound, and a triangle to draw with it.
    void BindSolidColor(const char* fixture = "SolidColor.glsl")
    {
        const std::string text = LoadShaderFixture(fixture);
        // The output keeps a pointer to the name, which is why the name is a fixture member and
        // not a local.
        output.shaderName = &programName;
        program.reset(
            CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()), output));
        ASSERT_TRUE(program->IsSupported());
        FakePropertySheet sheet;
        // With _Color at all ones the program is expected to draw opaque white, which the pixel
        // checks look for as 255, 255, 255, 255.
        sheet.values[{lookup.ResolveName("_Color"), kShaderPropertyVector}] = {{1.0f, 1.0f, 1.0f, 1.0f}, 1};
        WriteFullShaderParamsBlock(*output.newParams, sheet.Get(), nullptr, block, 0, nullptr, nullptr);
        // The three arrays are indexed by shader type and must agree: the program, its parameters
        // and its block data sit in the same slot, and the other listed slot stays null.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, block.data()};
        device->SetShadersThreadable(programs, parameters, data);
        // A triangle around the centre of clip space that stays within half its extent, so the
        // middle of the target is covered while the corners keep the clear colour.
        const float positions[9] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
        vertices = MakeBuffer(positions, sizeof(positions), 12);
        VertexChannelsInfo layout = {};
        // Three components from offset 0, matching the 12-byte stride of the tightly packed
        // positions.
        layout.channels[0] = {0, 0, 0, 3};
        declaration = device->CreateVertexDeclaration(layout);
    }
    // Needs BindSolidColor first, which sets the vertex buffer and the declaration used here.
    void Draw()
    {
        const VertexStreamSource stream = {vertices, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        device->DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    }

    FakeShaderPropertyLookup lookup;
    GfxDeviceGLES* device = nullptr;
    std::unique_ptr<GlslGpuProgramGLES> program;
    // The parameter description lives in the output as long as the program is bound.
    core::string programName = "SolidColor";
    CreateGpuProgramOutput output;
    // The device is given a pointer to these bytes when the shaders are set, so the block is kept
    // for the whole test instead of being a local of BindSolidColor.
    dynamic_array<uint8_t> block{kMemTempAlloc};
    // Buffers that TearDown deletes through the device. Tests that call CreateBuffer directly add
    // theirs by hand.
    std::vector<GfxBuffer*> buffers;
    GfxBuffer* vertices = nullptr;
    VertexDeclaration* declaration = nullptr;

private:
    // The hooks as they were before SetUp replaced the API selection.
    GfxDeviceStartupHooks m_SavedHooks;
};

// A texture written by a compute shader must not be sampled before the writes are visible. The
// test checks that the first draw sampling it pays for one barrier, that a repeat pays for none,
// and that the written colour really is in the texture.
TEST_F(GfxDeviceGLESLevel3Test, DispatchWritingATextureThenADrawSamplingItIssuesOneTextureFetchBarrier)
{
    ASSERT_NE(0u, GetGraphicsCaps().shaderCaps & kShaderCapCompute);
    ASSERT_NE(0u, GetGraphicsCaps().shaderCaps & kShaderCapRandomWrite);
    const TextureID id = device->CreateTextureID();
    RenderSurfaceBase* target = device->CreateRenderColorSurface(id, 4, 4, 1, 1, kSurfaceDim2D, kFormatRGBA8_UNorm, 0);
    const std::string source = LoadShaderFixture("FillImage.glsl");
    ComputeProgramHandle fill;
    device->CreateComputeProgram(fill, "FillImage", reinterpret_cast<const uint8_t*>(source.data()),
                                 uint32_t(source.size()));
    ASSERT_NE(nullptr, fill.object);
    const ComputeProgramGLES& compute = *static_cast<ComputeProgramGLES*>(fill.object);
    // With one invocation per group in x, the four groups dispatched in x below match the four
    // texels of a row.
    EXPECT_EQ(1, compute.threadGroupSize[0]);

    // The uniform description is filled by hand: the location comes from the linked program, and
    // four rows mean that four floats are expected.
    ComputeUniformGLES value;
    value.location = device->GetApi().gl.glGetUniformLocation(compute.name, "_Value");
    value.rows = 4;
    // The first four floats are opaque green, and the fifth, 9, is the excess that has to be cut
    // off. Green reads back later as 0, 255, 0, 255.
    const float five[5] = {0.0f, 1.0f, 0.0f, 1.0f, 9.0f};
    {
        CapturedOutput output;
        EXPECT_TRUE(device->SetComputeUniform(fill, value, sizeof(five), five));
        // Too few floats are refused outright, whereas too many are trimmed and accepted. The
        // refused call must leave the earlier green in place, which the pixel check at the end
        // depends on.
        EXPECT_FALSE(device->SetComputeUniform(fill, value, 3 * sizeof(float), five));
        EXPECT_EQ(1, output.CountMessages("ComputeShader: Trying to set uniform with 5 elements whereas only 4 were "
                                          "expected. The excess data is being discarded."));
        EXPECT_EQ(1, output.CountMessages("ComputeShader: Trying to set uniform with 3 elements whereas 4 were "
                                          "expected. Could not set uniform."));
    }
    ASSERT_TRUE(device->BindImageTextureGLES(id, 0, 0));
    device->DispatchComputeProgram(fill, 4, 4, 1);

    BindSolidColor();
    const GfxTextureBinding sampled = {0, 0, 0, id.m_ID};
    {
        // Counting starts after the program is bound, so that barriers are counted for the texture
        // binding and the draw alone.
        GLCallCounter counter(device->GetApi());
        device->SetTextures(kShaderFragment, 1, &sampled);
        Draw();
        EXPECT_EQ(1, counter.Count(glcount::k_glMemoryBarrier));
        // Bit 0x8 is the texture fetch barrier. It has to be cleared once the barrier is issued,
        // or the next draw would issue it again.
        EXPECT_EQ(0u, device->GetBarriers().m_PendingBarriers & 0x8u);
        counter.Reset();
        // Nothing has written to the texture since the last draw, so the same binding and draw owe
        // no further barrier.
        device->SetTextures(kShaderFragment, 1, &sampled);
        Draw();
        EXPECT_EQ(0, counter.Count(glcount::k_glMemoryBarrier));
    }

    // What the dispatch wrote is what the texture holds.
    RenderTargetsDesc setup;
    // The screenshot reads the current render target, so the texture's surface is made the target
    // first.
    setup.color[0] = target;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 4, 4, pixels.data()));
    // The last four of the 64 bytes are the final texel, the one that would be missed if the
    // dispatch covered less than the full 4x4 area.
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(pixels.end() - 4, pixels.end()));
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());

    // The default target is bound again before the surface is destroyed, so the device is not left
    // rendering to a deleted surface.
    device->SetRenderTargets(device->GetFramebuffer().GetDefaultSetup());
    device->DestroyComputeProgram(fill);
    EXPECT_EQ(nullptr, fill.object);
    device->DestroyRenderSurface(target);
    // Releasing the pointer hands the program to the device; with a plain get() the reset in
    // TearDown would destroy it a second time.
    device->DestroyGpuProgram(program.release());
}

// The writer here is a draw and not a dispatch. The barrier is owed from the moment the buffer is
// bound for reading, is issued by the following draw, and must not be repeated while nothing
// writes to the buffer again.
TEST_F(GfxDeviceGLESLevel3Test, BufferADrawWritesAsRandomWriteTargetIsWaitedForOnceByTheNextStorageRead)
{
    ASSERT_NE(0u, GetGraphicsCaps().shaderCaps & kShaderCapRandomWrite);
    const uint32_t zeros[4] = {};
    GfxBufferDesc desc;
    desc.size = sizeof(zeros);
    desc.stride = 4;
    desc.target = 16; // structured buffer
    GfxBuffer* storage = device->CreateBuffer(desc);
    device->InitBuffer(storage, zeros);
    // This buffer does not come from MakeBuffer, because its target differs, so it is registered
    // for deletion by hand.
    buffers.push_back(storage);
    BindSolidColor();
    device->SetRandomWriteTargetBuffer(1, storage);
    Draw();
    // The write binding is removed before the buffer is bound for reading. If it stayed, the later
    // draws would count as writes too and owe new barriers.
    device->ClearRandomWriteTargets();

    // Reading what the draw wrote owes a storage barrier; the next draw issues it, and only once.
    device->BindComputeBufferGLES(storage, 0, true, false);
    // Bit 0x2000 is the shader storage barrier. Binding merely records the debt, and the GL call
    // waits for the draw.
    EXPECT_EQ(0x2000u, device->GetBarriers().m_PendingBarriers & 0x2000u);
    GLCallCounter counter(device->GetApi());
    Draw();
    EXPECT_EQ(1, counter.Count(glcount::k_glMemoryBarrier));
    // The whole mask must be empty here, not just the storage bit.
    EXPECT_EQ(0u, device->GetBarriers().m_PendingBarriers);
    counter.Reset();
    // A second read binding without a write in between must add nothing to the pending mask.
    device->BindComputeBufferGLES(storage, 0, true, false);
    Draw();
    EXPECT_EQ(0, counter.Count(glcount::k_glMemoryBarrier));
    device->DestroyGpuProgram(program.release());
}

// Checks the bounds on both sides. Offsets 1024, 4096 and -4 are refused, while 1020 is accepted:
// a 4-byte counter there ends at 1020 + 4 = 1024, the first refused offset.
TEST_F(GfxDeviceGLESLevel3Test, HiddenCounterOffsetsPastTheCounterBufferAreRefused)
{
    const uint32_t zeros[4] = {};
    GfxBufferDesc desc;
    desc.size = sizeof(zeros);
    desc.stride = 4;
    desc.target = 64; // append buffer: it has a hidden counter
    GfxBuffer* append = device->CreateBuffer(desc);
    device->InitBuffer(append, zeros);
    buffers.push_back(append);
    CapturedOutput output;
    for (int64_t offset : {int64_t(1024), int64_t(4096), int64_t(-4)})
        EXPECT_FALSE(device->BindHiddenCounter(append, offset, 0)) << offset;
    // One message per refused offset and no others, so a refusal is neither silent nor reported
    // twice.
    EXPECT_EQ(3u, output.messages.size());
    EXPECT_TRUE(device->BindHiddenCounter(append, 1020, 0));
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}

// A write that does not fit has to be dropped as a whole. Offset 12 plus 8 bytes is 20, past the
// 16 bytes of the buffer; trimming the write instead would leave 7 in the last float and fail the
// comparison.
TEST_F(GfxDeviceGLESLevel3Test, ComputeBufferDataRoundTripsAndOversizedWritesAreRefused)
{
    const float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    GfxBuffer* buffer = MakeBuffer(nullptr, sizeof(values), 4);
    device->SetComputeBufferData(buffer, sizeof(values), 0, values);
    const float late[2] = {7.0f, 8.0f};
    device->SetComputeBufferData(buffer, sizeof(late), 12, late); // would run 4 bytes past the end
    float back[4] = {};
    device->GetComputeBufferData(buffer, sizeof(back), 0, back);
    EXPECT_EQ(0, std::memcmp(values, back, sizeof(values)));
}

// A bone-matrix record as a skinning job hands it over: one block, matrices behind the header.
GPUSkinBoneData* MakeBoneData(const Matrix4x4f* bones, int32_t count)
{
    // Header and matrices share one allocation, so freeing the block frees both, and the bones
    // pointer must not be freed separately.
    const size_t size = sizeof(GPUSkinBoneData) + sizeof(Matrix4x4f) * size_t(count);
    void* block = VZ_MALLOC_ALIGNED(kMemTempAlloc, size, 16);
    // Placement new runs the constructor on the raw block, which sets up the reference count and
    // the fence before anyone uses them.
    GPUSkinBoneData* data = new (block) GPUSkinBoneData();
    // The record carries the label its block was allocated with, so both must name the same
    // allocator.
    data->label = kMemTempAlloc;
    data->bones = reinterpret_cast<Matrix4x4f*>(static_cast<uint8_t*>(block) + sizeof(GPUSkinBoneData));
    data->boneCount = count;
    // Without source matrices the slots stay unwritten, for a job to fill later; the caller must
    // then make sure the job ends before they are read.
    for (int32_t i = 0; i < count && bones != nullptr; ++i)
        data->bones[i] = bones[i];
    return data;
}

// The cast is unchecked, so it may be used only on pose buffers made by this GLES device.
TransformFeedbackSkinPoseBuffer* AsPose(GPUSkinPoseBuffer* pose)
{
    return static_cast<TransformFeedbackSkinPoseBuffer*>(pose);
}

// The capability is read when a pose buffer is asked for and not once at startup, so switching it
// in the caps takes effect at once. Without it both creation calls return null.
TEST_F(GfxDeviceGLESLevel3Test, SkinPoseBuffersNeedTheTransformFeedbackSkinningCapability)
{
    GetGraphicsCapsForUpdate().hasTransformFeedbackSkinning = false;
    EXPECT_EQ(nullptr, device->CreateSkinPoseBuffer());
    EXPECT_EQ(nullptr, device->CreateAndInitSkinPoseBuffer());
    GetGraphicsCapsForUpdate().hasTransformFeedbackSkinning = true;
    GPUSkinPoseBuffer* pose = device->CreateAndInitSkinPoseBuffer();
    EXPECT_NE(nullptr, pose);
    // Pose buffers are not tracked by the base fixture, so the test deletes its own.
    device->DeleteSkinPoseBuffer(pose);
}

TEST_F(GfxDeviceGLESLevel3Test, NineBonesRoundToSixteenWithTheUniformMethod)
{
    GetGraphicsCapsForUpdate().hasTransformFeedbackSkinning = true;
    GPUSkinPoseBuffer* pose = device->CreateSkinPoseBuffer();
    ASSERT_NE(nullptr, pose);
    std::vector<Matrix4x4f> identity(9, Translation(0, 0, 0));
    GPUSkinBoneData* data = MakeBoneData(identity.data(), 9);
    // Two references stand for two holders, the device and this test, so the record can still be
    // inspected after the update.
    data->refCount.store(2);
    device->UpdateSkinPoseBuffer(pose, data);
    // The device gave up its reference; the record lives on for the other holder.
    EXPECT_EQ(1, data->refCount.load());
    // Gives up the test's own reference, the last one, after which the record must not be touched.
    ReleaseSkinBoneData(data);
    // The pose reports the rounded capacity, 16, and not the nine bones it was given.
    EXPECT_EQ(16u, AsPose(pose)->GetBoneCount());
    ASSERT_NE(nullptr, AsPose(pose)->GetMethod());
    EXPECT_EQ(TFMethod::kUniforms, AsPose(pose)->GetMethod()->GetKind());
    device->DeleteSkinPoseBuffer(pose);
}

// Three vertices of a skinned mesh as the skinning description carries them: bind-pose positions, normals and
// tangents in one stream, and the bone weights and 32-bit bone indices of up to four bones.
struct SkinnedVertexFixture
{
    float position[3];
    float normal[3];
    float tangent[4];
    float weights[4];
    uint32_t bones[4];
};
// The four weights of a vertex sum to 1. The first two of the last vertex sum to 0.75, so it is
// the one that tests the two-bone rescaling. The first bone indices are 0, 1 and 2, so even a
// one-bone request needs three matrices in the pose unless its indices are overwritten.
const SkinnedVertexFixture kSkinnedMesh[3] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, -1.0f}, {0.25f, 0.75f, 0.0f, 0.0f}, {1, 0, 0, 0}},
    {{0.0f, 2.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.25f, 0.0f}, {2, 1, 0, 3}},
};

// Scale on the diagonal and translation in the last column. Unequal factors make a mixed-up axis
// show in the result.
Matrix4x4f ScaleTranslate(float sx, float sy, float sz, float x, float y, float z)
{
    return Matrix4x4f(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, x, y, z, 1);
}

// The two-bone layout keeps the first two weights scaled to a sum of 1.
void LayoutWeights(const SkinnedVertexFixture& vertex, int bonesPerVertex, float* weights)
{
    // For two bones, weights 0.5 and 0.25 have the sum 0.75 and become 2/3 and 1/3. Four weights
    // are copied as they are, since they already sum to 1. The first two weights must not both be
    // zero.
    const float sum = bonesPerVertex == 2 ? vertex.weights[0] + vertex.weights[1] : 1.0f;
    for (int i = 0; i < bonesPerVertex; ++i)
        weights[i] = vertex.weights[i] / sum;
}

// The skinned vertex on the CPU: the weighted sum of the bone matrices applied to v (w = 1 for points).
void SkinOnCPU(const Matrix4x4f* bones, const SkinnedVertexFixture& vertex, int bonesPerVertex, const float* v,
               int components, float w, float* out)
{
    // A one-bone vertex carries no weights, so its single matrix counts in full.
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    if (bonesPerVertex >= 2)
        LayoutWeights(vertex, bonesPerVertex, weights);
    for (int r = 0; r < components; ++r)
    {
        out[r] = 0.0f;
        for (int b = 0; b < bonesPerVertex; ++b)
        {
            const float* m = bones[vertex.bones[b]].m_Data;
            // Element r + 4 * column of the matrix belongs to row r. The translation column is
            // multiplied by w, so w = 0 leaves it out for normals and tangents, which are
            // directions.
            const float row = m[r] * v[0] + m[r + 4] * v[1] + m[r + 8] * v[2] + m[r + 12] * w;
            out[r] += weights[b] * row;
        }
    }
}

// Adds a pose buffer and the helpers that turn the mesh into a skinning request. A test sets the
// pose, describes a request, skins, and reads the destination back.
class SkinningDescriptionGLESTest : public GfxDeviceGLESLevel3Test
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESLevel3Test::SetUp();
        // The capability must be switched on before the pose buffer is created, or creation
        // returns null.
        GetGraphicsCapsForUpdate().hasTransformFeedbackSkinning = true;
        pose = device->CreateSkinPoseBuffer();
        ASSERT_NE(nullptr, pose);
    }
    void TearDown() override
    {
        // The pose buffer goes before the base teardown, which destroys the device needed to
        // delete it.
        if (pose != nullptr)
            device->DeleteSkinPoseBuffer(pose);
        GfxDeviceGLESLevel3Test::TearDown();
    }
    // The description's two streams, built from the fixture for the channels and bones asked for.
    GPUSkinningInfo Describe(uint32_t flags, int bonesPerVertex, int vertexCount)
    {
        std::vector<float> vertices;
        std::vector<uint8_t> skin;
        for (int v = 0; v < vertexCount; ++v)
        {
            const SkinnedVertexFixture& vertex = kSkinnedMesh[v % 3];
            // The position is in the source stream even when it is not among the channels to
            // capture; a normal or tangent is added only when its flag is set.
            vertices.insert(vertices.end(), vertex.position, vertex.position + 3);
            if ((flags & kSkinHasNormal) != 0)
                vertices.insert(vertices.end(), vertex.normal, vertex.normal + 3);
            if ((flags & kSkinHasTangent) != 0)
                vertices.insert(vertices.end(), vertex.tangent, vertex.tangent + 4);
            const size_t at = skin.size();
            // One bone needs just its index, 4 bytes per vertex. Two bones take 8 bytes of weights
            // and 8 of indices, and four bones take 16 and 16.
            const size_t weightBytes = bonesPerVertex >= 2 ? size_t(bonesPerVertex) * 4 : 0;
            skin.resize(at + weightBytes + size_t(bonesPerVertex) * 4);
            float weights[4] = {};
            if (bonesPerVertex >= 2)
                LayoutWeights(vertex, bonesPerVertex, weights);
            std::memcpy(&skin[at], weights, weightBytes);
            // The indices follow directly behind the weights. For one bone the weight size is 0,
            // so the index starts at the vertex itself.
            std::memcpy(&skin[at + weightBytes], vertex.bones, size_t(bonesPerVertex) * 4);
        }
        // The stride is the stream size divided by the vertices: with position, normal and
        // tangent, 10 floats or 40 bytes. The vertex count must not be zero.
        const uint32_t stride = uint32_t(vertices.size() * 4 / size_t(vertexCount));
        GPUSkinningInfo skinning;
        skinning.sourceVertices = MakeBuffer(vertices.data(), uint32_t(vertices.size() * 4), stride);
        skinning.sourceSkin =
            MakeBuffer(skin.data(), uint32_t(skin.size()), uint32_t(skin.size()) / uint32_t(vertexCount));
        // Sized by the source stride, so when positions are not captured the destination is larger
        // than the outputs: 24 bytes per vertex for 12 bytes of normals.
        skinning.destination = MakeDestination(uint32_t(vertexCount) * stride);
        skinning.vertexCount = vertexCount;
        skinning.bonesPerVertex = bonesPerVertex;
        skinning.channelFlags = flags;
        skinning.poseBuffer = pose;
        return skinning;
    }
    // Filled with a marker, so that what the GPU did not write shows.
    GfxBuffer* MakeDestination(uint32_t bytes)
    {
        std::vector<float> marker(bytes / 4, -99.0f);
        return MakeBuffer(marker.data(), bytes, 4);
    }
    // Reads the whole buffer, whatever its use, as floats. Its size must be a multiple of 4 bytes
    // for nothing to be left out.
    std::vector<float> ReadBack(GfxBuffer* buffer)
    {
        std::vector<float> out(buffer->GetDesc().size / 4, 0.0f);
        device->GetComputeBufferData(buffer, uint32_t(out.size() * 4), 0, out.data());
        return out;
    }
    // The device takes over the new record's reference, so callers have nothing to release.
    void SetPose(const Matrix4x4f* bones, int32_t count)
    {
        device->UpdateSkinPoseBuffer(pose, MakeBoneData(bones, count));
    }

    GPUSkinPoseBuffer* pose = nullptr;
};

TEST_F(SkinningDescriptionGLESTest, OneBoneIdentityPoseWritesTheBindPosePositions)
{
    const Matrix4x4f identity = Translation(0, 0, 0);
    SetPose(&identity, 1);
    GPUSkinningInfo skinning = Describe(kSkinCapturePosition, 1, 3);
    // Every vertex names bone 0 here: one bone is all the pose has.
    const uint32_t zeros[3] = {0, 0, 0};
    // The one-bone skin stream has no weights, so its 12 bytes are exactly three indices and can
    // be overwritten in one go.
    device->SetComputeBufferData(skinning.sourceSkin, sizeof(zeros), 0, zeros);
    device->SkinOnGPU(skinning);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    const std::vector<float> out = ReadBack(skinning.destination);
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(kSkinnedMesh[v].position[c], out[size_t(v) * 3 + c]) << "vertex " << v;
}

// Compares the GPU with the CPU calculation for one, two and four bones and for different sets of
// captured channels.
TEST_F(SkinningDescriptionGLESTest, BlendedBonesSkinPositionsNormalsAndTangents)
{
    struct Case
    {
        const char* name;
        uint32_t flags;
        int bonesPerVertex;
    };
    const Case cases[] = {
        {"one bone, positions and normals", kSkinCapturePosition | kSkinHasNormal, 1},
        {"two bones, all channels", kSkinCapturePosition | kSkinHasNormal | kSkinHasTangent, 2},
        {"four bones, positions and tangents", kSkinCapturePosition | kSkinHasTangent, 4},
        {"four bones, normals without positions", kSkinHasNormal, 4},
    };
    // Example for the second vertex at (1, 0, 0) with two bones: bone 1 at weight 0.25 gives x =
    // 11 and bone 0 at 0.75 gives 2 * 1 + 1 = 3, so x is 2.75 + 2.25 = 5.
    const Matrix4x4f bones[4] = {ScaleTranslate(2, 3, 4, 1, 2, 3), Translation(10, 0, 0),
                                 ScaleTranslate(1, 1, 0.5f, 0, -5, 0), Translation(0, 0, 100)};
    for (const Case& test : cases)
    {
        SetPose(bones, 4);
        const GPUSkinningInfo skinning = Describe(test.flags, test.bonesPerVertex, 3);
        device->SkinOnGPU(skinning);
        EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << test.name;
        const std::vector<float> out = ReadBack(skinning.destination);
        // The destination holds the captured outputs only, interleaved in channel order.
        size_t at = 0;
        // The read position runs on across vertices and channels, so the checks must follow the
        // order position, normal, tangent, and a channel that was not asked for takes up no space.
        for (int v = 0; v < 3; ++v)
        {
            const SkinnedVertexFixture& vertex = kSkinnedMesh[v];
            float expected[4];
            if ((test.flags & kSkinCapturePosition) != 0)
            {
                SkinOnCPU(bones, vertex, test.bonesPerVertex, vertex.position, 3, 1.0f, expected);
                for (int c = 0; c < 3; ++c)
                    EXPECT_FLOAT_EQ(expected[c], out[at++]) << test.name << " position of vertex " << v;
            }
            if ((test.flags & kSkinHasNormal) != 0)
            {
                SkinOnCPU(bones, vertex, test.bonesPerVertex, vertex.normal, 3, 0.0f, expected);
                for (int c = 0; c < 3; ++c)
                    EXPECT_FLOAT_EQ(expected[c], out[at++]) << test.name << " normal of vertex " << v;
            }
            if ((test.flags & kSkinHasTangent) != 0)
            {
                SkinOnCPU(bones, vertex, test.bonesPerVertex, vertex.tangent, 3, 0.0f, expected);
                // The fourth tangent component is a sign, not part of the direction, so it must
                // come through unskinned; SkinOnCPU fills only the first three.
                expected[3] = vertex.tangent[3];
                for (int c = 0; c < 4; ++c)
                    EXPECT_FLOAT_EQ(expected[c], out[at++]) << test.name << " tangent of vertex " << v;
            }
        }
    }
}

// A request with flush off is held back, and the next flushing request draws both. The two use
// different bone counts, so they cannot share one skin layout.
TEST_F(SkinningDescriptionGLESTest, QueuedRequestsAreDrawnByTheFlush)
{
    const Matrix4x4f bones[4] = {Translation(1, 0, 0), Translation(0, 1, 0), Translation(0, 0, 1),
                                 Translation(0, 0, 0)};
    SetPose(bones, 4);
    GPUSkinningInfo first = Describe(kSkinCapturePosition, 4, 3);
    first.flush = false;
    device->SkinOnGPU(first);
    // The marker is still there, which shows that the queued request has not been drawn yet.
    EXPECT_EQ(-99.0f, ReadBack(first.destination)[0]);
    GPUSkinningInfo second = Describe(kSkinCapturePosition, 1, 3);
    device->SkinOnGPU(second);
    const std::vector<float> firstOut = ReadBack(first.destination);
    const std::vector<float> secondOut = ReadBack(second.destination);
    float expected[3];
    SkinOnCPU(bones, kSkinnedMesh[2], 4, kSkinnedMesh[2].position, 3, 1.0f, expected);
    // Index 7 is y of the last vertex. Bones 2, 1 and 0 give y = 2, 3 and 2 at weights 0.5, 0.25
    // and 0.25, which makes 2.25.
    EXPECT_FLOAT_EQ(expected[1], firstOut[7]);
    SkinOnCPU(bones, kSkinnedMesh[2], 1, kSkinnedMesh[2].position, 3, 1.0f, expected);
    // Index 8 is z of the same vertex, moved by bone 2 alone: 0.5 + 1 = 1.5.
    EXPECT_FLOAT_EQ(expected[2], secondOut[8]);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}

// Requests in the queue refer to a pose buffer and vertex buffers that may be deleted before the
// flush. Such requests must vanish from the queue, while a later complete one is still drawn.
TEST_F(SkinningDescriptionGLESTest, QueuedRequestsDieWithTheirPoseBufferOrBuffers)
{
    const Matrix4x4f shift = Translation(5, 0, 0);
    SetPose(&shift, 1);
    GPUSkinningInfo poseGone = Describe(kSkinCapturePosition, 1, 3);
    poseGone.flush = false;
    device->SkinOnGPU(poseGone);
    device->DeleteSkinPoseBuffer(pose);
    // Replaces the member, because Describe and TearDown both use it.
    pose = device->CreateSkinPoseBuffer();
    SetPose(&shift, 1);
    GPUSkinningInfo streamGone = Describe(kSkinCapturePosition, 1, 3);
    streamGone.flush = false;
    device->SkinOnGPU(streamGone);
    device->DeleteBuffer(streamGone.sourceVertices);
    // The buffer is already deleted, so it is taken off the list to keep TearDown from deleting it
    // again.
    buffers.erase(std::find(buffers.begin(), buffers.end(), streamGone.sourceVertices));
    // The flush draws only what still has everything it reads.
    GPUSkinningInfo kept = Describe(kSkinCapturePosition, 1, 3);
    // The pose holds one bone, so the indices 0, 1 and 2 from the fixture are replaced by 0.
    const uint32_t zeros[3] = {0, 0, 0};
    device->SetComputeBufferData(kept.sourceSkin, sizeof(zeros), 0, zeros);
    device->SkinOnGPU(kept);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    // Nine floats are three positions. An untouched marker in all of them means that the request
    // was never drawn.
    EXPECT_EQ(std::vector<float>(9, -99.0f), ReadBack(poseGone.destination));
    EXPECT_EQ(std::vector<float>(9, -99.0f), ReadBack(streamGone.destination));
    // Index 3 is x of the second vertex: 1 + 5 = 6.
    EXPECT_FLOAT_EQ(kSkinnedMesh[1].position[0] + 5.0f, ReadBack(kept.destination)[3]);
}

// The job body. Bone b moves y by b + 1, a different amount for each bone, so a wrong index or an
// unfilled matrix shows in the result.
void FillShiftedBones(void* userData)
{
    GPUSkinBoneData* data = static_cast<GPUSkinBoneData*>(userData);
    for (int32_t b = 0; b < data->boneCount; ++b)
        data->bones[b] = Translation(0, float(b + 1), 0);
}

TEST_F(SkinningDescriptionGLESTest, PoseUpdateWaitsForTheJobThatMakesTheMatrices)
{
    CreateJobQueue("SkinPose", "Worker", 1);
    GPUSkinBoneData* data = MakeBoneData(nullptr, 3);
    // The job signals the fence inside the record itself, and that is what the pose update has to
    // wait for before it reads the matrices.
    ScheduleJob(data->fence, &FillShiftedBones, data);
    device->UpdateSkinPoseBuffer(pose, data);
    // The queue may go now, since the update has already waited for its job.
    DestroyJobQueue();
    const GPUSkinningInfo skinning = Describe(kSkinCapturePosition, 1, 3);
    device->SkinOnGPU(skinning);
    const std::vector<float> out = ReadBack(skinning.destination);
    // The vertices use bones 0, 1 and 2, so y becomes 0 + 1, 0 + 2 and 2 + 3.
    for (int v = 0; v < 3; ++v)
        EXPECT_FLOAT_EQ(kSkinnedMesh[v].position[1] + float(kSkinnedMesh[v].bones[0] + 1), out[size_t(v) * 3 + 1])
            << "vertex " << v;
}

// Runs the same skinning through plain uniforms, a uniform buffer and a texture, choosing the
// method through the caps. Two requests share one pose in a single flush, so the matrices must
// still be in place for the second draw.
TEST_F(SkinningDescriptionGLESTest, EveryPoseMethodSkinsAPoseDrawnTwiceInOneFlush)
{
    // Room for 20 bones as plain uniforms: (280 / 4 - 10) / 3.
    GetGraphicsCapsForUpdate().gles.maxVertexUniformComponents = 280;
    struct Case
    {
        const char* name;
        int32_t bones;
        bool uniformBuffers;
        TFMethod::Kind kind;
    };
    // With room for 20 bones, 16 fit the uniforms and 24 do not. The larger pose then takes a
    // uniform buffer if the caps have them, and a texture otherwise.
    const Case cases[] = {
        {"16 bones fit the uniforms", 16, true, TFMethod::kUniforms},
        {"24 bones take a uniform buffer", 24, true, TFMethod::kUniformBuffer},
        {"24 bones without uniform buffers take a texture", 24, false, TFMethod::kTexture},
    };
    for (const Case& test : cases)
    {
        GetGraphicsCapsForUpdate().gles.hasUniformBuffers = test.uniformBuffers;
        // A new pose buffer per case keeps the method chosen in the previous case from carrying
        // over.
        device->DeleteSkinPoseBuffer(pose);
        pose = device->CreateSkinPoseBuffer();
        std::vector<Matrix4x4f> bones;
        for (int32_t b = 0; b < test.bones; ++b)
            bones.push_back(Translation(0, float(b + 1), 0));
        SetPose(bones.data(), test.bones);
        ASSERT_EQ(test.kind, AsPose(pose)->GetMethod()->GetKind()) << test.name;
        GPUSkinningInfo first = Describe(kSkinCapturePosition, 1, 3);
        first.flush = false;
        device->SkinOnGPU(first);
        const GPUSkinningInfo second = Describe(kSkinCapturePosition, 1, 3);
        device->SkinOnGPU(second);
        EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << test.name;
        const GPUSkinningInfo* both[2] = {&first, &second};
        for (const GPUSkinningInfo* skinning : both)
        {
            const std::vector<float> out = ReadBack(skinning->destination);
            for (int v = 0; v < 3; ++v)
                EXPECT_FLOAT_EQ(kSkinnedMesh[v].position[1] + float(kSkinnedMesh[v].bones[0] + 1),
                                out[size_t(v) * 3 + 1])
                    << test.name << " vertex " << v;
        }
    }
}

// A pose that grows past what its method can hold must switch method and also get a matching
// program, not go on with the one built before.
TEST_F(SkinningDescriptionGLESTest, AnOutgrownMethodIsReplacedAndItsProgramBuilt)
{
    GetGraphicsCapsForUpdate().gles.maxVertexUniformComponents = 280;
    GetGraphicsCapsForUpdate().gles.hasUniformBuffers = true;
    std::vector<Matrix4x4f> bones(24, Translation(0, 0, 7));
    SetPose(bones.data(), 9);
    EXPECT_EQ(TFMethod::kUniforms, AsPose(pose)->GetMethod()->GetKind());
    // Skinning once here puts the first method to use before it is replaced.
    device->SkinOnGPU(Describe(kSkinCapturePosition, 1, 3));
    // 24 bones exceed both the rounded 16 of the first update and the 20 that fit the uniforms.
    SetPose(bones.data(), 24);
    EXPECT_EQ(24u, AsPose(pose)->GetBoneCount());
    EXPECT_EQ(TFMethod::kUniformBuffer, AsPose(pose)->GetMethod()->GetKind());
    const GPUSkinningInfo skinning = Describe(kSkinCapturePosition, 1, 3);
    device->SkinOnGPU(skinning);
    // Index 8 is z of the last vertex: 0.5 + 7 = 7.5.
    EXPECT_FLOAT_EQ(kSkinnedMesh[2].position[2] + 7.0f, ReadBack(skinning.destination)[8]);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}

TEST_F(SkinningDescriptionGLESTest, RequestsThatWouldReadOrWritePastTheirBuffersAreDropped)
{
    const Matrix4x4f identity = Translation(0, 0, 0);
    SetPose(&identity, 1);
    // Names one way to break a valid request. The change is a plain function pointer, which works
    // because the lambdas capture nothing.
    struct Case
    {
        const char* name;
        void (*spoil)(GPUSkinningInfo&);
    };
    // The one-bone skin stream holds 12 bytes, less than any other buffer of the request needs.
    const Case cases[] = {
        {"a vertex stream shorter than the vertices", [](GPUSkinningInfo& s) { s.sourceVertices = s.sourceSkin; }},
        {"four bones over a one-bone skin stream", [](GPUSkinningInfo& s) { s.bonesPerVertex = 4; }},
        {"a destination too small for the outputs", [](GPUSkinningInfo& s) { s.destination = s.sourceSkin; }},
        {"three bones per vertex", [](GPUSkinningInfo& s) { s.bonesPerVertex = 3; }},
        {"an unknown channel bit", [](GPUSkinningInfo& s) { s.channelFlags |= 8; }},
        {"nothing to capture", [](GPUSkinningInfo& s) { s.channelFlags = 0; }},
        {"no pose buffer", [](GPUSkinningInfo& s) { s.poseBuffer = nullptr; }},
    };
    // Against the 12 bytes of the skin stream, three positions need 36 bytes as source or
    // destination, and three four-bone vertices need 3 * 32 = 96.
    for (const Case& test : cases)
    {
        GPUSkinningInfo skinning = Describe(kSkinCapturePosition, 1, 3);
        // Kept from before the change, because one case points the request at another destination
        // and the real one must still be checked.
        GfxBuffer* const destination = skinning.destination;
        // One case makes the skin stream the destination, so its contents are recorded to show
        // that nothing was written there.
        const std::vector<float> skinBefore = ReadBack(skinning.sourceSkin);
        test.spoil(skinning);
        GLCallCounter counter(device->GetApi());
        device->SkinOnGPU(skinning);
        // A request must be turned down before any transform feedback starts, not merely fail with
        // a GL error.
        EXPECT_EQ(0, counter.Count(glcount::k_glBeginTransformFeedback)) << test.name;
        EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << test.name;
        EXPECT_EQ(skinBefore, ReadBack(skinning.sourceSkin)) << test.name;
        EXPECT_EQ(std::vector<float>(9, -99.0f), ReadBack(destination)) << test.name;
    }
}

// The fixture mesh: three vertices of position (3 floats), tangent (4 floats) and one bone index.
struct SkinVertex
{
    float position[3];
    float tangent[4];
    // The index is stored as a float, matching the float bone input that the generated vertex text
    // declares.
    float bone;
};
const SkinVertex kSkinFixture[3] = {
    {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, 0.0f},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, -1.0f}, 0.0f},
    {{0.0f, 2.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
};

// Calls the lower-level entry point with an explicit stream and channel layout, instead of a
// skinning description.
TEST_F(GfxDeviceGLESLevel3Test, TransformFeedbackSkinningWritesSkinnedPositionsAndTangents)
{
    struct Case
    {
        const char* name;
        Matrix4x4f bones[2];
        uint32_t flags;
    };
    const Case cases[] = {
        {"identity, positions only", {Translation(0, 0, 0), Translation(0, 0, 0)}, kSkinCapturePosition},
        {"two bones with tangents", {Translation(1, 2, 3), Translation(10, 0, 0)},
         kSkinCapturePosition | kSkinHasTangent},
    };
    GfxBuffer* source = MakeBuffer(kSkinFixture, sizeof(kSkinFixture), sizeof(SkinVertex));
    // The offsets follow SkinVertex: the tangent starts after 3 floats at byte 12 and the bone
    // index after 7 floats at byte 28. They must change together with the struct.
    VertexChannelsInfo layout = {};
    layout.channels[0] = {0, 0, 0, 3};
    layout.channels[2] = {0, 12, 0, 4};
    layout.channels[5] = {0, 28, 0, 1};
    GetGraphicsCapsForUpdate().hasTransformFeedbackSkinning = true;
    for (const Case& test : cases)
    {
        GPUSkinPoseBuffer* pose = device->CreateSkinPoseBuffer();
        ASSERT_NE(nullptr, pose);
        device->UpdateSkinPoseBuffer(pose, MakeBoneData(test.bones, 2));
        const bool tangents = (test.flags & kSkinHasTangent) != 0;
        // Three floats of position, plus four of tangent when captured, so a vertex takes 12 or 28
        // bytes.
        const uint32_t floats = tangents ? 7 : 3;
        // Filled with -99, so a float that the GPU leaves unwritten fails the comparison.
        std::vector<float> zeros(3 * floats, -99.0f);
        GfxBuffer* destination = MakeBuffer(zeros.data(), uint32_t(zeros.size() * sizeof(float)), floats * 4);
        const SkinStreamGLES stream = {source, sizeof(SkinVertex)};
        device->SkinOnGPUGLES(&stream, 1, *AsPose(pose), destination, 3, 1, layout, test.flags, true);
        EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError()) << test.name;
        std::vector<float> out(zeros.size(), 0.0f);
        device->GetComputeBufferData(destination, uint32_t(out.size() * sizeof(float)), 0, out.data());
        for (int v = 0; v < 3; ++v)
        {
            // The bones here are pure translations, so the expected position is the bind position
            // plus elements 12 to 14 of the matrix.
            const float* translation = &test.bones[int(kSkinFixture[v].bone)].m_Data[12];
            for (int c = 0; c < 3; ++c)
                EXPECT_FLOAT_EQ(kSkinFixture[v].position[c] + translation[c], out[v * floats + c])
                    << test.name << " vertex " << v;
            if (!tangents)
                continue;
            // A translation does not turn directions, so the tangent must come back unchanged,
            // including its sign in the fourth component.
            for (int c = 0; c < 4; ++c)
                EXPECT_FLOAT_EQ(kSkinFixture[v].tangent[c], out[v * floats + 3 + c]) << test.name << " vertex " << v;
        }
        device->DeleteSkinPoseBuffer(pose);
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
}

// Checks the generated shader text alone, without a device or GL context. The locations run 0 to 3
// in the order position, normal, bone index, tangent; attributes are bound by these numbers, so a
// shift would feed an input from the wrong channel.
TEST(TransformFeedbackSkinningText, InputsCarryTheLocationsTheyAreBoundTo)
{
    const std::string text = MakeSkinningVertexText(8, 0, 1, kSkinCapturePosition | kSkinHasNormal | kSkinHasTangent,
                                                    true);
    EXPECT_NE(std::string::npos, text.find("layout(location=0) in vec3 in_vertex;"));
    EXPECT_NE(std::string::npos, text.find("layout(location=1) in vec3 in_normal;"));
    EXPECT_NE(std::string::npos, text.find("layout(location=2) in highp float in_boneIndices;"));
    EXPECT_NE(std::string::npos, text.find("layout(location=3) in vec4 in_tangent;"));
    EXPECT_NE(std::string::npos, text.find("const int max_bone_count = 8;"));
}
// First checks that a null arguments buffer makes no GL call, then that a draw with a real one
// starts reading at the given byte offset.
TEST_F(GfxDeviceGLESLevel3Test, IndirectDrawTakesItsCountsFromTheArgumentsBuffer)
{
    BindSolidColor();
    device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // A missing arguments buffer draws nothing and issues no GL call.
    {
        GLCallCounter counter(device->GetApi());
        device->DrawNullGeometryIndirect(kPrimitiveTriangles, nullptr, 0);
        const VertexStreamSource stream = {vertices, 12};
        device->DrawBuffersIndirect(nullptr, &stream, 1, declaration, kPrimitiveTriangles, nullptr, 0);
        EXPECT_EQ(0, counter.Total());
    }
    // count, instances, first vertex, base instance; placed after 16 unused bytes.
    const uint32_t arguments[8] = {0, 0, 0, 0, 3, 1, 0, 0};
    GfxBuffer* indirect = MakeBuffer(arguments, sizeof(arguments), 4);
    const VertexStreamSource stream = {vertices, 12};
    // Offset 16 skips the first four values. They are zero, so a draw that ignored the offset
    // would have a count of 0 and leave the centre black.
    device->DrawBuffersIndirect(nullptr, &stream, 1, declaration, kPrimitiveTriangles, indirect, 16);
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 16, 16, pixels.data()));
    // Pixel (8, 8) of the 16x16 target: (8 * 16 + 8) * 4 = byte 544. It lies inside the triangle,
    // while pixel (0, 0) checked below lies outside.
    const size_t centre = (8 * 16 + 8) * 4;
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}),
              std::vector<uint8_t>(pixels.begin() + centre, pixels.begin() + centre + 4));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyGpuProgram(program.release());
}
// The procedural draws without vertex input: one quad through the shared quad index buffer, then one
// triangle whose count the arguments buffer holds.
TEST_F(GfxDeviceGLESLevel3Test, ProceduralDrawsFillTheSquareTheVertexIndicesGive)
{
    BindSolidColor("ProceduralSquare.glsl");
    // Pixels inside the square at its upper left and lower right, and one outside it.
    auto capture = [&] {
        std::vector<uint8_t> pixels(16 * 16 * 4, 0);
        // A non-fatal check, since the fatal form returns without a value and cannot be used in a
        // lambda that returns one.
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, 16, 16, pixels.data()));
        std::vector<std::vector<uint8_t>> samples;
        // Byte offsets from row * 16 + column: column 6 in row 11, column 10 in row 5, and the
        // corner pixel. Row 11 is the upper one, as rows are counted from the bottom.
        for (const int at : {(11 * 16 + 6) * 4, (5 * 16 + 10) * 4, 0})
            samples.emplace_back(pixels.begin() + at, pixels.begin() + at + 4);
        return samples;
    };
    const std::vector<uint8_t> white = {255, 255, 255, 255};
    const std::vector<uint8_t> black = {0, 0, 0, 255};

    device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    GfxBuffer* quads = device->GetProceduralQuadIndexBuffer(1);
    ASSERT_NE(nullptr, quads);
    // Six indices make the two triangles of one quad, so both samples inside the square turn
    // white.
    device->DrawProceduralIndexed(kPrimitiveTriangles, quads, 6, 1, 0);
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{white, white, black}), capture());

    // Cleared again, or the quad drawn before would hide that the next draw covers just half the
    // square.
    device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // count, instances, first vertex, base instance: corners 0, 1 and 2, the upper-left half.
    const uint32_t arguments[4] = {3, 1, 0, 0};
    device->DrawProceduralFromBuffer(kPrimitiveTriangles, MakeBuffer(arguments, sizeof(arguments), 4), 0);
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{white, black, black}), capture());
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyGpuProgram(program.release());
}

// The device keeps default streams for meshes that lack a channel. A smaller request reuses the
// existing buffer, a larger one gets a buffer with enough vertices, and an index without defaults
// gives null.
TEST_F(GfxDeviceGLESLevel3Test, DefaultVertexBuffersGrowAndHoldTheirDefaults)
{
    GfxBuffer* white = device->GetDefaultVertexBuffer(0, 4);
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(white, device->GetDefaultVertexBuffer(0, 2));
    GfxBuffer* grown = device->GetDefaultVertexBuffer(0, 100);
    ASSERT_NE(nullptr, grown);
    // Meshes bind the colour stream with a 16-byte stride, so every vertex must have 16 bytes behind it.
    EXPECT_EQ(16u, grown->GetDesc().stride);
    // 100 vertices of 16 bytes are 1600 bytes; a smaller buffer would make the read below run past
    // its end.
    ASSERT_LE(1600u, grown->GetDesc().size);
    std::vector<uint8_t> vertices(1600, 0);
    device->GetComputeBufferData(grown, 1600, 0, vertices.data());
    // The colour is bytes 8 to 11 of each vertex and defaults to white. Checking all 100 shows
    // that growth filled the new vertices too.
    for (size_t v = 0; v < 100; ++v)
        EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}),
                  std::vector<uint8_t>(vertices.begin() + v * 16 + 8, vertices.begin() + v * 16 + 12))
            << v;
    GfxBuffer* normals = device->GetDefaultVertexBuffer(1, 3);
    ASSERT_NE(nullptr, normals);
    EXPECT_EQ(28u, normals->GetDesc().stride);
    EXPECT_EQ(nullptr, device->GetDefaultVertexBuffer(2, 3));
    EXPECT_NE(nullptr, device->GetFrameTimingManager());
}
} // namespace
