#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

// A sphere field with a force, gravity and drag over every particle, four at a time, against the
// same field one particle at a time and against copying the arrays the step reads and writes.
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
                particles.position[c][i] = static_cast<float>((i * (c + 3)) % 23) - 11.0f;
                particles.velocity[c][i] = static_cast<float>((i * (c + 5)) % 7) - 3.0f;
                particles.animatedVelocity[c][i] = 0.25f;
            }
            particles.startSize[0][i] = 1.0f;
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
        entry.data = data;
        frame.worldSpace = true;
        frame.localToWorld.SetIdentity();
        frame.worldToLocal.SetIdentity();
        frame.boundsMin = Vector3f(-12.0f, -12.0f, -12.0f);
        frame.boundsMax = Vector3f(12.0f, 12.0f, 12.0f);
    }
    ~Scene() { data->Release(); }

    ParticleSystemParticleArrays particles;
    std::vector<float> steps;
    ForceFieldData* data;
    ForceSourceEntry entry;
    ExternalForcesFrame frame;
};

// The field's step on one particle with the library's square root; the same draws and order.
void SphereOneByOne(Scene& scene)
{
    ParticleSystemParticleArrays& p = scene.particles;
    const ForceFieldData& d = *scene.data;
    const float dt = scene.steps[0];
    const float invEnd = 1.0f / d.rangeEnd, startRatio = d.rangeStart / d.rangeEnd;
    const float rangeScale = d.rangeEnd / (d.rangeEnd - d.rangeStart);
    const float reverse = d.rangeStart + (d.rangeEnd - d.rangeStart) * d.gravityReverseFraction;
    for (size_t i = 0, n = p.count(); i < n; ++i)
    {
        const float x = p.position[0][i], y = p.position[1][i], z = p.position[2][i];
        const float k = std::sqrt(x * x + y * y + z * z);
        if (k > d.rangeEnd || k < d.rangeStart)
            continue;
        const float t = std::max((std::min(k, d.rangeEnd) * invEnd - startRatio) * rangeScale, 0.0f);
        const uint32_t seed = p.randomSeed[i];
        float v[3] = {p.velocity[0][i], p.velocity[1][i], p.velocity[2][i]};
        const float f[3] = {d.forceX.Evaluate(t, 0.0f), d.forceY.Evaluate(t, RandomFromSeed(seed + 0x49CA3FC1u)),
                            d.forceZ.Evaluate(t, 0.0f)};
        for (int c = 0; c < 3; ++c)
            v[c] += dt * f[c];
        const float g = d.gravityStrength.Evaluate(t, 0.0f);
        const float sign = k < reverse ? -1.0f : 1.0f;
        const float inv = k * k > 1e-30f ? 1.0f / k : 0.0f;
        v[0] -= x * inv * sign * g;
        v[1] -= y * inv * sign * g;
        v[2] -= z * inv * sign * g;
        const float drag = d.drag.Evaluate(t, 0.0f);
        float total[3];
        for (int c = 0; c < 3; ++c)
            total[c] = v[c] + p.animatedVelocity[c][i];
        const float speed = std::sqrt(total[0] * total[0] + total[1] * total[1] + total[2] * total[2]);
        const float scale = speed > 1e-15f ? std::max(speed - dt * drag, 0.0f) / speed : 0.0f;
        for (int c = 0; c < 3; ++c)
            p.velocity[c][i] = scale * total[c] - p.animatedVelocity[c][i];
    }
}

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
        SphereOneByOne(scene);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

// Position, velocity, animated velocity and the seeds read; velocity written.
void BM_SphereFieldMemcpy(benchmark::State& bench)
{
    const size_t n = static_cast<size_t>(bench.range(0));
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
BENCHMARK_MAIN();
