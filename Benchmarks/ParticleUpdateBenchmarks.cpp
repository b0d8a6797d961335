/*
 * Runs engine code and hand-written lower bounds over equal amounts of work. The engine is started
 * on first use, either through NewSystem or directly by the empty-job benchmark, and stays up for
 * the rest of the program. Systems are produced before the timed loops and are not destroyed here.
 * Each benchmark reports items, be they particles, systems or jobs, so a measurement and its bound
 * can be compared per item.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"

// The particle update against what bounds it: one sub-step of 100k particles beside a memcpy of the
// arrays it reads and writes and beside a plain loop over particle records; spawning 10k particles
// beside writing the same arrays; 1,000 idle systems through both frame steps beside 1,000 empty jobs.
namespace
{
const size_t kParticles = 100000;
const size_t kSpawned = 10000;
const int kIdleSystems = 1000;
const float kStep = 1.0f / 60.0f;

struct Engine
{
    // Order matters: the object model and type system must exist before an object can be produced,
    // and the job queue before jobs are scheduled.
    Engine()
    {
        TakeBenchmarkObjectModel(__FILE__);
        StartFuzzTypeSystem();
        // As in a running player: a system without time to simulate is not stepped.
        SetIsPlaying(true);
        CreateJobQueue("Job", "Worker", 4);
    }
};

// The function-local static runs the startup once, however many benchmarks call this and however
// often the library re-enters them.
Engine& StartEngine()
{
    static Engine engine;
    return engine;
}

// Every call produces another system, so callers do this outside the timed loop. The fixed seed
// setting and disabled shape module keep the work plain: the hand-written fill can then use one
// origin and one direction for all particles.
ParticleSystem& NewSystem()
{
    StartEngine();
    const Vuruz::Type* type = ParticleSystem::GetStaticType();
    ParticleSystem& system = *static_cast<ParticleSystem*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
    system.GetReadOnlyState().autoRandomSeed = false;
    system.GetModules().shape.SetEnabled(false);
    return system;
}

void FillMoving(ParticleStorage& p, size_t n)
{
    // Rounds the capacity up to a multiple of 32: 10,000 would become 10,016, while 100,000
    // already is one.
    p.reserve((n + 31) & ~size_t(31));
    p.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            p.position[axis][i] = static_cast<float>(i & 255);
            p.velocity[axis][i] = 1.0f;
            p.animatedVelocity[axis][i] = 0.0f;
        }
        p.rotation[2][i] = 0.0f;
        p.startSize[0][i] = 1.0f;
        p.agePercent[i] = 0.0f;
        // Nobody dies while the benchmark runs.
        p.invStartLifetime[i] = 1e-7f;
        p.randomSeed[i] = static_cast<uint32_t>(i);
    }
}

// The arrays a step touches: position, velocity, animated velocity, age and lifetime.
const int kSteppedArrays = 11;

void BM_ParticleSubStep(benchmark::State& state)
{
    ParticleSystem& system = NewSystem();
    FillMoving(system.GetParticles(), kParticles);
    // Built once and reused, so the loop times the sub-step without this setup. The particles are
    // filled beforehand.
    ParticleSystemUpdateData data(system, kStep);
    for (auto _ : state)
    {
        ParticleSystem::UpdateSubStep(data, 0, kParticles, nullptr, kStep);
        benchmark::DoNotOptimize(system.GetParticles().position[0].data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleSubStep);

void BM_MemcpyOfSteppedArrays(benchmark::State& state)
{
    // Eleven arrays are three each for position, velocity and animated velocity, plus age and
    // lifetime. One iteration copies 4.4 million bytes. Filling both sides here also touches their
    // memory before the clock starts.
    std::vector<std::vector<float>> from(kSteppedArrays, std::vector<float>(kParticles, 1.0f));
    std::vector<std::vector<float>> to(kSteppedArrays, std::vector<float>(kParticles, 0.0f));
    for (auto _ : state)
    {
        for (int a = 0; a < kSteppedArrays; ++a)
            std::memcpy(to[a].data(), from[a].data(), kParticles * sizeof(float));
        benchmark::DoNotOptimize(to[0].data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_MemcpyOfSteppedArrays);

// A record is 60 bytes, of which the step uses 44. Rotation, angular velocity, size and seed are
// carried along to give the loop the stride of a full record.
struct ParticleRecord
{
    float position[3];
    float velocity[3];
    float animatedVelocity[3];
    float age;
    float invLifetime;
    float rotation;
    float angularVelocity;
    float size;
    uint32_t seed;
};

// The same sub-step over records, one particle at a time: age, move, test for death.
void BM_ScalarRecordSubStep(benchmark::State& state)
{
    std::vector<ParticleRecord> records(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
        records[i] = ParticleRecord{{float(i & 255), float(i & 255), float(i & 255)}, {1, 1, 1}, {0, 0, 0}, 0, 1e-7f,
                                    0, 0, 1, uint32_t(i)};
    for (auto _ : state)
    {
        size_t live = records.size();
        // A dead record is overwritten by the last live one and the index stays, because the
        // record moved in has not been stepped yet. The count is local, so the next iteration
        // starts from the full vector again.
        for (size_t i = 0; i < live;)
        {
            ParticleRecord& r = records[i];
            // The cap lies just above 100, so a capped age still passes the death test below. With
            // the lifetime used here a step adds only about 1.7e-7, far too little to reach it.
            r.age = std::min(r.age + kStep * 100.0f * r.invLifetime, 100.000008f);
            for (int axis = 0; axis < 3; ++axis)
                r.position[axis] += (r.velocity[axis] + r.animatedVelocity[axis]) * kStep;
            if (r.age > 100.0f)
                r = records[--live];
            else
                ++i;
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ScalarRecordSubStep);

void BM_ParticleSpawn(benchmark::State& state)
{
    ParticleSystem& system = NewSystem();
    // The limit equals the number spawned, leaving room for one full burst and no more.
    system.GetModules().initial.maxNumParticles = static_cast<int32_t>(kSpawned);
    system.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 100.0f);
    system.GetParticles().reserve((kSpawned + 31) & ~size_t(31));
    // Matches the spacing of the hand-written fill, where neighbouring particles differ in age by
    // 1e-4. Likewise the lifetime of 100 above corresponds to the 0.01 written there.
    system.GetState().emissionState.inverseAmount = 1.0f / kSpawned;
    ParticleSystemUpdateData data(system, kStep);
    for (auto _ : state)
    {
        // Empties the store so that every iteration spawns into the same state; otherwise the
        // first burst would already have used up the particle limit.
        system.GetParticles().resize(0);
        system.EmitAtTime(data, kSpawned, kSpawned, 1.0f, kStep, 0.0f);
        benchmark::DoNotOptimize(system.GetParticles().position[0].data());
    }
    state.SetItemsProcessed(state.iterations() * kSpawned);
}
BENCHMARK(BM_ParticleSpawn);

// Writing what spawning writes: origin, direction times speed, size, colour, seed, age and lifetime.
void BM_FillSpawnedArrays(benchmark::State& state)
{
    ParticleStorage p(kMemParticles);
    p.reserve((kSpawned + 31) & ~size_t(31));
    for (auto _ : state)
    {
        // Going through zero repeats the emptying and regrowing that the spawn benchmark does, so
        // both sides pay for it.
        p.resize(0);
        p.resize(kSpawned);
        uint32_t seed = 1;
        for (size_t i = 0; i < kSpawned; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                p.position[axis][i] = 0.0f;
                p.velocity[axis][i] = axis == 2 ? 5.0f : 0.0f;
                p.animatedVelocity[axis][i] = 0.0f;
            }
            p.rotation[2][i] = 0.0f;
            p.startSize[0][i] = 1.0f;
            p.color[i] = ColorRGBA32(255, 255, 255, 255);
            // Each seed is computed from the one before, wrapping at 32 bits, so this part of the
            // loop is a serial chain. Starting from 1, the first stored value is 1015568748.
            seed = seed * 1664525u + 1013904223u;
            p.randomSeed[i] = seed;
            p.agePercent[i] = static_cast<float>(i) * 1e-4f;
            p.invStartLifetime[i] = 0.01f;
        }
        benchmark::DoNotOptimize(p.position[0].data());
    }
    state.SetItemsProcessed(state.iterations() * kSpawned);
}
BENCHMARK(BM_FillSpawnedArrays);

void BM_IdleSystemsFrame(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count. A local vector would register another 1,000 systems on each call and the
    // frame would grow. The systems stay registered with the manager afterwards.
    static std::vector<ParticleSystem*> systems;
    if (systems.empty())
        for (int i = 0; i < kIdleSystems; ++i)
        {
            ParticleSystem& system = NewSystem();
            system.GetState().playState = kParticleSystemPlaying;
            system.GetState().firstUpdate = false;
            // A rate of zero keeps the playing systems empty, so the frame measures overhead per
            // system instead of particle work.
            system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 0.0f);
            system.AddToManager();
            systems.push_back(&system);
        }
    for (auto _ : state)
    {
        // The two steps are timed as a pair: what the first begins, the second ends before the
        // next iteration starts.
        ParticleSystem::BeginUpdateAllStep();
        ParticleSystem::EndUpdateAll();
    }
    state.SetItemsProcessed(state.iterations() * kIdleSystems);
}
BENCHMARK(BM_IdleSystemsFrame);

void EmptyJob(void*) {}

void BM_EmptyJobs(benchmark::State& state)
{
    StartEngine();
    std::vector<JobFence> fences(kIdleSystems);
    for (auto _ : state)
    {
        {
            // The inner scope ends the dispatcher's life before the fences are waited on.
            JobBatchDispatcher dispatcher(0, 100);
            for (JobFence& fence : fences)
                dispatcher.ScheduleJob(fence, &EmptyJob, nullptr, JobFence());
            dispatcher.KickJobs();
        }
        // Every fence is waited on before the next iteration schedules into it again, and before
        // the vector holding them goes away.
        for (JobFence& fence : fences)
            SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * kIdleSystems);
}
BENCHMARK(BM_EmptyJobs);
} // namespace
