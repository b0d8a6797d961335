/*
 * Drives the device's compute interface on a real ES 3.1 context: programs are resolved into the
 * shader layer's records, buffers are bound, the kernel runs and the results are read back. SetUp
 * builds a device, makes it current and compiles one kernel for the tests to use; TearDown undoes
 * this along with the global hooks. A dispatch follows a fixed order: resolving yields the bind
 * points, preparing the program lets loose uniforms be set, and the resources are bound last
 * before the dispatch.
 */
#include <cstring>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShaderTypes.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// API code 4 leads to a device of context level 3, which SetUp asserts.
int32_t SelectLevel3()
{
    return 4;
}

// result[i] = _Scale.x * i + _Offset.y, over one work group of four.
const char kScaleKernel[] = "#version 310 es\n"
                            "layout(local_size_x = 4, local_size_y = 1) in;\n"
                            "layout(std140) uniform Params { highp vec4 _Scale; };\n"
                            "uniform highp vec4 _Offset;\n"
                            "uniform highp sampler2D _Unused;\n"
                            "layout(std430, binding = 2) buffer Result { highp float result[]; };\n"
                            "void main()\n"
                            "{\n"
                            "    uint i = gl_GlobalInvocationID.x;\n"
                            "    result[i] = _Scale.x * float(i) + _Offset.y + texture(_Unused, vec2(0.0)).x * _Offset.w;\n"
                            "}\n";

class ComputeResourcesGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitMainGLESTestContext()) << "no GL context";
        ResetGraphicsCaps();
        // The hooks are global, so the copy taken here is what TearDown writes back.
        m_SavedHooks = GetGfxDeviceStartupHooks();
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectLevel3;
        RegisterGfxDeviceGLES();
        // Reflection in the device and Name() below resolve through the same lookup, so equal
        // texts give names that compare equal.
        SetShaderPropertyLookup(&lookup);
        CapturedOutput quiet;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        ASSERT_NE(nullptr, device);
        ASSERT_EQ(3, device->GetContextLevel());
        ASSERT_TRUE(device->CreateOffscreenBackBuffer(16, 16));
        // Compute buffers are made on the current device.
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        // sizeof of the char array includes the terminating zero, which is not part of the source,
        // hence the minus one.
        device->CreateComputeProgram(program, "Scale", reinterpret_cast<const uint8_t*>(kScaleKernel),
                                     uint32_t(sizeof(kScaleKernel) - 1));
        ASSERT_NE(nullptr, program.object);
    }
    void TearDown() override
    {
        // The device is null when SetUp stopped early. Otherwise the program and the buffers go
        // first, since the device has to delete them, and the global device pointers are cleared
        // before the object behind them is.
        if (device != nullptr)
        {
            // Also runs after a test that has destroyed the program itself, so a second destroy of
            // the same handle has to be accepted.
            device->DestroyComputeProgram(program);
            for (GfxBuffer* buffer : buffers)
                device->DeleteBuffer(buffer);
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            VZ_DELETE(device, kMemGfxDevice);
        }
        // The lookup is a member of the fixture, so the global pointer must not outlast it.
        SetShaderPropertyLookup(nullptr);
        RegisterGfxDeviceGLESFactory(nullptr);
        GetGfxDeviceStartupHooks() = m_SavedHooks;
        ResetGraphicsCaps();
    }
    FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.index = lookup.ResolveName(text);
        return name;
    }
    // Returns a pointer into the list, valid until the list changes, or null when no entry has the
    // name.
    const ComputeShaderResource* Find(const dynamic_array<ComputeShaderResource>& list, const char* text)
    {
        for (const ComputeShaderResource& entry : list)
            if (entry.name == Name(text))
                return &entry;
        return nullptr;
    }

    FakeShaderPropertyLookup lookup;
    GfxDeviceGLES* device = nullptr;
    ComputeProgramHandle program;
    // Buffers that a test creates directly on the device, for TearDown to delete. Those held by a
    // ComputeBuffer do not belong here, as their owner releases them.
    std::vector<GfxBuffer*> buffers;

private:
    GfxDeviceStartupHooks m_SavedHooks;
};

