/*
 * Builds the inputs of one geometry job by hand and tears them down again, so a generator can run
 * on known particles. The scene's constructor fills the particle storage, then the job, whose
 * pointers lead back into the same scene, then the sort buffers. A test mesh writes itself into
 * that job's mesh block and clears its pointer on destruction, so it has to be destroyed before
 * the scene. The comparison at the end checks two generated vertex buffers word by word.
 */
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"

ParticleGeometryTestScene::ParticleGeometryTestScene(size_t count) : particles(kMemParticles)
{
    // Capacity is rounded up to a multiple of 32 while the size stays exact: 9 particles reserve
    // 32, 230 reserve 256.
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
    // Has to come before the assignments below, which it would wipe; fields not set afterwards
    // stay zero.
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
    // The job points at this scene's own members, so a copied scene would refer to the first one's
    // particles.
    job.particles = &particles;
    job.modules = &modules;
    buffers = AllocateParticleSortBuffers(count, true, false);
    // Fills whole groups of four, so 9 particles set 12 entries and the last group holds no unset
    // values.
    for (size_t i = 0; i < RoundUpToFour(count); ++i)
    {
        buffers->colors[i] = ColorRGBA32(255, 128, 64, 255);
        buffers->sheetFrames[i] = 0.0f;
    }
}

ParticleGeometryTestScene::~ParticleGeometryTestScene()
{
    FreeParticleSortBuffers(buffers);
}

ParticleTestMesh::ParticleTestMesh(ParticleGeometryTestScene& scene, uint32_t vertexCount, uint32_t channels,
                                   const std::vector<uint16_t>& triangles, int32_t batchFormat)
    : m_Block(scene.job.meshes), m_Shared(VZ_NEW(SharedMeshData, kMemTempAlloc)(kMemTempAlloc))
{
    m_Shared->vertexData.Resize(vertexCount, channels, 0, GetDefaultStreamsLayout(), kDefaultVertexChannelFormats);
    m_Block.meshCount = 1;
    m_Block.batchIndexFormat = batchFormat;
    m_Block.meshes[0].renderingData.sharedData = m_Shared;
    m_Block.meshes[0].vertexCount = vertexCount;
    m_Block.meshes[0].indexData = triangles.data();
    m_Block.meshes[0].indexCount = uint32_t(triangles.size());
    m_Block.meshes[0].indexFormat = kIndexFormat16;
    // The room the preparation would give: the particles under the batch's vertex limit.
    const uint64_t limit = batchFormat == kIndexFormat32 ? 4294967295ull : 65535ull;
    // With 300 vertices and 16-bit indices, 65534 / 300 gives 218 particles, however many more the
    // scene holds. A mesh without vertices accepts none, which also avoids dividing by zero.
    const uint64_t accepted =
        vertexCount > 0 ? std::min<uint64_t>(scene.particles.count(), (limit - 1) / vertexCount) : 0;
    m_Block.acceptedParticles = uint32_t(accepted);
    m_Block.meshes[0].particleCount = uint32_t(accepted);
    m_Block.vertexCount = uint32_t(accepted * vertexCount);
    m_Block.indexCount = uint32_t(accepted * triangles.size());
}

ParticleTestMesh::~ParticleTestMesh()
{
    // The block belongs to the scene and outlives this object, so its pointer is cleared before
    // the mesh is released.
    m_Block.meshes[0].renderingData.sharedData = nullptr;
    m_Shared->Release();
}

size_t FindVertexMismatch(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual)
{
    const size_t size = std::min(expected.size(), actual.size());
    for (size_t offset = 0; offset + 4 <= size; offset += 4)
    {
        // Comparing bits keeps 0.0 and -0.0 apart, which a float comparison would call equal.
        if (std::memcmp(&expected[offset], &actual[offset], 4) == 0)
            continue;
        float a, b;
        std::memcpy(&a, &expected[offset], 4);
        std::memcpy(&b, &actual[offset], 4);
        // A colour's bytes can happen to form a NaN pattern, so the word at offset 24 of each
        // 36-byte vertex gets no NaN exception.
        const bool colorWord = offset % sizeof(ParticleTestVertex) == offsetof(ParticleTestVertex, color);
        if (colorWord || !std::isnan(a) || !std::isnan(b))
            return offset;
    }
    return expected.size() == actual.size() ? size : size - size % 4;
}
