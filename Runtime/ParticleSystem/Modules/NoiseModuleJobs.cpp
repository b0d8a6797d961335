/*
 * Moves particles through the noise field by cutting their range into jobs that can run side by
 * side. Update first advances the shared scroll offset, then turns quality, octaves and
 * separateAxes into template arguments; ScheduleJobs fills one data block per job and waits until
 * the jobs are done. A job evaluates its curves over particle age, samples the field, remaps it if
 * asked and adds the result to the particle arrays. Jobs read the module without locking, so it
 * must not change until the wait ends.
 */
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/ParticleSystem/Modules/NoiseGradients.h"
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"

namespace
{
const uint32_t kStrengthRandomOffset = 0x3EDCBA94u;
const uint32_t kPositionAmountRandomOffset = 0xB77CE39Au;
const uint32_t kRotationAmountRandomOffset = 0xA92BEDCBu;
// Larger scratch arrays come from the temporary allocator.
constexpr size_t kStackScratchBytes = 1999;

// What one job is given; it lies in the starter's scratch memory and may point into the caller's
// steps, so it is valid only until ScheduleJobs returns.
struct alignas(16) NoiseJobData
{
    const NoiseModule* module;
    ParticleStorage* particles;
    uint64_t begin;
    uint64_t end;
    // The system's three random values, and 0.
    float randomOffsets[4];
    // Lane k steps the k-th particle of every group, unless the steps are given per particle.
    float deltaTime[4];
    const float* perParticleSteps;
    uint64_t stepsFirst;
};

// An array of the job starter, on the stack while it is small.
class JobScratch
{
public:
    // The test allows for the worst alignment padding. With 64-bit pointers a NoiseJobData takes
    // 80 bytes, so 24 jobs need 1920 + 15 = 1935 and stay on the stack, while 25 need 2015 and go
    // to the allocator.
    JobScratch(size_t bytes, size_t alignment, void* stack)
        : m_Heap(bytes + alignment - 1 > kStackScratchBytes
                     ? MallocWithLabelAndOptions(bytes, alignment, kMemTempAlloc, kAllocateOptionNone, __FILE__,
                                                 __LINE__)
                     : nullptr),
          m_Data(m_Heap != nullptr ? m_Heap : stack)
    {
    }
    JobScratch(const JobScratch&) = delete;
    JobScratch& operator=(const JobScratch&) = delete;
    ~JobScratch()
    {
        if (m_Heap != nullptr)
            FreeWithLabel(m_Heap, kMemTempAlloc);
    }
    void* Data() const { return m_Data; }

private:
    void* m_Heap;
    void* m_Data;
};

template <int kDimensions, bool kFractal>
NoiseSlopes4 SampleNoise(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f scale, Lane4f multiplier)
{
    if (kDimensions == 1)
        return kFractal ? FractalNoiseGradient1D(point, frequency, octaves, scale, multiplier)
                        : NoiseGradient1D(point, frequency);
    if (kDimensions == 2)
        return kFractal ? FractalNoiseGradient2D(point, frequency, octaves, scale, multiplier)
                        : NoiseGradient2D(point, frequency);
    return kFractal ? FractalNoiseGradient3D(point, frequency, octaves, scale, multiplier)
                    : NoiseGradient3D(point, frequency);
}
} // namespace

// Takes the fewest jobs that hold the count, then evens them out: 1001 particles give 3 jobs of
// 334, rounded up to a stride of 336, hence 336, 336 and 329. Since 500 is itself a multiple of
// four, the rounding never exceeds the job limit.
NoiseJobSplit SplitNoiseJobs(size_t count)
{
    const size_t jobs = (count + NoiseModule::kMaxParticlesPerJob - 1) / NoiseModule::kMaxParticlesPerJob;
    if (jobs == 0)
        return NoiseJobSplit{0, 0};
    const size_t perJob = (count + jobs - 1) / jobs;
    return NoiseJobSplit{jobs, (perJob + 3) & ~size_t(3)};
}

