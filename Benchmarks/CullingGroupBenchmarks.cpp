// Culling 100,000 culling-group spheres (six frustum planes and two distance bands) in the group's
// jobs against a single-threaded loop over the same spheres. The ideal for the machine is the loop's
// time divided by the cores; compare the job figure with BM_SingleThreadedSpheres / cores from the
// same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <thread>
#include <vector>
#include "Benchmarks/Support/BenchmarkJobQueue.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
constexpr uint32_t kSphereCount = 100000;
// The group's target camera and the camera passed when scheduling both use this value, so the two
// agree.
constexpr int32_t kCamera = 1;

// The input shared by both benchmarks: a perspective frustum, the two band distances and a
// repeatable cloud of spheres.
struct Setup
{
    CullingParameters parameters = {};
    std::vector<BoundingSphere> spheres;
    float distances[2] = {50.0f, 200.0f};

    Setup()
    {
        Matrix4x4f clip;
        clip.SetPerspective(60.0f, 1.5f, 0.3f, 500.0f);
        ExtractFrustumPlanes(clip, parameters.cullingPlanes);
        parameters.cullingPlaneCount = kPlaneFrustumCount;
        uint32_t seed = 11u;
        // A linear congruential generator with a fixed seed, relying on unsigned wrap-around. The
        // shift leaves 24 bits, which a float holds exactly, and dividing by 2^24 gives a value
        // from 0 up to but not including 1.
        auto next = [&seed]()
        {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        for (uint32_t i = 0; i < kSphereCount; ++i)
            spheres.push_back(BoundingSphere{
                Vector3f((next() - 0.5f) * 800.0f, (next() - 0.5f) * 800.0f, -next() * 600.0f), 1.0f + next()});
    }
};

// Built on the first call, which both benchmarks make before their timed loops, and reused
// afterwards.
Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

void BM_CullingGroupJobs(benchmark::State& state)
{
    Setup& setup = GetSetup();
    // The list must exist before the group registers, and the group unregisters before the list is
    // cleaned up.
    InitCullingGroupList();
    CullingGroup group;
    group.SetBoundingSpheres(setup.spheres.data(), kSphereCount);
    group.SetBoundingDistances(setup.distances, 2);
    group.SetTargetCamera(kCamera);
    group.SetKeepBeyondLastBand(true);
    group.SetRegistered(true);
    const CullingGroupContext context;
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleCullingGroupJobs(fence, setup.parameters, kCamera, context, *GetCullingGroupList(), JobFence());
        // Waiting here puts the jobs' whole run inside the timing and ensures they have finished
        // before a state is read.
        SyncFence(fence);
        benchmark::DoNotOptimize(group.GetStates()[kSphereCount / 2]);
    }
    group.SetRegistered(false);
    CleanupCullingGroupList();
    state.SetItemsProcessed(state.iterations() * kSphereCount);
}

// The same work on one thread: bands from squared distances, then the six planes one at a time.
void BM_SingleThreadedSpheres(benchmark::State& state)
{
    Setup& setup = GetSetup();
    std::vector<uint8_t> states(kSphereCount);
    // Squared once, to 2,500 and 40,000, so the loop needs no square root.
    const float thresholds[2] = {setup.distances[0] * setup.distances[0], setup.distances[1] * setup.distances[1]};
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kSphereCount; ++i)
        {
            const BoundingSphere& s = setup.spheres[i];
            const float v = Dot(s.position, s.position) - s.radius * s.radius;
            // The two comparisons add up to the band. At distance 100 from the origin with radius
            // 2, v is 9,996: above 2,500 but not 40,000, so band 1.
            uint8_t state8 = static_cast<uint8_t>((v > thresholds[0]) + (v > thresholds[1]));
            bool visible = true;
            for (int p = 0; p < kPlaneFrustumCount && visible; ++p)
            {
                const Plane& plane = setup.parameters.cullingPlanes[p];
                // A sphere fails only when it lies wholly behind a plane, and the first failure
                // ends the loop.
                visible = Dot(plane.normal, s.position) + plane.distance >= -s.radius;
            }
            // The top bit holds visibility and the low bits the band, at most 2, so they can't
            // collide: a visible sphere in band 1 gives 0x81.
            states[i] = static_cast<uint8_t>(state8 | (visible ? 0x80 : 0));
        }
        benchmark::DoNotOptimize(states.data());
    }
    state.SetItemsProcessed(state.iterations() * kSphereCount);
}
} // namespace

// Wall-clock time is used because the work may run on worker threads, whose CPU time the calling
// thread's clock would miss.
BENCHMARK(BM_CullingGroupJobs)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);
// Starts the same job queue although the loop schedules nothing, so both figures are taken under
// the same conditions.
BENCHMARK(BM_SingleThreadedSpheres)->Setup(StartBenchmarkJobQueue)->Teardown(StopBenchmarkJobQueue)->UseRealTime()->Unit(benchmark::kMicrosecond);
