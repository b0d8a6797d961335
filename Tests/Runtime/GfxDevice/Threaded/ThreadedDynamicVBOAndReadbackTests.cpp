/*
 * Checks the dynamic vertex buffer and asynchronous read-back of a client device against a real
 * device that records what reaches it. Chunks are filled on the calling thread, sent on release
 * and drawn by the worker, where a counting buffer keeps their bytes. Read-back submits are
 * numbered, and the device can hold one of them so that a test sees the state in between. In
 * threaded runs, tests call FinishRendering before reading what the worker wrote, except where
 * semaphores order the two threads.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Threads/Semaphore.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

namespace
{
// The recording device with a switchable valid state and a read-back whose submits can be held.
class ReadbackGfxDevice : public RecordingGfxDevice
{
public:
    // Makes the device's dynamic buffer a CountingDynamicVBO, which the cast in RealVBO depends
    // on.
    ReadbackGfxDevice() { SetDynamicVBOFactory(&CountingDynamicVBO::Create); }

    bool IsValidState() override { return valid; }
    void SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request,
                             int32_t requestNumber) override
    {
        // Noted before a possible hold, so a held submit is already in the list while it waits.
        submittedNumbers.push_back(requestNumber);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&request);
        // Keeps the request's 56 raw bytes, so a test can tell that they crossed the threads
        // unchanged.
        lastRequest.assign(bytes, bytes + 56);
        if (requestNumber == heldRequest)
        {
            // Signalled before blocking: once the test has seen it, the worker is inside this
            // submit and has finished the ones before it.
            entered.Signal();
            release.WaitForSignal();
        }
        if (data != nullptr)
            data->status = requestNumber == 1 ? GfxAsyncReadbackData::kStatusDone : finalStatus;
    }

    bool valid = true;
    // The submit with this number waits for `release` after signalling `entered`.
    int32_t heldRequest = -1;
    // Given to every submit except number 1, which always ends as done, so that the answers of two
    // submits can be told apart.
    int32_t finalStatus = GfxAsyncReadbackData::kStatusDone;
    Semaphore entered;
    Semaphore release;
    // Written by the render thread; read once the threads have met.
    std::vector<int32_t> submittedNumbers;
    std::vector<uint8_t> lastRequest;
};

// Since 7 times 256 is a multiple of 256, the values would repeat every 256 bytes without the
// shifted term. With seed 3, byte 0 is 3 but byte 256 is 4, so a block copied to the wrong place
// shows.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

class ThreadedClientFixture : public ::testing::Test
{
protected:
    // Called by each test rather than by SetUp, since stream size and mode differ. A stream size
    // below the chunk size forces the data through in pieces.
    void Start(int32_t streamSize = 0x100000, int32_t mode = kGfxThreadingModeThreaded)
    {
        m_Mode = GetCurrentGfxThreadingMode();
        SetGfxThreadingMode(mode);
        client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, streamSize, nullptr);
        real = VZ_NEW(ReadbackGfxDevice, kMemGfxDevice)();
        client->AttachRealDevice(real);
        SetRealGfxDevice(real);
        if (mode != kGfxThreadingModeNonThreadedClient)
            client->GetWorker()->Startup();
    }
    void TearDown() override
    {
        // A test that never called Start has no client and no saved mode to restore.
        if (client == nullptr)
            return;
        VZ_DELETE(client, kMemGfxDevice);
        SetGfxThreadingMode(m_Mode);
    }
    CountingDynamicVBO& RealVBO() { return *static_cast<CountingDynamicVBO*>(real->GetDynamicVBO()); }

    GfxDeviceClient* client = nullptr;
    ReadbackGfxDevice* real = nullptr;
    int32_t m_Mode = 0;
};

class ThreadedDynamicVBOTest : public ThreadedClientFixture
{
};
class ThreadedAsyncReadbackTest : public ThreadedClientFixture
{
};

// Two static objects with equal contents: the tests compare addresses, and both outlive every
// client.
VertexDeclaration* Declaration(size_t which)
{
    static VertexDeclaration first{VertexChannelsInfo{}};
    static VertexDeclaration second{VertexChannelsInfo{}};
    return which == 0 ? &first : &second;
}
} // namespace

// A chunk is sent only if vertices were used and, when indices were asked for, indices were used
// too. Otherwise the draw after it must vanish as well.
TEST_F(ThreadedDynamicVBOTest, ReleasedChunksReachTheRealBufferOnlyWhenComplete)
{
    struct Case
    {
        const char* name;
        uint32_t vertexCount, indexCount, usedVertices, usedIndices;
        bool sent;
    };
    // Each dropped case follows a sent one, so a draw sent for it would repeat the earlier chunk.
    const Case cases[] = {
        {"vertices and indices", 5, 9, 4, 6, true},
        {"asked for indices, used none", 5, 9, 4, 0, false},
        {"no indices asked for", 3, 0, 3, 0, true},
        {"no vertices used", 3, 0, 0, 0, false},
    };
    Start();
    CountingDynamicVBO& vbo = RealVBO();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one client and one real buffer, so the records of the previous case are
        // cleared first.
        vbo.getChunkCount = 0;
        vbo.draws.clear();
        vbo.releases.clear();
        DynamicVBO& dynamic = *client->GetDynamicVBO();
        void* vertices = nullptr;
        uint16_t* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunkWith16BitIndices(12, c.vertexCount, c.indexCount, kPrimitiveTriangles, &vertices,
                                                     &indices));
        ASSERT_NE(nullptr, vertices);
        // The index pointer is handed out only when indices were asked for.
        EXPECT_EQ(c.indexCount != 0, indices != nullptr);
        const std::vector<uint8_t> vertexBytes = Pattern(12 * c.usedVertices, 3);
        if (!vertexBytes.empty())
            std::memcpy(vertices, vertexBytes.data(), vertexBytes.size());
        for (uint32_t i = 0; i < c.usedIndices; ++i)
            indices[i] = static_cast<uint16_t>(100 + i);
        dynamic.ReleaseChunk(c.usedVertices, c.usedIndices);
        dynamic.DrawChunk(Declaration(0));
        client->FinishRendering();

        EXPECT_EQ(c.sent ? 1 : 0, vbo.getChunkCount);
        ASSERT_EQ(c.sent ? 1u : 0u, vbo.draws.size());
        if (!c.sent)
            continue;
        ASSERT_EQ(1u, vbo.releases.size());
        // The real buffer is told the used counts, not the requested ones: the first case asks for
        // 5 vertices and 9 indices but releases 4 and 6, so 48 vertex bytes arrive.
        EXPECT_EQ(c.usedVertices, vbo.releases[0].vertexCount);
        EXPECT_EQ(c.usedIndices, vbo.releases[0].indexCount);
        EXPECT_TRUE(vertexBytes == vbo.draws[0].vertices);
        std::vector<uint16_t> expectedIndices;
        for (uint32_t i = 0; i < c.usedIndices; ++i)
            expectedIndices.push_back(static_cast<uint16_t>(100 + i));
        EXPECT_EQ(expectedIndices, vbo.draws[0].indices);
        EXPECT_EQ(12u, vbo.draws[0].vertexStride);
        EXPECT_EQ(Declaration(0), vbo.draws[0].declaration);
    }
}

TEST_F(ThreadedDynamicVBOTest, ChunkLargerThanTheStreamArrivesWhole)
{
    // A 64 KiB ring: the chunk only gets through in pieces that the worker copies as they come.
    Start(64 * 1024);
    // 288,000 bytes of vertices and 100,000 bytes of indices, against a ring of 65,536.
    const std::vector<uint8_t> vertexBytes = Pattern(32 * 9000, 11);
    const uint32_t indexCount = 50000;
    DynamicVBO& dynamic = *client->GetDynamicVBO();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunkWith16BitIndices(32, 9000, indexCount, kPrimitiveLines, &vertices, &indices));
    std::memcpy(vertices, vertexBytes.data(), vertexBytes.size());
    std::vector<uint16_t> indexValues(indexCount);
    // The values wrap at 16 bits, so index 21,846 holds 2. The comparison uses the same wrapped
    // values.
    for (uint32_t i = 0; i < indexCount; ++i)
        indexValues[i] = static_cast<uint16_t>(i * 3);
    std::memcpy(indices, indexValues.data(), indexCount * 2);
    dynamic.ReleaseChunk(9000, indexCount);
    dynamic.DrawChunk(Declaration(1));
    client->FinishRendering();

    CountingDynamicVBO& vbo = RealVBO();
    ASSERT_EQ(1u, vbo.draws.size());
    EXPECT_EQ(kPrimitiveLines, vbo.draws[0].topology);
    EXPECT_TRUE(vertexBytes == vbo.draws[0].vertices);
    EXPECT_TRUE(indexValues == vbo.draws[0].indices);
}

TEST_F(ThreadedDynamicVBOTest, EveryDrawCarriesTheDeclarationItWasGiven)
{
    Start();
    DynamicVBO& dynamic = *client->GetDynamicVBO();
    void* vertices = nullptr;
    // Two vertices of 8 bytes, which are the 16 bytes filled below. One release serves both draws,
    // so the second must still see this data.
    ASSERT_TRUE(dynamic.GetChunk(8, 2, 0, 0, kPrimitiveTriangleStrip, &vertices, nullptr));
    std::memset(vertices, 0x5A, 16);
    dynamic.ReleaseChunk(2, 0);
    // Whatever the caller holds changes before the worker gets to the first draw.
    VertexDeclaration* current = Declaration(0);
    dynamic.DrawChunk(current);
    current = Declaration(1);
    dynamic.DrawChunk(current);
    client->FinishRendering();

    CountingDynamicVBO& vbo = RealVBO();
    ASSERT_EQ(2u, vbo.draws.size());
    EXPECT_EQ(Declaration(0), vbo.draws[0].declaration);
    EXPECT_EQ(Declaration(1), vbo.draws[1].declaration);
    EXPECT_EQ(std::vector<uint8_t>(16, 0x5A), vbo.draws[1].vertices);
}

TEST_F(ThreadedDynamicVBOTest, InvalidDeviceConsumesTheChunkAndTheNextCommandParses)
{
    Start(64 * 1024);
    // Set before any buffer command is sent, so the worker finds the device invalid for all of
    // them.
    real->valid = false;
    DynamicVBO& dynamic = *client->GetDynamicVBO();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // Above one 4,096-byte block on both sides.
    ASSERT_TRUE(dynamic.GetChunkWith16BitIndices(16, 1000, 3000, kPrimitiveTriangles, &vertices, &indices));
    // 1,000 vertices of 16 bytes and 3,000 indices of 2 bytes fill both areas exactly.
    std::memset(vertices, 0x77, 16000);
    std::memset(indices, 0x11, 6000);
    LoggedMessages log;
    dynamic.ReleaseChunk(1000, 3000);
    dynamic.DrawChunk(Declaration(0));
    dynamic.ReleasePendingBuffers();
    GfxRectInt rect;
    rect.x = 7;
    rect.height = 9;
    client->SetViewport(rect);
    client->FinishRendering();

    CountingDynamicVBO& vbo = RealVBO();
    EXPECT_EQ(0, vbo.getChunkCount);
    EXPECT_EQ(0, vbo.drawChunkCount);
    // Releasing pending buffers is passed on even though the device is invalid; only the chunk and
    // its draw are held back.
    EXPECT_EQ(1, vbo.releasePendingCount);
    ASSERT_NE(nullptr, real->FindCall("SetViewport"));
    // Correct arguments show that the worker consumed exactly the chunk's bytes. Had it left some
    // or taken too many, this command would be read from the wrong place.
    EXPECT_EQ("7 0 0 9", real->FindCall("SetViewport")->arguments);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(ThreadedDynamicVBOTest, ChunkBeyondWhatTheStreamCanCarryIsRefused)
{
    Start();
    DynamicVBO& dynamic = *client->GetDynamicVBO();
    // Starting from non-null pointers proves that a refusal clears both outputs.
    void* vertices = &dynamic;
    void* indices = &dynamic;
    // 4 GiB of vertices: the stream's byte counts are 32-bit.
    EXPECT_FALSE(dynamic.GetChunk(0x10000, 0x10000, 2, 3, kPrimitiveTriangles, &vertices, &indices));
    EXPECT_EQ(nullptr, vertices);
    EXPECT_EQ(nullptr, indices);
    // After a refusal there is no chunk to draw, so this must send nothing.
    dynamic.DrawChunk(Declaration(0));
    client->FinishRendering();
    EXPECT_EQ(0, RealVBO().getChunkCount);
    EXPECT_EQ(0, RealVBO().drawChunkCount);
}

TEST_F(ThreadedDynamicVBOTest, ForwardingClientUsesTheRealBufferAtOnce)
{
    Start(0, kGfxThreadingModeNonThreadedClient);
    CountingDynamicVBO& vbo = RealVBO();
    DynamicVBO& dynamic = *client->GetDynamicVBO();
    EXPECT_NE(&vbo, &dynamic);
    void* vertices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(4, 3, 0, 0, kPrimitivePoints, &vertices, nullptr));
    // Already counted without a FinishRendering, since no worker or stream lies between. The
    // client still hands out a wrapper rather than the real buffer itself.
    EXPECT_EQ(1, vbo.getChunkCount);
    std::memset(vertices, 0x42, 12);
    dynamic.ReleaseChunk(3, 0);
    dynamic.DrawChunk(Declaration(1));
    ASSERT_EQ(1u, vbo.draws.size());
    EXPECT_EQ(std::vector<uint8_t>(12, 0x42), vbo.draws[0].vertices);
}

// Uses the held second submit to look at the moment when one answer is in and another is
// outstanding.
TEST_F(ThreadedAsyncReadbackTest, TwoSubmitsStayInFlightUntilTheSecondIsAnswered)
{
    Start();
    // Both settings must be in place before the first submit, as the worker reads them during it.
    real->heldRequest = 2;
    real->finalStatus = 7;
    GfxAsyncReadbackData* data = client->CreateAsyncReadbackData();
    ASSERT_NE(nullptr, data);
    // New data counts as failed until something has been submitted for it.
    EXPECT_EQ(GfxAsyncReadbackData::kStatusFailed, data->status);
    alignas(8) uint8_t request[56];
    for (size_t i = 0; i < sizeof(request); ++i)
        request[i] = static_cast<uint8_t>(200 - i);
    const GfxAsyncReadbackRequest& asRequest = *reinterpret_cast<const GfxAsyncReadbackRequest*>(request);
    client->SubmitAsyncReadback(data, asRequest, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusPending, data->status);
    client->SubmitAsyncReadback(data, asRequest, 0);
    // The first has finished with status 0 and is published; the second is held in the device.
    real->entered.WaitForSignal();
    // Passing false asks for no blocking; a blocking wait would hang here, because the worker
    // stays held until the signal below.
    client->WaitAsyncReadback(data, false, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusPending, data->status);

    // Must come before FinishRendering, which waits for the worker and so would never return while
    // the submit is held.
    real->release.Signal();
    client->FinishRendering();
    client->WaitAsyncReadback(data, false, 0);
    // The second submit's answer, not the 0 left by the first.
    EXPECT_EQ(7, data->status);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), real->submittedNumbers);
    EXPECT_TRUE(std::vector<uint8_t>(request, request + 56) == real->lastRequest);
    client->DeleteAsyncReadbackData(data);
}

TEST_F(ThreadedAsyncReadbackTest, WaitReturnsTheAnswerAndDeleteReachesTheRealDevice)
{
    Start();
    GfxAsyncReadbackData* data = client->CreateAsyncReadbackData();
    alignas(8) uint8_t request[56] = {};
    client->SubmitAsyncReadback(data, *reinterpret_cast<const GfxAsyncReadbackRequest*>(request), 0);
    // Passing true blocks until the answer is there, so the status can be checked without
    // FinishRendering.
    client->WaitAsyncReadback(data, true, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusDone, data->status);
    client->DeleteAsyncReadbackData(data);
    // The delete is carried out by the worker, so the counts are read only after it has caught up.
    client->FinishRendering();
    EXPECT_EQ(1u, real->CountCalls("CreateAsyncReadbackData"));
    // When the render thread has already published the answer the client sends no wait at all.
    EXPECT_GE(1u, real->CountCalls("WaitAsyncReadback"));
    EXPECT_EQ(1u, real->CountCalls("DeleteAsyncReadbackData"));
}
