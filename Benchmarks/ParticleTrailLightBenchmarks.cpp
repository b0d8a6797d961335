/*
 * Times two kinds of per-particle side data: growing trail rings from four to eight points, and
 * updating one light for each of 1,000 particles. The trail growth is set beside a plain copy of
 * the same number of points. The light pair runs the same scene and the same update, and differs
 * only in whether the light ID given to SetTemplateState changes between frames. No item counts
 * are set, so the figures are times for a whole iteration.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleTrailHistory.h"

namespace
{
const size_t kTrailParticles = 10000;
const size_t kLitParticles = 1000;

// Full rings of four points whose oldest entry sits mid-ring, so every row wraps.
void FillRings(ParticleTrailHistory& rings)
{
    rings.Resize(kTrailParticles, 4);
    for (size_t i = 0; i < kTrailParticles; ++i)
    {
        // With four slots, start 2 and head 1, the points run through slots 2, 3, 0, 1, so copying
        // a row in time order takes two pieces.
        rings.entryCount[i] = 4;
        rings.start[i] = 2;
        rings.head[i] = 1;
    }
}

void BM_TrailRingDoubling(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each iteration needs new rings, because the timed Resize leaves them at eight points.
        // Building and filling are not timed, but the destructor runs at the end of the loop body
        // with the clock on.
        ParticleTrailHistory rings(kMemParticles);
        FillRings(rings);
        state.ResumeTiming();
        rings.Resize(kTrailParticles, 8);
        benchmark::DoNotOptimize(rings.Entry(0, 0));
    }
}
BENCHMARK(BM_TrailRingDoubling);

// The physical limit: the old store copied into a block of twice its size.
void BM_TrailStoreMemcpy(benchmark::State& state)
{
    std::vector<float> from(kTrailParticles * 4 * 4, 1.0f);
    for (auto _ : state)
    {
        // Allocating, zeroing and freeing the target are timed along with the copy. At four floats
        // a point, 640,000 bytes are copied into a block of 1,280,000.
        std::vector<float> to(kTrailParticles * 8 * 4);
        std::memcpy(to.data(), from.data(), from.size() * sizeof(float));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_TrailStoreMemcpy);

// Holds what the lights module needs for an update. The scene owns one reference to the template
// state, taken at creation and released in the destructor.
struct LitScene
{
    LitScene() : particles(kMemParticles)
    {
        particles.reserve(kLitParticles + 4);
        // Lights are enabled before the resize and before hasLight is written. Each particle's
        // flag is then set, so the update handles 1,000 lights.
        particles.enableLights();
        particles.resize(kLitParticles);
        for (size_t i = 0; i < kLitParticles; ++i)
        {
            for (int c = 0; c < 3; ++c)
                particles.position[c][i] = particles.velocity[c][i] = particles.animatedVelocity[c][i] = 0.0f;
            particles.startSize[0][i] = 1.0f;
            particles.agePercent[i] = 10.0f;
            particles.invStartLifetime[i] = 1.0f;
            particles.randomSeed[i] = uint32_t(i);
            particles.color[i] = ColorRGBA32(255, 128, 0, 255);
            particles.hasLight.Set(i, true);
        }
        settings.moveWithTransform = kSimulationSpaceWorld;
        state.emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
        templateState = VZ_NEW(SharedLightState, kMemParticles)(kMemParticles);
        templateState->m_Type = kLightPoint;
        modules.lights.SetEnabled(true);
        // ID 1 is the starting point for both benchmarks: the pooled one keeps passing it, the
        // other has to move away from it.
        modules.lights.SetTemplateState(templateState, 1);
    }
    ~LitScene() { templateState->Release(); }

    ParticleStorage particles;
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    ParticleSystemModules modules;
    SharedLightState* templateState;
};

void BM_PooledParticleLights(benchmark::State& state)
{
    LitScene scene;
    for (auto _ : state)
    {
        // As each frame's refresh does: the same light keeps the pool.
        scene.modules.lights.SetTemplateState(scene.templateState, 1);
        scene.modules.lights.Update(scene.modules, scene.settings, scene.state, scene.particles, 0, kLitParticles);
        benchmark::DoNotOptimize(scene.modules.lights.GetInUseLights().front);
    }
}
BENCHMARK(BM_PooledParticleLights);

// The same frame without the pool: switching the template's light each frame drops every state, so
// each light is a new copy of the template, freed at the next switch.
void BM_NewLightStateCopies(benchmark::State& state)
{
    LitScene scene;
    int32_t lightID = 1;
    for (auto _ : state)
    {
        // Alternates 2, 1, 2 and so on. Starting from the scene's ID 1, even the first iteration
        // passes a different one.
        lightID = lightID == 1 ? 2 : 1;
        scene.modules.lights.SetTemplateState(scene.templateState, lightID);
        scene.modules.lights.Update(scene.modules, scene.settings, scene.state, scene.particles, 0, kLitParticles);
        benchmark::DoNotOptimize(scene.modules.lights.GetInUseLights().front);
    }
}
BENCHMARK(BM_NewLightStateCopies);
} // namespace