TEST_F(ComputeResourcesGLESTest, ReflectedKernelBindsAndDispatchesThroughTheShaderRecords)
{
    ComputeShaderKernel kernel;
    // Stale entries from the stored kernel go when the device resolves it afresh.
    ComputeShaderResource stale;
    stale.name = Name("_Stale");
    kernel.inBuffers.push_back(stale);
    kernel.outBuffers.push_back(stale);
    dynamic_array<ComputeShaderCB> constantBuffers(kMemTempAlloc);
    dynamic_array<ComputeShaderParam> loose(kMemTempAlloc);
    ComputeShaderResources resolution;
    resolution.constantBuffers = &constantBuffers;
    resolution.looseUniforms = &loose;
    // The constant buffer and uniform lists start out empty here, so what the checks below find in
    // them comes from the program's reflection.
    device->ResolveComputeProgramResources(program, kernel, resolution);

    // These are the local_size values from the kernel's source.
    EXPECT_EQ(4u, kernel.threadGroupSize[0]);
    EXPECT_EQ(1u, kernel.threadGroupSize[1]);
    ASSERT_EQ(1u, constantBuffers.size());
    EXPECT_EQ(Name("Params"), constantBuffers[0].name);
    // The block holds a single vec4, which takes 16 bytes under std140 and starts at offset 0.
    EXPECT_EQ(16, constantBuffers[0].byteSize);
    ASSERT_EQ(1u, constantBuffers[0].params.size());
    EXPECT_EQ(Name("_Scale"), constantBuffers[0].params[0].name);
    EXPECT_EQ(0, constantBuffers[0].params[0].offset);
    ASSERT_EQ(1u, kernel.cbs.size());
    EXPECT_EQ(Name("Params"), kernel.cbs[0].name);
    ASSERT_EQ(1u, loose.size());
    EXPECT_EQ(Name("_Offset"), loose[0].name);
    const GLuint glName = static_cast<ComputeProgramGLES*>(program.object)->name;
    // For a loose uniform the offset field holds the GL uniform location, not a byte offset.
    EXPECT_EQ(device->GetApi().gl.glGetUniformLocation(glName, "_Offset"), loose[0].offset);
    const ComputeShaderResource* texture = Find(kernel.textures, "_Unused");
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(0, texture->bindPoint);
    EXPECT_EQ(2, texture->texDimension);
    // Result is not declared readonly, so it is listed as an output, with the bind point 2 from
    // its layout. The stale entries have gone from both lists.
    EXPECT_TRUE(kernel.inBuffers.empty());
    ASSERT_EQ(1u, kernel.outBuffers.size());
    EXPECT_EQ(Name("Result"), kernel.outBuffers[0].name);
    EXPECT_EQ(2, kernel.outBuffers[0].bindPoint);

    // The constant buffer, the loose uniform and the written buffer, as the shader layer hands them over.
    const uint32_t size = 16;
    int32_t cbID = 0;
    device->CreateComputeConstantBuffers(1, &size, &cbID);
    // Zero means no buffer: creation has to replace it, and the destroy call at the end sets the
    // id back to it.
    ASSERT_NE(0, cbID);
    const float scale[4] = {2.0f, 0.0f, 0.0f, 0.0f};
    device->UpdateComputeConstantBuffers(1, &cbID, reinterpret_cast<const uint8_t*>(scale));
    {
        GLCallCounter counter(device->GetApi());
        // The bytes are the same as in the update just before, so no glBufferSubData call may
        // follow.
        device->UpdateComputeConstantBuffers(1, &cbID, reinterpret_cast<const uint8_t*>(scale));
        EXPECT_EQ(0, counter.Count(glcount::k_glBufferSubData));
    }
    // Has to come before SetComputeValueParam, which does nothing while no program is prepared.
    device->PrepareComputeDispatch(program);
    // The kernel adds y to each element and multiplies the texture sample by w. With w at 0 the
    // sample adds nothing, yet the sampler stays in use in the source and so is reflected.
    const float offset[4] = {0.0f, 0.5f, 0.0f, 0.0f};
    device->SetComputeValueParam(loose[0], offset, sizeof(offset));

    // The kernel finds the written buffer by the id its owner gave it.
    std::vector<float> initial(4, -1.0f);
    ComputeBuffer owner(4, sizeof(float), 0);
    ASSERT_TRUE(owner.HasDeviceBuffer());
    // Fills the buffer with -1, which the kernel does not produce here, so an element it failed to
    // write would stand out.
    owner.SetData(*device, initial.data(), initial.size() * sizeof(float), 0);
    GfxBuffer* result = owner.GetBuffer();
    const uint32_t resultID = owner.GetBufferID();
    // The bindings below carry the buffer's id and not its pointer, so the id has to lead back to
    // this very buffer.
    ASSERT_EQ(result, device->GetComputeBufferForID(resultID));

    // The bindings struct holds pointers to these locals, one element per resource, so they have
    // to stay alive until UpdateComputeResources has read them.
    const int32_t cbBindPoint = kernel.cbs[0].bindPoint;
    const TextureID noTexture;
    // A sampler bind point of -1 is what resolving gives for _Unused, as the stored-kernel test
    // checks.
    const int32_t textureDimension = 2, textureBind = texture->bindPoint, samplerBind = -1;
    const ComputeBufferID uavBuffer = resultID;
    const TextureID uavTexture;
    const int32_t uavDimension = 2, uavBind = kernel.outBuffers[0].bindPoint;
    const uint8_t uavMip = 0;
    // Passed on just as resolving left it; this is the value that carries the binding of a hidden
    // counter where a buffer has one.
    const uint64_t uavExtra = kernel.outBuffers[0].resolutionData;
    ComputeShaderResources bindings;
    bindings.constantBufferCount = 1;
    bindings.constantBufferBindPoints = &cbBindPoint;
    bindings.textureCount = 1;
    bindings.textureIDs = &noTexture;
    bindings.textureDimensions = &textureDimension;
    bindings.textureBindPoints = &textureBind;
    bindings.samplerBindPoints = &samplerBind;
    bindings.uavCount = 1;
    bindings.uavBufferHandles = &uavBuffer;
    bindings.uavTextureIDs = &uavTexture;
    bindings.uavTextureDimensions = &uavDimension;
    bindings.uavMipLevels = &uavMip;
    bindings.uavBindPoints = &uavBind;
    bindings.uavExtra = &uavExtra;
    device->UpdateComputeResources(bindings);
    // One group of local size 4 runs i from 0 to 3, one invocation for each element.
    device->DispatchComputeProgram(program, 1, 1, 1);

    std::vector<float> back(4, 0.0f);
    device->GetComputeBufferData(result, uint32_t(back.size() * sizeof(float)), 0, back.data());
    // 2 * i + 0.5 for i from 0 to 3.
    EXPECT_EQ((std::vector<float>{0.5f, 2.5f, 4.5f, 6.5f}), back);
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    device->DestroyComputeConstantBuffers(1, &cbID);
    EXPECT_EQ(0, cbID);
    owner.ReleaseBuffer();
}

