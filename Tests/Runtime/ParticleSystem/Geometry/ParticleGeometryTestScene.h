#pragma once
#include <cstring>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"

// One system's worth of geometry-job inputs for the generator tests: unit particles at the origin
// seen by a camera with the world axes (right x, up y, back z) at the origin, no size limits.
struct ParticleGeometryTestScene
{
    explicit ParticleGeometryTestScene(size_t count) : particles(kMemParticles)
    {
        particles.reserve((count + 31) & ~size_t(31));
        particles.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            for (int k = 0; k < 3; ++k)
                particles.position[k][i] = particles.velocity[k][i] = particles.animatedVelocity[k][i] = 0.0f;
            particles.rotation[2][i] = 0.0f;
            particles.startSize[0][i] = 1.0f;
            particles.agePercent[i] = 50.0f;
            particles.invStartLifetime[i] = 1.0f;
            particles.randomSeed[i] = uint32_t(1234567 * (i + 1));
            particles.color[i] = ColorRGBA32(255, 128, 64, 255);
        }
        std::memset(static_cast<void*>(&job), 0, sizeof(job));
        job.params.viewMatrix = Matrix4x4f::identity;
        job.params.systemMatrix = Matrix4x4f::identity;
        job.params.cameraRight = Vector3f(1, 0, 0);
        job.params.cameraUp = Vector3f(0, 1, 0);
        job.params.cameraBack = Vector3f(0, 0, 1);
        job.params.cameraRotation = Quaternionf::identity();
        job.params.systemRotation = Quaternionf::identity();
        job.params.systemScale = Vector3f(1, 1, 1);
        job.params.maxSizeOffset = -1.0f;
        job.params.flatRight = Vector3f(-1, 0, 0);
        job.params.flatUp = Vector3f(0, 0, 1);
        job.settings.fields.ResetToDefaults();
        const uint8_t defaults[] = {0, 1, 3, 4, 45};
        std::memcpy(job.settings.vertexStreams, defaults, sizeof(defaults));
        job.settings.vertexStride = 36;
        job.particles = &particles;
        job.modules = &modules;
        buffers = AllocateParticleSortBuffers(count, true, false);
        for (size_t i = 0; i < RoundUpToFour(count); ++i)
        {
            buffers->colors[i] = ColorRGBA32(255, 128, 64, 255);
            buffers->sheetFrames[i] = 0.0f;
        }
    }
    ~ParticleGeometryTestScene() { FreeParticleSortBuffers(buffers); }

    ParticleSystemParticleArrays particles;
    ParticleSystemModules modules;
    ParticleSystemGeometryJob job;
    ParticleSortBuffers* buffers;
};

// A vertex of the default layout.
struct ParticleTestVertex
{
    float position[3];
    float normal[3];
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(ParticleTestVertex) == 36, "the default vertex is 36 bytes");
