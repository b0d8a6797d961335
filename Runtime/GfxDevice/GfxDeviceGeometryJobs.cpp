/*
 * Runs caller-supplied functions that fill vertex and index memory, as jobs where a job queue
 * exists and directly otherwise. Two schedulers give every request its own mapped range or
 * temporary block and record it in the GeometryJobTable entry the request names.
 * ScheduleGeometryJobs instead packs all requests into one range per buffer under a single fence,
 * using either a table entry or the device's transient geometry. The jobs read the caller's
 * request array in place, so it has to stay valid until they have run. The fence is later passed
 * to EndGeometryJob, which finishes the work on the side that issued it.
 */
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
    // The whole request array, borrowed from the caller; index picks this job's element.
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
    // The function has finished by the time this returns, so the entry needs no fence.
    if (GetJobQueue() == nullptr)
    {
        function(requests, index);
        return;
    }
    // Allocated on the heap because the job may run after this function has returned.
    GeometryJobCall* call = static_cast<GeometryJobCall*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(GeometryJobCall)));
    call->function = function;
    call->requests = requests;
    call->index = index;
    JobFence fence;
    ScheduleJob(fence, &RunGeometryJobCall, call);
    // The reference from EntryAt is used only between ReadLock and ReadUnlock, here and in the
    // schedulers below.
    table.ReadLock();
    table.EntryAt(requests[index].entry).fence = fence;
    table.ReadUnlock();
}

// One schedule of jobs that share a vertex and an index buffer: what its jobs and its completion read.
// The completion frees it.
struct SharedGeometryJobs
{
    GeometryJobFunction function;
    // Optional; runs once, after every job of the schedule, and receives the request count in
    // place of an index.
    GeometryJobFunction combine;
    GeometryJobRequest* requests;
    int32_t count;
};

void RunSharedGeometryJob(void* userData, unsigned index)
{
    const SharedGeometryJobs* shared = static_cast<const SharedGeometryJobs*>(userData);
    shared->function(shared->requests, index);
}

void FinishSharedGeometryJobs(void* userData)
{
    SharedGeometryJobs* shared = static_cast<SharedGeometryJobs*>(userData);
    // The combine function may free the requests, so nothing after it may touch them; only the
    // shared block itself is left to free.
    if (shared->combine != nullptr)
        shared->combine(shared->requests, uint32_t(shared->count));
    VZ_FREE(kMemTempJobAlloc, shared);
}

// Rounds up to any multiple, not just powers of two: offset 50 with alignment 12 gives 61 / 12 *
// 12 = 60. Alignments 0 and 1 leave the offset alone, which also avoids dividing by zero.
uint64_t AlignUp(uint64_t offset, uint32_t alignment)
{
    return alignment <= 1 ? offset : (offset + alignment - 1) / alignment * alignment;
}

// Gives each request its offsets, every one on a boundary of its own element size (the buffer's
// unless the request names one), and answers the totals; false when they do not fit a 32-bit size.
bool LayOutSharedRanges(GeometryJobRequest* requests, int32_t count, uint32_t vertexAlignment, uint32_t indexAlignment,
                        uint32_t& vertexTotal, uint32_t& indexTotal)
{
    // Kept in 64 bits so that an end past the 32-bit limit is seen by the test below instead of
    // wrapping. For example, 36 bytes of stride 12 followed by 32 bytes of stride 16 are placed at
    // 0 and 48, for a total of 80.
    uint64_t vertexEnd = 0, indexEnd = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobRequest& request = requests[i];
        const uint64_t vertexOffset =
            AlignUp(vertexEnd, request.vertexStride != 0 ? request.vertexStride : vertexAlignment);
        const uint64_t indexOffset = AlignUp(indexEnd, request.indexStride != 0 ? request.indexStride : indexAlignment);
        vertexEnd = vertexOffset + request.vertexSize;
        indexEnd = indexOffset + request.indexSize;
        // On failure the totals are not written and earlier requests already have offsets; the
        // caller then acquires no memory, so those offsets go unused.
        if (vertexEnd > UINT32_MAX || indexEnd > UINT32_MAX)
            return false;
        request.vertexOffset = uint32_t(vertexOffset);
        request.indexOffset = uint32_t(indexOffset);
    }
    vertexTotal = uint32_t(vertexEnd);
    indexTotal = uint32_t(indexEnd);
    return true;
}