TEST_F(ComputeResourcesGLESTest, ComputeBuffersAreFoundByTheirIDWhileTheyExist)
{
    ComputeBuffer first(4, 16, 0);
    ComputeBuffer indirect(4, 4, ComputeBuffer::kTypeIndirectArguments);
    ASSERT_NE(first.GetBufferID(), indirect.GetBufferID());
    // The two buffers are of different types, plain and indirect arguments, and both can be found
    // by id.
    EXPECT_EQ(first.GetBuffer(), device->GetComputeBufferForID(first.GetBufferID()));
    EXPECT_EQ(indirect.GetBuffer(), device->GetComputeBufferForID(indirect.GetBufferID()));
    // The id outlives the device buffer, and a new device buffer takes it over.
    const uint32_t id = first.GetBufferID();
    first.ReleaseBuffer();
    EXPECT_EQ(nullptr, device->GetComputeBufferForID(id));
    first.CreateBuffer();
    EXPECT_EQ(id, first.GetBufferID());
    EXPECT_EQ(first.GetBuffer(), device->GetComputeBufferForID(id));
    // Buffers that are not for compute, and buffers without an id, are not entered.
    GfxBufferDesc desc;
    desc.size = 16;
    desc.target = kGfxBufferTargetVertex;
    // Given a real id on purpose, so that the failed lookup below is down to the vertex target and
    // not to a missing id.
    desc.bufferID = uint32_t(device->CreateBufferID());
    GfxBuffer* vertices = device->CreateBuffer(desc);
    device->InitBuffer(vertices, nullptr);
    // No ComputeBuffer owns this one, so it is left for TearDown to delete.
    buffers.push_back(vertices);
    EXPECT_EQ(nullptr, device->GetComputeBufferForID(desc.bufferID));
    EXPECT_EQ(nullptr, device->GetComputeBufferForID(0));
    indirect.ReleaseBuffer();
    first.ReleaseBuffer();
}