void NoiseModule::Update(const ParticleSystemReadOnlyState& settings, ParticleStorage& particles, size_t first,
                         size_t end, const float* steps, size_t stepStride, bool scroll, float playbackTime)
{
    // The scroll advances before an empty range is turned away, so the field moves on even with no
    // particles. It must be done before the jobs start, since they read m_ScrollOffset.
    if (scroll)
        m_ScrollOffset += steps[0] * scrollSpeed.Evaluate(playbackTime / settings.lengthInSec, 1.0f);
    if (first >= end)
        return;
    const bool fractal = octaves >= 2;
    // Quality 0, 1 and 2 sample one, two and three dimensions. Any other value logs an error and
    // leaves the particles untouched, though the scroll has already moved if asked.
    switch (quality)
    {
        case 0:
            return fractal ? SelectAxesForm<1, true>(particles, settings, first, end, steps, stepStride)
                           : SelectAxesForm<1, false>(particles, settings, first, end, steps, stepStride);
        case 1:
            return fractal ? SelectAxesForm<2, true>(particles, settings, first, end, steps, stepStride)
                           : SelectAxesForm<2, false>(particles, settings, first, end, steps, stepStride);
        case 2:
            return fractal ? SelectAxesForm<3, true>(particles, settings, first, end, steps, stepStride)
                           : SelectAxesForm<3, false>(particles, settings, first, end, steps, stepStride);
        default:
            DebugStringToFile("Unexpected number of dimensions passed to particle noise", "", 0, kLogModeError);
            return;
    }
}

template <int kDimensions, bool kFractal>
void NoiseModule::SelectAxesForm(ParticleStorage& particles, const ParticleSystemReadOnlyState& settings, size_t first,
                                 size_t end, const float* steps, size_t stepStride) const
{
    if (separateAxes)
        ScheduleJobs<kDimensions, kFractal, true>(particles, settings, first, end, steps, stepStride);
    else
        ScheduleJobs<kDimensions, kFractal, false>(particles, settings, first, end, steps, stepStride);
}

template <int kDimensions, bool kFractal, bool kSeparate>
void NoiseModule::ScheduleJobs(ParticleStorage& particles, const ParticleSystemReadOnlyState& settings, size_t first,
                               size_t end, const float* steps, size_t stepStride) const
{
    const NoiseJobSplit split = SplitNoiseJobs(end - first);
    alignas(16) unsigned char listStack[kStackScratchBytes + 1];
    alignas(16) unsigned char blockStack[kStackScratchBytes + 1];
    const JobScratch listMemory(split.jobs * sizeof(JobListEntry), alignof(JobListEntry), listStack);
    const JobScratch blockMemory(split.jobs * sizeof(NoiseJobData), alignof(NoiseJobData), blockStack);
    JobListEntry* list = static_cast<JobListEntry*>(listMemory.Data());
    NoiseJobData* blocks = static_cast<NoiseJobData*>(blockMemory.Data());

    // The same field offsets in every frame for one seed.
    Rand random = Rand::FromSeed(settings.randomSeed);
    const float r1 = random.GetFloat();
    const float r2 = random.GetFloat();
    const float r3 = random.GetFloat();
    for (size_t k = 0; k < split.jobs; ++k)
    {
        NoiseJobData& block = *new (&blocks[k]) NoiseJobData();
        block.module = this;
        block.particles = &particles;
        block.begin = first + k * split.stride;
        // Clips the last job to the range, since the rounded stride can overshoot: with 1001
        // particles from 0 the third job runs from 672 to 1001, not 1008.
        block.end = std::min<uint64_t>(block.begin + split.stride, end);
        block.randomOffsets[0] = r1;
        block.randomOffsets[1] = r2;
        block.randomOffsets[2] = r3;
        block.randomOffsets[3] = 0.0f;
        for (int lane = 0; lane < 4; ++lane)
            block.deltaTime[lane] = steps[lane];
        // With stride 0 the jobs use the four values copied into deltaTime; otherwise they index
        // steps relative to stepsFirst, the start of the whole range and not of the job.
        block.perParticleSteps = stepStride != 0 ? steps : nullptr;
        block.stepsFirst = first;
        list[k] = JobListEntry{&UpdateJob<kDimensions, kFractal, kSeparate>, &block};
    }
    if (split.jobs == 1)
    {
        UpdateJob<kDimensions, kFractal, kSeparate>(&blocks[0]);
        return;
    }
    // The wait has to come before the function ends: the job list and the blocks are released on
    // return, and the jobs still point into them.
    JobFence fence;
    ScheduleJobListNoDependency(fence, list, static_cast<int32_t>(split.jobs), kJobPriorityPending);
    if (!fence.IsEmpty())
        SyncFence(fence);
}