void HandOutSharedRanges(GeometryJobRequest* requests, int32_t count, uint8_t* vertices, uint8_t* indices)
{
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobRequest& request = requests[i];
        // Pointer and size go together: a request without memory or without bytes to write gets
        // null and 0, so a job can test either one.
        const bool hasVertices = vertices != nullptr && request.vertexSize != 0;
        const bool hasIndices = indices != nullptr && request.indexSize != 0;
        request.outVertices = hasVertices ? vertices + request.vertexOffset : nullptr;
        request.outVertexSize = hasVertices ? request.vertexSize : 0;
        request.outIndices = hasIndices ? indices + request.indexOffset : nullptr;
        request.outIndexSize = hasIndices ? request.indexSize : 0;
    }
}

int32_t LargestEntry(const GeometryJobRequest* requests, int32_t count)
{
    // Stays -1 when no request names an entry, as negative entries stand for none.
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
    // Makes room up to the highest entry first, so that every EntryAt below refers to an existing
    // slot.
    table.EnsureEntry(LargestEntry(requests, count));
    for (int32_t i = 0; i < count; ++i)
    {
        GeometryJobRequest& request = requests[i];
        // Clears results of an earlier use, also for requests without an entry, which get neither
        // memory nor a job.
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
    // Runs once per request on the calling thread, before the first job is scheduled.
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
        // The entry is marked active even if neither buffer could be mapped, because the job is
        // still scheduled and its fence is stored there.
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
        // A size of zero allocates nothing and leaves the pointer null.
        void* vertices = request.vertexSize != 0 ? VZ_MALLOC_ALIGNED(kMemTempJobAlloc, request.vertexSize, 16) : nullptr;
        void* indices = request.indexSize != 0 ? VZ_MALLOC_ALIGNED(kMemTempJobAlloc, request.indexSize, 16) : nullptr;
        table.ReadLock();
        GeometryJobTable::Entry& entry = table.EntryAt(request.entry);
        entry.kind = GeometryJobTable::kTemporaryMemory;
        entry.active = true;
        // For temporary memory the target is the allocated block, with the request's buffer kept
        // beside it; for a buffer-backed entry the target is the buffer itself.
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

// Works in a fixed order: lay out the ranges, acquire the memory, hand out the pointers, schedule,
// then record the fence. Even when the layout or the memory fails, the jobs and the combine
// function still run, so the combine function can release what the caller handed over.
void GfxDevice::ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction jobFunction,
                                     GeometryJobFunction combineFunction, GeometryJobFenceCallback fenceCallback,
                                     GeometryJobRequest* requests, int32_t count, GfxBuffer* vertexBuffer,
                                     GfxBuffer* indexBuffer)
{
    // Set first so that the early return leaves the caller a fence with nothing behind it.
    fence = kGeometryJobNone;
    if (jobFunction == nullptr || requests == nullptr || count <= 0)
    {
        // The caller handed its requests over all the same; what the combine function frees goes now.
        if (combineFunction != nullptr)
            combineFunction(requests, uint32_t(count > 0 ? count : 0));
        return;
    }

    // Transient memory is used only when both buffers are absent. With just one buffer given, the
    // other kind of data gets null pointers.
    const bool transient = vertexBuffer == nullptr && indexBuffer == nullptr;
    const uint32_t vertexAlignment = vertexBuffer != nullptr
                                         ? vertexBuffer->GetDesc().stride
                                         : m_TransientGeometry.GetStride(TransientGeometry::kVertices);
    const uint32_t indexAlignment = indexBuffer != nullptr ? indexBuffer->GetDesc().stride
                                                           : m_TransientGeometry.GetStride(TransientGeometry::kIndices);
    // These starting values also serve a failed layout, which leaves the totals at 0 and both
    // pointers null.
    uint32_t vertexTotal = 0, indexTotal = 0;
    uint8_t* vertices = nullptr;
    uint8_t* indices = nullptr;
    if (LayOutSharedRanges(requests, count, vertexAlignment, indexAlignment, vertexTotal, indexTotal))
    {
        // One write per buffer covers every job's range.
        if (transient)
            m_TransientGeometry.Acquire(vertexTotal, indexTotal, vertices, indices);
        else
        {
            if (vertexBuffer != nullptr && vertexTotal != 0)
                vertices = static_cast<uint8_t*>(BeginBufferWrite(vertexBuffer, 0, vertexTotal));
            if (indexBuffer != nullptr && indexTotal != 0)
                indices = static_cast<uint8_t*>(BeginBufferWrite(indexBuffer, 0, indexTotal));
        }
    }
    // A job whose memory could not be had finds null pointers and writes nothing.
    HandOutSharedRanges(requests, count, vertices, indices);

    JobFence jobs;
    if (GetJobQueue() == nullptr)
    {
        // The callback comes before the jobs and gets an empty fence, as there is nothing to wait
        // for; it must also precede the combine function, which may free the requests.
        if (fenceCallback != nullptr)
            fenceCallback(requests, jobs);
        for (int32_t i = 0; i < count; ++i)
            jobFunction(requests, uint32_t(i));
        if (combineFunction != nullptr)
            combineFunction(requests, uint32_t(count));
    }
    else
    {
        // Lives on the heap because the jobs outlast this call; FinishSharedGeometryJobs frees it
        // even when there is no combine function.
        SharedGeometryJobs* shared =
            static_cast<SharedGeometryJobs*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(SharedGeometryJobs)));
        shared->function = jobFunction;
        shared->combine = combineFunction;
        shared->requests = requests;
        shared->count = count;
        if (fenceCallback == nullptr)
            ScheduleJobForEach(jobs, &RunSharedGeometryJob, shared, count, &FinishSharedGeometryJobs);
        else
        {
            // The callback may read the requests, which the combine function may free: the combine job
            // is scheduled only once the callback has returned.
            JobFence items;
            ScheduleJobForEach(items, &RunSharedGeometryJob, shared, count);
            // The callback receives the fence of the filling jobs only, not of the combine step.
            fenceCallback(requests, items);
            // From here on, jobs covers the filling jobs and the combine step after them, just as
            // in the branch without a callback.
            ScheduleJobDepends(jobs, &FinishSharedGeometryJobs, shared, items);
        }
    }

    if (transient)
    {
        // Needs no finishing, so no entry: its draws wait for the jobs and copy the memory out.
        fence = m_TransientGeometry.SetWriter(jobs);
        return;
    }
    GeometryJobTable& table = GeometryJobTable::Get();
    // Unlike the per-request schedulers, which use the entries their requests name, this takes one
    // fresh entry for the whole group.
    const GeometryJobFence entry = table.AllocateEntryIndex();
    table.EnsureEntry(entry);
    table.ReadLock();
    GeometryJobTable::Entry& slot = table.EntryAt(entry);
    slot.kind = GeometryJobTable::kBufferBacked;
    slot.fence = jobs;
    slot.active = true;
    // A buffer that was not mapped is left out, so the entry names only buffers with a write in
    // progress.
    slot.vertexTarget = vertices != nullptr ? vertexBuffer : nullptr;
    slot.vertexBytes = int32_t(vertexTotal);
    slot.indexTarget = indices != nullptr ? indexBuffer : nullptr;
    slot.indexBytes = int32_t(indexTotal);
    // Only temporary-memory entries name a separate buffer here.
    slot.vertexBuffer = slot.indexBuffer = nullptr;
    table.ReadUnlock();
    // The caller's fence is simply the entry's index in the table.
    fence = entry;
}

void GfxDevice::EndGeometryJob(GeometryJobFence& fence)
{
    // Transient fences have no table entry, so they must be sorted out before the table is asked
    // to complete one.
    if (IsTransientGeometryJob(fence))
    {
        m_TransientGeometry.End(fence);
        return;
    }
    GeometryJobTable::Get().CompleteEntry(*this, fence);
}

// Completes table entries 0 to count - 1, in order; transient geometry is not touched.
void GfxDevice::EndAllGeometryJobs(int32_t count)
{
    GeometryJobTable& table = GeometryJobTable::Get();
    for (int32_t i = 0; i < count; ++i)
    {
        // A separate copy keeps the loop counter apart from the fence given to CompleteEntry.
        GeometryJobFence entry = i;
        table.CompleteEntry(*this, entry);
    }
}