TEST_F(ComputeResourcesGLESTest, StoredKernelKeepsItsListsAndTakesTheProgramsBindings)
{
    ComputeShaderKernel kernel;
    ComputeShaderResource entry;
    entry.name = Name("Result");
    // The stored bind points differ from the program's, so the checks can tell that they were
    // replaced: Result goes from 7 to 2 and _Unused from 5 to 0.
    entry.bindPoint = 7;
    kernel.outBuffers.push_back(entry);
    // The kernel has no buffer of this name, so resolving has to drop the entry and leave one
    // output.
    entry.name = Name("Gone");
    entry.bindPoint = 3;
    kernel.outBuffers.push_back(entry);
    entry.name = Name("_Unused");
    entry.bindPoint = 5;
    entry.samplerBindPoint = 5;
    kernel.textures.push_back(entry);
    ComputeShaderResource block;
    // Also unknown to the program; the list has to end up with Params in its place.
    block.name = Name("Old");
    kernel.cbs.push_back(block);

    // The stored constant buffer already has its members: resolution leaves them alone.
    dynamic_array<ComputeShaderCB> constantBuffers(kMemTempAlloc);
    ComputeShaderCB stored;
    stored.name = Name("Params");
    // The size of 32 and the member offset of 16 disagree with the kernel, where they are 16 and
    // 0. Finding them unchanged afterwards shows that the stored layout was not overwritten by
    // reflection.
    stored.byteSize = 32;
    ComputeShaderParam member;
    member.name = Name("_Scale");
    member.offset = 16;
    stored.params.push_back(member);
    constantBuffers.push_back(stored);
    ComputeShaderResources resolution;
    resolution.constantBuffers = &constantBuffers;
    // Marks the kernel's lists as already filled. Buffer and texture entries are then matched by
    // name against the program instead of being collected anew.
    resolution.resourcesResolved = true;
    device->ResolveComputeProgramResources(program, kernel, resolution);

    ASSERT_EQ(1u, kernel.outBuffers.size());
    EXPECT_EQ(Name("Result"), kernel.outBuffers[0].name);
    EXPECT_EQ(2, kernel.outBuffers[0].bindPoint);
    ASSERT_EQ(1u, kernel.textures.size());
    EXPECT_EQ(0, kernel.textures[0].bindPoint);
    // The kernel uses a combined sampler2D, so the stored sampler bind point of 5 gives way to -1.
    EXPECT_EQ(-1, kernel.textures[0].samplerBindPoint);
    ASSERT_EQ(1u, kernel.cbs.size());
    EXPECT_EQ(Name("Params"), kernel.cbs[0].name);
    ASSERT_EQ(1u, constantBuffers.size());
    EXPECT_EQ(32, constantBuffers[0].byteSize);
    ASSERT_EQ(1u, constantBuffers[0].params.size());
    EXPECT_EQ(16, constantBuffers[0].params[0].offset);
}

