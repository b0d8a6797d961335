#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystemReadOnlyState;

// How a range of particles is cut into noise jobs: jobs of stride particles from the range's first,
// the last one shorter. The stride is a whole number of groups, so no two jobs share a group.
struct NoiseJobSplit
{
    size_t jobs;
    size_t stride;
};
NoiseJobSplit SplitNoiseJobs(size_t count);

// Turbulence: the particles drift through a scrolling field of curl noise, which may also spin and
// scale them.
class NoiseModule : public ParticleSystemModule
{
public:
    static constexpr size_t kMaxParticlesPerJob = 500;

    explicit NoiseModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "NoiseModule"; }

    // One step over the particles [first, end): samples the field at each position and adds it to the
    // animated velocity and rotation, fanning the range out to jobs and waiting for them. steps holds
    // each particle's step time, four per group from first; with stepStride 0 every group takes the
    // same four. scroll advances the field by the first step at the scroll speed of playbackTime; it
    // is set on every update but those of single birth groups, so batches from sub-emitters scroll
    // it again within a frame.
    void Update(const ParticleSystemReadOnlyState& settings, ParticleStorage& particles, size_t first, size_t end,
                const float* steps, size_t stepStride, bool scroll, float playbackTime);
    // Scales the sizes of [first, end) by the frame's noise; sizeWritten says that a size module
    // already wrote the current sizes this pass, which are then scaled in place.
    void UpdateSize(ParticleStorage& particles, bool sizeWritten, size_t first, size_t end) const;
    // The system's random state was seeded anew.
    void ResetScrollOffset() { m_ScrollOffset = 0.0f; }
    float GetScrollOffset() const { return m_ScrollOffset; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve strength;
    MinMaxCurve strengthY;
    MinMaxCurve strengthZ;
    float frequency;
    bool separateAxes;
    bool damping;
    int32_t octaves;
    float octaveMultiplier;
    float octaveScale;
    int32_t quality;
    MinMaxCurve scrollSpeed;
    MinMaxCurve remap;
    MinMaxCurve remapY;
    MinMaxCurve remapZ;
    bool remapEnabled;
    MinMaxCurve positionAmount;
    MinMaxCurve rotationAmount;
    MinMaxCurve sizeAmount;

private:
    // One instance per dimension and octave form picks the axes form; the twelve job starters cut the
    // range and run their kernel on each job (NoiseModuleJobs.cpp).
    template <int kDimensions, bool kFractal>
    void SelectAxesForm(ParticleStorage& particles, const ParticleSystemReadOnlyState& settings, size_t first,
                        size_t end, const float* steps, size_t stepStride) const;
    template <int kDimensions, bool kFractal, bool kSeparate>
    void ScheduleJobs(ParticleStorage& particles, const ParticleSystemReadOnlyState& settings, size_t first, size_t end,
                      const float* steps, size_t stepStride) const;
    template <int kDimensions, bool kFractal, bool kSeparate> static void UpdateJob(void* jobData);

    float m_ScrollOffset;
};
