/*
 * Culling runs in blocks: each block tests its share of the candidates and writes the survivors
 * into its own slice of the output array, then one completion step packs the slices together and
 * frees the job data. The slices follow candidate order, and packing keeps it. FillVisibleProbes
 * relies on that order to match the visible list against the candidates in a single pass.
 */
#include "Runtime/Camera/ReflectionProbeCulling.h"
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
constexpr int32_t kMinProbesPerJob = 16;

struct ProbeCullingJobData
{
    Plane planes[kMaxCullingPlanes];
    int32_t planeCount;
    const ReflectionProbeSceneData* probeData;
    const int32_t* candidates;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int32_t rangeCount;
    int32_t blockCounts[kMaxJobsPerParallelLoop];
    int32_t* outIndices;
    int32_t* outCount;
};

// The plane in the probe's frame: turned by the rows of its rotation about its position.
Plane ToProbeFrame(const Plane& plane, const Matrix4x4f& localToWorld)
{
    const Vector3f& n = plane.normal;
    const Vector3f v(n.x * localToWorld.Get(0, 0) + n.y * localToWorld.Get(0, 1) + n.z * localToWorld.Get(0, 2),
                     n.x * localToWorld.Get(1, 0) + n.y * localToWorld.Get(1, 1) + n.z * localToWorld.Get(1, 2),
                     n.x * localToWorld.Get(2, 0) + n.y * localToWorld.Get(2, 1) + n.z * localToWorld.Get(2, 2));
    // A scaled transform makes v longer or shorter than one. Normal and distance are divided by
    // the same length, so they still describe one plane.
    const float length = Magnitude(v);
    // A matrix that collapses the normal to zero has no direction to offer. The untouched plane is
    // used, which avoids dividing by zero.
    if (length == 0.0f)
        return plane;
    const float c = 1.0f / length;
    const Vector3f p = localToWorld.GetPosition();
    // The turn pivots on the probe's position p, so p keeps its signed distance to the plane. With
    // n (1,0,0), distance -5, p (2,0,0) and v (0,1,0), the new distance is -5 + 2 - 0 = -3, the
    // same as n gave at p.
    return Plane{v * c, c * (plane.distance + Dot(n, p) - Dot(v, p))};
}

void CullProbeBlock(void* userData, unsigned block)
{
    ProbeCullingJobData& data = *static_cast<ProbeCullingJobData*>(userData);
    const BlockRange& range = data.ranges[block];
    const ReflectionProbeSceneData& probes = *data.probeData;
    // Blocks share outIndices without locking. A block keeps at most rangeSize entries, so it
    // stays inside the slice that starts at its own startIndex.
    int32_t* out = data.outIndices + range.startIndex;
    int32_t kept = 0;
    Plane local[kMaxCullingPlanes];
    for (uint64_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        const int32_t index = data.candidates[i];
        const ReflectionProbeBox& box = probes.boxes[static_cast<size_t>(index)];
        const Matrix4x4f& localToWorld = probes.records[static_cast<size_t>(index)].localToWorld;
        for (int32_t p = 0; p < data.planeCount; ++p)
            local[p] = ToProbeFrame(data.planes[p], localToWorld);
        if (IntersectAABBPlanes(AABB(box.center, box.extents), local, data.planeCount))
            out[kept++] = index;
    }
    data.blockCounts[block] = kept;
}

void CompleteProbeCulling(void* userData)
{
    ProbeCullingJobData* data = static_cast<ProbeCullingJobData*>(userData);
    int32_t total = 0;
    for (int32_t b = 0; b < data->rangeCount; ++b)
    {
        // Packing happens in place. With slices at 0 and 16 that kept 3 and 5, entries 16 to 20
        // move to 3 to 7 and the total is 8. The write position never passes the read position, so
        // nothing unread is overwritten.
        const int32_t* from = data->outIndices + data->ranges[b].startIndex;
        for (int32_t i = 0; i < data->blockCounts[b]; ++i)
            data->outIndices[total++] = from[i];
    }
    *data->outCount = total;
    VZ_DELETE(data, kMemTempJobAlloc);
}
} // namespace

void ScheduleProbeCulling(JobFence& fence, const CullingParameters& parameters, const ReflectionProbeSceneData& probeData,
                          const int32_t* candidates, int32_t candidateCount, int32_t* outIndices, int32_t* outCount)
{
    // On this path outCount is not written, so it holds whatever the caller put there.
    if (candidateCount <= 0)
        return;
    ProbeCullingJobData* data = VZ_NEW(ProbeCullingJobData, kMemTempJobAlloc)();
    // Both the job's plane array and each block's local array hold kMaxCullingPlanes, so planes
    // beyond that are dropped.
    data->planeCount = parameters.cullingPlaneCount < kMaxCullingPlanes ? parameters.cullingPlaneCount : kMaxCullingPlanes;
    for (int32_t p = 0; p < data->planeCount; ++p)
        data->planes[p] = parameters.cullingPlanes[p];
    data->probeData = &probeData;
    data->candidates = candidates;
    data->outIndices = outIndices;
    data->outCount = outCount;
    data->rangeCount = ConfigureBlockRanges(data->ranges, candidateCount, kMinProbesPerJob);
    ScheduleJobForEach(fence, &CullProbeBlock, data, data->rangeCount, &CompleteProbeCulling);
}

void FillVisibleProbes(CullResults& results, const ReflectionProbeSceneData& probeData, const int32_t* candidates,
                       int32_t candidateCount, const int32_t* visible, int32_t visibleCount)
{
    dynamic_array<VisibleProbeData>& out = results.visibleReflectionProbes;
    out.reserve(out.size() + static_cast<size_t>(candidateCount));
    // Cursor into visible, moved only on a match. Candidates {4, 7, 9} with visible {4, 9} give
    // inView true, false, true. A visible list in another order would stall the cursor and leave
    // later probes out of view.
    int32_t next = 0;
    for (int32_t i = 0; i < candidateCount; ++i)
    {
        const size_t index = static_cast<size_t>(candidates[i]);
        VisibleProbeData probe;
        probe.inView = next < visibleCount && visible[next] == candidates[i];
        if (probe.inView)
            ++next;
        probe.index = index;
        probe.bounds = AABB(probeData.boxes[index].center, probeData.boxes[index].extents);
        probe.probe = probeData.records[index];
        out.push_back(probe);
        // The map holds positions in the results list, not probe indices. If the list already had
        // 5 entries, the first candidate added here maps to 5.
        results.reflectionProbeIndexMap.push_back(static_cast<int32_t>(out.size() - 1));
    }
}
