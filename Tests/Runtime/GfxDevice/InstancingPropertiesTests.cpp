/*
 * Checks how a layout of per-instance properties turns the device caps into an instance limit and
 * constant buffer bindings, and how the draw loops cut their work by that limit. The caps are
 * state shared by the whole process, so tests that build a layout set them first and the fixture
 * resets them afterwards. A layout is built in a fixed order, from Reset or a described buffer
 * through AddProperty to FinishLayout, and is then prepared or drawn against a recording device.
 * That device keeps its calls as text, and most checks compare this text or the counts handed to
 * the draw callbacks.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/InstancedDrawLoops.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Jobs/JobFence.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

namespace
{
constexpr int32_t kBufferName = 77;
constexpr uint32_t kStride = 64;

class InstancingPropertiesTest : public ::testing::Test
{
protected:
    // Without the reset, the limit chosen by one test would still apply to the next one in the
    // same process.
    void TearDown() override { Instancing::ResetCaps(); }

    // The default buffer size of 16,384 bytes holds 256 matrices of 64 bytes, just above the
    // instance limit of 250 used below, so a result shows which of the two limits applied.
    static void UseCaps(int32_t renderer, int32_t maxInstances, int32_t constantBufferSize = 16384)
    {
        GraphicsCaps caps;
        caps.hasInstancing = true;
        caps.maxConstantBufferSize = constantBufferSize;
        caps.maxInstanceCount = maxInstances;
        Instancing::InitializeCaps(caps, renderer);
    }

    // One instancing buffer holding a world matrix per instance (16 floats, 64 bytes apart).
    static void BuildMatrixLayout(InstancingProperties& layout)
    {
        layout.Reset();
        // The declared 2 * 64 = 128 bytes hold two matrices, in line with the instance limit of 2
        // on the next line. That limit only shows where constant buffers are not used; otherwise
        // the layout reports 250 or 256.
        const int32_t buffer = layout.AddConstantBuffer(kBufferName, 2 * kStride);
        layout.LimitInstanceCount(2);
        InstancingProperties::Property matrix;
        matrix.constantBuffer = buffer;
        matrix.format = kVertexFormatFloat;
        matrix.count = 16;
        matrix.offset = 0;
        matrix.stride = kStride;
        matrix.nameID = 5;
        // Index 0 becomes bit 0 of the built-in matrix mask, which is why the mask is expected to
        // be 1.
        matrix.builtinIndex = 0;
        layout.AddProperty(matrix);
        layout.FinishLayout();
    }

    // Prepares n instances and answers the instance count the buffers were bound for, as recorded.
    std::string Prepare(InstancingProperties& layout, uint32_t n, uint32_t& returned, uint32_t& dataSize)
    {
        // Clearing first makes FindCall return the bind of this call and not one left from an
        // earlier Prepare in the same test.
        device.ClearCalls();
        void* block = nullptr;
        int32_t id = 0;
        returned = layout.PrepareDraw(device, &block, &id, &dataSize, n);
        EXPECT_EQ(kBufferName, id);
        EXPECT_NE(nullptr, block);
        const RecordedGfxCall* bind = device.FindCall("SetInstanceConstantBuffers");
        // A missing bind is answered as an empty text, which is what the test without constant
        // buffers expects.
        std::string arguments = bind != nullptr ? bind->arguments : "";
        JobFence none;
        // Hands the block from PrepareDraw back to the device with an empty fence, so that an
        // allocation is followed by its upload as in a real draw.
        device.UploadInstanceBufferData(none, &block, &id, &dataSize, 1);
        return arguments;
    }

    // Its call log grows until ClearCalls, so counts and call indexes cover everything since the
    // last clear.
    RecordingGfxDevice device;
};

// The count bound is rounded up to a multiple of 32 and then cut to the instance limit: 40 becomes
// 64, while 240 would become 256 and is cut to 250. The data size is not rounded and stays at 40 *
// 64 = 2,560 and 240 * 64 = 15,360 bytes.
TEST_F(InstancingPropertiesTest, RoundingDevicesBindMultiplesOf32UpToTheLimit)
{
    UseCaps(kGfxRendererOpenGLES3x, 250);
    InstancingProperties layout;
    BuildMatrixLayout(layout);
    ASSERT_TRUE(layout.UsesConstantBuffers());
    // The buffer alone would allow 16,384 / 64 = 256 instances, so the device's 250 is the smaller
    // limit and wins.
    EXPECT_EQ(250u, layout.GetMaxInstances());
    EXPECT_EQ(1u, layout.GetBuiltinMatrixMask());

    uint32_t bound = 0, size = 0;
    EXPECT_EQ("ptr,ptr,1,64", Prepare(layout, 40, bound, size));
    EXPECT_EQ(64u, bound);
    EXPECT_EQ(40u * kStride, size);
    EXPECT_EQ("ptr,ptr,1,250", Prepare(layout, 240, bound, size));
    EXPECT_EQ(250u, bound);
    EXPECT_EQ(240u * kStride, size);
}

TEST_F(InstancingPropertiesTest, ExactSizeDevicesBindTheCountAsGiven)
{
    // The 250 passed here has no effect, since this renderer does not take over the instance limit
    // of the caps.
    UseCaps(kGfxRendererMetal, 250);
    InstancingProperties layout;
    BuildMatrixLayout(layout);
    // No instance limit of their own: the buffer size limits the count (16,384 / 64).
    EXPECT_EQ(256u, layout.GetMaxInstances());
    uint32_t bound = 0, size = 0;
    EXPECT_EQ("ptr,ptr,1,40", Prepare(layout, 40, bound, size));
    EXPECT_EQ(40u, bound);
    EXPECT_EQ(40u * kStride, size);
}

// A reported size of 100,000 bytes is cut to 65,536. The flags for this renderer lack the 4 that
// goes with rounding, and initializing again with the same caps for the other renderer replaces
// the earlier result.
TEST_F(InstancingPropertiesTest, BufferLimitComesFromTheCapsRecordCapped)
{
    GraphicsCaps caps;
    caps.hasInstancing = true;
    caps.maxConstantBufferSize = 100000;
    Instancing::InitializeCaps(caps, kGfxRendererMetal);
    EXPECT_EQ(65536, Instancing::GetCaps().maxConstantBufferSize);
    EXPECT_EQ(1 + 2 + 8, Instancing::GetCapsFlags());
    EXPECT_FALSE(Instancing::UsesRoundedConstantBuffers());
    Instancing::InitializeCaps(caps, kGfxRendererOpenGLES3x);
    EXPECT_TRUE(Instancing::UsesRoundedConstantBuffers());
}

TEST_F(InstancingPropertiesTest, CapsCallbackReadsTheCapsRecordAndTheCurrentDevice)
{
    RecordingGfxDevice gles(kGfxRendererOpenGLES3x);
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.hasInstancing = true;
    caps.maxConstantBufferSize = 16384;
    caps.maxInstanceCount = 250;
    // InitializeCaps without arguments takes the renderer from the current device, so the device
    // must be set before that call.
    SetGfxDevice(&gles);
    Instancing::InitializeCaps();
    // The device is a local object, so the global pointer is cleared before it goes away. The
    // checks come after both globals are reset and therefore show that the computed caps are kept
    // and not read again.
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
    EXPECT_EQ(1 + 2 + 4, Instancing::GetCapsFlags());
    EXPECT_EQ(250u, Instancing::GetCaps().maxInstanceCount);
}

// Drawing still works without constant buffers: PrepareDraw allocates a block and returns the
// count as given, but records no bind. The same layout that allows 250 instances elsewhere falls
// back to its declared two.
TEST_F(InstancingPropertiesTest, WithoutConstantBuffersNothingIsBound)
{
    UseCaps(kGfxRendererOpenGLES20, 250);
    InstancingProperties layout;
    BuildMatrixLayout(layout);
    EXPECT_FALSE(layout.UsesConstantBuffers());
    // The declared array size limits the instances.
    EXPECT_EQ(2u, layout.GetMaxInstances());
    uint32_t bound = 0, size = 0;
    EXPECT_EQ("", Prepare(layout, 2, bound, size));
    EXPECT_EQ(2u, bound);
    EXPECT_EQ(1u, device.CountCalls("AllocateInstanceBufferData"));
}

// The colour ends at byte 48 + 16 = 64 and the matrix at 0 + 48 = 48, so the colour represents the
// buffer although the matrix is larger. The third property also ends at 64, and on such a tie the
// one added first, index 0, stays.
TEST_F(InstancingPropertiesTest, RepresentativeIsThePropertyThatEndsLast)
{
    UseCaps(kGfxRendererMetal, 0);
    InstancingProperties layout;
    layout.Reset();
    const int32_t buffer = layout.AddConstantBuffer(kBufferName, 128);
    // Adding a buffer with the same name again returns the existing index and makes no second
    // buffer.
    EXPECT_EQ(buffer, layout.AddConstantBuffer(kBufferName, 128));
    layout.LimitInstanceCount(2);
    InstancingProperties::Property colour;
    colour.constantBuffer = buffer;
    colour.format = kVertexFormatFloat;
    colour.count = 4;
    colour.offset = 48;
    colour.stride = 80;
    InstancingProperties::Property matrix = colour;
    matrix.count = 12;
    matrix.offset = 0;
    InstancingProperties::Property sameEnd = colour;
    layout.AddProperty(colour);
    layout.AddProperty(matrix);
    layout.AddProperty(sameEnd);
    layout.FinishLayout();
    EXPECT_EQ(0, layout.GetRepresentative(buffer));
    // (16,384 - 48) / 80
    EXPECT_EQ(204u, layout.GetMaxInstances());
}

// Stride and buffer index are left at their defaults. AddInstancingConstantBuffer takes the stride
// from the struct size, while a caller that uses AddProperty directly must set both.
InstancingProperties::Property MatrixField()
{
    InstancingProperties::Property matrix;
    matrix.format = kVertexFormatFloat;
    matrix.count = 16;
    matrix.nameID = 5;
    matrix.builtinIndex = 0;
    return matrix;
}

// The member only points at the field, so the field must outlive the layout call that reads it. An
// array size of 0 describes a member that is not an array.
InstancingProperties::MemberDesc StructArray(const InstancingProperties::Property* field, int32_t arraySize)
{
    InstancingProperties::MemberDesc member;
    member.name = "instances";
    member.arraySize = arraySize;
    member.structSize = kStride;
    member.fields = field;
    member.fieldCount = 1;
    return member;
}

// The member array is borrowed as well. The size stays at 128 bytes whatever the members declare,
// and only the member count and array sizes vary between the cases.
InstancingProperties::ConstantBufferDesc Buffer(const InstancingProperties::MemberDesc* members, int32_t count)
{
    InstancingProperties::ConstantBufferDesc buffer;
    buffer.name = "VuruzInstancing_Props";
    buffer.nameID = kBufferName;
    buffer.size = 2 * kStride;
    buffer.members = members;
    buffer.memberCount = count;
    return buffer;
}

// A single struct array of 2 entries may grow at run time, so the limit becomes 16,384 / 64 = 256.
// A second array in the buffer, or a declared size of 10, turns constant buffer binding off, and
// the declared size is the limit instead.
TEST_F(InstancingPropertiesTest, OnlyOneRuntimeSizedArrayKeepsConstantBufferBinding)
{
    UseCaps(kGfxRendererMetal, 0);
    const InstancingProperties::Property field = MatrixField();
    struct Case
    {
        std::vector<InstancingProperties::MemberDesc> members;
        bool usesConstantBuffers;
        uint32_t maxInstances;
    };
    const Case cases[] = {
        {{StructArray(&field, 2)}, true, 16384 / kStride},
        {{StructArray(&field, 2), StructArray(&field, 2)}, false, 2},
        {{StructArray(&field, 10)}, false, 10},
    };
    for (const Case& c : cases)
    {
        InstancingProperties layout;
        layout.AddInstancingConstantBuffer(Buffer(c.members.data(), static_cast<int32_t>(c.members.size())));
        layout.FinishLayout();
        EXPECT_TRUE(layout.IsInstanced());
        EXPECT_EQ(c.usesConstantBuffers, layout.UsesConstantBuffers()) << c.members.size();
        EXPECT_EQ(c.maxInstances, layout.GetMaxInstances()) << c.members.size();
        // MatrixField sets no stride, so the 64 found here was taken from the struct size of the
        // member.
        EXPECT_EQ(kStride, layout.GetProperties()[0].stride);
    }
}

// The two cases differ in how much is dropped. A non-array member is skipped alone and the struct
// array beside it stays usable, while an array of non-structs makes the whole buffer go, which
// leaves the layout without instancing.
TEST_F(InstancingPropertiesTest, NonArrayMembersAndNonStructArraysAreLeftOutWithAWarning)
{
    UseCaps(kGfxRendererMetal, 0);
    const InstancingProperties::Property field = MatrixField();
    InstancingProperties::MemberDesc plain = StructArray(&field, 0);
    plain.name = "tint";
    const InstancingProperties::MemberDesc withPlain[] = {StructArray(&field, 2), plain};
    {
        // The recorder lives in its own block, so the second case starts with an empty message
        // list.
        LoggedMessages log;
        InstancingProperties layout;
        layout.AddInstancingConstantBuffer(Buffer(withPlain, 2));
        layout.FinishLayout();
        EXPECT_EQ((std::vector<std::string>{"Instancing: Ignore non-array property 'tint' declared in CB "
                                            "'VuruzInstancing_Props'."}),
                  log.messages);
        EXPECT_EQ(1u, layout.GetProperties().size());
        EXPECT_TRUE(layout.IsInstanced());
    }
    InstancingProperties::MemberDesc floats = StructArray(&field, 2);
    floats.isStruct = false;
    {
        LoggedMessages log;
        InstancingProperties layout;
        layout.AddInstancingConstantBuffer(Buffer(&floats, 1));
        layout.FinishLayout();
        EXPECT_EQ((std::vector<std::string>{"Instancing: CB 'VuruzInstancing_Props' has non-struct arrays. Ignoring."}),
                  log.messages);
        EXPECT_EQ(0, layout.GetConstantBufferCount());
        EXPECT_FALSE(layout.IsInstanced());
    }
}

// One entry is added per callback, in call order, so equal indexes in the lists belong to the same
// batch.
struct LoopRecord
{
    std::vector<uint32_t> fills;
    std::vector<uint32_t> draws;
    std::vector<uint32_t> firsts;
};

// Records the count only. It writes nothing into the blocks and leaves the fence as it is, so the
// loop has no job to wait for.
void Fill(void* userData, void* const*, const uint32_t*, uint32_t, uint32_t count, JobFence&)
{
    static_cast<LoopRecord*>(userData)->fills.push_back(count);
}

void Draw(void* userData, uint32_t first, uint32_t count, uint32_t)
{
    static_cast<LoopRecord*>(userData)->draws.push_back(count);
    static_cast<LoopRecord*>(userData)->firsts.push_back(first);
}

// With a limit of 250, 540 instances are cut into 250, 250 and 40, starting at 0, 250 and 500.
// That makes three binds, the last one rounded from 40 to 64, and a fourth call with null
// arguments that unbinds the buffers.
TEST_F(InstancingPropertiesTest, CallbackLoopStepsByTheInstanceLimitAndUnbindsAtTheEnd)
{
    UseCaps(kGfxRendererOpenGLES3x, 250);
    InstancingProperties layout;
    BuildMatrixLayout(layout);
    LoopRecord record;
    Instancing::InstancedDrawCallbacks callbacks;
    callbacks.fill = &Fill;
    callbacks.draw = &Draw;
    callbacks.userData = &record;
    EXPECT_EQ(3, Instancing::DrawInstancedWithCallbacks(device, layout, 540, callbacks));
    EXPECT_EQ((std::vector<uint32_t>{250, 250, 40}), record.draws);
    EXPECT_EQ((std::vector<uint32_t>{0, 250, 500}), record.firsts);
    EXPECT_EQ(record.draws, record.fills);
    // An ASSERT, because the next lines dereference what FindCall returns for the third and fourth
    // call.
    ASSERT_EQ(4u, device.CountCalls("SetInstanceConstantBuffers"));
    EXPECT_EQ("ptr,ptr,1,64", device.FindCall("SetInstanceConstantBuffers", 2)->arguments);
    EXPECT_EQ("null,null,0,0", device.FindCall("SetInstanceConstantBuffers", 3)->arguments);
    EXPECT_EQ(3u, device.CountCalls("UploadInstanceBufferData"));
}

TEST_F(InstancingPropertiesTest, NodeDrawSetsTheWorldMatrixUnlessInstancesCarryTheirOwn)
{
    UseCaps(kGfxRendererOpenGLES3x, 250);
    DynamicBatchingMesh meshA, meshB;
    std::vector<DynamicBatchingNode> nodes(300);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        nodes[i].worldMatrix.SetIdentity();
        nodes[i].transformType = 4;
        // Nodes 0 to 289 share the first mesh and 290 to 299 the second, so one cut comes from the
        // limit at 250 and the other from the mesh change at 290.
        nodes[i].mesh = i < 290 ? &meshA : &meshB;
    }
    LoopRecord record;
    Instancing::InstancedDrawCallbacks callbacks;
    callbacks.fill = &Fill;
    callbacks.draw = &Draw;
    callbacks.userData = &record;

    InstancingProperties layout;
    BuildMatrixLayout(layout);
    // Runs: 250 and 40 of the first mesh, 10 of the second.
    EXPECT_EQ(3, Instancing::DrawInstancedNodes(device, layout, nodes.data(), nodes.size(), callbacks));
    EXPECT_EQ((std::vector<uint32_t>{250, 40, 10}), record.draws);
    EXPECT_EQ((std::vector<uint32_t>{0, 250, 290}), record.firsts);
    // One call serves all three runs here, as the nodes share the identity matrix and the
    // transform type.
    EXPECT_EQ(1u, device.CountCalls("SetWorldMatrixAndType"));
    EXPECT_EQ("null,null,0,0", device.FindCall("SetInstanceConstantBuffers", 3)->arguments);

    // Per-instance object-to-world matrices: only the winding is set.
    InstancingProperties perInstance;
    perInstance.Reset();
    const int32_t buffer = perInstance.AddConstantBuffer(kBufferName, 2 * kStride);
    perInstance.LimitInstanceCount(2);
    InstancingProperties::Property matrix = MatrixField();
    matrix.constantBuffer = buffer;
    matrix.stride = kStride;
    // Unlike index 0 in the first layout, this index tells the draw that the instances bring their
    // own world matrix, so it must not set one on the device.
    matrix.builtinIndex = 14;
    perInstance.AddProperty(matrix);
    perInstance.FinishLayout();
    // Drops the calls of the first draw, whose SetWorldMatrixAndType would otherwise break the
    // zero count below.
    device.ClearCalls();
    Instancing::DrawInstancedNodes(device, perInstance, nodes.data(), 10, callbacks);
    EXPECT_EQ(0u, device.CountCalls("SetWorldMatrixAndType"));
    ASSERT_EQ(1u, device.CountCalls("SetBackfaceMode"));
    EXPECT_EQ("true", device.FindCall("SetBackfaceMode")->arguments);
}

// The limit is passed in directly, so neither caps nor a layout are needed. Nodes 0 to 2 match and
// are cut into 2 and 1 by the limit, node 3 changes the sub-mesh, node 4 the mesh. Node 6 matches
// node 3 again but starts a run of its own, because only neighbours are joined.
TEST_F(InstancingPropertiesTest, NodeRunsBreakAtMeshSubMeshAndLimit)
{
    DynamicBatchingMesh meshA, meshB;
    std::vector<DynamicBatchingNode> nodes(7);
    const DynamicBatchingMesh* meshes[] = {&meshA, &meshA, &meshA, &meshA, &meshB, &meshB, &meshA};
    const uint32_t subMeshes[] = {0, 0, 0, 1, 1, 1, 1};
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        nodes[i].worldMatrix.SetIdentity();
        nodes[i].mesh = meshes[i];
        nodes[i].subMeshIndex = subMeshes[i];
    }
    dynamic_array<Instancing::InstancedRun> runs(kMemTempAlloc);
    Instancing::CutNodeRuns(nodes.data(), nodes.size(), 2, runs);
    const uint32_t expected[][2] = {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 1}};
    // Stops the test on a wrong count, since the loop indexes the expected table by run.
    ASSERT_EQ(5u, runs.size());
    for (size_t r = 0; r < runs.size(); ++r)
    {
        EXPECT_EQ(expected[r][0], runs[r].firstInstance) << r;
        EXPECT_EQ(expected[r][1], runs[r].instanceCount) << r;
    }
}
} // namespace
