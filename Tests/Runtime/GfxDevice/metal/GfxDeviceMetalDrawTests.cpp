/*
 * Runs draws, clears and constant buffer writes through the Metal graphics device and checks what
 * reached the encoder by reading back draw records, bound buffers and frame statistics. A typical
 * test builds programs and parameter layouts, binds them with a tint, makes a vertex buffer and a
 * position declaration, issues a draw and then compares the records. The programs must exist
 * before they are bound, because binding writes parameter blocks from the layouts made with them.
 * Tests that loop over cases clear the records on each round, so that the counts belong to one
 * case. Capability flags and stereo modes are switched per test to steer the device down its
 * different paths.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBatchedDraw.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TransientGeometry.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalConstantBufferStore.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The shader reads no constants. The "Globals" layout comes from the parameter lists built in
// MakePrograms, so the tests judge constants by the bytes in the bound buffer and not by shader
// output.
const char* kVertexSource = "vertex float4 vmain(float3 position [[attribute(0)]]) { return float4(position, 1); }";
const char* kFragmentSource = "fragment half4 fmain() { return half4(1); }";

// A vertex program reading a float3 position (channel 0) from stream 0, with one 128-byte constant
// buffer "Globals" at slot 0 holding the object-to-world matrix at 0 and "_Tint" at 64; a fragment
// program without constants.
class MetalDrawTest : public MetalDeviceTest
{
protected:
    // The property lookup lives in the fixture and is installed after the base set-up, so names
    // such as "_Tint" resolve to the same ids for the test and the device.
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        SetShaderPropertyLookup(&m_Lookup);
    }

    // The order matters. Buffers go while the device still exists, the device lets go of the
    // programs before they are destroyed, and the lookup is taken away only after the base class
    // has torn the device down.
    void TearDown() override
    {
        for (GfxBuffer* buffer : m_Buffers)
            Device().DeleteBuffer(buffer);
        // Null entries for each shader type unbind whatever the test bound, so that the device
        // holds no pointer to the two programs reset below.
        GpuProgram* none[kShaderTypeCount] = {};
        const GpuProgramParameters* noParameters[kShaderTypeCount] = {};
        if (m_Device != nullptr)
            Device().SetShadersThreadable(none, noParameters, nullptr);
        m_Vertex.reset();
        m_Fragment.reset();
        MetalDeviceTest::TearDown();
        SetShaderPropertyLookup(nullptr);
    }

    // Builds both programs and declares the parameter layouts that SetShaders fills. Only the
    // vertex program's creation is asserted: one test passes a fragment source holding a vertex
    // function and expects the trouble to show later, when the pipeline is made.
    void MakePrograms(const char* fragmentSource = kFragmentSource)
    {
        Device();
        m_Vertex.reset(new GpuProgramMetal);
        ASSERT_TRUE(m_Vertex->CreateFromSource(1, kVertexSource, std::strlen(kVertexSource), "vmain"));
        // Channels other than 0 stay at -1, in step with the channel mask of 1, which has only bit
        // 0 set. Channel 0 maps to attribute 0 of the vertex source.
        int32_t inputs[GpuProgram::kVertexChannelCount];
        for (int32_t& input : inputs)
            input = -1;
        inputs[0] = 0;
        m_Vertex->SetInputBindings(inputs);
        m_Vertex->SetVertexChannelMask(1);
        m_Fragment.reset(new GpuProgramMetal);
        m_Fragment->CreateFromSource(2, fragmentSource, std::strlen(fragmentSource), "fmain");

        // The returned index ties the two parameters below to this buffer. The matrix is 4 x 4
        // floats, 64 bytes, so "_Tint" starts right behind it at 64 and ends at 80 of the 128
        // bytes.
        const int32_t globals = m_VertexParams.AddConstantBuffer("Globals", 128, 0, GpuProgramParameters::kConstantBufferOrdinary);
        m_VertexParams.AddMatrixParam("vuruz_ObjectToWorld", 0, 0, 0, 4, 4, globals, -1, nullptr);
        m_VertexParams.AddValueParam("_Tint", 64, 0, 0, 4, globals, -1, nullptr);
        // Sizes are computed once the parameters are in, since SetShaders writes its blocks from
        // these finished layouts.
        m_VertexParams.ComputeShaderParamsSize();
        m_FragmentParams.ComputeShaderParamsSize();
    }

    // Binds the programs with the tint taken from a global sheet.
    void SetShaders(const float tint[4])
    {
        // The tint travels from the sheet into a parameter block laid out by m_VertexParams, and
        // from there to the device. The key pairs the resolved name with the vector type, so both
        // must match the declared parameter for the value to be found.
        FakePropertySheet sheet;
        sheet.values[{m_Lookup.ResolveName("_Tint"), kShaderPropertyVector}] = {{tint[0], tint[1], tint[2], tint[3]}, 1};
        // These blocks exist only until this method returns, so the pointers in the data array
        // below are good for the one SetShadersThreadable call.
        dynamic_array<uint8_t> vertexBlock(kMemTempAlloc), fragmentBlock(kMemTempAlloc);
        WriteFullShaderParamsBlock(m_VertexParams, nullptr, sheet.Get(), vertexBlock, 0, nullptr, nullptr);
        WriteFullShaderParamsBlock(m_FragmentParams, nullptr, sheet.Get(), fragmentBlock, 0, nullptr, nullptr);
        // The arrays are indexed by shader type: entry 0 stays empty, the vertex stage is 1 and
        // the fragment stage is 2. The same stage numbers appear as the first argument of
        // GetBoundBuffer.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex.get(), m_Fragment.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, &m_VertexParams, &m_FragmentParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, vertexBlock.data(), fragmentBlock.data()};
        Device().SetShadersThreadable(programs, parameters, data);
    }

    // The fixture keeps each buffer in m_Buffers and deletes it in TearDown, so tests must not
    // delete the result themselves. Tests pass null data where the contents do not matter to what
    // they check.
    GfxBuffer* MakeBuffer(uint32_t size, uint32_t target, const void* data, uint32_t stride = 0)
    {
        GfxBufferDesc desc;
        desc.size = size;
        desc.target = target;
        desc.stride = stride;
        GfxBuffer* buffer = Device().CreateBuffer(desc);
        Device().InitBuffer(buffer, data);
        m_Buffers.push_back(buffer);
        return buffer;
    }

    // Positions only: float3 on stream 0.
    VertexDeclaration* PositionDeclaration()
    {
        // Zeroing the layout leaves channels 1 and up without components, so channel 0 is the one
        // described. The stride of 12 bytes is not part of the layout; it comes with each
        // VertexStreamSource.
        VertexChannelsInfo layout;
        std::memset(&layout, 0, sizeof(layout));
        layout.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        return Device().CreateVertexDeclaration(layout);
    }

    // The bytes the vertex stage's constant buffer at the slot holds for the draw just recorded.
    std::vector<uint8_t> BoundConstants(int32_t slot, size_t size)
    {
        // The address is put together from the bound buffer and the store's current block of the
        // ordinary kind. Call this before another write moves that block on, or the bytes read
        // will not be those the draw used.
        const MTLBuffer* buffer = Device().GetBoundBuffer(1, slot);
        const MetalConstantBufferStore& store = Device().GetConstantBufferStore();
        const MetalConstantBufferStore::KindRecord& kind = store.GetKind(MetalConstantBufferStore::kKindOrdinary);
        EXPECT_NE(nullptr, buffer);
        // A function that returns a value cannot use the fatal ASSERT macros, so the expectation
        // above records the failure and this branch returns an empty vector before the null
        // pointer is used.
        if (buffer == nullptr)
            return {};
        const uint8_t* base = const_cast<MTLBuffer*>(buffer)->GpuMemory() + kind.allocation.offset + kind.blockStart;
        return std::vector<uint8_t>(base, base + size);
    }

    // Held by value for the fixture's whole life, because the device side is given its address in
    // SetUp.
    FakeShaderPropertyLookup m_Lookup;
    // The device receives raw pointers to these programs while the fixture owns them. Replacing
    // one in the middle of a test needs another SetShaders call before the next draw.
    std::unique_ptr<GpuProgramMetal> m_Vertex, m_Fragment;
    GpuProgramParameters m_VertexParams, m_FragmentParams;
    std::vector<GfxBuffer*> m_Buffers;
};

// Three float3 positions, 36 bytes, which is why streams made from this array use a stride of 12.
const float kTriangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

TEST_F(MetalDrawTest, DrawBindsStreamsAfterTheConstantSlotsAndCountsTopologies)
{
    MakePrograms();
    const float tint[4] = {1, 2, 3, 4};
    SetShaders(tint);
    // Room for 8 vertices of 3 floats, 96 bytes, which covers the largest vertex count among the
    // cases, the 8 of the two quads.
    std::vector<float> positions(3 * 8, 0.0f);
    GfxBuffer* vertices = MakeBuffer(uint32_t(positions.size() * 4), 1, positions.data());
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();

    // The instance count asked for and the one drawn are kept apart because a request for 0
    // instances is drawn as 1. The primitive count covers all instances.
    struct Case
    {
        GfxPrimitiveType topology;
        uint32_t vertexCount, instanceCount;
        MTLPrimitiveType primitive;
        uint32_t instancesDrawn;
        int64_t primitives;
    };
    // Triangles: 6 / 3 = 2. Quads: 8 vertices are 2 quads, counted as 4 triangles, times 2
    // instances = 8. Triangle strip: 5 - 2 = 3. Line strip: 4 - 1 = 3. Points: 7 x 3 instances =
    // 21.
    const Case cases[] = {
        {kPrimitiveTriangles, 6, 1, MTLPrimitiveTypeTriangle, 1, 2},
        {kPrimitiveQuads, 8, 2, MTLPrimitiveTypeTriangle, 2, 8},
        {kPrimitiveTriangleStrip, 5, 0, MTLPrimitiveTypeTriangleStrip, 1, 3},
        {kPrimitiveLineStrip, 4, 1, MTLPrimitiveTypeLineStrip, 1, 3},
        {kPrimitivePoints, 7, 3, MTLPrimitiveTypePoint, 3, 21},
    };
    for (const Case& test : cases)
    {
        // Records and statistics are both reset, otherwise the expected single record and the
        // primitive totals would include the earlier cases.
        MetalDevice().ClearDrawRecords();
        Device().GetFrameStatsForUpdate().ResetFrame();
        DrawBuffersRange range;
        range.topology = test.topology;
        range.vertexCount = test.vertexCount;
        range.instanceCount = test.instanceCount;
        Device().DrawBuffers(nullptr, test.topology, &stream, 1, &range, 1, declaration);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        ASSERT_EQ(1u, records.size()) << test.topology;
        EXPECT_EQ(MTLDrawRecord::kDraw, records[0].kind);
        EXPECT_EQ(test.primitive, records[0].primitiveType) << test.topology;
        EXPECT_EQ(test.vertexCount, records[0].vertexCount);
        EXPECT_EQ(test.instancesDrawn, records[0].instanceCount) << test.topology;
        EXPECT_EQ(test.primitives, Device().GetFrameStats().draws.primitives) << test.topology;
        EXPECT_EQ(int64_t(test.vertexCount) * test.instancesDrawn, Device().GetFrameStats().draws.vertices);
    }
    // The constant buffer takes slot 0, so the stream sits at slot 1 and the pipeline fetches from it.
    EXPECT_EQ(static_cast<BufferMetal*>(vertices)->memory.buffer.get(), Device().GetBoundBuffer(1, 1));
    // 80 bytes reach exactly to the end of the tint: 64 of matrix and 16 of "_Tint".
    std::vector<uint8_t> constants = BoundConstants(0, 80);
    float boundTint[4];
    std::memcpy(boundTint, constants.data() + 64, 16);
    EXPECT_EQ(std::vector<float>(tint, tint + 4), std::vector<float>(boundTint, boundTint + 4));
    // Five draws over four Metal primitive types still leave a single pipeline, so a change of
    // topology alone must not create another one for this program.
    EXPECT_EQ(1u, m_Vertex->GetPipelineCount());
}

// Follows one constant block through its life. Once a draw has bound it, a write that changes
// bytes has to go to a new block, while a block not yet bound may be changed where it lies.
TEST_F(MetalDrawTest, ConstantsBoundForADrawAreNotChangedByLaterWrites)
{
    MakePrograms();
    const float tint[4] = {1, 2, 3, 4};
    SetShaders(tint);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();
    DrawBuffersRange range;
    range.vertexCount = 3;
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);

    MetalConstantBufferStore& store = Device().GetConstantBufferStore();
    // Entries are found by name id and size together, so the 128 must match the size given to
    // AddConstantBuffer.
    const int32_t globals = store.FindEntry(MetalConstantBufferStore::MakeKey(m_Lookup.ResolveName("Globals"), 128));
    ASSERT_GE(globals, 0);
    // This is a reference into the store, so its blockStart changes as writes move the block. The
    // starts to compare against are therefore copied into plain integers, and the block address is
    // worked out anew after each move.
    const MetalConstantBufferStore::KindRecord& kind = store.GetKind(MetalConstantBufferStore::kKindOrdinary);
    const uint8_t* firstBlock = kind.allocation.contents + kind.allocation.offset + kind.blockStart;
    const uint32_t firstStart = kind.blockStart;

    // The same 16 bytes again: nothing moves.
    EXPECT_EQ(0, store.Write(globals, 64, tint, 16));
    EXPECT_EQ(firstStart, kind.blockStart);
    // Changed bytes: the block moves on with its other contents, the bound one keeps the old tint.
    const float other[4] = {5, 6, 7, 8};
    EXPECT_EQ(1, store.Write(globals, 64, other, 16));
    EXPECT_NE(firstStart, kind.blockStart);
    // Computed only now because the write above moved blockStart; firstBlock goes on pointing at
    // the bytes the draw was given.
    const uint8_t* secondBlock = kind.allocation.contents + kind.allocation.offset + kind.blockStart;
    EXPECT_EQ(0, std::memcmp(firstBlock + 64, tint, 16));
    EXPECT_EQ(0, std::memcmp(secondBlock + 64, other, 16));
    // The 64 bytes before the tint were not part of the write, so they must have been carried over
    // from the old block.
    EXPECT_EQ(0, std::memcmp(secondBlock, firstBlock, 64));
    // Not bound since: a second change writes in place.
    const uint32_t secondStart = kind.blockStart;
    // The old tint differs from what the block holds now, so the write reports a change with 1. No
    // bind came in between, so the start stays where it was.
    EXPECT_EQ(1, store.Write(globals, 64, tint, 16));
    EXPECT_EQ(secondStart, kind.blockStart);
    // More than 64 identical bytes after a bind are copied all the same; writes past the buffer are refused.
    store.BindAll(Device());
    // The bytes are copied out first, so that the source of the write is not the store's own
    // block. 80 bytes are above the 64-byte limit for comparing, so the write counts as a change
    // and moves the bound block.
    std::vector<uint8_t> same(secondBlock, secondBlock + 80);
    EXPECT_EQ(1, store.Write(globals, 0, same.data(), 80));
    EXPECT_NE(secondStart, kind.blockStart);
    // 120 + 16 = 136 goes past the 128 bytes of the buffer, so the result is 0, the same as for a
    // write that changes nothing.
    EXPECT_EQ(0, store.Write(globals, 120, tint, 16));
}

// A resize replaces an entry's key and size in place. Old and new keys are matched by position in
// the two arrays, and the new layout is left to the next use.
TEST_F(MetalDrawTest, ResizedConstantBuffersAreLaidOutAgainAtTheirNewSize)
{
    MakePrograms();
    const float tint[4] = {1, 2, 3, 4};
    SetShaders(tint);
    MetalConstantBufferStore& store = Device().GetConstantBufferStore();
    const int32_t id = m_Lookup.ResolveName("Globals");
    const int32_t globals = store.FindEntry(MetalConstantBufferStore::MakeKey(id, 128));
    ASSERT_GE(globals, 0);

    // An unknown old key changes nothing; the instance count plays no part.
    const uint64_t oldKeys[2] = {MetalConstantBufferStore::MakeKey(id + 1000, 128), MetalConstantBufferStore::MakeKey(id, 128)};
    const uint64_t newKeys[2] = {MetalConstantBufferStore::MakeKey(id + 1000, 512), MetalConstantBufferStore::MakeKey(id, 320)};
    // Two key pairs are handed over; the 7 is the instance count. The first pair names an id that
    // was not registered, so neither of its keys may turn up afterwards.
    Device().ResizeConstantBuffers(oldKeys, newKeys, 2, 7);
    EXPECT_EQ(-1, store.FindEntry(oldKeys[0]));
    EXPECT_EQ(-1, store.FindEntry(newKeys[0]));
    EXPECT_EQ(-1, store.FindEntry(oldKeys[1]));
    // The entry keeps its index under the new key, so an index found before the resize still leads
    // to the same buffer.
    ASSERT_EQ(globals, store.FindEntry(newKeys[1]));
    EXPECT_EQ(320u, store.GetEntries()[globals].size);
    EXPECT_EQ(uint32_t(MetalConstantBufferStore::kStateNeedsLayout),
              store.GetKind(MetalConstantBufferStore::kKindOrdinary).state);

    // The whole new size is written and bound: 320 rounds up to a 320-byte block. The draw writes its
    // world matrix over the first 64 bytes.
    std::vector<uint8_t> bytes(320);
    // Values wrap at 256, so byte 300 holds 44. The pattern differs from one byte to the next,
    // which makes a shifted or shortened copy visible.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    Device().UpdateConstantBuffer(id, bytes.data(), 320);
    EXPECT_EQ(320u, store.GetKind(MetalConstantBufferStore::kKindOrdinary).blockSize);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    range.vertexCount = 3;
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, PositionDeclaration());
    const std::vector<uint8_t> bound = BoundConstants(0, 320);
    ASSERT_EQ(320u, bound.size());
    // The comparison starts at 64 because the draw wrote its matrix in front of that. The range
    // where the tint sits keeps the bytes of the update, as the shaders were not bound again
    // since.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64, bytes.end()), std::vector<uint8_t>(bound.begin() + 64, bound.end()));
}

TEST_F(MetalDrawTest, AfterADrawAMutedEyeGetsItsViewportBack)
{
    // Instanced stereo with one eye: the draw muted the other eye; the epilogue of the draw puts the
    // left eye's viewport back whatever the right eye drew with.
    MakePrograms();
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    // The two eyes differ only in x, 0 against 160, so the x origin of a recorded viewport tells
    // which eye was drawn.
    const GfxRectInt left = {0, 0, 160, 100}, right = {160, 0, 160, 100};
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();
    DrawBuffersRange range;
    range.vertexCount = 3;

    // drawnX is the viewport the encoder had at the draw, and afterX the one the device context
    // holds once the draw has returned.
    struct Case
    {
        int32_t mode, eyeMask;
        double drawnX;
        int32_t afterX;
    };
    // Bit 0 of the mask is the left eye and bit 1 the right. Mask 2 draws at x = 160, masks 1 and
    // 3 draw at x = 0, and in each case the context ends at the left eye's 0.
    const Case cases[] = {
        {kSinglePassStereoInstancing, 2, 160.0, 0},
        {kSinglePassStereoInstancing, 1, 0.0, 0},
        {kSinglePassStereoInstancing, 3, 0.0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.eyeMask);
        Device().SetSinglePassStereo(test.mode);
        Device().SetStereoViewport(kStereoEyeLeft, left, false);
        Device().SetStereoViewport(kStereoEyeRight, right, false);
        Device().SetStereoActiveEye(test.eyeMask);
        // Starts each case from the left eye's viewport, so a right-eye origin in the record can
        // only come from the eye mask.
        Device().SetViewport(left);
        MetalDevice().ClearDrawRecords();
        Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(test.drawnX, records[0].viewport.originX);
        EXPECT_EQ(test.afterX, Device().GetContext().viewport.x);
        Device().SetSinglePassStereo(kSinglePassStereoNone);
    }
}

// The kind of an entry follows from its name, its size and the type argument. The last two
// arguments of AddEntry are the shader stage and the slot in that stage.
TEST_F(MetalDrawTest, SystemBuffersAreKnownByNameAndSize)
{
    Device();
    MetalConstantBufferStore& store = Device().GetConstantBufferStore();
    store.BeginComputeSet();
    const int32_t info = m_Lookup.ResolveName("VuruzDrawCallInfo");
    // The name alone is not enough: with 32 bytes instead of 16 the entry stays ordinary and is
    // not taken as the draw call info.
    const int32_t wrongSize = store.AddEntry(MetalConstantBufferStore::MakeKey(info, 32), 32, 0, 1, 3);
    EXPECT_EQ(uint32_t(MetalConstantBufferStore::kKindOrdinary), store.GetEntries()[wrongSize].kind);
    EXPECT_EQ(-1, store.GetDrawCallInfoEntry());
    // The size is part of the key, so this makes a second entry beside the 32-byte one of the same
    // name.
    const int32_t right = store.AddEntry(MetalConstantBufferStore::MakeKey(info, 16), 16, 0, 1, 4);
    EXPECT_EQ(uint32_t(MetalConstantBufferStore::kKindSystem), store.GetEntries()[right].kind);
    EXPECT_EQ(right, store.GetDrawCallInfoEntry());
    // Here the third argument is 1 instead of 0, and that makes the entry typed.
    const int32_t typed = store.AddEntry(MetalConstantBufferStore::MakeKey(m_Lookup.ResolveName("Inst"), 64), 64, 1, 2, 5);
    EXPECT_EQ(uint32_t(MetalConstantBufferStore::kKindTyped), store.GetEntries()[typed].kind);
    // A later registration of the same buffer only adds the stage's slot.
    EXPECT_EQ(right, store.AddEntry(MetalConstantBufferStore::MakeKey(info, 16), 16, 0, 2, 6));
    // Slots are kept per stage, so the vertex slot 4 is still there after the fragment slot 6 was
    // added.
    EXPECT_EQ(4, store.GetEntries()[right].slot[1]);
    EXPECT_EQ(6, store.GetEntries()[right].slot[2]);
}

TEST_F(MetalDrawTest, IndirectArgumentsOutsideTheBufferDrawNothing)
{
    MakePrograms();
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();
    // {vertex count 3, instance count 2, first vertex 0, 0} at byte 16 of a 32-byte buffer.
    const uint32_t words[8] = {9, 9, 9, 9, 3, 2, 0, 0};
    // The first 16 bytes are filled with nines, so arguments read from the wrong place would give
    // counts of 9 and not 3 and 2.
    GfxBuffer* arguments = MakeBuffer(sizeof(words), 0x100, words, 4);

    // gpuArguments selects the path: when false the device reads the counts itself and records a
    // plain draw, when true the buffer goes to the encoder as an indirect draw.
    struct Case
    {
        bool gpuArguments;
        uint32_t offset;
        bool drawn;
    };
    // Arguments take 16 bytes. Offset 16 ends at 32 and just fits; offset 20 would end at 36.
    // Offset 0xFFFFFFF0 plus 16 wraps to 0 in 32 bits, so a range check that adds in 32 bits would
    // let it through.
    const Case cases[] = {{false, 16, true}, {false, 20, false}, {false, 0xFFFFFFF0u, false},
                          {true, 16, true},  {true, 20, false}};
    for (const Case& test : cases)
    {
        GetGraphicsCapsMetalForUpdate().metalIndirectDraw = test.gpuArguments;
        MetalDevice().ClearDrawRecords();
        Device().DrawBuffersIndirect(nullptr, &stream, 1, declaration, kPrimitiveTriangles, arguments, test.offset);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        ASSERT_EQ(test.drawn ? 1u : 0u, records.size()) << test.gpuArguments << " " << test.offset;
        // Counts are compared only where the device read them on the CPU; for an indirect draw
        // they stay in the argument buffer, and the kind of the record is checked instead.
        if (test.drawn && !test.gpuArguments)
        {
            EXPECT_EQ(3u, records[0].vertexCount);
            EXPECT_EQ(2u, records[0].instanceCount);
        }
        if (test.drawn && test.gpuArguments)
        {
            EXPECT_EQ(MTLDrawRecord::kDrawIndirect, records[0].kind);
        }
    }

    // Arguments the GPU writes in the open command buffer: read after it completed, drawn in a new pass.
    GetGraphicsCapsMetalForUpdate().metalIndirectDraw = false;
    Device().BindBufferById(static_cast<BufferMetal*>(arguments)->GetComputeBufferID(), 0, kShaderFragment, true);
    MetalDevice().ClearDrawRecords();
    Device().DrawBuffersIndirect(nullptr, &stream, 1, declaration, kPrimitiveTriangles, arguments, 16);
    const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
    ASSERT_EQ(1u, records.size());
    // The expected 3 is the value the buffer was filled with, since the test itself writes no new
    // arguments after binding it to the fragment stage.
    EXPECT_EQ(3u, records[0].vertexCount);
}

TEST_F(MetalDrawTest, APipelineThatCannotBeMadeSkipsTheDrawAndIsTriedOnce)
{
    // A vertex function where the fragment function belongs: the pipeline is refused.
    MakePrograms("vertex float4 fmain() { return float4(0); }");
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();
    DrawBuffersRange range;
    range.vertexCount = 3;
    // Capturing starts before the first draw, because that is when the pipeline is attempted and
    // the message is logged.
    ConsoleCapture console;
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    // The same draw again: the device has to remember that this pipeline was refused. Building it
    // a second time would log a second error and break the count below.
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    EXPECT_TRUE(MetalDevice().GetDrawRecords().empty());
    size_t errors = 0;
    // Position 0 means the line begins with the message; a line that merely contains the text
    // further on is not counted.
    for (const std::string& line : console.lines)
        errors += line.find("Metal: Error creating pipeline state") == 0 ? 1 : 0;
    EXPECT_EQ(1u, errors);
}

TEST_F(MetalDrawTest, BlendFactorsReachThePipelineInMetalsNumbering)
{
    MakePrograms();
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    // The five fields set below map to five different Metal numbers, so a swap of source and
    // destination, or of colour and alpha, would change the text searched for in the key.
    GfxBlendState blend;
    blend.targets[0].srcBlend = kBlendSrcAlpha;
    blend.targets[0].dstBlend = kBlendOneMinusSrcAlpha;
    blend.targets[0].srcBlendAlpha = kBlendOne;
    blend.targets[0].dstBlendAlpha = kBlendOneMinusDstColor;
    blend.targets[0].blendOp = kBlendOpRevSub;
    Device().SetBlendState(Device().CreateBlendState(blend));
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    range.vertexCount = 3;
    MetalDevice().ClearDrawRecords();
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, PositionDeclaration());
    const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
    ASSERT_EQ(1u, records.size());
    // Source alpha 4, one minus source alpha 5, reverse subtract 2; one 1, one minus destination colour 7.
    EXPECT_NE(std::string::npos, records[0].pipelineKey.find(" b4,5,2,1,7,0")) << records[0].pipelineKey;
}

TEST_F(MetalDrawTest, BatchedDrawDataHoldsEveryDrawAndTheExtraBytes)
{
    Device();
    struct Case
    {
        uint32_t drawCount, perDrawSize, extraSize;
        bool made;
        uint32_t stride;
    };
    // The stride is the size of one draw's data rounded up to a multiple of 64: 100 becomes 128,
    // 64 stays, 1 becomes 64. The first case then needs 3 x 128 + 40 = 424 bytes. In the last,
    // 0x4000000 x 128 is 2 to the power of 33, which no longer fits 32 bits; it is refused, but
    // the stride is still reported.
    const Case cases[] = {
        {3, 100, 40, true, 128},
        {1, 64, 0, true, 64},
        {5, 1, 1000, true, 64},
        {0x4000000, 128, 0, false, 128}, // 8 GiB
    };
    // Allocation and stride are fresh in each round, so the empty buffer expected after a refusal
    // is not left over from an earlier success.
    for (const Case& test : cases)
    {
        MetalScratchAllocation allocation;
        uint32_t stride = 0;
        EXPECT_EQ(test.made, Device().AllocateBatchedDrawData(test.drawCount, test.perDrawSize, test.extraSize, allocation, stride));
        EXPECT_EQ(test.stride, stride);
        if (!test.made)
        {
            EXPECT_FALSE(allocation.buffer);
            continue;
        }
        ASSERT_TRUE(allocation.buffer);
        EXPECT_EQ(0u, allocation.offset % 64);
        // The sum is formed in size_t, and the extra bytes count from the end of the last full
        // stride, not from the end of the last draw's own data.
        EXPECT_GE(allocation.buffer->length(),
                  size_t(allocation.offset) + size_t(test.drawCount) * test.stride + test.extraSize);
    }
}

TEST_F(MetalDrawTest, ClearInsideAPassIsDrawnAndLeavesProgramsConstantsAndStates)
{
    MakePrograms();
    const float tint[4] = {1, 2, 3, 4};
    SetShaders(tint);
    // A state different from the default, so it would show if the clear left its own blend state
    // behind.
    GfxBlendState additive;
    additive.targets[0].dstBlend = kBlendOne;
    const DeviceBlendState* blend = Device().CreateBlendState(additive);
    Device().SetBlendState(blend);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();
    DrawBuffersRange range;
    range.vertexCount = 3;
    // This draw opens the render pass. The clear that follows then falls inside it and has to be
    // done with a quad.
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    const MTLRenderPassDescriptor* pass = Device().GetContext().GetRenderPassDescriptor();
    ASSERT_NE(nullptr, pass);

    // Depth alone: the quad writes depth (compare always) and no colour, in the same pass.
    MetalDevice().ClearDrawRecords();
    Device().Clear(kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
    ASSERT_EQ(1u, records.size());
    // Finding the names at position 0 means that the key begins with the clear's vertex and
    // fragment functions.
    EXPECT_EQ(0u, records[0].pipelineKey.find("mtlClearVertexShader/mtlClearFragmentShader")) << records[0].pipelineKey;
    EXPECT_NE(std::string::npos, records[0].pipelineKey.find(" m0")) << records[0].pipelineKey;
    // Two triangles of three vertices make up the quad.
    EXPECT_EQ(6u, records[0].vertexCount);
    ASSERT_NE(nullptr, records[0].depthStencilState);
    EXPECT_EQ(MTLCompareFunctionAlways, records[0].depthStencilState->DepthCompareFunction());
    EXPECT_TRUE(records[0].depthStencilState->DepthWriteEnabled());
    // The same descriptor as before the clear: no new pass was begun for it.
    EXPECT_EQ(pass, Device().GetContext().GetRenderPassDescriptor());

    // Afterwards the scene's programs, blend state and constants draw as before.
    EXPECT_EQ(m_Vertex.get(), Device().GetContext().programs[kShaderVertex]);
    EXPECT_EQ(blend, Device().GetContext().blendState);
    MetalDevice().ClearDrawRecords();
    // SetShaders is not called again before this draw, so the programs and the tint checked below
    // are those the device put back after the clear.
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
    records = MetalDevice().GetDrawRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(0u, records[0].pipelineKey.find("vmain/fmain")) << records[0].pipelineKey;
    std::vector<uint8_t> constants = BoundConstants(0, 80);
    float boundTint[4];
    std::memcpy(boundTint, constants.data() + 64, 16);
    EXPECT_EQ(std::vector<float>(tint, tint + 4), std::vector<float>(boundTint, boundTint + 4));
}

TEST_F(MetalDrawTest, ClearQuadWritesWhatItsFlagsSayAndGivesTheMatricesBack)
{
    MakePrograms();
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle), 1, kTriangle);
    VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    range.vertexCount = 3;
    // Opens the pass, so that the clears below are drawn as quads and leave records to look at.
    Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, PositionDeclaration());
    // Both matrices are set after the draw and differ from identity, so a matrix left behind by
    // the clear quad would not compare equal.
    Matrix4x4f world, projection;
    world.SetTranslate(Vector3f(1, 2, 3));
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    Device().SetWorldMatrix(world);
    Device().SetProjectionMatrix(projection);

    struct Case
    {
        uint32_t flags;
        const char* colorMask;
        bool depthWrite, stencilZeroed;
    };
    // Colour alone keeps the full write mask and touches neither depth nor stencil. Depth with
    // stencil turns colour writes off, seen as " m0" in the key. Clearing everything does all
    // three in one quad.
    const Case cases[] = {
        {kGfxClearColor, "", false, false},
        {kGfxClearDepth | kGfxClearStencil, " m0", true, true},
        {kGfxClearAll, "", true, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.flags);
        MetalDevice().ClearDrawRecords();
        Device().Clear(test.flags, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        ASSERT_EQ(1u, records.size());
        // A full write mask is left out of the key.
        EXPECT_EQ(*test.colorMask != 0, records[0].pipelineKey.find(" m") != std::string::npos) << records[0].pipelineKey;
        // An empty string is found at position 0 of any key, so for the two cases with a full mask
        // the expectation above is the one that decides.
        EXPECT_NE(std::string::npos, records[0].pipelineKey.find(test.colorMask)) << records[0].pipelineKey;
        ASSERT_NE(nullptr, records[0].depthStencilState);
        EXPECT_EQ(test.depthWrite, records[0].depthStencilState->DepthWriteEnabled());
        const MTLStencilDescriptor* front = records[0].depthStencilState->FrontFaceStencil();
        // A state without stencil work may have no front descriptor, so the pointer is tested
        // before its operation is read.
        EXPECT_EQ(test.stencilZeroed, front != nullptr && front->depthStencilPassOperation == MTLStencilOperationZero);
        // The bytes are compared exactly: the matrices must be given back as they were, not
        // recomputed to nearly the same values.
        EXPECT_EQ(0, std::memcmp(world.GetPtr(), Device().GetWorldMatrix().GetPtr(), sizeof(Matrix4x4f)));
        EXPECT_EQ(0, std::memcmp(projection.GetPtr(), Device().GetProjectionMatrix().GetPtr(), sizeof(Matrix4x4f)));
        EXPECT_FALSE(Device().GetWireframe());
    }
}

// Draw headers, ranges and passes in one temporary-job block, as the batcher hands them over.
struct BatchBlock
{
    // Headers and ranges run one per draw here. There are two passes for three draws, because a
    // pass is taken up only by a header that carries the flag for it.
    GfxBatchedDrawHeader headers[3];
    DrawBuffersRange ranges[3];
    GfxBatchedDrawPass passes[2];
};

// Sends three draws in one batch, the first of which has no pass. That draw is left out, yet its
// range, its data and its textures must still be stepped over, or the later draws would pick up
// the wrong ones.
TEST_F(MetalDrawTest, BatchedDrawsBindEachDrawsDataAndFollowTheirPasses)
{
    MakePrograms();
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    GfxBuffer* vertices = MakeBuffer(sizeof(kTriangle) * 2, 1, nullptr);
    GfxBuffer* perDrawBuffer = MakeBuffer(256, 0x10, nullptr, 4);
    VertexDeclaration* declaration = PositionDeclaration();
    // Winding reaches the encoder with the raster state.
    Device().SetRasterState(Device().CreateRasterState(GfxRasterState()));

    const uint32_t perDrawSize = 100, extraSize = 40;
    // Draw values 1, 2 and 3 all differ from 0, so they can be told from padding and from the
    // zeroed extra bytes.
    std::vector<uint8_t> perDraw(3 * perDrawSize);
    for (size_t i = 0; i < perDraw.size(); ++i)
        perDraw[i] = uint8_t(1 + i / perDrawSize); // draw d's bytes are d + 1

    // One block from the temporary-job allocator holds the three arrays and goes to the device
    // with the batch; the test does not release it itself.
    BatchBlock* block = static_cast<BatchBlock*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(BatchBlock)));
    std::memset(static_cast<void*>(block), 0, sizeof(BatchBlock));
    // Draw 0 names no pass yet and is skipped; its range must still be stepped over.
    block->headers[0] = {nullptr, 0, 1, 1, 0, 0};
    // Draw 1 opens the first pass with flipped winding and draw 2 opens the second with a buffer
    // of its own. The fourth and fifth values are the fragment and vertex texture counts: 1 and 0
    // for draw 1, 0 and 1 for draw 2.
    block->headers[1] = {nullptr, GfxBatchedDrawHeader::kStartsNextPass | GfxBatchedDrawHeader::kFlippedWinding, 1, 1, 0, 0};
    block->headers[2] = {perDrawBuffer, GfxBatchedDrawHeader::kStartsNextPass | GfxBatchedDrawHeader::kHasPerDrawBuffer, 1,
                         0, 1, 0};
    // Fragment unit 1 for draw 0, fragment unit 2 for draw 1, vertex unit 3 for draw 2; no texture has
    // an entry, so each binds the zero texture.
    const GfxTextureBinding textures[3] = {{1, -1, 0, 9001}, {2, -1, 0, 9002}, {3, -1, 0, 9003}};
    for (int i = 0; i < 3; ++i)
    {
        // The block is raw zeroed memory on which no constructor ran, so each range is assigned
        // from a default one before its counts are set.
        block->ranges[i] = DrawBuffersRange();
        block->ranges[i].vertexCount = 3;
        // Instance counts 1, 2 and 3 mark the ranges, so a record shows which draw it came from.
        block->ranges[i].instanceCount = uint32_t(i + 1);
    }
    for (GfxBatchedDrawPass& pass : block->passes)
    {
        pass.indexBuffer = nullptr;
        pass.streamCount = 1;
        pass.streams[0] = VertexStreamSource{vertices, 12};
        pass.declaration = declaration;
    }
    GfxBatchedDraw batch = {};
    batch.drawCount = 3;
    batch.headers = block->headers;
    batch.ranges = block->ranges;
    batch.passes = block->passes;
    batch.textures = textures;
    batch.perDrawData = perDraw.data();
    // In this mask and the next, the stage bit is 24 plus the stage index and the slot starts at
    // bit 4 times that index: vertex, 1, gives bit 25 and shift 4; fragment, 2, gives bit 26 and
    // shift 8.
    batch.perDrawDataBinding = 1u << 25 | 5u << 4;    // vertex stage, slot 5
    batch.perDrawBufferBinding = 1u << 26 | 6u << 8;  // fragment stage, slot 6
    batch.perDrawSize = perDrawSize;
    batch.extraSize = extraSize;

    MetalDevice().ClearDrawRecords();
    Device().DrawBuffersBatched(batch);
    const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
    // Three draws went in and two come out, as draw 0 belongs to no pass.
    ASSERT_EQ(2u, records.size());
    // The ranges of draws 1 and 2, each in its own winding.
    EXPECT_EQ(2u, records[0].instanceCount);
    EXPECT_EQ(3u, records[1].instanceCount);
    EXPECT_NE(records[0].winding, records[1].winding);

    // The last draw's data sits two 128-byte strides after the first draw's, in one buffer, followed
    // by zeroed extra bytes.
    const MTLBuffer* data = Device().GetBoundBuffer(kShaderVertex, 5);
    ASSERT_NE(nullptr, data);
    // The binding left after the batch is that of draw 2, so the data of draw 0 lies 2 x 128 = 256
    // bytes in front of it.
    const uint64_t last = Device().GetBoundOffset(kShaderVertex, 5);
    // Fatal on purpose: with a smaller offset the subtraction of 256 below would wrap around.
    ASSERT_GE(last, 256u);
    const uint8_t* bytes = const_cast<MTLBuffer*>(data)->GpuMemory();
    ASSERT_LE(last + 128 + extraSize, data->length());
    for (uint32_t d = 0; d < 3; ++d)
    {
        // For d = 0 this is last - 256, for d = 1 last - 128 and for d = 2 last itself. The data
        // of the skipped draw 0 is there as well, because the positions follow the draw index.
        const uint8_t* slot = bytes + last - 256 + 128 * d;
        EXPECT_EQ(std::vector<uint8_t>(perDrawSize, uint8_t(d + 1)), std::vector<uint8_t>(slot, slot + perDrawSize)) << d;
    }
    EXPECT_EQ(std::vector<uint8_t>(extraSize, 0), std::vector<uint8_t>(bytes + last + 128, bytes + last + 128 + extraSize));
    // Draw 2's buffer object at the fragment slot, from its data on.
    BufferMetal* object = static_cast<BufferMetal*>(perDrawBuffer);
    EXPECT_EQ(object->memory.buffer.get(), Device().GetBoundBuffer(kShaderFragment, 6));
    EXPECT_EQ(uint64_t(object->memory.offset) + object->counterHeaderSize, Device().GetBoundOffset(kShaderFragment, 6));
    // Each group went to its own stage and unit: the cursor stepped over the skipped draw's group.
    const MetalTextureBindings& bindings = Device().GetTextureBindings();
    EXPECT_TRUE(bindings.GetTexture(kShaderFragment, 2));
    EXPECT_TRUE(bindings.GetTexture(kShaderVertex, 3));
    // Units 1 and 2 were meant for the fragment stage. A texture here would mean that a group had
    // gone to the wrong stage.
    EXPECT_FALSE(bindings.GetTexture(kShaderVertex, 1));
    EXPECT_FALSE(bindings.GetTexture(kShaderVertex, 2));
}

// Draws without vertex input in each stereo mode, both with counts given directly and with counts
// read from a buffer, and compares how many encoder draws and instances come of it.
TEST_F(MetalDrawTest, NullGeometryDrawsOncePerEyeSideBySideAndDoublesInstancesWhenInstanced)
{
    MakePrograms();
    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    const GfxRectInt left = {0, 0, 160, 100}, right = {160, 0, 160, 100};
    Device().SetStereoViewport(kStereoEyeLeft, left, false);
    Device().SetStereoViewport(kStereoEyeRight, right, false);
    // {vertex count 6, instance count 1, first vertex 0, base instance 0}
    const uint32_t words[4] = {6, 1, 0, 0};
    GfxBuffer* arguments = MakeBuffer(sizeof(words), 0x100, words, 4);
    GetGraphicsCapsMetalForUpdate().metalIndirectDraw = true;

    // draws is the number of encoder draws expected. instances is compared for direct draws only,
    // since an indirect draw takes its count from the argument buffer.
    struct Case
    {
        int32_t mode, eyeMask;
        bool indirect;
        size_t draws;
        uint32_t instances;
    };
    // Direct draws ask for 2 instances. Side by side repeats the draw for each eye in the mask;
    // instancing makes one draw of 2 x 2 = 4 instances. An indirect draw leaves the count in its
    // buffer alone, so with instancing it is repeated per eye too: mask 3 gives two draws, mask 2
    // one. Without stereo the mask has no effect.
    const Case cases[] = {
        {kSinglePassStereoSideBySide, 3, false, 2, 2},
        {kSinglePassStereoSideBySide, 1, false, 1, 2},
        {kSinglePassStereoSideBySide, 3, true, 2, 1},
        {kSinglePassStereoInstancing, 3, false, 1, 4},
        {kSinglePassStereoInstancing, 3, true, 2, 1},
        {kSinglePassStereoInstancing, 2, true, 1, 1},
        {kSinglePassStereoNone, 3, false, 1, 2},
    };
    for (const Case& test : cases)
    {
        Device().SetSinglePassStereo(test.mode);
        Device().SetStereoActiveEye(test.eyeMask);
        MetalDevice().ClearDrawRecords();
        Device().GetFrameStatsForUpdate().ResetFrame();
        if (test.indirect)
            Device().DrawNullGeometryIndirect(kPrimitiveTriangles, arguments, 0);
        else
            Device().DrawNullGeometry(kPrimitiveTriangles, 6, 2);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        ASSERT_EQ(test.draws, records.size()) << test.mode << " " << test.eyeMask << " " << test.indirect;
        if (!test.indirect)
        {
            EXPECT_EQ(test.instances, records[0].instanceCount);
            // Both eyes count as draw calls of their own, but together they remain one batch.
            EXPECT_EQ(int64_t(test.draws), Device().GetFrameStats().draws.drawCalls);
            EXPECT_EQ(1, Device().GetFrameStats().draws.batches);
        }
        if (test.mode == kSinglePassStereoSideBySide && test.draws == 2)
        {
            // Each eye draws in its own half.
            EXPECT_NE(records[0].viewport.originX, records[1].viewport.originX);
            EXPECT_EQ(160.0, records[0].viewport.width);
        }
        Device().SetSinglePassStereo(kSinglePassStereoNone);
    }
}

// The patch attribute gives four control points per quad patch, and the two structs give the
// strides checked later. The kernel next to the vertex function is what makes the factors computed
// instead of constant.
const char* kPatchSource =
    "struct ControlPoint { float4 position [[attribute(0)]]; half2 uv [[attribute(1)]]; };\n"
    "struct PatchIn { patch_control_point<ControlPoint> points; float3 normal [[attribute(2)]]; };\n"
    "[[patch(quad, 4)]] vertex float4 dmain(PatchIn patch [[stage_in]], float2 uv [[position_in_patch]]) {\n"
    "  return float4(0); }\n"
    "kernel void patchKernel(uint id [[thread_position_in_grid]]) {}\n";

// A vertex program blob with the tessellation block: partition mode 0, winding 0, maximum factor 7,
// patches per thread group left to the program.
std::vector<uint8_t> PatchProgramBlob()
{
    const std::string entry = "dmain";
    // The header is nine 32-bit words, 36 bytes. The name "dmain" takes 5 more and its terminator
    // 1, so the source starts at 36 + 5 + 1 = 42.
    const uint32_t sourceOffset = uint32_t(36 + entry.size() + 1);
    // The second word is where the entry name starts and the fourth where the source starts. The 7
    // is the maximum factor, and the 0 behind it leaves the patches per thread group to the
    // program.
    const uint32_t header[9] = {0xF00DCAFEu, 36, 2, sourceOffset, 0, 0, 7, 0, 0};
    std::vector<uint8_t> blob(sizeof(header));
    std::memcpy(blob.data(), header, sizeof(header));
    blob.insert(blob.end(), entry.begin(), entry.end());
    blob.push_back(0);
    // The source goes in without a terminator, so it ends where the blob ends and the blob's size
    // has to be passed along exactly.
    blob.insert(blob.end(), kPatchSource, kPatchSource + std::strlen(kPatchSource));
    return blob;
}

TEST_F(MetalDrawTest, TessellatedDrawsRunThePatchKernelAndDrawEveryPatch)
{
    // Still needed for the fragment program and the parameter layouts; its vertex program is
    // replaced by the tessellated one below.
    MakePrograms();
    GetGraphicsCapsMetalForUpdate().metalTessellation = true;
    const std::vector<uint8_t> blob = PatchProgramBlob();
    m_Vertex.reset(GpuProgramMetal::Create(GpuProgramMetal::kProgramTypeVertex, blob.data(), blob.size()));
    ASSERT_NE(nullptr, m_Vertex);
    // The replacement program knows nothing of the bindings MakePrograms made, so channel 0 is
    // mapped to attribute 0 again.
    int32_t inputs[GpuProgram::kVertexChannelCount];
    for (int32_t& input : inputs)
        input = -1;
    inputs[0] = 0;
    m_Vertex->SetInputBindings(inputs);
    m_Vertex->SetVertexChannelMask(1);
    ASSERT_TRUE(m_Vertex->HasTessellation());
    EXPECT_EQ(4, m_Vertex->GetPatchControlPointCount());
    EXPECT_EQ(8u, m_Vertex->GetHeader().patchesPerThreadGroup); // 32 threads over 4 control points
    EXPECT_EQ(8u, m_Vertex->GetHeader().maxTessellationFactor); // odd factors go up to even
    EXPECT_EQ(1u, m_Vertex->GetFactorStepFunction());
    GetGraphicsCapsMetalForUpdate().metalFunctionLabels = true;
    Device().SetGpuProgramName(m_Vertex.get(), "Terrain");
    EXPECT_EQ("Terrain", m_Vertex->GetName());
    // The name given to the program also reaches its patch kernel, once function labels are
    // switched on.
    EXPECT_EQ("Terrain", m_Vertex->GetPatchKernel()->label());

    const float tint[4] = {0, 0, 0, 0};
    SetShaders(tint);
    // No hull program was bound: a vertex program with tessellation makes that stage count as
    // active.
    EXPECT_TRUE(Device().IsShaderActive(kShaderHull));
    GfxBuffer* vertices = MakeBuffer(8 * 12, 1, nullptr);
    VertexStreamSource stream{vertices, 12};
    VertexDeclaration* declaration = PositionDeclaration();
    DrawBuffersRange range;
    range.vertexCount = 8; // two quad patches
    range.instanceCount = 2;

    struct Case
    {
        uint32_t displayMode;
        size_t patchDraws;
        MTLTriangleFillMode firstFill, lastFill;
    };
    // Mode 0 fills, mode 1 draws lines, and mode 2 fills first and then draws the lines over it,
    // which takes two patch draws.
    const Case cases[] = {
        {0, 1, MTLTriangleFillModeFill, MTLTriangleFillModeFill},
        {1, 1, MTLTriangleFillModeLines, MTLTriangleFillModeLines},
        {2, 2, MTLTriangleFillModeFill, MTLTriangleFillModeLines},
    };
    for (const Case& test : cases)
    {
        m_Vertex->SetTessellationDisplayMode(test.displayMode);
        MetalDevice().ClearDrawRecords();
        Device().DrawBuffers(nullptr, kPrimitiveTriangles, &stream, 1, &range, 1, declaration);
        std::vector<MTLDrawRecord> dispatches, patches;
        // Whatever is not a dispatch goes into the patch list, where the kind of each record is
        // then checked. The two lists are equally long, so the kernel runs once for each patch
        // draw, twice in mode 2.
        for (const MTLDrawRecord& record : MetalDevice().GetDrawRecords())
            (record.kind == MTLDrawRecord::kDispatch ? dispatches : patches).push_back(record);
        ASSERT_EQ(test.patchDraws, dispatches.size()) << test.displayMode;
        ASSERT_EQ(test.patchDraws, patches.size()) << test.displayMode;
        EXPECT_EQ(test.firstFill, patches.front().fillMode) << test.displayMode;
        EXPECT_EQ(test.lastFill, patches.back().fillMode) << test.displayMode;
        for (const MTLDrawRecord& record : patches)
        {
            EXPECT_EQ(MTLDrawRecord::kDrawPatches, record.kind);
            EXPECT_EQ(4u, record.vertexCount);
            EXPECT_EQ(4u, record.patchCount); // 2 patches × 2 instances
            EXPECT_EQ(1u, record.instanceCount);
            // The second number is the maximum factor, 7 raised to 8, and the third is the step
            // function, 1 because the kernel computes factors for each patch.
            EXPECT_NE(std::string::npos, record.pipelineKey.find(" t=0,8,1,0")) << record.pipelineKey;
            // Computed factors are 12 bytes for each quad patch (6 halves), not 8.
            EXPECT_EQ(2u * 12u, record.tessellationFactorInstanceStride);
        }
        // One group of 8 patches per instance, 32 threads; the kernel reads positions from stream slot
        // 6 (one constant buffer, three outputs, the parameters and the index slot come first).
        const MTLDrawRecord& dispatch = dispatches.front();
        // Two patches fit in one group of 8, so the width is 1; the height of 2 is the instance
        // count. Each group has 8 patches x 4 control points = 32 threads, and the stage-in region
        // spans 8 control points by 2 instances.
        EXPECT_EQ(1u, dispatch.threadgroups.width);
        EXPECT_EQ(2u, dispatch.threadgroups.height);
        EXPECT_EQ(32u, dispatch.threadsPerThreadgroup.width);
        EXPECT_EQ(8u, dispatch.stageInRegion.size.width);
        EXPECT_EQ(2u, dispatch.stageInRegion.size.height);
        EXPECT_EQ(0u, dispatch.pipelineKey.find("patchKernel a0=30@6+0 l6=12/5/1")) << dispatch.pipelineKey;
    }
    // Control points: float4 at 0 and half2 at 16, 32 bytes; the patch's float3 alone, 16 bytes.
    EXPECT_EQ(32u, m_Vertex->GetControlPointStride());
    // Metal aligns float3 and float4 to 16 bytes. The control point's 16 + 4 = 20 bytes therefore
    // round up to 32, and the 12 bytes of the normal to 16.
    EXPECT_EQ(16u, m_Vertex->GetPatchStride());
    // The wireframe overlay left the scene's fill mode and states as they were.
    EXPECT_FALSE(Device().GetWireframe());
    // The test sets no blend state, so one found here would be left over from the overlay.
    EXPECT_EQ(nullptr, Device().GetContext().blendState);

    // Without vertex input the patches come from the count alone.
    m_Vertex->SetTessellationDisplayMode(0);
    MetalDevice().ClearDrawRecords();
    Device().DrawNullGeometry(kPrimitiveTriangles, 12, 1);
    const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
    // The kernel's dispatch comes first and the patch draw second: 12 vertices over 4 control
    // points make 3 patches.
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(MTLDrawRecord::kDrawPatches, records[1].kind);
    EXPECT_EQ(3u, records[1].patchCount);
}

TEST_F(MetalDrawTest, PatchHeadersGetTheirDefaultsAndPipelinesAtMostFactorSixteen)
{
    MakePrograms();
    GetGraphicsCapsMetalForUpdate().metalTessellation = true;
    struct Case
    {
        uint32_t controlPoints, patchesPerGroup, maxFactor;
        uint32_t expectedPatchesPerGroup, expectedMaxFactor;
        const char* pipelineFactors;
    };
    // With 0 patches per group the count is 32 threads over the control points: 32 / 2 = 16 and 32
    // / 4 = 8, while a given 5 is kept. For the factor, 7 goes up to 8, 0 becomes 64 and 20 stays.
    // The pipeline takes at most 16, so 64 and 20 both appear as 16 in the key while the header
    // keeps its own value.
    const Case cases[] = {
        {2, 0, 7, 16, 8, " t=0,8,0,0"},
        {4, 0, 0, 8, 64, " t=0,16,0,0"},
        {3, 5, 20, 5, 20, " t=0,16,0,0"},
    };
    for (const Case& test : cases)
    {
        const std::string source = "[[patch(triangle, " + std::to_string(test.controlPoints) +
                                   ")]] vertex float4 dmain(float3 bary [[position_in_patch]]) { return float4(0); }\n";
        // The source offset is written out as 42: 36 bytes of header and 6 for the name with its
        // terminator.
        const uint32_t header[9] = {0xF00DCAFEu, 36, 2, 42, 0, 0, test.maxFactor, test.patchesPerGroup, 0};
        std::vector<uint8_t> blob(sizeof(header));
        std::memcpy(blob.data(), header, sizeof(header));
        const char entry[6] = "dmain";
        // All 6 bytes are copied, so the terminator comes along with the name.
        blob.insert(blob.end(), entry, entry + 6);
        blob.insert(blob.end(), source.begin(), source.end());
        m_Vertex.reset(GpuProgramMetal::Create(GpuProgramMetal::kProgramTypeVertex, blob.data(), blob.size()));
        ASSERT_TRUE(m_Vertex->HasTessellation()) << test.controlPoints;
        EXPECT_EQ(test.expectedPatchesPerGroup, m_Vertex->GetHeader().patchesPerThreadGroup);
        EXPECT_EQ(test.expectedMaxFactor, m_Vertex->GetHeader().maxTessellationFactor);
        // No patch kernel: constant factors of 1 in one 8-byte set.
        EXPECT_EQ(0u, m_Vertex->GetFactorStepFunction());
        const float tint[4] = {0, 0, 0, 0};
        SetShaders(tint);
        MetalDevice().ClearDrawRecords();
        // Twice the control point count gives two patches in each case, 4, 8 or 6 vertices.
        Device().DrawNullGeometry(kPrimitiveTriangles, int32_t(test.controlPoints * 2), 1);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        // One record alone: without a patch kernel no dispatch comes before the draw.
        ASSERT_EQ(1u, records.size()) << test.controlPoints;
        EXPECT_EQ(MTLDrawRecord::kDrawPatches, records[0].kind);
        EXPECT_EQ(2u, records[0].patchCount);
        // A stride of 0 lets the instances share the one set of constant factors.
        EXPECT_EQ(0u, records[0].tessellationFactorInstanceStride);
        EXPECT_NE(std::string::npos, records[0].pipelineKey.find(test.pipelineFactors)) << records[0].pipelineKey;
    }
}
} // namespace

namespace
{
// Writes one triangle of float3 positions and its three 16-bit indices.
void WriteTransientTriangle(GeometryJobRequest* requests, uint32_t index)
{
    // The index picks this job's request from the array. The output pointers are not set by the
    // test, which schedules without buffers; they lead into the device's transient geometry.
    GeometryJobRequest& request = requests[index];
    const float positions[9] = {-1, -1, 0, 0, 1, 0, 1, -1, 0};
    std::memcpy(request.outVertices, positions, sizeof(positions));
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(request.outIndices, indices, sizeof(indices));
}
} // namespace

// Geometry jobs scheduled without buffers write the device's transient geometry; its draw reaches
// the encoder through the dynamic vertex buffer like any other.
TEST_F(MetalDrawTest, TransientGeometryDrawsWhatItsJobsWrote)
{
    MakePrograms();
    const float tint[4] = {1, 1, 1, 1};
    SetShaders(tint);
    // Count and element size for each kind: 3 vertices of 12 bytes, then 3 indices of 2 bytes.
    // This comes before scheduling, so that the jobs have room to write to.
    Device().ReserveTransientGeometry(TransientGeometry::kVertices, 3, 12);
    Device().ReserveTransientGeometry(TransientGeometry::kIndices, 3, 2);
    GeometryJobRequest request;
    // Request sizes are in bytes, 36 for the vertices and 6 for the indices. They must match what
    // WriteTransientTriangle copies and stay within what was reserved above.
    request.vertexSize = sizeof(float) * 9;
    request.indexSize = sizeof(uint16_t) * 3;
    // Starts out as no fence, so the check after scheduling shows that a real one was handed back.
    GeometryJobFence fence = kGeometryJobNone;
    Device().ScheduleGeometryJobs(fence, &WriteTransientTriangle, nullptr, nullptr, &request, 1, nullptr, nullptr);
    ASSERT_NE(kGeometryJobNone, fence);
    DrawBuffersRange range;
    range.indexCount = 3;
    range.vertexCount = 3;
    GeometryJobDraw draw;
    // The draw names no vertex or index buffer. Stride, ranges and declaration describe the data,
    // and the fence says which jobs wrote it.
    draw.stride = 12;
    draw.ranges = &range;
    draw.rangeCount = 1;
    draw.declaration = PositionDeclaration();
    MetalDevice().ClearDrawRecords();
    Device().DrawGeometryJobBuffers(fence, draw);
    const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
    ASSERT_EQ(1u, records.size());
    // Three indices in the record show that the draw was an indexed one, with the 16-bit indices
    // the job wrote.
    EXPECT_EQ(3u, records[0].indexCount);
}
