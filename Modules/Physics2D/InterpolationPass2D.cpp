#include "Modules/Physics2D/InterpolationPass2D.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
bool Interpolates(Rigidbody2D& rigidbody)
{
    return rigidbody.GetSimulated() && rigidbody.GetInterpolation() != kInterpolateNone;
}
} // namespace

Quaternionf TurnAboutZ2D(const Quaternionf& rotation, float angle)
{
    const Quaternionf turn(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
    return turn * rotation;
}

InterpolationPass2D::InterpolationPass2D(dynamic_array<Rigidbody2DInterpolation*>& records)
    : m_Records(records.data()), m_RangeCount(0), m_T(0.0f), m_Elapsed(0.0f)
{
    const int32_t count = static_cast<int32_t>(records.size());
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const int32_t perJob =
        std::max<int32_t>(1, settings != nullptr ? settings->m_JobOptions.m_InterpolationPosesPerJob : 100);
    const int32_t jobs = std::min<int32_t>(CalculateJobCountForWorkers(count, perJob), kMaxJobsPerParallelLoop);
    m_RangeCount = ConfigureBlockRangesForJobCount(m_Ranges, count, jobs);
}

InterpolationPass2D::~InterpolationPass2D()
{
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
    m_T = t;
    m_Elapsed = elapsed;
    Run(&InterpolateRange);
    Wait();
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
        if (record->owner->GetInterpolation() != kInterpolateNone)
        {
            record->previous = record->target;
            record->poseValid = true;
        }
        else
            record->poseValid = false;
    }
}

void InterpolationPass2D::InterpolateRange(void* userData, unsigned index)
{
    const InterpolationPass2D& pass = *static_cast<const InterpolationPass2D*>(userData);
    const BlockRange& range = pass.m_Ranges[index];
    const float t = pass.m_T;
    const float elapsed = pass.m_Elapsed;
    for (uint64_t i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        Rigidbody2DInterpolation* record = pass.m_Records[i];
        if (record == nullptr)
            continue;
        Rigidbody2D& rigidbody = *record->owner;
        if (!Interpolates(rigidbody) || !record->poseValid || rigidbody.IsSleeping())
            continue;
        if (rigidbody.GetInterpolation() == kInterpolate)
        {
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
            const float degreesPerSecond = rigidbody.GetAngularVelocity();
            record->current.rotation = std::fabs(degreesPerSecond) <= 1e-6f
                                           ? record->target.rotation
                                           : TurnAboutZ2D(record->target.rotation, degreesPerSecond / 57.29578f * elapsed);
        }
    }
}