// A random-write buffer's hidden counter comes with its binding in the low half of the resolution
// data and its byte offset in the high half.
TEST_F(ComputeResourcesGLESTest, AHiddenCounterIsBoundAtTheBindingOfTheLowHalf)
{
    // The append type is what gives this buffer a hidden counter to bind.
    ComputeBuffer append(4, sizeof(uint32_t), ComputeBuffer::kTypeAppend);
    ASSERT_TRUE(append.HasDeviceBuffer());
    const int32_t binding = 1;
    const ComputeBufferID handle = append.GetBufferID();
    const TextureID noTexture;
    const int32_t dimension = 2, bindPoint = 2;
    const uint8_t mip = 0;
    // Offset 8 goes in the high half and binding 1 in the low half, giving 0x0000000800000001. The
    // cast to uint32_t keeps the sign of the int32_t binding from spreading into the high half.
    const uint64_t extra = (uint64_t(8) << 32) | uint32_t(binding);
    ComputeShaderResources bindings;
    bindings.uavCount = 1;
    bindings.uavBufferHandles = &handle;
    bindings.uavTextureIDs = &noTexture;
    bindings.uavTextureDimensions = &dimension;
    bindings.uavMipLevels = &mip;
    bindings.uavBindPoints = &bindPoint;
    bindings.uavExtra = &extra;
    CapturedOutput output;
    device->UpdateComputeResources(bindings);
    // front() in the streamed text is evaluated only when the check fails, and then the list is
    // not empty.
    EXPECT_TRUE(output.messages.empty()) << output.messages.front();
    GLint bound = 0;
    // Asks the driver for the buffer at this indexed binding point; zero would mean that nothing
    // is bound there.
    device->GetApi().gl.glGetIntegeri_v(GL_ATOMIC_COUNTER_BUFFER_BINDING, GLuint(binding), &bound);
    EXPECT_NE(0, bound) << "the counter buffer sits at the binding";
    EXPECT_EQ(GLenum(GL_NO_ERROR), device->GetApi().gl.glGetError());
    append.ReleaseBuffer();
}

TEST_F(ComputeResourcesGLESTest, LooseUniformsNeedAPreparedProgramAndReportSizeMismatches)
{
    ComputeShaderParam offset;
    // The parameter is built by hand here instead of by resolving, so its location comes straight
    // from GL.
    offset.offset = device->GetApi().gl.glGetUniformLocation(static_cast<ComputeProgramGLES*>(program.object)->name,
                                                             "_Offset");
    // One element of one row and four columns makes 4 floats, the count that the sizes passed
    // below are held against.
    offset.arraySize = 1;
    offset.rowCount = 1;
    offset.colCount = 4;
    const float five[5] = {1, 2, 3, 4, 5};
    CapturedOutput output;
    {
        GLCallCounter counter(device->GetApi());
        // No program has been prepared yet, so the call has to return without touching GL. The
        // inner scope then removes the counter.
        device->SetComputeValueParam(offset, five, sizeof(five));
        EXPECT_EQ(0, counter.Total());
    }
    device->PrepareComputeDispatch(program);
    // Five floats for a vec4 set the first four and log the excess. Two floats are too few, so the
    // next call logs that and writes nothing.
    device->SetComputeValueParam(offset, five, sizeof(five));
    device->SetComputeValueParam(offset, five, 2 * sizeof(float));
    EXPECT_EQ(1, output.CountMessages("ComputeShader: Trying to set uniform with 5 elements whereas only 4 were "
                                      "expected. The excess data is being discarded."));
    EXPECT_EQ(1, output.CountMessages("ComputeShader: Trying to set uniform with 2 elements whereas 4 were "
                                      "expected. Could not set uniform."));
    float value[4] = {};
    // Reads the value from the program object itself. It still holds 1 to 4, so the call that was
    // too short changed no component.
    device->GetApi().gl.glGetUniformfv(static_cast<ComputeProgramGLES*>(program.object)->name, offset.offset, value);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), std::vector<float>(value, value + 4));
    // A destroyed program is never written to afterwards.
    device->DestroyComputeProgram(program);
    // Created after the destroy call, whose own GL calls would otherwise be counted.
    GLCallCounter counter(device->GetApi());
    // The size is right this time, so only the destroyed program can be what stops the write.
    device->SetComputeValueParam(offset, five, 4 * sizeof(float));
    EXPECT_EQ(0, counter.Total());
}
} // namespace
