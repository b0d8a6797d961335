/*
 * Measures particle module updates on made-up particles, at a cost per pass over the whole set. A
 * benchmark builds its own Scene of range(0) particles before timing, so the variants of one
 * module start from equal data. The timed loop then runs either the module's Update, a plain form
 * of the same work, or a memcpy of the arrays involved. The colour benchmarks restore their
 * colours in each iteration; the others carry on from the arrays as the last iteration left them.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"

// The colour, size, force and limit loops four at a time, against the same loops one particle at a time and
// against copying the arrays each loop touches.
namespace
{
struct Scene
{
    // One step of 1/60 second for each particle, with four spare entries so that a group of four
    // begun at the last particle still reads inside the array.
    explicit Scene(size_t n) : particles(kMemTempAlloc), steps(n + 4, 1.0f / 60.0f)
    {
        // Room past the end for the same reason: four lanes starting at particle n - 1 reach n +
        // 2.
        particles.reserve(n + 35);
        // Switched on before the resize, so the current sizes are there when the storage takes its
        // length. The size loops and BM_SizeArraysCopied use them.
        particles.enableCurrentSize();
        particles.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                // Whole numbers from -11 to 11, with a different factor for each axis so the three
                // do not move in step. Particle 10 on axis 2 gives 50 % 23 = 4, hence -7.
                particles.velocity[c][i] = static_cast<float>((i * (c + 3)) % 23) - 11.0f;
                particles.animatedVelocity[c][i] = 0.5f;
            }
            particles.startSize[0][i] = 1.0f;
            particles.agePercent[i] = static_cast<float>(i % 100);
            particles.invStartLifetime[i] = 0.5f;
            // The product is cut to its low 32 bits. The factor is odd, so different particles get
            // different seeds: particle 2 gets 1013904226.
            particles.randomSeed[i] = static_cast<uint32_t>(i * 2654435761u);
        }
        // The curve has to be set before BuildCurves works on it, and the result of the build is
        // stored as the flag that says whether the polynomial form may be used.
        size.curve.Reset(kMinMaxCurveCurve, 2.0f);
        size.curve.SetPolynomialValid(size.curve.BuildCurves());
        for (MinMaxCurve* c : {&force.x, &force.y, &force.z})
        {
            c->Reset(kMinMaxCurveCurve, -3.0f);
            c->SetPolynomialValid(c->BuildCurves());
        }
        // All particles start above this limit, so the first pass has speed to take off each of
        // them. The slowest, such as particle 20 with (3, 0, -3), moves at about 4.24.
        limit.magnitude.Reset(kMinMaxCurveScalar, 4.0f);
        limit.dampen = 0.5f;
        const GradientColorKey keys[] = {{ColorRGBAf(1, 0, 0), 0.0f},
                                         {ColorRGBAf(0, 1, 0), 0.3f},
                                         {ColorRGBAf(0, 0, 1), 0.7f},
                                         {ColorRGBAf(1, 1, 0), 1.0f}};
        // The alpha keys lie at other times than the colour keys, so colour and alpha change
        // segment at different ages.
        const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.2f, 0.6f}, {1.0f, 1.0f}};
        color.gradient.GetOrCreateMaxGradient().SetColorKeys(keys, 4);
        color.gradient.GetOrCreateMaxGradient().SetAlphaKeys(alphas, 3);
        // Four spare entries here too, for groups of four that run past the last particle.
        colors.assign(n + 4, ColorRGBA32(200, 150, 100, 255));
    }

    ParticleStorage particles;
    std::vector<float> steps;
    SizeModule size;
    ForceModule force;
    ClampVelocityModule limit;
    ColorModule color;
    std::vector<ColorRGBA32> colors;
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
};

// Copies of the arrays a loop touches, each into a scratch array of its own.
void CopyArrays(benchmark::State& bench, std::vector<const void*> arrays)
{
    // The pointers belong to the caller's Scene, which must live until this returns. The scratch
    // arrays are made before timing, so only the copying counts.
    const size_t n = static_cast<size_t>(bench.range(0));
    std::vector<std::vector<float>> scratch(arrays.size(), std::vector<float>(n));
    for (auto _ : bench)
    {
        // n * 4 bytes fits each array passed in, as they hold either floats or 32-bit seeds.
        for (size_t a = 0; a < arrays.size(); ++a)
            std::memcpy(scratch[a].data(), arrays[a], n * 4);
        benchmark::ClobberMemory();
    }
}

void BM_ColorOverLifetimeFourWide(benchmark::State& bench)
{
    Scene scene(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
    {
        // The update multiplies into the colours, so without this they would darken from one
        // iteration to the next. The refill is timed, and the gradient benchmark below does the
        // same to stay comparable.
        scene.colors.assign(scene.colors.size(), ColorRGBA32(200, 150, 100, 255));
        scene.color.Update(scene.particles, scene.colors.data(), 0, scene.particles.count());
        benchmark::ClobberMemory();
    }
}

// The gradient evaluated for each particle in floats, then packed and multiplied in.
void BM_ColorOverLifetimeGradientEvaluate(benchmark::State& bench)
{
    Scene scene(static_cast<size_t>(bench.range(0)));
    // The maximum gradient exists because the Scene's constructor created it when it set the keys.
    const Gradient& gradient = *scene.color.gradient.GetMaxGradient();
    for (auto _ : bench)
    {
        scene.colors.assign(scene.colors.size(), ColorRGBA32(200, 150, 100, 255));
        for (size_t i = 0; i < scene.particles.count(); ++i)
        {
            // Age is held in percent and the gradient takes 0 to 1: an age of 30 looks up 0.3,
            // where the green key stands.
            const ColorRGBA32 c(gradient.Evaluate(scene.particles.agePercent[i] * 0.01f));
            ColorRGBA32& x = scene.colors[i];
            // Adding 1 before the shift lets 255 mean unchanged: 200 * 256 >> 8 is 200. A factor
            // of 127 gives 100 and a factor of 0 gives 0.
            x = ColorRGBA32(uint8_t(x.r * (c.r + 1) >> 8), uint8_t(x.g * (c.g + 1) >> 8), uint8_t(x.b * (c.b + 1) >> 8),
                            uint8_t(x.a * (c.a + 1) >> 8));
        }
        benchmark::ClobberMemory();
    }
}

void BM_SizeFourWide(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
        s.size.Update(s.particles, 0, s.particles.count());
}
void BM_SizeOneByOne(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
        SizeOneByOne(s.size, s.particles, 0, s.particles.count());
}
void BM_SizeArraysCopied(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    // Two arrays that are read and the one that holds the result, 12 bytes for each particle.
    CopyArrays(bench, {s.particles.agePercent.data(), s.particles.startSize[0].data(), s.particles.currentSize[0].data()});
}

void BM_ForceFourWide(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
        s.force.Update(s.settings, s.state, s.particles, 0, s.particles.count(), s.steps.data(), 0);
}
void BM_ForceOneByOne(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    // This form takes its rotation as an argument; the identity leaves the force in the axes of
    // the velocities.
    Matrix3x3f identity;
    identity.SetIdentity();
    for (auto _ : bench)
        ForceOneByOne(s.force, s.particles, 0, s.particles.count(), s.steps.data(), identity, s.force.random);
}
void BM_ForceArraysCopied(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    const ParticleStorage& p = s.particles;
    // Five arrays of 4 bytes, so 20 bytes for each particle, or 2 MB at 100,000.
    CopyArrays(bench, {p.agePercent.data(), p.randomSeed.data(), p.velocity[0].data(), p.velocity[1].data(),
                       p.velocity[2].data()});
}

void BM_LimitFourWide(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    // The velocities are not restored, so later iterations start from those already limited by
    // earlier ones. The one-at-a-time form is run in the same way.
    for (auto _ : bench)
        s.limit.Update(s.settings, s.state, s.particles, 0, s.particles.count(), s.steps.data(), 0);
}
void BM_LimitOneByOne(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
        ClampVelocityOneByOne(s.limit, s.particles, 0, s.particles.count(), s.steps.data(), nullptr);
}
void BM_LimitArraysCopied(benchmark::State& bench)
{
    Scene s(static_cast<size_t>(bench.range(0)));
    const ParticleStorage& p = s.particles;
    // Eight arrays here, 32 bytes for each particle, or 3.2 MB at 100,000.
    CopyArrays(bench, {p.agePercent.data(), p.randomSeed.data(), p.velocity[0].data(), p.velocity[1].data(),
                       p.velocity[2].data(), p.animatedVelocity[0].data(), p.animatedVelocity[1].data(),
                       p.animatedVelocity[2].data()});
}
} // namespace

// The argument arrives as range(0), the particle count of the Scene.
BENCHMARK(BM_ColorOverLifetimeFourWide)->Arg(100000);
BENCHMARK(BM_ColorOverLifetimeGradientEvaluate)->Arg(100000);
// Two sizes, since one array takes 40 KB at 10,000 particles and 400 KB at 100,000, which shows
// how far the loops depend on the caches.
BENCHMARK(BM_SizeFourWide)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SizeOneByOne)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SizeArraysCopied)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ForceFourWide)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ForceOneByOne)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ForceArraysCopied)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LimitFourWide)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LimitOneByOne)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LimitArraysCopied)->Arg(10000)->Arg(100000);
