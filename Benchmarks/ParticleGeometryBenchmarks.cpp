// Particle geometry against the memory it writes: 100,000 view-aligned billboards (14.4 MB of
// vertices, four at a time and one at a time) next to a memset of those bytes, and 10,000 particles of a 24-vertex mesh
// next to a memcpy of their vertex bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
const size_t kBillboards = 100000;
const size_t kMeshParticles = 10000;
// The output holds 10,000 x 24 = 240,000 vertices, more than 16-bit indices can address, which is
// why the mesh benchmark writes 32-bit ones.
const uint32_t kMeshVertices = 24;
const size_t kMeshVertexBytes = 36;

// Lays the particles out in layers of 100 x 100, each with its own roll. Particle 12,345 lands at
// x 45, y 23 and z -19; with 10,000 particles all lie in the layer at z -20.
void SpreadParticles(ParticleGeometryTestScene& scene)
{
    for (size_t i = 0; i < scene.particles.count(); ++i)
    {
        scene.particles.position[0][i] = float(i % 100);
        scene.particles.position[1][i] = float(i / 100 % 100);
        scene.particles.position[2][i] = float(i / 10000) - 20.0f;
        scene.particles.rotation[2][i] = float(i) * 0.01f;
    }
}

// Shared body of both billboard benchmarks, so only the choice of loop differs. The vector is
// zeroed before timing starts, so its pages have already been touched.
void RunBillboards(benchmark::State& state, bool fourWide)
{
    ParticleGeometryTestScene scene(kBillboards);
    SpreadParticles(scene);
    std::vector<uint8_t> vertices(kBillboards * 4 * kMeshVertexBytes);
    for (auto _ : state)
    {
        GenerateParticleQuads(vertices.data(), scene.job.params, scene.job.settings, scene.modules, scene.particles,
                              *scene.buffers, fourWide);
        // Makes the compiler treat the vertices as read, so the writes of an iteration cannot be
        // dropped.
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size()));
}

void BM_Billboards(benchmark::State& state)
{
    RunBillboards(state, true);
}
BENCHMARK(BM_Billboards)->Unit(benchmark::kMillisecond);

// The same particles on the one-at-a-time loop the four-wide one must match.
void BM_BillboardsOneAtATime(benchmark::State& state)
{
    RunBillboards(state, false);
}
BENCHMARK(BM_BillboardsOneAtATime)->Unit(benchmark::kMillisecond);

// Writes the same number of bytes with no geometry behind them, as a measure of what storing alone
// costs.
void BM_MemsetBillboardBytes(benchmark::State& state)
{
    std::vector<uint8_t> vertices(kBillboards * 4 * kMeshVertexBytes);
    for (auto _ : state)
    {
        std::memset(vertices.data(), int(state.iterations() & 0xff), vertices.size());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size()));
}
BENCHMARK(BM_MemsetBillboardBytes)->Unit(benchmark::kMillisecond);

void BM_MeshParticles(benchmark::State& state)
{
    ParticleGeometryTestScene scene(kMeshParticles);
    SpreadParticles(scene);
    scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kMesh;
    scene.job.settings.fields.renderAlignment = ParticleSystemRenderAlignment::kWorld;
    const uint32_t channels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    // The indices run 0 to 23 and then 0 to 11, making 12 triangles that all stay below
    // kMeshVertices.
    std::vector<uint16_t> triangles(36);
    for (size_t i = 0; i < triangles.size(); ++i)
        triangles[i] = uint16_t(i % kMeshVertices);
    // The generator is given only scene.job, so it reaches the mesh through the scene; the mesh
    // has to live until the loop is over.
    const ParticleTestMesh mesh(scene, kMeshVertices, channels, triangles, kIndexFormat32);
    std::vector<uint8_t> vertices(kMeshParticles * kMeshVertices * kMeshVertexBytes);
    // One 32-bit entry for each triangle corner of each particle, 10,000 x 36 = 360,000 in all.
    std::vector<uint32_t> indices(kMeshParticles * triangles.size());
    for (auto _ : state)
    {
        GenerateMeshParticles(scene.job, *scene.buffers, vertices.data(), reinterpret_cast<uint8_t*>(indices.data()));
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    // Counts the vertex bytes alone, although indices are written too, so the rate can be set
    // against the memcpy below.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size()));
}
BENCHMARK(BM_MeshParticles)->Unit(benchmark::kMillisecond);

void BM_MemcpyMeshVertexBytes(benchmark::State& state)
{
    // Filled before the loop, as the target is, so neither array meets its pages for the first
    // time while being timed.
    std::vector<uint8_t> source(kMeshParticles * kMeshVertices * kMeshVertexBytes, 1);
    std::vector<uint8_t> vertices(source.size());
    for (auto _ : state)
    {
        std::memcpy(vertices.data(), source.data(), source.size());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size()));
}
BENCHMARK(BM_MemcpyMeshVertexBytes)->Unit(benchmark::kMillisecond);
} // namespace
