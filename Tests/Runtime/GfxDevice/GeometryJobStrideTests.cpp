#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
void WriteNothing(GeometryJobRequest*, uint32_t) {}

// Jobs of different vertex sizes in one buffer (a buffer of no stride of its own) each start on a
// boundary of their own element size; a request without one takes the buffer's.
TEST(GeometryJobStrideTest, EachRequestIsAlignedToItsOwnElementSize)
{
    RecordingGfxDevice device;
    GfxBufferDesc desc;
    desc.size = 1024;
    GfxBuffer* vertices = device.CreateBuffer(desc);
    desc.stride = 2;
    GfxBuffer* indices = device.CreateBuffer(desc);
    GeometryJobRequest requests[3];
    requests[0].vertexSize = 5 * 36;
    requests[0].vertexStride = 36;
    requests[0].indexSize = 3 * 2;
    requests[0].indexStride = 2;
    requests[1].vertexSize = 2 * 68;
    requests[1].vertexStride = 68;
    requests[1].indexSize = 6 * 4;
    requests[1].indexStride = 4;
    requests[2].vertexSize = 8;
    requests[2].indexSize = 2;
    GeometryJobFence fence = kGeometryJobNone;
    device.ScheduleGeometryJobs(fence, &WriteNothing, nullptr, nullptr, requests, 3, vertices, indices);
    EXPECT_EQ(0u, requests[0].vertexOffset);
    EXPECT_EQ(204u, requests[1].vertexOffset);
    EXPECT_EQ(8u, requests[1].indexOffset);
    EXPECT_EQ(340u, requests[2].vertexOffset);
    EXPECT_EQ(32u, requests[2].indexOffset);
    device.EndGeometryJob(fence);
    device.DeleteBuffer(vertices);
    device.DeleteBuffer(indices);
}
} // namespace
