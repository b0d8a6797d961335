#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxDevice;
struct GeometryJobDraw;

// The memory that geometry jobs write when they are scheduled without buffers: one vertex part and one
// index part shared by the jobs of a schedule, kept from schedule to schedule. A draw copies each of its
// ranges into a chunk of the drawing device's dynamic vertex buffer, which carries it to the GPU (and,
// with a render thread, through the command stream), so the memory is free again once the draw is made.
// It belongs to the thread that schedules and draws the jobs: the main thread, also while a render
// thread drives the device.
class TransientGeometry
{
public:
    enum Kind : int32_t
    {
        kVertices = 0,
        kIndices = 1,
    };

    explicit TransientGeometry(MemLabelId label);
    // Waits for the jobs that may still write the memory.
    ~TransientGeometry();
    TransientGeometry(const TransientGeometry&) = delete;
    TransientGeometry& operator=(const TransientGeometry&) = delete;

    // Room for count elements of stride bytes; the stride also aligns the jobs of the next schedule.
    void Reserve(int32_t kind, uint32_t count, uint32_t stride);
    // The element size of the kind: the last reserved stride, 1 before any (2 for indices).
    uint32_t GetStride(int32_t kind) const;

    // Memory for a schedule's jobs, once the jobs of the last one are done; null where it cannot be had.
    void Acquire(uint32_t vertexBytes, uint32_t indexBytes, uint8_t*& vertices, uint8_t*& indices);
    // The jobs that now write the memory: answers the fence value that names their schedule.
    GeometryJobFence SetWriter(const JobFence& jobs);

    // Waits for the named schedule's jobs (nothing for another schedule); the fence becomes none.
    void End(GeometryJobFence& fence);
    // When the fence names the current writer, waits for its jobs and draws each range of the draw from
    // what they wrote; the fence becomes none. Ranges count from the start of the memory; one that
    // reaches past what the schedule covered is skipped.
    void Draw(GfxDevice& device, GeometryJobFence& fence, const GeometryJobDraw& draw);

private:
    void WaitForWriter();

    dynamic_array<uint8_t, 16> m_Vertices;
    dynamic_array<uint8_t, 16> m_Indices;
    uint32_t m_Strides[2] = {1, 2};
    // What the current writer's jobs cover.
    uint32_t m_VertexBytes = 0;
    uint32_t m_IndexBytes = 0;
    GeometryJobFence m_Writer = kGeometryJobNone;
    JobFence m_WriterJobs;
    uint32_t m_Schedules = 0;
};
