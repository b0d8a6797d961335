/*
 * Measures gradient noise at two levels: single points in a tight loop, and a whole module update
 * run as a job. The point benchmarks read the same fixed coordinates at the same frequency and
 * report points per second, so they can be compared although one yields slopes and the other a
 * value. The module benchmark makes a job queue, schedules StepNoise on a NoiseScene for each
 * iteration and waits on its fence before the next, so steps on the shared scene do not overlap.
 */
#include <benchmark/benchmark.h>
#include <vector>
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/ParticleSystem/Modules/NoiseGradients.h"
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"

// The three-dimensional noise against stb's, per point, and the noise module's step over 10,000
// particles on one and on two workers.
namespace
{
// Has to stay a multiple of 4, as the four-wide loop loads whole groups without handling a
// remainder.
const size_t kPoints = 4096;

// Returns all x values, then all y, then all z, so four neighbours of one axis load at once. The
// starting state is fixed, so each call gives the same points.
std::vector<float> Coordinates()
{
    std::vector<float> c(3 * kPoints);
    uint32_t state = 1u;
    for (float& v : c)
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and divide down to 0 up to just under 256. The
        // first state, 1015568748, gives about 60.53.
        v = static_cast<float>(state >> 8) / 65536.0f;
    }
    return c;
}

// Four points per call, both slopes of each.
void BM_NoiseGradient3D(benchmark::State& state)
{
    const std::vector<float> c = Coordinates();
    for (auto _ : state)
    {
        Lane4f sum = Lane4Splat(0.0f);
        for (size_t i = 0; i < kPoints; i += 4)
        {
            const NoisePoint4 p = {{Lane4Load(&c[i]), Lane4Load(&c[kPoints + i]), Lane4Load(&c[2 * kPoints + i])}};
            // The 0.5 is the frequency; the stb loop multiplies its coordinates by the same
            // amount.
            const NoiseSlopes4 s = NoiseGradient3D(p, Lane4Splat(0.5f));
            // Both slopes enter the sum, which is handed to DoNotOptimize, so neither calculation
            // can be dropped as unneeded.
            sum = sum + s.g0 + s.g1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_NoiseGradient3D);

// One point per call, the value only.
void BM_StbPerlinNoise3(benchmark::State& state)
{
    const std::vector<float> c = Coordinates();
    for (auto _ : state)
    {
        float sum = 0.0f;
        // The three zeros ask stb for no wrapping period of our own choosing.
        for (size_t i = 0; i < kPoints; ++i)
            sum += stb_perlin_noise3(c[i] * 0.5f, c[kPoints + i] * 0.5f, c[2 * kPoints + i] * 0.5f, 0, 0, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_StbPerlinNoise3);

struct NoiseScene
{
    NoiseScene() : particles(kMemTempAlloc)
    {
        const size_t n = 10000;
        // Spare room past the last particle for work done in groups of four.
        particles.reserve(n + 4);
        particles.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                // Spreads the positions from 0 to 37 with a different pattern on each axis.
                // Particle 20 on axis 1 gives 160 % 101 = 59, hence 21.83.
                particles.position[c][i] = static_cast<float>((i * (c + 7)) % 101) * 0.37f;
                particles.animatedVelocity[c][i] = 0.0f;
            }
            particles.agePercent[i] = static_cast<float>(i % 100);
            particles.randomSeed[i] = static_cast<uint32_t>(i * 2654435761u);
        }
        noise.SetEnabled(true);
        noise.octaves = 2;
        settings.randomSeed = 5u;
    }

    ParticleStorage particles;
    NoiseModule noise;
    ParticleSystemReadOnlyState settings;
};

// Job entry point: data must be a NoiseScene that lives until the job's fence has been synced.
void StepNoise(void* data)
{
    NoiseScene& scene = *static_cast<NoiseScene*>(data);
    const float steps[4] = {0.02f, 0.02f, 0.02f, 0.02f};
    scene.noise.Update(scene.settings, scene.particles, 0, scene.particles.count(), steps, 0, false, 0.0f);
}

// From inside a job on a worker, as a system's update runs; the main thread only watches, so the
// workers alone share the noise jobs.
void BM_NoiseModuleOnWorkers(benchmark::State& state)
{
    // The queue has to exist before the first job is scheduled and is destroyed only after the
    // last fence is synced. The benchmark's argument is the number of workers.
    CreateJobQueue("Job", "Worker", static_cast<int32_t>(state.range(0)));
    NoiseScene scene;
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJob(fence, &StepNoise, &scene);
        // Waits by polling, so that SyncFence is reached only when the work is finished and the
        // main thread has no job left to take on.
        while (!IsFenceDone(fence))
        {
        }
        SyncFence(fence);
    }
    DestroyJobQueue();
    state.SetItemsProcessed(state.iterations() * 10000);
}
// Wall-clock time is what counts here, since the main thread's own CPU time would show its polling
// and not the workers' progress.
BENCHMARK(BM_NoiseModuleOnWorkers)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
