#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"

// The orbital loops four at a time in their polynomial forms, against the same step one particle at
// a time, against the keyframe instance on the same curves and against copying the bytes the step
// touches; the turn polynomial four at a time against the library's sine and cosine.
namespace
{
struct Scene
{
    explicit Scene(size_t n) : particles(kMemTempAlloc), steps(n + 4, 1.0f / 60.0f)
    {
        particles.reserve(n + 35);
        particles.enableSpeedModifier();
        particles.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                particles.position[c][i] = static_cast<float>((i * (c + 3)) % 23) - 11.0f;
                particles.animatedVelocity[c][i] = 0.5f;
            }
            particles.agePercent[i] = static_cast<float>(i % 100);
            particles.randomSeed[i] = static_cast<uint32_t>(i * 2654435761u);
            particles.speedModifier[i] = 1.0f;
        }
        for (MinMaxCurve* c : {&module.orbitalX, &module.orbitalY, &module.orbitalZ, &module.radial, &module.speedModifier})
        {
            c->Reset(kMinMaxCurveCurve, 2.0f);
            c->SetPolynomialValid(c->BuildCurves());
        }
        for (MinMaxCurve* c : {&module.orbitalOffsetX, &module.orbitalOffsetY, &module.orbitalOffsetZ})
        {
            c->Reset(kMinMaxCurveTwoScalars, 1.0f);
            c->SetMinScalar(-1.0f);
        }
        identity.SetIdentity();
    }

    ParticleStorage particles;
    std::vector<float> steps;
    VelocityModule module;
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    Matrix4x4f identity;
};

// range(1): 0 every curve by its polynomial; 1 the orbital triple by keyframes (one member without
// its polynomial turns the triple); 2 every curve by keyframes, the same five curves the first
// evaluates by polynomials.
void BM_OrbitFourWide(benchmark::State& bench)
{
    Scene scene(static_cast<size_t>(bench.range(0)));
    scene.module.orbitalZ.SetPolynomialValid(bench.range(1) == 0);
    if (bench.range(1) == 2)
        for (MinMaxCurve* c : {&scene.module.orbitalX, &scene.module.orbitalY, &scene.module.radial,
                               &scene.module.speedModifier})
            c->SetPolynomialValid(false);
    for (auto _ : bench)
    {
        scene.module.Update(scene.settings, scene.state, scene.particles, 0, scene.particles.count(),
                            scene.steps.data(), 0);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_OrbitOneByOne(benchmark::State& bench)
{
    Scene scene(static_cast<size_t>(bench.range(0)));
    for (auto _ : bench)
    {
        VelocityOneByOne(scene.module, scene.particles, 0, scene.particles.count(), scene.steps.data(),
                         Matrix3x3f::identity, scene.identity, scene.identity);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

// range(1) bytes a particle. The step reads seed, age, position, modifier and animated velocity
// (36 bytes) and writes modifier and animated velocity (16): 52 copied is as many bytes as it
// touches, 26 copied moves as many through memory (26 read, 26 written).
void BM_OrbitBytesCopied(benchmark::State& bench)
{
    const size_t bytes = static_cast<size_t>(bench.range(0) * bench.range(1));
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : bench)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

std::vector<float> Angles(size_t n)
{
    std::vector<float> angles(n);
    for (size_t i = 0; i < n; ++i)
        angles[i] = (static_cast<float>(i) / static_cast<float>(n) - 0.5f) * 40.0f;
    return angles;
}

void BM_SinCosFourWide(benchmark::State& bench)
{
    const std::vector<float> angles = Angles(static_cast<size_t>(bench.range(0)));
    std::vector<float> s(angles.size()), c(angles.size());
    for (auto _ : bench)
    {
        for (size_t i = 0; i < angles.size(); i += 4)
        {
            Lane4f sine;
            Lane4Store(c.data() + i, shape4::SinCos4(Lane4Load(angles.data() + i), sine));
            Lane4Store(s.data() + i, sine);
        }
        benchmark::ClobberMemory();
    }
    double largest = 0.0;
    for (size_t i = 0; i < angles.size(); ++i)
        largest = std::max({largest, std::fabs(s[i] - std::sin(static_cast<double>(angles[i]))),
                            std::fabs(c[i] - std::cos(static_cast<double>(angles[i])))});
    bench.counters["largestError"] = largest;
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_SinCosLibrary(benchmark::State& bench)
{
    const std::vector<float> angles = Angles(static_cast<size_t>(bench.range(0)));
    std::vector<float> s(angles.size()), c(angles.size());
    for (auto _ : bench)
    {
        for (size_t i = 0; i < angles.size(); ++i)
        {
            s[i] = sinf(angles[i]);
            c[i] = cosf(angles[i]);
        }
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}
} // namespace

BENCHMARK(BM_OrbitFourWide)->ArgsProduct({{10000, 100000}, {0, 1, 2}});
BENCHMARK(BM_OrbitOneByOne)->Arg(10000)->Arg(100000);
BENCHMARK(BM_OrbitBytesCopied)->ArgsProduct({{10000, 100000}, {52, 26}});
BENCHMARK(BM_SinCosFourWide)->Arg(10000);
BENCHMARK(BM_SinCosLibrary)->Arg(10000);
