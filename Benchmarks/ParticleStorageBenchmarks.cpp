/*
 * Measures two separate costs: removing half of 100,000 particles, and evaluating a two-segment
 * curve at 4,096 points. The removal pair compares the column store's own kill routine with an
 * erase over whole records, and refills its data with the clock paused because every iteration
 * destroys it. The curve pair builds the same curve and the same inputs, so its results differ
 * only by what the evaluation call adds to the bare arithmetic.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
const size_t kParticles = 100000;

// The attributes every store has, as one record: what a compacting array of structures moves.
struct ParticleRecord
{
    float position[3];
    float velocity[3];
    float animatedVelocity[3];
    float rotation;
    float size;
    uint32_t color;
    uint32_t seed;
    float age;
    float invLifetime;
};

// Even indices get age 200 and odd ones 50, so the kill threshold of 100 removes exactly 50,000
// particles, spread evenly instead of in one run. The resize comes first because the store was cut
// down by the previous iteration.
void FillStore(ParticleStorage& p)
{
    p.resize(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            p.position[axis][i] = static_cast<float>(i);
            p.velocity[axis][i] = 1.0f;
            p.animatedVelocity[axis][i] = 0.0f;
        }
        p.rotation[2][i] = 0.0f;
        p.startSize[0][i] = 1.0f;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
        p.randomSeed[i] = static_cast<uint32_t>(i);
        p.agePercent[i] = (i & 1) == 0 ? 200.0f : 50.0f;
        p.invStartLifetime[i] = 1.0f;
    }
}

void BM_KillEveryOtherParticle(benchmark::State& state)
{
    ParticleStorage p(kMemParticles);
    p.reserve((kParticles + 31) & ~size_t(31));
    for (auto _ : state)
    {
        state.PauseTiming();
        FillStore(p);
        state.ResumeTiming();
        size_t live = p.count();
        const float* age = p.agePercent.data();
        // The index stays put after a kill so that the slot is tested again with whatever it then
        // holds. The loop ends only because killParticle lowers live, and the age pointer is held
        // throughout, so the column must not be reallocated meanwhile.
        for (size_t i = 0; i < live;)
        {
            if (age[i] > 100.0f)
                p.killParticle(i, live);
            else
                ++i;
        }
        // The kills change only the local count until here; this makes the store's own size agree
        // with it.
        p.resize(live);
        benchmark::DoNotOptimize(p.position[0].data());
    }
}
BENCHMARK(BM_KillEveryOtherParticle)->Unit(benchmark::kMicrosecond);

void BM_RemoveIfCompaction(benchmark::State& state)
{
    std::vector<ParticleRecord> records(kParticles);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Grows the vector back after the erase; its capacity was kept, so the block is reused.
        records.resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            ParticleRecord& r = records[i];
            std::fill(r.position, r.position + 3, static_cast<float>(i));
            std::fill(r.velocity, r.velocity + 3, 1.0f);
            std::fill(r.animatedVelocity, r.animatedVelocity + 3, 0.0f);
            r.rotation = 0.0f;
            r.size = 1.0f;
            r.color = ~0u;
            r.seed = static_cast<uint32_t>(i);
            r.age = (i & 1) == 0 ? 200.0f : 50.0f;
            r.invLifetime = 1.0f;
        }
        state.ResumeTiming();
        // Record 0 is among the dead, so every one of the 50,000 survivors is moved, 60 bytes
        // each, and their order is kept.
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const ParticleRecord& r) { return r.age > 100.0f; }),
                      records.end());
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_RemoveIfCompaction)->Unit(benchmark::kMicrosecond);

const int kSamples = 4096;

// Both curve loops write their values out, as the module loops do.

struct CurveInputs
{
    std::vector<float> times;
    std::vector<float> randoms;
    CurveInputs() : times(kSamples), randoms(kSamples)
    {
        for (int i = 0; i < kSamples; ++i)
        {
            // Unsigned multiplication scatters the samples over 0 to 0.999 in a repeatable way, so
            // the segment choice does not follow a simple run. For i = 1 the time is 0.761 and the
            // random value 0.503.
            times[i] = static_cast<float>((i * 2654435761u) % 1000u) / 1000.0f;
            randoms[i] = static_cast<float>((i * 40503u) % 1000u) / 1000.0f;
        }
    }
};

MinMaxCurve ThreeKeyCurve()
{
    MinMaxCurve curve;
    curve.Reset(kMinMaxCurveCurve, 2.0f);
    Keyframe keys[3] = {Keyframe(0.0f, 0.0f), Keyframe(0.4f, 1.0f), Keyframe(1.0f, 0.25f)};
    keys[0].outSlope = 2.0f;
    keys[2].inSlope = -1.0f;
    curve.GetOrCreateMaxCurve().AssignKeys(keys, keys + 3);
    // The polynomial form is marked valid only if BuildCurves reports success. Three keys give two
    // segments, which is the case both curve loops are meant to time.
    curve.SetPolynomialValid(curve.BuildCurves());
    return curve;
}

void BM_MinMaxCurveEvaluateTwoSegments(benchmark::State& state)
{
    const MinMaxCurve curve = ThreeKeyCurve();
    const CurveInputs in;
    std::vector<float> out(kSamples);
    for (auto _ : state)
    {
        for (int i = 0; i < kSamples; ++i)
            out[i] = curve.Evaluate(in.times[i], in.randoms[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_MinMaxCurveEvaluateTwoSegments);

void BM_BareHornerTwoSegments(benchmark::State& state)
{
    const MinMaxCurve curve = ThreeKeyCurve();
    const PolynomialCurve form = *curve.GetMaxPolyCurve();
    const CurveInputs in;
    std::vector<float> out(kSamples);
    for (auto _ : state)
    {
        // The second segment is evaluated in time relative to the split: with a split at 0.4, time
        // 0.7 is evaluated at 0.3, while a time equal to the split stays in the first.
        // Coefficients run from the cubic term in c[0] to the constant in c[3].
        for (int i = 0; i < kSamples; ++i)
        {
            float t = in.times[i];
            const float* c = form.segments[0];
            if (t > form.splitTime)
            {
                c = form.segments[1];
                t -= form.splitTime;
            }
            out[i] = c[3] + t * (c[2] + t * (c[1] + t * c[0]));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_BareHornerTwoSegments);
} // namespace
