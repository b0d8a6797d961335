#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
// What one scheduled job needs; freed by the job when it has run.
struct GeometryJobCall
{
    GeometryJobFunction function;
    GeometryJobRequest* requests;
    uint32_t index;
};

void RunGeometryJobCall(void* userData)
{
    GeometryJobCall* call = static_cast<GeometryJobCall*>(userData);
    call->function(call->requests, call->index);
    VZ_FREE(kMemTempJobAlloc, call);
}

// Schedules request index on its entry's fence; without a job queue the job runs here.
void ScheduleEntryJob(GeometryJobTable& table, GeometryJobFunction function, GeometryJobRequest* requests,
                      uint32_t index)
{
    if (GetJobQueue() == nullptr)
    {
        function(requests, index);
        return;
    }
    GeometryJobCall* call = static_cast<GeometryJobCall*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(GeometryJobCall)));
    call->function = function;
    call->requests = requests;
    call->index = index;
    JobFence fence;
    ScheduleJob(fence, &RunGeometryJobCall, call);
    table.ReadLock();
    table.EntryAt(requests[index].entry).fence = fence;
    table.ReadUnlock();
}

int32_t LargestEntry(const GeometryJobRequest* requests, int32_t count)
{
    int32_t largest = -1;
    for (int32_t i = 0; i < count; ++i)
        largest = requests[i].entry > largest ? requests[i].entry : largest;
    return largest;
}

// What both schedulers do around their memory: every request's outputs cleared, the memory of each
// request with an entry prepared, then, once all are prepared, one job per such request.
template <class PrepareRequest>
void PrepareAndScheduleGeometryJobs(GeometryJobFunction jobFunction, GeometryJobRequest* requests, int32_t count,
                                    PrepareRequest prepare)
{
    if (jobFunction == nullptr || requests == nullptr || count <= 0)
        return;
    GeometryJobTable& table = GeometryJobTable::Get();
    table.EnsureEntry(LargestEntry(requests, count));
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobRequest& request = requests[i];
        request.outVertices = request.outIndices = nullptr;
        request.outVertexSize = request.outIndexSize = 0;
        if (request.entry >= 0)
            prepare(table, request);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (requests[i].entry >= 0)
            ScheduleEntryJob(table, jobFunction, requests, uint32_t(i));
    }
}
} // namespace

void GfxDevice::ScheduleDynamicVBOGeometryJobs(GeometryJobFunction jobFunction, GeometryJobRequest* requests,
                                               int32_t count)
{
    const auto mapBuffers = [this](GeometryJobTable& table, GeometryJobRequest& request)
    {
        // A buffer that cannot be mapped leaves the job a null pointer and nothing to finish.
        void* vertices = request.vertexBuffer != nullptr
                             ? BeginBufferWrite(request.vertexBuffer, request.vertexOffset, request.vertexSize)
                             : nullptr;
        void* indices = request.indexBuffer != nullptr
                            ? BeginBufferWrite(request.indexBuffer, request.indexOffset, request.indexSize)
                            : nullptr;
        table.ReadLock();
        GeometryJobTable::Entry& entry = table.EntryAt(request.entry);
        entry.kind = GeometryJobTable::kBufferBacked;
        entry.active = true;
        if (vertices != nullptr)
        {
            entry.vertexTarget = request.vertexBuffer;
            entry.vertexBytes = int32_t(request.vertexSize);
            request.outVertices = vertices;
            request.outVertexSize = request.vertexSize;
        }
        if (indices != nullptr)
        {
            entry.indexTarget = request.indexBuffer;
            entry.indexBytes = int32_t(request.indexSize);
            request.outIndices = indices;
            request.outIndexSize = request.indexSize;
        }
        table.ReadUnlock();
    };
    PrepareAndScheduleGeometryJobs(jobFunction, requests, count, mapBuffers);
}

void GfxDevice::ScheduleTempMemoryGeometryJobs(GeometryJobFunction jobFunction, GeometryJobRequest* requests,
                                               int32_t count)
{
    const auto allocateMemory = [](GeometryJobTable& table, GeometryJobRequest& request)
    {
        void* vertices = request.vertexSize != 0 ? VZ_MALLOC_ALIGNED(kMemTempJobAlloc, request.vertexSize, 16) : nullptr;
        void* indices = request.indexSize != 0 ? VZ_MALLOC_ALIGNED(kMemTempJobAlloc, request.indexSize, 16) : nullptr;
        table.ReadLock();
        GeometryJobTable::Entry& entry = table.EntryAt(request.entry);
        entry.kind = GeometryJobTable::kTemporaryMemory;
        entry.active = true;
        entry.vertexTarget = vertices;
        entry.vertexBytes = int32_t(request.vertexSize);
        entry.vertexBuffer = request.vertexBuffer;
        entry.indexTarget = indices;
        entry.indexBytes = int32_t(request.indexSize);
        entry.indexBuffer = request.indexBuffer;
        table.ReadUnlock();
        request.outVertices = vertices;
        request.outVertexSize = vertices != nullptr ? request.vertexSize : 0;
        request.outIndices = indices;
        request.outIndexSize = indices != nullptr ? request.indexSize : 0;
    };
    PrepareAndScheduleGeometryJobs(jobFunction, requests, count, allocateMemory);
}

void GfxDevice::EndGeometryJob(GeometryJobFence& fence)
{
    GeometryJobTable::Get().CompleteEntry(*this, fence);
}

void GfxDevice::EndAllGeometryJobs(int32_t count)
{
    GeometryJobTable& table = GeometryJobTable::Get();
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobFence entry = i;
        table.CompleteEntry(*this, entry);
    }
}
