/*
 * Puts the module's source application beside a scalar version and a bare memory copy, at two
 * particle counts. Scene sets up the particles, one sphere field and the frame it is applied in,
 * and the two field benchmarks build their own Scene before timing. Velocities therefore start
 * alike in both, and then carry over from one iteration to the next because nothing resets them.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Tests/Runtime/ParticleSystem/ExternalForces/ExternalForcesScalarForm.h"

// A sphere field with a force, gravity and drag over every particle, four at a time, against the
// same field one particle at a time (the same estimates, so the same bits) and against copying the
// arrays the step reads and writes.
namespace
{
struct Scene
{
    explicit Scene(size_t n) : particles(kMemTempAlloc), steps(4, 1.0f / 60.0f), data(ForceFieldData::Create(kMemTempAlloc))
    {
        particles.reserve(n + 35);
        particles.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                // Whole numbers from -11 to 11 that differ between axes: particle 10 on axis 1
                // gives 40 % 23 = 17, so 6.
                particles.position[c][i] = static_cast<float>((i * (c + 3)) % 23) - 11.0f;
                particles.velocity[c][i] = static_cast<float>((i * (c + 5)) % 7) - 3.0f;
                particles.animatedVelocity[c][i] = 0.25f;
            }
            particles.startSize[0][i] = 1.0f;
            // The product is cut to its low 32 bits. The multiplier is odd, so different indices
            // below 2^32 get different seeds.
            particles.randomSeed[i] = static_cast<uint32_t>(i * 2654435761u);
        }
        data->rangeStart = 1.0f;
        data->rangeEnd = 30.0f;
        data->gravityReverseFraction = 0.25f;
        data->forceX.Reset(kMinMaxCurveScalar, 0.5f);
        data->forceY.Reset(kMinMaxCurveTwoScalars, 1.0f);
        data->forceY.SetMinScalar(-1.0f);
        data->gravityStrength.Reset(kMinMaxCurveScalar, 2.0f);
        data->drag.Reset(kMinMaxCurveScalar, 0.5f);
        entry = ForceSourceEntry{};
        entry.matrix.SetIdentity();
        entry.kind = kForceFieldSphere;
        // The entry shares the pointer that the destructor releases, so it must not be used after
        // the Scene is gone.
        entry.data = data;
        frame.worldSpace = true;
        frame.localToWorld.SetIdentity();
        frame.worldToLocal.SetIdentity();
        // Encloses the positions generated above, which reach 11 either way. Widening the position
        // pattern means widening these bounds as well.
        frame.boundsMin = Vector3f(-12.0f, -12.0f, -12.0f);
        frame.boundsMax = Vector3f(12.0f, 12.0f, 12.0f);
    }
    ~Scene() { data->Release(); }

    ParticleStorage particles;
    std::vector<float> steps;
    ForceFieldData* data;
    ForceSourceEntry entry;
    ExternalForcesFrame frame;
    Matrix4x4f identity = Matrix4x4f::identity;
};

void BM_SphereFieldFourWide(benchmark::State& bench)
{
    Scene scene(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
    {
        ExternalForcesModule::ApplySources(&scene.entry, 1, scene.frame, 1.0f, scene.particles, 0,
                                           scene.particles.count(), scene.steps.data(), 0);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_SphereFieldOneByOne(benchmark::State& bench)
{
    Scene scene(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
    {
        // Takes a single step length, while the four-wide call gets an array of four; the
        // constructor fills that array with one value so that both advance equally.
        ForceFieldOneByOne(kForceFieldSphere, scene.particles, 0, scene.particles.count(), scene.identity,
                           scene.identity, *scene.data, scene.steps[0], 1.0f);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

// Position, velocity, animated velocity and the seeds read; velocity written.
void BM_SphereFieldMemcpy(benchmark::State& bench)
{
    const size_t n = static_cast<size_t>(bench.range(0));
    // Ten floats per particle are read: three each for position, velocity and animated velocity,
    // and one for the 32-bit seed. The destination has three more for the velocity written back.
    // For 10,000 particles that is 130,000 floats, or 520,000 bytes, per iteration.
    std::vector<float> from(10 * n, 1.0f), to(13 * n);
    for (auto _ : bench)
    {
        std::memcpy(to.data(), from.data(), 10 * n * sizeof(float));
        std::memcpy(to.data() + 10 * n, from.data(), 3 * n * sizeof(float));
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}
} // namespace

BENCHMARK(BM_SphereFieldFourWide)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SphereFieldOneByOne)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SphereFieldMemcpy)->Arg(10000)->Arg(100000);
