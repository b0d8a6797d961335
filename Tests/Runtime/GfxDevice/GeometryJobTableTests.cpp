#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
TEST(GeometryJobTableTest, GrowsInStepsOf128)
{
    GeometryJobTable table;
    EXPECT_EQ(0u, table.GetEntryCount());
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
    EXPECT_LE(768u, GeometryJobTable::Get().GetEntryCount());

    GeometryJobFence first = 700;
    device.EndGeometryJob(first);
    EXPECT_EQ(kGeometryJobNone, first);
    device.EndAllGeometryJobs(702);
    const std::vector<uint8_t>& v = static_cast<RecordingGfxBuffer*>(vertices)->bytes;
    const std::vector<uint8_t>& i = static_cast<RecordingGfxBuffer*>(indices)->bytes;
    for (size_t b = 0; b < 64; ++b)
    {
        const uint8_t expected = b < 16 ? 1 : (b >= 32 && b < 40 ? 2 : 0);
        EXPECT_EQ(expected, v[b]) << "vertex byte " << b;
        EXPECT_EQ(b >= 8 && b < 12 ? 0x41 : 0, i[b]) << "index byte " << b;
    }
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
    table.TakeStartedJobCount();
    GeometryJobRequest request;
    request.entry = table.AllocateEntryIndex();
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
