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

// A computed pose and where it goes. A body at the root of its hierarchy is written by the job that
// computed it (no other job touches that hierarchy); the others are written by the main thread.
struct InterpolatedPose2D
{
    enum Write : uint8_t
    {
        kWriteOnMainThread = 0,
        kWrittenChanged = 1,
        kWrittenUnchanged = 2,
    };
    Transform* transform;
    TransformHierarchy* hierarchy;
    uint32_t index;
    uint8_t write;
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
    // Writes the poses the jobs left to the main thread, in record order, and hands every changed
    // hierarchy to the change dispatch (main thread).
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
