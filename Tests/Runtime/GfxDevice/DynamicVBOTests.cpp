/*
 * Checks the life of a dynamic chunk, from request through filling and release to the draw, along
 * with the per-thread and per-frame buffers that can supply memory. A recording device keeps each
 * draw and buffer call, so tests read back sizes, ranges and index contents. The fixture changes
 * process-wide state, namely the native quad capability and the log listener, and puts it back
 * after each test. Native quads start switched off, so quads have to be turned into triangles.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ThreadDynamicBuffers.h"
#include "Runtime/GfxDevice/TransientGfxBuffers.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Keeps the ranges of every draw as well as the call log.
class DrawRecordingDevice : public RecordingGfxDevice
{
public:
    // Splits a call into one entry per range, in draw order, and pairs each with the buffer of the
    // first stream. At least one stream must therefore be given whenever there are ranges.
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override
    {
        RecordingGfxDevice::DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
        for (int32_t i = 0; i < rangeCount; ++i)
            draws.push_back(Draw{indexBuffer, streams[0].buffer, ranges[i]});
    }

    // The buffers are not owned and may be deleted later, so an old entry is good for comparing
    // pointers but not for reading contents.
    struct Draw
    {
        GfxBuffer* indexBuffer;
        GfxBuffer* vertexBuffer;
        DrawBuffersRange range;
    };
    std::vector<Draw> draws;
};

// The listener is a plain function without a user pointer, so its messages have to go into a
// global. SetUp empties it for each test.
std::vector<std::string> s_Warnings;
void KeepWarnings(LogType type, const char* format, va_list args)
{
    if (type != kLogTypeWarning)
        return;
    char text[512];
    // Longer messages are cut to 511 characters and still end with a terminator.
    vsnprintf(text, sizeof(text), format, args);
    s_Warnings.push_back(text);
}

class DynamicVBOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capabilities outlive the fixture, so the old value is kept for TearDown; otherwise
        // tests that run later would see quads switched off.
        m_NativeQuads = GetGraphicsCaps().hasNativeQuads;
        GetGraphicsCapsForUpdate().hasNativeQuads = false;
        vbo = DynamicVBO::Create(device);
        s_Warnings.clear();
        AddPrintToLogListener(&KeepWarnings);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The buffer object is deleted here because the device, a
        // member of the fixture, still exists and supplies the memory label.
        RemovePrintToLogListener(&KeepWarnings);
        VZ_DELETE(vbo, device.GetMemoryLabel());
        GetGraphicsCapsForUpdate().hasNativeQuads = m_NativeQuads;
    }

    // Looks at the index buffer from its first byte and ignores the offset in the handle, so it
    // suits chunks whose indices start the buffer. The cast depends on the recording device
    // creating the buffers.
    const uint16_t* IndexBytes() const
    {
        const auto* buffer = static_cast<const RecordingGfxBuffer*>(vbo->GetIndexHandle().buffer);
        return reinterpret_cast<const uint16_t*>(buffer->bytes.data());
    }

    DrawRecordingDevice device;
    DynamicVBO* vbo = nullptr;
    bool m_NativeQuads = false;
};
} // namespace

// A converted draw takes at most 16,384 quad indices, or 4,096 quads, which become 4,096 * 6 =
// 24,576 triangle indices. The other 3,616 of the 20,000 are dropped and reported once.
TEST_F(DynamicVBOTest, QuadIndicesPastTheLimitAreLeftOutWithOneWarning)
{
    void* vertices = nullptr;
    uint16_t* quads = nullptr;
    ASSERT_TRUE(vbo->GetChunkWith16BitIndices(12, 20000, 20000, kPrimitiveQuads, &vertices, &quads));
    ASSERT_NE(nullptr, quads);
    // Counting down makes each value differ from its position, so indices that were generated
    // instead of read from the caller would be noticed.
    for (uint16_t i = 0; i < 20000; ++i)
        quads[i] = uint16_t(19999 - i);
    vbo->ReleaseChunk(20000, 20000);
    EXPECT_EQ(0, vbo->GetTopology());
    EXPECT_EQ(24576u, vbo->GetIndexCount());
    ASSERT_EQ(1u, s_Warnings.size());
    EXPECT_NE(std::string::npos, s_Warnings[0].find("20000 quad indices")) << s_Warnings[0];
    // Quad a, b, c, d: a b c, a c d; the last quad drawn is the one ending at index 16383.
    const uint16_t* triangles = IndexBytes();
    EXPECT_EQ((std::vector<uint16_t>{19999, 19998, 19997, 19999, 19997, 19996}),
              std::vector<uint16_t>(triangles, triangles + 6));
    // The last quad kept occupies positions 16380 to 16383, which hold 3619 down to 3616. Its
    // triangles start at 4095 * 6 = 24570.
    EXPECT_EQ((std::vector<uint16_t>{3619, 3618, 3617, 3619, 3617, 3616}),
              std::vector<uint16_t>(triangles + 24570, triangles + 24576));
    vbo->DrawChunk(nullptr);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(24576u, device.draws[0].range.indexCount);
    EXPECT_EQ(kPrimitiveTriangles, device.draws[0].range.topology);
}

// Without caller indices nothing has to be dropped: the draw is repeated with a higher baseVertex
// over the same index range. 40,000 vertices give two runs of 16,384 and one of 7,232, whose 1,808
// quads need 10,848 indices.
TEST_F(DynamicVBOTest, UnindexedQuadsDrawInRunsOverTheSameIndices)
{
    struct Case
    {
        uint32_t vertices;
        std::vector<uint32_t> runVertices;
        std::vector<uint32_t> runIndices;
    };
    const Case cases[] = {
        {40000, {16384, 16384, 7232}, {24576, 24576, 10848}},
        // The last two vertices make no quad.
        {6, {6}, {6}},
    };
    for (const Case& c : cases)
    {
        device.draws.clear();
        void* vertices = nullptr;
        ASSERT_TRUE(vbo->GetChunk(12, c.vertices, 2, 0, kPrimitiveQuads, &vertices, nullptr));
        vbo->ReleaseChunk(c.vertices, 0);
        // Dividing first drops an incomplete quad: 6 / 4 * 6 = 6. For 40,000 vertices the total is
        // 60,000, the sum over the three runs.
        EXPECT_EQ(c.vertices / 4 * 6, vbo->GetIndexCount());
        vbo->DrawChunk(nullptr);
        ASSERT_EQ(c.runVertices.size(), device.draws.size()) << c.vertices;
        uint32_t base = 0;
        for (size_t i = 0; i < device.draws.size(); ++i)
        {
            const DrawBuffersRange& range = device.draws[i].range;
            EXPECT_EQ(c.runVertices[i], range.vertexCount) << c.vertices << " run " << i;
            EXPECT_EQ(c.runIndices[i], range.indexCount) << c.vertices << " run " << i;
            EXPECT_EQ(base, range.baseVertex) << c.vertices << " run " << i;
            EXPECT_EQ(0u, range.firstIndexByte);
            base += range.vertexCount;
        }
        const uint16_t* triangles = IndexBytes();
        // The second quad is present in the six-vertex case too, although only one quad is drawn
        // there.
        EXPECT_EQ((std::vector<uint16_t>{4, 5, 6, 4, 6, 7}), std::vector<uint16_t>(triangles + 6, triangles + 12));
    }
    EXPECT_TRUE(s_Warnings.empty());
}

// Quad indices of four bytes are refused only when they would need conversion; with native quads,
// or as triangles, they pass. A refusal must leave the topology at -1 and both pointers null.
TEST_F(DynamicVBOTest, RefusedChunksLeaveNoTopology)
{
    struct Case
    {
        const char* what;
        uint32_t indexSize;
        uint32_t indexCount;
        GfxPrimitiveType topology;
        bool nativeQuads;
        bool granted;
    };
    const Case cases[] = {
        {"4-byte quad indices without quads", 4, 8, kPrimitiveQuads, false, false},
        {"4-byte quad indices with quads", 4, 8, kPrimitiveQuads, true, true},
        {"4-byte triangle indices", 4, 6, kPrimitiveTriangles, false, true},
    };
    for (const Case& c : cases)
    {
        // Overrides the value from SetUp for this case; TearDown restores the saved one however
        // the loop ends.
        GetGraphicsCapsForUpdate().hasNativeQuads = c.nativeQuads;
        void* vertices = nullptr;
        void* indices = nullptr;
        EXPECT_EQ(c.granted, vbo->GetChunk(12, 8, c.indexSize, c.indexCount, c.topology, &vertices, &indices)) << c.what;
        EXPECT_EQ(c.granted ? int32_t(c.topology) : -1, vbo->GetTopology()) << c.what;
        EXPECT_EQ(c.granted, vertices != nullptr && indices != nullptr) << c.what;
    }
    // An empty chunk reserves nothing and draws nothing.
    device.ClearCalls();
    // Starts as a non-null pointer, its own address, so the check below proves that GetChunk
    // cleared it.
    void* vertices = &vertices;
    EXPECT_TRUE(vbo->GetChunk(12, 0, 2, 0, kPrimitiveTriangles, &vertices, nullptr));
    EXPECT_EQ(nullptr, vertices);
    vbo->ReleaseChunk(0, 0);
    vbo->DrawChunk(nullptr);
    EXPECT_EQ(0u, device.CountCalls("CreateScratchBuffer"));
    EXPECT_EQ(0u, device.CountCalls("DrawBuffers"));
}

// A request for one byte still creates a buffer of 1 << 20 bytes. The next request does not fit,
// so that buffer is deleted and one of exactly 2 << 20 takes its place, after which the first
// handle must no longer be used.
TEST_F(DynamicVBOTest, ABufferTooSmallIsReplacedByOneOfTheSize)
{
    DynamicBufferHandle first = AcquireThreadDynamicBuffer(device, kDynamicBufferVertex, 1, 16);
    ASSERT_NE(nullptr, first.buffer);
    EXPECT_EQ(1u << 20, first.buffer->GetDesc().size);
    device.ClearCalls();
    DynamicBufferHandle grown = AcquireThreadDynamicBuffer(device, kDynamicBufferVertex, 2u << 20, 1);
    EXPECT_EQ(1u, device.CountCalls("DeleteBuffer"));
    EXPECT_EQ(2u << 20, grown.buffer->GetDesc().size);
    EXPECT_EQ(0u, GetDynamicBufferHandleOffset(grown));
    vbo->ReleaseBuffers();
    EXPECT_EQ(nullptr, GetThreadDynamicBuffers().vertex.buffer);
}

// A handle recorded on one thread and resolved on another must lead to the resolving thread's own
// buffer. Each worker therefore reserves first and then resolves the handle made on the main
// thread.
TEST_F(DynamicVBOTest, ThreadsReserveTheirOwnBuffers)
{
    DynamicBufferHandle handles[2];
    DynamicBufferHandle resolved[2];
    DynamicBufferHandle recordedHere = AcquireThreadDynamicBuffer(device, kDynamicBufferIndex, 64, 2);
    std::thread threads[2];
    // The number t is captured by value because the loop goes on changing it. Each thread writes
    // only its own array slots, and these are read after both have been joined.
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&, t] {
            handles[t] = AcquireThreadDynamicBuffer(device, kDynamicBufferIndex, 100 + t, 2);
            resolved[t] = ResolveDynamicBufferHandle(recordedHere);
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(nullptr, handles[0].buffer);
    ASSERT_NE(nullptr, handles[1].buffer);
    EXPECT_NE(handles[0].buffer, handles[1].buffer);
    EXPECT_NE(recordedHere.buffer, handles[0].buffer);
    for (int t = 0; t < 2; ++t)
        EXPECT_EQ(handles[t].buffer, resolved[t].buffer);
    vbo->ReleaseBuffers();
}

// Sizes go up to the next power of two: 70,000 is above 65,536 and becomes 131,072, and 3,000
// becomes 4,096. Both buffers last until the graphics jobs of the frame end.
TEST_F(DynamicVBOTest, TransientBuffersAreRoundedAndGoBackAtTheEndOfTheFrame)
{
    DynamicBufferHandle vertices = AllocateTransientGfxBuffer(device, kDynamicBufferVertex, 70000);
    DynamicBufferHandle indices = AllocateTransientGfxBuffer(device, kDynamicBufferIndex, 3000);
    ASSERT_NE(nullptr, vertices.buffer);
    ASSERT_NE(nullptr, indices.buffer);
    EXPECT_EQ(1, vertices.transient);
    EXPECT_EQ(131072u, vertices.buffer->GetDesc().size);
    EXPECT_EQ(4096u, indices.buffer->GetDesc().size);
    EXPECT_EQ(0u, GetDynamicBufferHandleOffset(vertices));
    // A transient handle resolves to the buffer it already names, unlike the per-thread handles
    // above.
    EXPECT_EQ(vertices.buffer, ResolveDynamicBufferHandle(vertices).buffer);
    EXPECT_EQ(2u, GetTransientGfxBufferCount());
    device.ClearCalls();
    // Ending the frame must delete both buffers and bring the count to zero; the log was cleared
    // just before, so the two deletions belong to this call.
    device.EndGraphicsJobsNow();
    EXPECT_EQ(0u, GetTransientGfxBufferCount());
    EXPECT_EQ(2u, device.CountCalls("DeleteBuffer"));
    ReleaseAllDynamicBuffers();
}
