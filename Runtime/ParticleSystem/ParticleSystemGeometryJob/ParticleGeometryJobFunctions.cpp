#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleTrailGeometry.h"

void WriteParticleQuadIndices(uint16_t* indices, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q)
    {
        const uint16_t v = uint16_t(4 * q);
        uint16_t* out = indices + 6 * q;
        out[0] = v;
        out[1] = uint16_t(v + 1);
        out[2] = uint16_t(v + 2);
        out[3] = v;
        out[4] = uint16_t(v + 2);
        out[5] = uint16_t(v + 3);
    }
}

void ParticleGeometryJobFunc(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    ParticleSystemGeometryJob& job = *static_cast<ParticleSystemGeometryJob*>(request.userData);
    if (job.particles != nullptr)
    {
        if (request.outVertices != nullptr)
            GenerateParticleGeometry(job, static_cast<uint8_t*>(request.outVertices),
                                     static_cast<uint8_t*>(request.outIndices));
    }
    else if (request.outIndices != nullptr)
        WriteParticleQuadIndices(static_cast<uint16_t*>(request.outIndices), request.outIndexSize / 12);
    job.Release();
}

void ParticleTrailGeometryJobFunc(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    ParticleTrailJobData& trail = *static_cast<ParticleTrailJobData*>(request.userData);
    const uint32_t stride = request.vertexStride != 0 ? request.vertexStride : 24;
    GenerateParticleTrailGeometry(trail, static_cast<uint8_t*>(request.outVertices), request.vertexSize / stride);
}

void FreeParticleGeometryJobArray(GeometryJobRequest* requests, uint32_t)
{
    VZ_FREE(kMemTempJobAlloc, requests);
}