template <int kDimensions, bool kFractal, bool kSeparate> void NoiseModule::UpdateJob(void* jobData)
{
    const NoiseJobData& job = *static_cast<const NoiseJobData*>(jobData);
    const NoiseModule& m = *job.module;
    ParticleStorage& p = *job.particles;
    constexpr size_t kBlock = kParticleCurveBlock;
    const int axes = kSeparate ? 3 : 1;

    // The floor keeps the reciprocal below finite when the frequency is zero or negative.
    const float f = std::max(m.frequency, 0.000001f);
    const float inv = 1.0f / f;
    const Lane4f frequency = Lane4Splat(f);
    // The slopes grow with the frequency, so damping divides it out again: at 0.5 they are
    // multiplied by 2, and changing the frequency then does not by itself change the force of the
    // noise.
    const Lane4f damp = Lane4Splat(m.damping ? inv : 1.0f);
    const Lane4f offset[3] = {Lane4Splat(100.0f * job.randomOffsets[0]), Lane4Splat(100.0f * job.randomOffsets[1]),
                              Lane4Splat(100.0f * job.randomOffsets[2])};
    const Lane4f scroll = Lane4Splat(m.m_ScrollOffset);
    const Lane4f hundred = Lane4Splat(100.0f);
    const Lane4f remapK = Lane4Splat(inv * 0.5f);
    const Lane4f twoF = Lane4Splat(f + f);
    const Lane4f octaveScale = Lane4Splat(m.octaveScale), octaveMultiplier = Lane4Splat(m.octaveMultiplier);
    const int32_t octaves = m.octaves;
    const bool rotates = m.rotationAmount.GetScalar() != 0.0f;
    const bool rotates3D = p.uses3DRotation != 0;

    const MinMaxCurve* const strengths[3] = {&m.strength, &m.strengthY, &m.strengthZ};
    const MinMaxCurve* const remaps[3] = {&m.remap, kSeparate ? &m.remapY : &m.remap, kSeparate ? &m.remapZ : &m.remap};
    MinMaxCurveForm strengthForms[3], remapForms[3];
    for (int c = 0; c < 3; ++c)
    {
        strengthForms[c] = strengths[c]->GetEvaluateForm();
        remapForms[c] = remaps[c]->GetEvaluateForm();
    }
    const MinMaxCurveForm positionForm = m.positionAmount.GetEvaluateForm();
    const MinMaxCurveForm rotationForm = m.rotationAmount.GetEvaluateForm();

    alignas(16) float t[kBlock], r[3][kBlock], strength[3][kBlock], position[kBlock], rotation[kBlock];
    alignas(16) float noise[3][kBlock], remapTime[kBlock], remapped[kBlock], ones[kBlock];
    // The remap takes a constant 1 as its random input, so it needs no draws from the particle
    // seeds.
    std::fill(ones, ones + kBlock, 1.0f);
    const float* pos[3] = {p.position[0].data(), p.position[1].data(), p.position[2].data()};
    for (size_t begin = job.begin; begin < job.end; begin += kBlock)
    {
        // Padding reaches at most three lanes past the job's end. Inner jobs cover whole strides,
        // so only the job that ends the range pads, and it touches nothing that another job owns.
        const size_t padded = (std::min<size_t>(kBlock, job.end - begin) + 3) & ~size_t(3);
        const uint32_t* seeds = p.randomSeed.data() + begin;
        NormalizedAgeGroups(p.agePercent.data() + begin, t, padded);

        float* const strengthDraws[3] = {FormDraws(strengthForms[0]) ? r[0] : nullptr,
                                         kSeparate && FormDraws(strengthForms[1]) ? r[1] : nullptr,
                                         kSeparate && FormDraws(strengthForms[2]) ? r[2] : nullptr};
        if (strengthDraws[0] != nullptr || strengthDraws[1] != nullptr || strengthDraws[2] != nullptr)
            RandomGroupsFromSeeds(seeds, kStrengthRandomOffset, strengthDraws, padded);
        for (int c = 0; c < axes; ++c)
            EvaluateCurveGroups(*strengths[c], strengthForms[c], t, r[c], strength[c], padded);
        // r[0] is reused here and again for rotation; this works because each curve is evaluated
        // before its draws are overwritten.
        float* const positionDraw[3] = {r[0], nullptr, nullptr};
        if (FormDraws(positionForm))
            RandomGroupsFromSeeds(seeds, kPositionAmountRandomOffset, positionDraw, padded);
        EvaluateCurveGroups(m.positionAmount, positionForm, t, r[0], position, padded);
        if (rotates)
        {
            if (FormDraws(rotationForm))
                RandomGroupsFromSeeds(seeds, kRotationAmountRandomOffset, positionDraw, padded);
            EvaluateCurveGroups(m.rotationAmount, rotationForm, t, r[0], rotation, padded);
        }

        // The curl of three potentials sampled at rotated coordinates; the scroll moves the last one used.
        for (size_t i = 0; i < padded; i += 4)
        {
            const Lane4f x = Lane4Load(pos[0] + begin + i) + offset[0];
            const Lane4f y = Lane4Load(pos[1] + begin + i) + offset[1];
            const Lane4f z = Lane4Load(pos[2] + begin + i) + offset[2];
            // The coordinates are ordered so that g0 and g1 are the slopes the curl needs: a gives
            // those along z and y, b along x and z, c along y and x. Shifting x by 100 in b and c
            // makes the three potentials read different parts of the one noise field.
            NoisePoint4 a = {{z, y, x}}, b = {{x + hundred, z, y}}, c = {{y, x + hundred, z}};
            // In three dimensions this is the third coordinate, along which no slope is taken; in
            // one and two it is a coordinate that is also differentiated.
            a.c[kDimensions - 1] = a.c[kDimensions - 1] + scroll;
            b.c[kDimensions - 1] = b.c[kDimensions - 1] + scroll;
            c.c[kDimensions - 1] = c.c[kDimensions - 1] + scroll;
            const NoiseSlopes4 sa = SampleNoise<kDimensions, kFractal>(a, frequency, octaves, octaveScale, octaveMultiplier);
            const NoiseSlopes4 sb = SampleNoise<kDimensions, kFractal>(b, frequency, octaves, octaveScale, octaveMultiplier);
            const NoiseSlopes4 sc = SampleNoise<kDimensions, kFractal>(c, frequency, octaves, octaveScale, octaveMultiplier);
            // As a curl, x is dC/dy - dB/dz, y is dA/dz - dC/dx and z is dB/dx - dA/dy. In one
            // dimension g1 is 0, which leaves a single slope per component.
            Lane4Store(noise[0] + i, sc.g0 - sb.g1);
            Lane4Store(noise[1] + i, sa.g0 - sc.g1);
            Lane4Store(noise[2] + i, sb.g0 - sa.g1);
        }
        if (m.remapEnabled)
            for (int axis = 0; axis < 3; ++axis)
            {
                // Brings noise from -2f..2f to 0..1 for the curve, whose result is scaled back by
                // 2f. At frequency 0.5, noise 0.5 becomes 0.75; the default remap returns 0.5
                // there, and times 1 the noise is unchanged. Noise beyond 2f is clamped first.
                for (size_t i = 0; i < padded; i += 4)
                    Lane4Store(remapTime + i,
                               Lane4Clamp01(Lane4Load(noise[axis] + i) * remapK * Lane4Splat(0.5f) + Lane4Splat(0.5f)));
                EvaluateCurveGroups(*remaps[axis], remapForms[axis], remapTime, ones, remapped, padded);
                for (size_t i = 0; i < padded; i += 4)
                    Lane4Store(noise[axis] + i, Lane4Load(remapped + i) * twoF);
            }

        for (size_t i = 0; i < padded; i += 4)
        {
            const size_t at = begin + i;
            const Lane4f dt = job.perParticleSteps != nullptr ? Lane4Load(job.perParticleSteps + (at - job.stepsFirst))
                                                              : Lane4Load(job.deltaTime);
            Lane4f n[3];
            // n leaves out the position amount, so the rotation, sum and impulse below still act
            // when positionAmount is 0.
            for (int axis = 0; axis < 3; ++axis)
                n[axis] = Lane4Load(strength[kSeparate ? axis : 0] + i) * damp * Lane4Load(noise[axis] + i);
            const Lane4f amount = Lane4Load(position + i);
            for (int axis = 0; axis < 3; ++axis)
            {
                float* animated = p.animatedVelocity[axis].data() + at;
                Lane4Store(animated, Lane4Load(animated) + amount * n[axis]);
            }
            if (rotates)
            {
                const Lane4f q = dt * Lane4Splat(0.008726646f) * Lane4Load(rotation + i);
                for (int axis = rotates3D ? 0 : 2; axis < 3; ++axis)
                {
                    float* angle = p.rotation[axis].data() + at;
                    Lane4Store(angle, Lane4Load(angle) + q * n[axis]);
                }
            }
            // The sum adds up noise times step over successive updates, while the impulse is
            // overwritten and holds just the latest noise, which UpdateSize reads.
            if (p.usesNoiseSum)
                for (int axis = 0; axis < 3; ++axis)
                {
                    float* sum = p.noiseSum[axis].data() + at;
                    Lane4Store(sum, Lane4Load(sum) + n[axis] * dt);
                }
            if (p.usesNoiseImpulse)
                for (int axis = 0; axis < 3; ++axis)
                    Lane4Store(p.noiseImpulse[axis].data() + at, n[axis]);
        }
    }
}
