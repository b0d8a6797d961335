/*
 * Measures how fast particles' last movement segments are matched with cached surfaces. The Scene
 * constructor stores one surface per particle in both the collision cache and a standard map,
 * keyed by the segment that ends at the particle's present position. Each benchmark then rebuilds
 * those segments, looks them up and fills the shared hits array, emptying it first. The step and
 * voxel size must be the same when storing and when looking up, or the keys no longer agree.
 */
#include <benchmark/benchmark.h>
#include <unordered_map>
#include "Runtime/Geometry/CollisionCellCache.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

// The cache-only collision test of 10,000 world-space particles, every one of which finds a cached
// surface, against the same keys looked up in std::unordered_map and the same records appended.
namespace
{
const size_t kParticles = 10000;
const float kVoxel = 0.5f;
const float kStep = 0.02f;

// parameters holds a pointer to this object's own cache, so a copied or moved Scene would still
// point into the old one. TheScene keeps a single static instance in place.
struct Scene
{
    Scene() : particles(kMemParticles), state(kMemParticles), settings(kMemParticles), hits(kMemTempAlloc)
    {
        settings.moveWithTransform = kSimulationSpaceWorld;
        particles.reserve(kParticles + 3);
        particles.resize(kParticles);
        uint32_t seed = 1u;
        for (size_t k = 0; k < kParticles; ++k)
        {
            for (int c = 0; c < 3; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                // The upper 24 bits divided by 65,536 span 0 to 256, moved to [-128, 128). From
                // seed 1 the first state is 1,015,568,748, which gives about -67.47.
                particles.position[c][k] = static_cast<float>(seed >> 8) / 65536.0f - 128.0f;
                particles.velocity[c][k] = c == 1 ? -3.0f : 0.5f;
                particles.animatedVelocity[c][k] = 0.0f;
            }
            const Vector3f now(particles.position[0][k], particles.position[1][k], particles.position[2][k]);
            // Velocity times step, written out: (0.01, -0.06, 0.01). It repeats the velocities
            // assigned above, so a change to one needs the same change here.
            const Vector3f moved(0.5f * kStep, -3.0f * kStep, 0.5f * kStep);
            const Vector3f start = now - moved;
            const int32_t id = static_cast<int32_t>(k);
            Store(cache, start, moved, Vector3f(0.0f, 1.0f, 0.0f), start, id, id, kVoxel);
            // Assignment through operator[] means that when two particles fall on the same key,
            // the later one's record replaces the earlier.
            reference[CollisionCellCache::MakeKey(start, moved, kVoxel)] =
                CollisionCellRecord{Vector3f(0.0f, 1.0f, 0.0f), start, id, id};
        }
        parameters = ParticleCollisionParameters{nullptr, nullptr, nullptr, 0.0f, 0.0f, 0.5f, &cache,
                                                 nullptr, nullptr, -1, kVoxel, {}};
        // Room for one hit per particle, the most a pass can record, so the timed appends need not
        // grow the array.
        hits.reserve(kParticles);
    }

    ParticleStorage particles;
    ParticleSystemState state;
    ParticleSystemReadOnlyState settings;
    CollisionCellCache cache;
    std::unordered_map<uint64_t, CollisionCellRecord> reference;
    ParticleCollisionParameters parameters;
    dynamic_array<ParticleCollisionRecord> hits;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_FindCachedCollisions(benchmark::State& run)
{
    Scene& scene = TheScene();
    // Four copies of the step the segments were stored with; another value would move the segment
    // starts and with them the keys.
    const float dt[4] = {kStep, kStep, kStep, kStep};
    for (auto _ : run)
    {
        // Hits are appended, so without this the array would grow with each iteration.
        scene.hits.clear();
        CollisionModule::FindCachedCollisions(scene.hits, scene.settings, scene.state, scene.particles,
                                              scene.parameters, 0, kParticles, dt);
        benchmark::DoNotOptimize(scene.hits.data());
    }
    run.SetItemsProcessed(run.iterations() * kParticles);
}
BENCHMARK(BM_FindCachedCollisions);

// The same segments, keys and appended records through std::unordered_map::find.
void BM_UnorderedMapFindCollisions(benchmark::State& run)
{
    Scene& scene = TheScene();
    for (auto _ : run)
    {
        scene.hits.clear();
        for (size_t k = 0; k < kParticles; ++k)
        {
            const ParticleStorage& p = scene.particles;
            const Vector3f now(p.position[0][k], p.position[1][k], p.position[2][k]);
            const Vector3f v(p.velocity[0][k] + p.animatedVelocity[0][k], p.velocity[1][k] + p.animatedVelocity[1][k],
                             p.velocity[2][k] + p.animatedVelocity[2][k]);
            // Traces the particle back over one step to the segment's start, as the constructor
            // did when it made the key.
            const Vector3f start = now - v * kStep;
            const Vector3f delta = now - start;
            const auto found = scene.reference.find(CollisionCellCache::MakeKey(start, delta, kVoxel));
            if (found == scene.reference.end())
                continue;
            // The record is built by position: particle index, segment, then the surface's two
            // vectors and two integers.
            scene.hits.push_back(ParticleCollisionRecord{static_cast<int32_t>(k), start, delta, found->second.firstPoint,
                                                         found->second.secondPoint, found->second.firstInteger,
                                                         found->second.secondInteger});
        }
        benchmark::DoNotOptimize(scene.hits.data());
    }
    run.SetItemsProcessed(run.iterations() * kParticles);
}
BENCHMARK(BM_UnorderedMapFindCollisions);
} // namespace
