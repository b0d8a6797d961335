#pragma once
#include <cstdint>
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/DynamicArray.h"

struct Rigidbody2DInterpolation;

// The rotation turned about the world z axis by the angle (radians).
Quaternionf TurnAboutZ2D(const Quaternionf& rotation, float angle);

// The two job passes over a scene's interpolation records: before a step, target poses become the
// previous ones (this runs while the world steps); each frame, the current poses are computed between
// or past them. The records are split into at most 16 ranges; without a job queue the ranges run on
// the calling thread. The records must stay put until Wait returns.
class InterpolationPass2D
{
public:
    explicit InterpolationPass2D(dynamic_array<Rigidbody2DInterpolation*>& records);
    ~InterpolationPass2D();
    InterpolationPass2D(const InterpolationPass2D&) = delete;
    InterpolationPass2D& operator=(const InterpolationPass2D&) = delete;

    void SchedulePrepare();
    // Fraction t of the way from the previous to the target pose; elapsed seconds since the step for
    // extrapolation. Returns once every current pose is computed.
    void Interpolate(float t, float elapsed);
    void Wait();

private:
    static void PrepareRange(void* userData, unsigned index);
    static void InterpolateRange(void* userData, unsigned index);
    void Run(JobForEachFunc function);

    Rigidbody2DInterpolation* const* m_Records;
    BlockRange m_Ranges[kMaxJobsPerParallelLoop];
    int32_t m_RangeCount;
    float m_T;
    float m_Elapsed;
    JobFence m_Fence;
};
