#pragma once
#include <cstdint>
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

struct Rigidbody2DInterpolation;
class Transform;
struct TransformHierarchy;

// A computed pose and where it goes. The jobs fill these so that the main thread only writes.
struct InterpolatedPose2D
{
    Transform* transform;
    TransformHierarchy* hierarchy;
    uint32_t index;
    Vector3f position;
    Quaternionf rotation;
};

// The rotation turned about the world z axis by the angle (radians).
Quaternionf TurnAboutZ2D(const Quaternionf& rotation, float angle);

// The two job passes over a scene's interpolation records: before a step, target poses become the
// previous ones (this runs while the world steps); each frame, the current poses are computed between
// or past them. The records are split into at most 16 ranges; without a job queue the ranges run on
// the calling thread. The records must stay put until Wait returns.
class InterpolationPass2D
{
public:
    // The writes buffer, when given, receives each range's poses to write (kept by the caller so
    // that a frame does not allocate).
    explicit InterpolationPass2D(dynamic_array<Rigidbody2DInterpolation*>& records,
                                 dynamic_array<InterpolatedPose2D>* writes = nullptr);
    ~InterpolationPass2D();
    InterpolationPass2D(const InterpolationPass2D&) = delete;
    InterpolationPass2D& operator=(const InterpolationPass2D&) = delete;

    void SchedulePrepare();
    // Fraction t of the way from the previous to the target pose; elapsed seconds since the step for
    // extrapolation. Returns once every current pose is computed.
    void Interpolate(float t, float elapsed);
    // Writes the poses Interpolate collected to their transforms, in record order (main thread).
    void WriteTransforms();
    void Wait();

private:
    static void PrepareRange(void* userData, unsigned index);
    static void InterpolateRange(void* userData, unsigned index);
    void Run(JobForEachFunc function);

    Rigidbody2DInterpolation* const* m_Records;
    dynamic_array<InterpolatedPose2D>* m_Writes;
    BlockRange m_Ranges[kMaxJobsPerParallelLoop];
    int32_t m_WriteCounts[kMaxJobsPerParallelLoop];
    int32_t m_RangeCount;
    float m_T;
    float m_Elapsed;
    JobFence m_Fence;
};
