/*
 * Times placing 100,000 new particles on a sphere and on a cone, once through the shape module and
 * once through a scalar reference built on the standard math functions. Both paths start from
 * FillStore and use unit scale with an emission frame of identity axes, so the cost lies in
 * drawing random numbers, shaping and transforming. Each reports particles per second, which lets
 * a placement be read against its reference. The storage is filled once per run and then reused by
 * all iterations.
 */
#include <benchmark/benchmark.h>
#include <cmath>
#include "Runtime/Math/Rand4.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
const size_t kParticles = 100000;

void FillStore(ParticleStorage& p)
{
    // Rounds the capacity up to a multiple of 32; 100,000 is 3,125 * 32 already and stays as it
    // is.
    p.reserve((kParticles + 31) / 32 * 32);
    p.resize(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
    {
        for (int a = 0; a < 3; ++a)
        {
            p.position[a][i] = 0.0f;
            // A unit velocity along z, so each particle starts with a direction of nonzero length.
            p.velocity[a][i] = a == 2 ? 1.0f : 0.0f;
        }
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
        p.agePercent[i] = 0.0f;
    }
}

// Identity axes at the origin; Reference writes the same axes out as its frame array.
ShapeEmissionFrame Frame()
{
    ShapeEmissionFrame frame;
    frame.axis[0] = Vector3f(1, 0, 0);
    frame.axis[1] = Vector3f(0, 1, 0);
    frame.axis[2] = Vector3f(0, 0, 1);
    frame.origin = Vector3f(0, 0, 0);
    return frame;
}

void Place(benchmark::State& state, int32_t type)
{
    ParticleStorage particles(kMemParticles);
    FillStore(particles);
    ShapeModule module;
    module.type = type;
    module.radiusThickness = 0.5f;
    ParticleSystemState system;
    system.shapeScale = Vector3f(1, 1, 1);
    const ShapeEmissionFrame frame = Frame();
    for (auto _ : state)
    {
        PlaceParticles(module, system, particles, ShapeEmissionTiming{0, 0}, frame, 0, true, kParticles);
        benchmark::DoNotOptimize(particles.position[0].data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}

void BM_PlaceSphere(benchmark::State& state)
{
    Place(state, kShapeSphere);
}

void BM_PlaceCone(benchmark::State& state)
{
    Place(state, kShapeCone);
}

// Turns the low 23 bits of one lane into a float from 0 to 1: 0x400000 gives about 0.5. It does
// not advance the generator, so Next must be called between draws.
float Unit(Rand4& random, int lane)
{
    return float(random.w[lane] & 0x7FFFFFu) * 1.1920930e-7f;
}

// The same draws, shapes and transforms one particle at a time through the standard library's functions.
void Reference(benchmark::State& state, bool sphere)
{
    ParticleStorage particles(kMemParticles);
    FillStore(particles);
    Rand4 random(0);
    ShapeModule module;
    float shape[3][4];
    BuildShapeMatrix(module, Vector3f(1, 1, 1), shape);
    const float frame[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // 0.125 is 0.5 cubed, the inner radius as a share of the sphere's volume. The angle of 0.436
    // radians is about 25 degrees.
    const float inner = 0.125f, angleSin = std::sin(0.436f), angleCos = std::cos(0.436f);
    for (auto _ : state)
    {
        // Draws are made for four particles at once, one lane each; the inner loop's second
        // condition stops a last group that is not full.
        for (size_t j = 0; j < kParticles; j += 4)
        {
            float theta[4], a[4], b[4];
            random.Next();
            for (int i = 0; i < 4; ++i)
                theta[i] = 6.2831853f * Unit(random, i);
            random.Next();
            for (int i = 0; i < 4; ++i)
                a[i] = Unit(random, i);
            // Only the sphere needs a third number for its radius, so the generator moves on three
            // times per group there and twice for the cone.
            if (sphere)
                random.Next();
            for (int i = 0; i < 4; ++i)
                b[i] = Unit(random, i);
            for (size_t i = 0; i < 4 && j + i < kParticles; ++i)
            {
                const float c = std::cos(theta[i]), s = std::sin(theta[i]);
                float p[3], d[3];
                if (sphere)
                {
                    // A height spread evenly over -1 to 1 spreads points evenly over the sphere's
                    // surface. With a at 0.75, z is 0.5 and the circle at that height has radius
                    // 0.866.
                    const float z = 2.0f * a[i] - 1.0f, w = std::sqrt(1.0f - z * z);
                    // The cube root spreads the points evenly through the volume: b at 0 gives
                    // radius 1 and b at 1 gives 0.5.
                    const float f = std::cbrt(inner * b[i] + (1.0f - b[i]));
                    d[0] = w * c;
                    d[1] = w * s;
                    d[2] = z;
                    for (int k = 0; k < 3; ++k)
                        p[k] = f * d[k];
                }
                else
                {
                    // The square root does the same for the area of a disc; here the radius runs
                    // from 1 down to about 0.707.
                    const float r = std::sqrt(0.5f * a[i] + (1.0f - a[i]));
                    p[0] = r * c;
                    p[1] = r * s;
                    p[2] = 0.0f;
                    // The direction leans outward in proportion to the radius, reaching the full
                    // angle at radius 1. Its length is not 1 further in, which the division by the
                    // length below makes good.
                    d[0] = p[0] * angleSin;
                    d[1] = p[1] * angleSin;
                    d[2] = angleCos;
                }
                // The shape matrix and the emission frame, as the placement applies them.
                float shaped[3], turned[3];
                // Positions take the matrix's fourth column, its offset; directions leave it out,
                // since moving a shape does not turn it.
                for (int r = 0; r < 3; ++r)
                {
                    shaped[r] = shape[r][0] * p[0] + shape[r][1] * p[1] + shape[r][2] * p[2] + shape[r][3];
                    turned[r] = shape[r][0] * d[0] + shape[r][1] * d[1] + shape[r][2] * d[2];
                }
                const float inverse =
                    1.0f / std::sqrt(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2]);
                for (int k = 0; k < 3; ++k)
                {
                    // Positions are added to and so keep growing over the iterations, while
                    // velocities are replaced each time.
                    particles.position[k][j + i] +=
                        frame[0][k] * shaped[0] + frame[1][k] * shaped[1] + frame[2][k] * shaped[2];
                    particles.velocity[k][j + i] =
                        (frame[0][k] * turned[0] + frame[1][k] * turned[1] + frame[2][k] * turned[2]) * inverse;
                }
            }
        }
        benchmark::DoNotOptimize(particles.position[0].data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}

void BM_ReferenceSphere(benchmark::State& state)
{
    Reference(state, true);
}

void BM_ReferenceCone(benchmark::State& state)
{
    Reference(state, false);
}
} // namespace

// Each placement is registered next to its reference, so the two rates stand together in the
// report.
BENCHMARK(BM_PlaceSphere);
BENCHMARK(BM_ReferenceSphere);
BENCHMARK(BM_PlaceCone);
BENCHMARK(BM_ReferenceCone);
