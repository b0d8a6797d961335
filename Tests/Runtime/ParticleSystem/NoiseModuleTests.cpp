/*
 * Runs the noise module over whole particle sets and checks its motion, sizes, scroll offset and
 * error report. Results are mostly compared as raw bits: against NoiseOneByOne, which serves as
 * the scalar form, and between the calling thread and runs started from jobs. Both sides of a
 * comparison start from FillMovingParticles with equal seeds, so a difference can only come from
 * the update. The fixture holds the module and the settings that the tests share.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <vector>
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/ModuleTestParticles.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"

namespace
{
class NoiseModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed, so the noise repeats from run to run and between the two sides of a
        // comparison.
        settings.randomSeed = 4242u;
        settings.lengthInSec = 5.0f;
        noise.SetEnabled(true);
    }

    void Step(ParticleStorage& p, size_t first, size_t end, float dt = 0.02f)
    {
        const float steps[4] = {dt, dt, dt, dt};
        // The 0 after steps is the distance between the time steps of successive groups, so these
        // four entries serve all groups. The false leaves the scroll offset as it is.
        noise.Update(settings, p, first, end, steps, 0, false, 0.0f);
    }

    // Settings under which every curve form, the remap and the rotation are used.
    void Configure(int quality, int octaves, bool separate, int form)
    {
        // Comes first, so that nothing from the previous combination stays in the module.
        noise.ResetToDefaults();
        noise.SetEnabled(true);
        noise.quality = quality;
        noise.octaves = octaves;
        noise.separateAxes = separate;
        noise.frequency = 0.35f;
        // On for forms 1 and 3, so the remapped and the plain path both run.
        noise.remapEnabled = form % 2 == 1;
        // The five curves take five different forms at a time. Form 3, for example, gives them 3,
        // 4, 0, 1 and 2, and over all five values of form each curve passes through every form.
        MakeCurveForm(noise.strength, form, 1.0f);
        MakeCurveForm(noise.strengthY, (form + 1) % 5, 0.5f);
        MakeCurveForm(noise.strengthZ, (form + 2) % 5, 2.0f);
        MakeCurveForm(noise.positionAmount, (form + 3) % 5, 1.0f);
        MakeCurveForm(noise.rotationAmount, (form + 4) % 5, 1.0f);
        if (form == 3)
            MakeCurveForm(noise.remapY, 1, 1.0f);
    }

    ParticleSystemReadOnlyState settings;
    NoiseModule noise;
};

struct SplitCase
{
    size_t count;
    std::vector<size_t> sizes;
};

// The field's result for a scene of count particles stepped by the noise of an outer job.
struct NoiseRun
{
    // The job receives a pointer to this record, which itself holds pointers, so all of it must
    // stay alive and in place until the fence has been synced.
    NoiseModule* module;
    const ParticleSystemReadOnlyState* settings;
    ParticleStorage* particles;
};

void RunNoiseJob(void* data)
{
    const NoiseRun& run = *static_cast<NoiseRun*>(data);
    const float steps[4] = {0.02f, 0.02f, 0.02f, 0.02f};
    run.module->Update(*run.settings, *run.particles, 0, run.particles->count(), steps, 0, false, 0.0f);
}

std::vector<uint32_t> MotionBits(const ParticleStorage& p)
{
    // Comparing bits instead of floats tells 0 from -0 and lets equal NaNs match. Entries past the
    // last particle are left out, since whole groups may write there.
    std::vector<uint32_t> bits;
    for (int c = 0; c < 3; ++c)
        for (const ParticleFloatArray* array : {&p.animatedVelocity[c], &p.rotation[c], &p.noiseImpulse[c]})
        {
            const std::vector<uint32_t> a = ArrayBits(*array, p.count());
            bits.insert(bits.end(), a.begin(), a.end());
        }
    return bits;
}
} // namespace

TEST_F(NoiseModuleTest, RangesSplitIntoJobsOfAtMost500WholeGroups)
{
    // 501 needs two jobs; half of it rounded up to a multiple of 4 is 252, which leaves 249. 1001
    // needs three: 334 becomes 336, twice, and 329 remain.
    const SplitCase cases[] = {{1, {1}}, {500, {500}}, {501, {252, 249}}, {1000, {500, 500}}, {1001, {336, 336, 329}}};
    for (const SplitCase& c : cases)
    {
        const NoiseJobSplit split = SplitNoiseJobs(c.count);
        std::vector<size_t> sizes;
        // The last job ends at count and not at a full stride: 1001 - 2 * 336 = 329.
        for (size_t k = 0; k < split.jobs; ++k)
            sizes.push_back(std::min(c.count, (k + 1) * split.stride) - k * split.stride);
        EXPECT_EQ(c.sizes, sizes) << c.count;
        EXPECT_EQ(0u, split.stride % 4) << c.count;
    }
}

TEST_F(NoiseModuleTest, EveryKernelEqualsItsScalarFormFromAnyStart)
{
    const size_t count = 1203;
    for (int quality = 0; quality < 3; ++quality)
        for (int octaves : {1, 3})
            for (bool separate : {false, true})
                for (int form = 0; form < 5; ++form)
                {
                    // Gives 1, 2 or 3, never a multiple of 4, so groups of four do not line up
                    // with the start of the arrays.
                    const size_t first = 1 + (form + quality) % 3;
                    Configure(quality, octaves, separate, form);
                    ParticleStorage wide(kMemTempAlloc), scalar(kMemTempAlloc);
                    FillMovingParticles(wide, count);
                    FillMovingParticles(scalar, count);
                    // Three extra steps, because the last group reads four even when fewer
                    // particles remain. From 1, it covers 1201 to 1204 while the last particle is
                    // 1202.
                    std::vector<float> steps(count + 3);
                    for (size_t i = 0; i < steps.size(); ++i)
                        steps[i] = 0.01f + 0.001f * static_cast<float>(i % 7);
                    // A stride of 4 moves on to new steps for each group, and the pointer starts
                    // at the step of particle first.
                    noise.Update(settings, wide, first, count, steps.data() + first, 4, false, 0.0f);
                    NoiseOneByOne(noise, scalar, settings.randomSeed, first, count, steps.data() + first);
                    EXPECT_EQ(MotionBits(scalar), MotionBits(wide))
                        << "quality " << quality << " octaves " << octaves << " separate " << separate << " form "
                        << form << " from " << first;
                    // MotionBits does not include the noise sums, so one component of them is
                    // compared here.
                    const std::vector<uint32_t> sums = ArrayBits(wide.noiseSum[1], count);
                    EXPECT_EQ(ArrayBits(scalar.noiseSum[1], count), sums);
                }
}

TEST_F(NoiseModuleTest, WorkersGiveTheSameBitsAsTheCallingThread)
{
    const size_t count = 2000;
    ParticleStorage alone(kMemTempAlloc);
    FillMovingParticles(alone, count);
    const std::vector<uint32_t> before = MotionBits(alone);
    Step(alone, 0, count);
    const std::vector<uint32_t> reference = MotionBits(alone);
    // Without this check an update that did nothing would pass the comparisons below.
    ASSERT_NE(before, reference);
    for (int workers : {1, 2})
    {
        CreateJobQueue("Job", "Worker", workers);
        ParticleStorage p(kMemTempAlloc);
        FillMovingParticles(p, count);
        NoiseRun run{&noise, &settings, &p};
        JobFence fence;
        ScheduleJob(fence, &RunNoiseJob, &run);
        // Has to come before run and p go out of scope, as the job works on both.
        SyncFence(fence);
        EXPECT_EQ(reference, MotionBits(p)) << workers;
        // Ends the queue in each pass, so that the next one starts with its own number of workers.
        DestroyJobQueue();
    }
}

TEST_F(NoiseModuleTest, SixteenSystemsOnTwoWorkersFinish)
{
    const size_t count = 2000;
    CreateJobQueue("Job", "Worker", 2);
    std::vector<std::unique_ptr<ParticleStorage>> systems;
    // All sixteen runs share one module. That works because RunNoiseJob passes false for the
    // scroll flag, so no job advances the offset.
    std::vector<NoiseRun> runs;
    runs.reserve(16);
    for (int s = 0; s < 16; ++s)
    {
        systems.emplace_back(new ParticleStorage(kMemTempAlloc));
        // Each system has its own seed, so results that ended up in the wrong system would not
        // match.
        FillMovingParticles(*systems.back(), count, 7u + s);
        runs.push_back(NoiseRun{&noise, &settings, systems.back().get()});
    }
    std::vector<JobFence> fences(16);
    // The addresses are taken once runs is complete; a push_back that reallocated would leave the
    // jobs with dangling pointers.
    for (int s = 0; s < 16; ++s)
        ScheduleJob(fences[s], &RunNoiseJob, &runs[s]);
    SyncFences(fences.data(), 16);
    for (int s = 0; s < 16; ++s)
    {
        ParticleStorage expected(kMemTempAlloc);
        FillMovingParticles(expected, count, 7u + s);
        Step(expected, 0, count);
        EXPECT_EQ(MotionBits(expected), MotionBits(*systems[s])) << s;
    }
    DestroyJobQueue();
}

TEST_F(NoiseModuleTest, TheScrollAdvancesOnFlaggedCallsAndResets)
{
    noise.scrollSpeed.Reset(kMinMaxCurveScalar, 3.0f);
    ParticleStorage p(kMemTempAlloc);
    FillMovingParticles(p, 8);
    const float steps[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    for (int frame = 0; frame < 4; ++frame)
    {
        noise.Update(settings, p, 0, 8, steps, 0, true, 0.5f * frame);
        // Birth groups of the frame leave it.
        noise.Update(settings, p, 4, 8, steps, 4, false, 0.5f * frame);
    }
    // Four flagged calls of 0.5 s at speed 3 make 6; counting the unflagged calls as well would
    // give 12.
    EXPECT_FLOAT_EQ(6.0f, noise.GetScrollOffset());
    noise.ResetScrollOffset();
    EXPECT_EQ(0.0f, noise.GetScrollOffset());
}

TEST_F(NoiseModuleTest, TheImpulseScalesSizesButNeverBelowZero)
{
    ParticleStorage p(kMemTempAlloc);
    FillMovingParticles(p, 3);
    p.enableCurrentSize();
    const float impulses[3] = {-1.0f, -3.0f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        p.startSize[0][i] = 2.0f;
        // Differs from the start size of 2, so the results show which of the two sizes was scaled.
        p.currentSize[0][i] = 8.0f;
        p.noiseImpulse[0][i] = impulses[i];
    }
    noise.UpdateSize(p, false, 0, 3);
    EXPECT_EQ(8.0f, p.currentSize[0][0]) << "a sizeAmount of 0 leaves sizes alone";
    noise.sizeAmount.Reset(kMinMaxCurveScalar, 1.0f);
    noise.UpdateSize(p, false, 0, 3);
    // The factor is 1 + impulse / 2, held at 0 from below. The start size 2 becomes 2 * 0.5 = 1,
    // then 0 because 1 - 1.5 is negative, then 2 * 1.25 = 2.5.
    EXPECT_EQ(1.0f, p.currentSize[0][0]);
    EXPECT_EQ(0.0f, p.currentSize[0][1]);
    EXPECT_EQ(2.5f, p.currentSize[0][2]);
    // After a size module the current size is scaled in place.
    noise.UpdateSize(p, true, 0, 3);
    // Now the current size of 1 is scaled by the same 0.5; starting from the start size would give
    // 1 again.
    EXPECT_EQ(0.5f, p.currentSize[0][0]);
}

TEST_F(NoiseModuleTest, AnUnknownQualityIsReportedAndAddsNothing)
{
    ParticleStorage p(kMemTempAlloc);
    FillMovingParticles(p, 8);
    const std::vector<uint32_t> before = MotionBits(p);
    // The known qualities are 0 to 2, as used by the kernel test.
    noise.quality = 5;
    TestLogRecorder log;
    Step(p, 0, 8);
    // Eight particles make two groups, yet one message is expected: the report is made per update
    // and not per group.
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ("Unexpected number of dimensions passed to particle noise", log.Entries()[0].message);
    EXPECT_EQ(before, MotionBits(p));
}

TEST_F(NoiseModuleTest, ADefaultRemapMapsTheUnitRangeOntoMinusOneToOne)
{
    EXPECT_FLOAT_EQ(-1.0f, noise.remap.Evaluate(0.0f, 1.0f));
    // Uses an absolute tolerance, since EXPECT_FLOAT_EQ allows a few units in the last place,
    // which is next to nothing around 0.
    EXPECT_NEAR(0.0f, noise.remapY.Evaluate(0.5f, 1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, noise.remapZ.Evaluate(1.0f, 1.0f));
}
