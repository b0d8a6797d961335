#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxBuffer;
class VertexDeclaration;
struct JobFence;

// One vertex stream of a draw.
struct VertexStreamSource
{
    GfxBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// One range of a DrawBuffers call: indexed when the call has an index buffer, else plain vertices.
struct DrawBuffersRange
{
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 0;
};

// One job of a geometry-job schedule: where it may write, filled in before the job runs. Jobs that
// share one vertex and one index buffer (ScheduleGeometryJobs) give only their sizes: the schedule lays
// them out one after the other, each on an element boundary, and fills in the offsets. A job whose
// memory could not be had finds null outputs and must write nothing.
struct GeometryJobRequest
{
    GeometryJobFence entry = kGeometryJobNone;
    GfxBuffer* vertexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t vertexSize = 0;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 0;
    void* outVertices = nullptr;
    uint32_t outVertexSize = 0;
    void* outIndices = nullptr;
    uint32_t outIndexSize = 0;
    void* userData = nullptr;
    // Element sizes a shared schedule aligns this job's ranges to when the jobs of one buffer write
    // elements of different sizes; 0 takes the buffer's stride.
    uint32_t vertexStride = 0;
    uint32_t indexStride = 0;
};

// Job bodies get the request array and the index of their item. A shared schedule's combine function
// gets the array and the job count once, after every job, exactly once whatever the device.
typedef void (*GeometryJobFunction)(GeometryJobRequest* requests, uint32_t index);
// Told the fence of the scheduled jobs (for example to hand it to a later wait).
typedef void (*GeometryJobFenceCallback)(GeometryJobRequest* requests, const JobFence& fence);

// A draw of what a geometry job wrote.
struct GeometryJobDraw
{
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t stride = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    const DrawBuffersRange* ranges = nullptr;
    int32_t rangeCount = 0;
    VertexDeclaration* declaration = nullptr;
};

// Constant-buffer id with the size it is bound with.
struct GfxConstantBufferSize
{
    int32_t bufferID = 0;
    int32_t size = 0;
};
