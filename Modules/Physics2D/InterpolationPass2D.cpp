/*
 * Smooths the poses of 2D bodies between physics steps by running two passes over the records in
 * parallel ranges. The prepare pass turns each target pose into the previous one; the interpolate
 * pass blends or extrapolates a current pose from those and, given a writes buffer, lists it for
 * the transforms. The jobs get this object as their user data, so Run waits for the pending pass
 * before starting another. WriteTransforms comes after Interpolate, since it reads the counts and
 * poses that the jobs leave behind.
 */
#include "Modules/Physics2D/InterpolationPass2D.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
bool Interpolates(Rigidbody2D& rigidbody)
{
    return rigidbody.GetSimulated() && rigidbody.GetInterpolation() != kInterpolateNone;
}
} // namespace

// A quaternion holds half the angle: pi radians gives sin 1 and cos 0, so turn is (0, 0, 1, 0).
// Multiplying on the left turns about the world axis, not the body's own.
Quaternionf TurnAboutZ2D(const Quaternionf& rotation, float angle)
{
    const Quaternionf turn(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
    return turn * rotation;
}

// Splits the records once, so both passes use the same ranges. The job count is capped at
// kMaxJobsPerParallelLoop because the range and count arrays have that size. A missing settings
// object gives 100 poses per job, and the max with 1 keeps a zero or negative setting out of the
// job calculation.
InterpolationPass2D::InterpolationPass2D(dynamic_array<Rigidbody2DInterpolation*>& records,
                                         dynamic_array<InterpolatedPose2D>* writes)
    : m_Records(records.data()), m_Writes(writes), m_WriteCounts(), m_RangeCount(0), m_T(0.0f), m_Elapsed(0.0f)
{
    const int32_t count = static_cast<int32_t>(records.size());
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const int32_t perJob =
        std::max<int32_t>(1, settings != nullptr ? settings->m_JobOptions.m_InterpolationPosesPerJob : 100);
    const int32_t jobs = std::min<int32_t>(CalculateJobCountForWorkers(count, perJob), kMaxJobsPerParallelLoop);
    m_RangeCount = ConfigureBlockRangesForJobCount(m_Ranges, count, jobs);
    // One slot per record is enough for the ranges to write without growing the buffer while jobs
    // run.
    if (m_Writes != nullptr)
        m_Writes->resize_uninitialized(static_cast<size_t>(count));
}

InterpolationPass2D::~InterpolationPass2D()
{
    // Jobs hold a pointer to this object, so it cannot go away before they end.
    Wait();
}

void InterpolationPass2D::Run(JobForEachFunc function)
{
    Wait();
    if (m_RangeCount == 0)
        return;
    if (!JobQueueIsCreated())
    {
        for (int32_t i = 0; i < m_RangeCount; ++i)
            function(this, static_cast<unsigned>(i));
        return;
    }
    ScheduleJobForEach(m_Fence, function, this, m_RangeCount);
}

void InterpolationPass2D::SchedulePrepare()
{
    Run(&PrepareRange);
}

void InterpolationPass2D::Interpolate(float t, float elapsed)
{
    // Set before Run so that the jobs see them; a prepare pass that may still be running reads
    // neither.
    m_T = t;
    m_Elapsed = elapsed;
    Run(&InterpolateRange);
    Wait();
}

void InterpolationPass2D::WriteTransforms()
{
    if (m_Writes == nullptr)
        return;
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    // Each hierarchy is cold here: fetch them a few records ahead so the queueing and the remaining
    // writes do not wait on each in turn.
    constexpr int32_t kAhead = 8;
    InterpolatedPose2D* poses = m_Writes->data();
    for (int32_t r = 0; r < m_RangeCount; ++r)
    {
        // Poses sit packed at the front of each range's slice, so only the first m_WriteCounts[r]
        // entries there are valid.
        InterpolatedPose2D* begin = poses + m_Ranges[r].startIndex;
        const int32_t count = m_WriteCounts[r];
        for (int32_t i = 0; i < count; ++i)
        {
            // With 10 poses, entries 8 and 9 are fetched while 0 and 1 are handled.
            if (i + kAhead < count)
            {
                const InterpolatedPose2D& next = begin[i + kAhead];
                __builtin_prefetch(next.hierarchy, 1);
                if (next.write == InterpolatedPose2D::kWriteOnMainThread)
                    __builtin_prefetch(next.transform);
            }
            InterpolatedPose2D& pose = begin[i];
            if (pose.write == InterpolatedPose2D::kWriteOnMainThread)
                pose.transform->SetPositionAndRotation(pose.position, pose.rotation);
            else if (pose.write == InterpolatedPose2D::kWrittenChanged && dispatch != nullptr)
                dispatch->QueueChangedHierarchy(*pose.hierarchy);
        }
    }
}

void InterpolationPass2D::Wait()
{
    SyncFence(m_Fence);
}

void InterpolationPass2D::PrepareRange(void* userData, unsigned index)
{
    const InterpolationPass2D& pass = *static_cast<const InterpolationPass2D*>(userData);
    const BlockRange& range = pass.m_Ranges[index];
    for (uint64_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        Rigidbody2DInterpolation* record = pass.m_Records[i];
        if (record == nullptr || !record->owner->GetSimulated())
            continue;
        // Turning interpolation off clears poseValid, so after it is turned on again the body
        // waits for a prepare pass before it gets a current pose.
        if (record->owner->GetInterpolation() != kInterpolateNone)
        {
            // The last target is where the coming step starts, so the blend runs from there to the
            // new target.
            record->previous = record->target;
            record->poseValid = true;
        }
        else
            record->poseValid = false;
    }
}

void InterpolationPass2D::InterpolateRange(void* userData, unsigned index)
{
    InterpolationPass2D& pass = *static_cast<InterpolationPass2D*>(userData);
    const BlockRange& range = pass.m_Ranges[index];
    const float t = pass.m_T;
    const float elapsed = pass.m_Elapsed;
    // Each job writes from its own range's start and adds at most one pose per record, so the
    // slices do not overlap.
    InterpolatedPose2D* writes = pass.m_Writes != nullptr ? pass.m_Writes->data() + range.startIndex : nullptr;
    int32_t written = 0;
    for (uint64_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        Rigidbody2DInterpolation* record = pass.m_Records[i];
        if (record == nullptr)
            continue;
        Rigidbody2D& rigidbody = *record->owner;
        // A sleeping body keeps its last current pose and is not listed for writing.
        if (!Interpolates(rigidbody) || !record->poseValid || rigidbody.IsSleeping())
            continue;
        if (rigidbody.GetInterpolation() == kInterpolate)
        {
            // With t 0.25, previous x 6 and target x 10, current x is 2.5 + 4.5 = 7.
            record->current.position.x = t * record->target.position.x + (1.0f - t) * record->previous.position.x;
            record->current.position.y = t * record->target.position.y + (1.0f - t) * record->previous.position.y;
            record->current.position.z = record->previous.position.z;
            record->current.rotation = Slerp(record->previous.rotation, record->target.rotation, t);
        }
        else
        {
            // Read without syncing transforms: the main thread waits for this pass.
            const Vector2f velocity = rigidbody.GetVelocity(false);
            record->current.position.x = record->target.position.x + velocity.x * elapsed;
            record->current.position.y = record->target.position.y + velocity.y * elapsed;
            record->current.position.z = record->previous.position.z;
            // At 90 degrees per second and 0.02 seconds elapsed the turn is about 0.0314 radians;
            // a near-zero rate keeps the target rotation unchanged.
            const float degreesPerSecond = rigidbody.GetAngularVelocity();
            record->current.rotation = std::fabs(degreesPerSecond) <= 1e-6f
                                           ? record->target.rotation
                                           : TurnAboutZ2D(record->target.rotation, degreesPerSecond / 57.29578f * elapsed);
        }
        // The main thread is waiting, so the component list holds still while it is read.
        if (writes != nullptr)
            if (Transform* transform = rigidbody.GetTransformPtr())
            {
                const TransformAccess access = transform->GetTransformAccessNoSync();
                InterpolatedPose2D& pose = writes[written++];
                pose = InterpolatedPose2D{transform, access.hierarchy, access.index,
                                          InterpolatedPose2D::kWriteOnMainThread, record->current.position,
                                          record->current.rotation};
                // Only one body can sit at a hierarchy's root, so no other job writes this hierarchy; one
                // still held by a transform job is left to the main thread.
                if (access.index == 0 && access.hierarchy->fence.IsEmpty())
                    pose.write = Transform::SetPositionAndRotationInHierarchy(*access.hierarchy, 0, pose.position,
                                                                              pose.rotation)
                                     ? InterpolatedPose2D::kWrittenChanged
                                     : InterpolatedPose2D::kWrittenUnchanged;
            }
    }
    if (writes != nullptr)
        pass.m_WriteCounts[index] = written;
}
