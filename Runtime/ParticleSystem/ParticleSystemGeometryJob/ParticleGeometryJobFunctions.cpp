/*
 * Job entry points that turn one geometry request into vertices and indices through its user data,
 * and the clean-up that frees the request array.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleTrailGeometry.h"

void ParticleGeometryJobFunc(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    ParticleSystemGeometryJob& job = *static_cast<ParticleSystemGeometryJob*>(request.userData);
    // Without particles just quad indices are written: six 16-bit indices take 12 bytes, so 120
    // bytes give 10 quads.
    if (job.particles != nullptr)
    {
        if (request.outVertices != nullptr)
            GenerateParticleGeometry(job, static_cast<uint8_t*>(request.outVertices),
                                     static_cast<uint8_t*>(request.outIndices));
    }
    else if (request.outIndices != nullptr)
        WriteQuadIndices16(static_cast<uint16_t*>(request.outIndices), request.outIndexSize / 12);
    // Runs on every path, also when there was no output to write.
    job.Release();
}

void ParticleTrailGeometryJobFunc(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    ParticleTrailJobData& trail = *static_cast<ParticleTrailJobData*>(request.userData);
    // A stride of 0 stands for 24 bytes, so 240 bytes hold 10 vertices.
    const uint32_t stride = request.vertexStride != 0 ? request.vertexStride : 24;
    GenerateParticleTrailGeometry(trail, static_cast<uint8_t*>(request.outVertices), request.vertexSize / stride);
}

void FreeParticleGeometryJobArray(GeometryJobRequest* requests, uint32_t)
{
    VZ_FREE(kMemTempJobAlloc, requests);
}
