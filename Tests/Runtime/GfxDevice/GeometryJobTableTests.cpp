/*
 * Tests how geometry jobs are entered in the process-wide job table, run, and ended by a fence.
 * Jobs get their output ranges from mapped buffers, from temporary memory uploaded at the frame
 * end, or from transient memory that is drawn in chunks. Small job functions write bytes that
 * depend on the job index, so the contents show which job wrote where. The table and the upload
 * function outlive a single test, so the tests use entry numbers of their own and the fixture
 * clears the function. Ending a fence comes before reading what the jobs wrote.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
TEST(GeometryJobTableTest, GrowsInStepsOf128)
{
    GeometryJobTable table;
    EXPECT_EQ(0u, table.GetEntryCount());
    // Index 300 needs 301 entries, which rounds up to 3 * 128 = 384. Index 383 still fits, and 384
    // is the first that needs another step.
    table.EnsureEntry(300);
    EXPECT_EQ(384u, table.GetEntryCount());
    table.EnsureEntry(383);
    EXPECT_EQ(384u, table.GetEntryCount());
    table.EnsureEntry(384);
    EXPECT_EQ(512u, table.GetEntryCount());
    table.ReadLock();
    EXPECT_FALSE(table.EntryAt(500).active);
    table.ReadUnlock();
}

TEST(GeometryJobTableTest, EndingNoneOrAnInactiveEntryDoesNothing)
{
    RecordingGfxDevice device;
    // This makes index 1000 exist without a job, whereas 1 << 30 lies far past the entries made
    // here. Both fences must be reset to none without ending a write.
    GeometryJobTable::Get().EnsureEntry(1000);
    GeometryJobFence none = kGeometryJobNone;
    device.EndGeometryJob(none);
    EXPECT_EQ(kGeometryJobNone, none);
    GeometryJobFence idle = 1000;
    GeometryJobFence unknown = 1 << 30;
    device.ClearCalls();
    device.EndGeometryJob(idle);
    device.EndGeometryJob(unknown);
    EXPECT_EQ(kGeometryJobNone, idle);
    EXPECT_EQ(kGeometryJobNone, unknown);
    EXPECT_EQ(0u, device.CountCalls("EndBufferWrite"));
}

// Each job writes bytes 1 + its index into all it was given.
void FillJob(GeometryJobRequest* requests, uint32_t index)
{
    // A request may ask for vertices alone, in which case the index pointer is null. The two base
    // values keep vertex bytes apart from index bytes: job 1 writes 2 and 0x42.
    GeometryJobRequest& request = requests[index];
    if (request.outVertices != nullptr)
        std::memset(request.outVertices, int(1 + index), request.outVertexSize);
    if (request.outIndices != nullptr)
        std::memset(request.outIndices, int(0x41 + index), request.outIndexSize);
}

class GeometryJobsTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateJobQueue("GeometryJobs", "Worker", 2); }
    void TearDown() override
    {
        // The upload function belongs to the table, not to a device, so it would otherwise still
        // be in force for later tests.
        GeometryJobTable::SetUploadFunction(nullptr);
        DestroyJobQueue();
    }
};

TEST_F(GeometryJobsTest, BufferJobsWriteTheirRangesAndEndTheWritesOnce)
{
    RecordingGfxDevice device;
    GfxBufferDesc desc;
    desc.size = 64;
    GfxBuffer* vertices = device.CreateBuffer(desc);
    GfxBuffer* indices = device.CreateBuffer(desc);
    GeometryJobRequest requests[2];
    requests[0].entry = 700;
    requests[0].vertexBuffer = vertices;
    requests[0].vertexOffset = 0;
    requests[0].vertexSize = 16;
    requests[0].indexBuffer = indices;
    requests[0].indexOffset = 8;
    requests[0].indexSize = 4;
    requests[1].entry = 701;
    requests[1].vertexBuffer = vertices;
    requests[1].vertexOffset = 32;
    requests[1].vertexSize = 8;
    device.ScheduleDynamicVBOGeometryJobs(&FillJob, requests, 2);
    // Entry 701 needs 702 entries, rounded up to 6 * 128 = 768. The table may already be larger
    // from other tests, so this is a lower bound.
    EXPECT_LE(768u, GeometryJobTable::Get().GetEntryCount());

    GeometryJobFence first = 700;
    device.EndGeometryJob(first);
    EXPECT_EQ(kGeometryJobNone, first);
    // The argument is one past the last entry used. Entry 701 ends here; entry 700 has already
    // ended and must not end its writes a second time.
    device.EndAllGeometryJobs(702);
    const std::vector<uint8_t>& v = static_cast<RecordingGfxBuffer*>(vertices)->bytes;
    const std::vector<uint8_t>& i = static_cast<RecordingGfxBuffer*>(indices)->bytes;
    for (size_t b = 0; b < 64; ++b)
    {
        const uint8_t expected = b < 16 ? 1 : (b >= 32 && b < 40 ? 2 : 0);
        EXPECT_EQ(expected, v[b]) << "vertex byte " << b;
        EXPECT_EQ(b >= 8 && b < 12 ? 0x41 : 0, i[b]) << "index byte " << b;
    }
    // Entry 700 ends a vertex and an index write, and entry 701 a vertex write only, as it has no
    // index buffer. The sizes 16, 4 and 8 show the order.
    ASSERT_EQ(3u, device.CountCalls("EndBufferWrite"));
    EXPECT_EQ("ptr,16", device.FindCall("EndBufferWrite", 0)->arguments);
    EXPECT_EQ("ptr,4", device.FindCall("EndBufferWrite", 1)->arguments);
    EXPECT_EQ("ptr,8", device.FindCall("EndBufferWrite", 2)->arguments);
    device.ClearCalls();
    GeometryJobFence again = 701;
    device.EndGeometryJob(again);
    EXPECT_EQ(0u, device.CountCalls("EndBufferWrite"));
    device.DeleteBuffer(vertices);
    device.DeleteBuffer(indices);
}

std::vector<std::vector<uint8_t>> s_Uploads;
std::vector<GfxBuffer*> s_UploadTargets;
// A plain function pointer carries no context, so the results go to file-level vectors, which the
// test clears first. The bytes are copied because the memory is temporary.
void CaptureUpload(GfxBuffer* target, const void* memory, uint32_t bytesWritten)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(memory);
    s_Uploads.emplace_back(bytes, bytes + bytesWritten);
    s_UploadTargets.push_back(target);
}

TEST_F(GeometryJobsTest, TemporaryMemoryJobsAreUploadedAtTheFrameEnd)
{
    s_Uploads.clear();
    s_UploadTargets.clear();
    GeometryJobTable::SetUploadFunction(&CaptureUpload);
    RecordingGfxDevice device;
    GeometryJobTable& table = GeometryJobTable::Get();
    // The table is shared by the whole process, so a count left by earlier tests is taken here,
    // before this test schedules its own job.
    table.TakeStartedJobCount();
    GeometryJobRequest request;
    request.entry = table.AllocateEntryIndex();
    // The address is made up and serves to recognise the target in the upload; nothing may be read
    // or written through it.
    request.vertexBuffer = reinterpret_cast<GfxBuffer*>(uintptr_t(0x100));
    request.vertexSize = 24;
    device.ScheduleTempMemoryGeometryJobs(&FillJob, &request, 1);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(request.outVertices) % 16);
    device.EndGraphicsJobsFrame(kGfxJobsSyncForce);
    ASSERT_EQ(1u, s_Uploads.size());
    EXPECT_EQ(std::vector<uint8_t>(24, 1), s_Uploads[0]);
    EXPECT_EQ(request.vertexBuffer, s_UploadTargets[0]);
    EXPECT_EQ(0, table.TakeStartedJobCount());
}
} // namespace

namespace
{
// What a shared-buffer schedule did, in the order it happened (jobs run on the workers).
struct ScheduleLog
{
    // Jobs may add events from two workers at once. The test reads the list after EndGeometryJob,
    // when the jobs have finished.
    std::mutex mutex;
    std::vector<std::string> events;
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
};
ScheduleLog* s_Log = nullptr;

void LoggedFillJob(GeometryJobRequest* requests, uint32_t index)
{
    FillJob(requests, index);
    s_Log->Add("job " + std::to_string(index));
}

void LoggedCombine(GeometryJobRequest*, uint32_t count)
{
    s_Log->Add("combine " + std::to_string(count));
}

void LoggedFenceCallback(GeometryJobRequest*, const JobFence&)
{
    s_Log->Add("fence");
}

size_t Position(const std::vector<std::string>& events, const std::string& event)
{
    // An event that is missing gets the position after the last one. A missing job therefore fails
    // the order check, and a missing combine is caught by its separate count.
    return size_t(std::find(events.begin(), events.end(), event) - events.begin());
}
} // namespace

TEST(SharedGeometryJobsTest, JobsShareOneWritePerBufferFromElementBoundariesAndCombineOnceAfterThem)
{
    for (const bool withQueue : {true, false})
    {
        SCOPED_TRACE(withQueue ? "job queue" : "no job queue");
        if (withQueue)
            CreateJobQueue("GeometryJobs", "Worker", 2);
        ScheduleLog log;
        s_Log = &log;
        RecordingGfxDevice device;
        GfxBufferDesc desc;
        desc.size = 64;
        desc.stride = 12;
        GfxBuffer* vertices = device.CreateBuffer(desc);
        desc.stride = 2;
        GfxBuffer* indices = device.CreateBuffer(desc);
        // Job 0 takes 10 bytes, so job 1 starts on the next 12-byte vertex; its 3 index bytes push job 2
        // to index byte 6.
        GeometryJobRequest requests[3];
        // Vertex jobs start at 0, 12 and 36 and end at 48; index jobs start at 0, 2 and 6 and end
        // at 8. These ends are the sizes of the one write per buffer checked below.
        const uint32_t vertexSizes[3] = {10, 24, 12};
        const uint32_t indexSizes[3] = {2, 3, 2};
        for (int i = 0; i < 3; ++i)
        {
            requests[i].vertexSize = vertexSizes[i];
            requests[i].indexSize = indexSizes[i];
        }
        GeometryJobFence fence = kGeometryJobNone;
        device.ScheduleGeometryJobs(fence, &LoggedFillJob, &LoggedCombine, &LoggedFenceCallback, requests, 3, vertices,
                                    indices);
        ASSERT_NE(kGeometryJobNone, fence);
        EXPECT_EQ(0u, requests[0].vertexOffset);
        EXPECT_EQ(12u, requests[1].vertexOffset);
        EXPECT_EQ(36u, requests[2].vertexOffset);
        EXPECT_EQ(6u, requests[2].indexOffset);
        device.EndGeometryJob(fence);

        ASSERT_EQ(2u, device.CountCalls("BeginBufferWrite"));
        EXPECT_EQ("ptr,0,48", device.FindCall("BeginBufferWrite", 0)->arguments);
        EXPECT_EQ("ptr,0,8", device.FindCall("BeginBufferWrite", 1)->arguments);
        ASSERT_EQ(2u, device.CountCalls("EndBufferWrite"));
        EXPECT_EQ("ptr,48", device.FindCall("EndBufferWrite", 0)->arguments);
        EXPECT_EQ("ptr,8", device.FindCall("EndBufferWrite", 1)->arguments);
        const std::vector<uint8_t>& v = static_cast<RecordingGfxBuffer*>(vertices)->bytes;
        // Bytes 10 and 11 are the gap before the next vertex boundary and stay zero, since no job
        // owns them.
        for (size_t b = 0; b < 48; ++b)
            EXPECT_EQ(b < 10 ? 1 : b < 12 ? 0 : b < 36 ? 2 : 3, v[b]) << "vertex byte " << b;
        const std::vector<uint8_t>& i = static_cast<RecordingGfxBuffer*>(indices)->bytes;
        EXPECT_EQ((std::vector<uint8_t>{0x41, 0x41, 0x42, 0x42, 0x42, 0, 0x43, 0x43}),
                  std::vector<uint8_t>(i.begin(), i.begin() + 8));

        // The fence callback comes before the combine function, which comes once, after every job.
        const std::vector<std::string> events = log.events;
        ASSERT_EQ(5u, events.size());
        EXPECT_EQ(1, std::count(events.begin(), events.end(), "combine 3"));
        EXPECT_LT(Position(events, "fence"), Position(events, "combine 3"));
        for (const char* job : {"job 0", "job 1", "job 2"})
            EXPECT_LT(Position(events, job), Position(events, "combine 3")) << job;
        // Without workers the jobs run one after another in index order, so the whole sequence can
        // be compared; with workers the order among jobs is open.
        if (!withQueue)
        {
            EXPECT_EQ((std::vector<std::string>{"fence", "job 0", "job 1", "job 2", "combine 3"}), events);
        }
        device.DeleteBuffer(vertices);
        device.DeleteBuffer(indices);
        if (withQueue)
            DestroyJobQueue();
        s_Log = nullptr;
    }
}

namespace
{
// Vertex job i writes 12-byte vertices whose first byte is 10 * (i + 1) + n; its indices are 0, 1, 2.
void TransientJob(GeometryJobRequest* requests, uint32_t index)
{
    // Vertex 2 of job 1 starts with 10 * 2 + 2 = 22. The indices count from the job's own first
    // vertex, so a draw range has to supply the base vertex.
    GeometryJobRequest& request = requests[index];
    uint8_t* vertices = static_cast<uint8_t*>(request.outVertices);
    for (uint32_t n = 0; n < request.outVertexSize / 12; ++n)
    {
        std::memset(vertices + 12 * n, 0, 12);
        vertices[12 * n] = uint8_t(10 * (index + 1) + n);
    }
    uint16_t* indices = static_cast<uint16_t*>(request.outIndices);
    for (uint32_t n = 0; n < request.outIndexSize / 2; ++n)
        indices[n] = uint16_t(n);
}
} // namespace

TEST_F(GeometryJobsTest, WithoutBuffersTheJobsWriteTransientGeometryThatEachDrawRangeCarriesInAChunk)
{
    RecordingGfxDevice device;
    device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
    CountingDynamicVBO& vbo = *static_cast<CountingDynamicVBO*>(device.GetDynamicVBO());
    // The reservation matches the two jobs exactly: 2 + 3 vertices of 12 bytes and 3 + 3 indices
    // of 2 bytes.
    device.ReserveTransientGeometry(TransientGeometry::kVertices, 5, 12);
    device.ReserveTransientGeometry(TransientGeometry::kIndices, 6, 2);
    GeometryJobRequest requests[2];
    requests[0].vertexSize = 2 * 12;
    requests[0].indexSize = 3 * 2;
    requests[1].vertexSize = 3 * 12;
    requests[1].indexSize = 3 * 2;
    GeometryJobFence fence = kGeometryJobNone;
    device.ScheduleGeometryJobs(fence, &TransientJob, nullptr, nullptr, requests, 2, nullptr, nullptr);
    ASSERT_NE(kGeometryJobNone, fence);

    // Each job's range as the caller plans it, from the start of the shared memory; the third reaches
    // past what the jobs wrote.
    DrawBuffersRange ranges[3];
    ranges[0].indexCount = 3;
    ranges[0].vertexCount = 2;
    ranges[1].firstIndexByte = 6;
    ranges[1].indexCount = 3;
    ranges[1].baseVertex = 2;
    ranges[1].vertexCount = 3;
    // Base vertex 4 plus 3 vertices reaches 7, but 5 were written. The range is left out, so three
    // ranges give two draws.
    ranges[2] = ranges[1];
    ranges[2].baseVertex = 4;
    GeometryJobDraw draw;
    draw.stride = 12;
    draw.ranges = ranges;
    draw.rangeCount = 3;
    // Drawing resets the fence it is given to none, so a copy is passed and the original stays
    // usable for the later draws.
    GeometryJobFence drawFence = fence;
    device.DrawGeometryJobBuffers(drawFence, draw);
    EXPECT_EQ(kGeometryJobNone, drawFence);
    ASSERT_EQ(2u, vbo.draws.size());
    const uint8_t firstBytes[2][3] = {{10, 11, 0}, {20, 21, 22}};
    for (size_t d = 0; d < 2; ++d)
    {
        SCOPED_TRACE(d);
        const CountingDynamicVBO::Draw& chunk = vbo.draws[d];
        EXPECT_EQ(d == 0 ? 2u : 3u, chunk.vertexCount);
        EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), chunk.indices);
        for (uint32_t n = 0; n < chunk.vertexCount; ++n)
            EXPECT_EQ(firstBytes[d][n], chunk.vertices[12 * n]);
    }

    // A later draw of the same jobs draws again; once another schedule has the memory, it draws nothing.
    GeometryJobFence again = fence;
    draw.rangeCount = 1;
    device.DrawGeometryJobBuffers(again, draw);
    EXPECT_EQ(3u, vbo.draws.size());
    // This schedule takes over the transient memory. The old fence must then draw nothing, leaving
    // the count at 3, while the new fence draws one range and raises it to 4.
    GeometryJobFence next = kGeometryJobNone;
    device.ScheduleGeometryJobs(next, &TransientJob, nullptr, nullptr, requests, 1, nullptr, nullptr);
    GeometryJobFence stale = fence;
    device.DrawGeometryJobBuffers(stale, draw);
    EXPECT_EQ(3u, vbo.draws.size());
    device.DrawGeometryJobBuffers(next, draw);
    EXPECT_EQ(4u, vbo.draws.size());
}
