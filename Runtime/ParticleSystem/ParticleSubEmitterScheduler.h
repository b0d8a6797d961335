#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

class JobBatchDispatcher;
class ParticleUpdateDataPool;
class ParticleSystem;
struct ParticleSystemSubEmitterEntry;
struct ParticleSystemUpdateData;

// Orders the update jobs of one frame so that a sub-emitter's job runs after the job of every
// system that feeds it. One tree per root; the jobs of different roots run side by side. Main thread.
struct ParticleSubEmitterScheduler
{
    // Without a dispatcher (no job queue) the updates run at once, in schedule order.
    ParticleSubEmitterScheduler(JobBatchDispatcher* dispatcher, ParticleUpdateDataPool& pool, double now,
                                float deltaTime, float unscaledDeltaTime);
    ~ParticleSubEmitterScheduler();
    ParticleSubEmitterScheduler(const ParticleSubEmitterScheduler&) = delete;
    ParticleSubEmitterScheduler& operator=(const ParticleSubEmitterScheduler&) = delete;

    // Takes rootData (prepared) and every record it makes.
    void ScheduleSubEmitterTree(ParticleSystem& root, ParticleSystemUpdateData* rootData);
    // The systems that query physics finish before the frame goes on, the last scheduled first.
    void WaitForPhysicsQueries();

private:
    struct Record
    {
        ParticleSystem* system;
        // Null once a deeper parent took the system over.
        ParticleSystemUpdateData* data;
        // The parent's job fence; null for the root.
        const JobFence* dependency;
        int32_t depth;
        // The parent's entry that names data.
        ParticleSystemSubEmitterEntry* entry;
    };

    void CollectSubEmitters(ParticleSystemUpdateData& data, int32_t depth);
    void Schedule(const Record& record, bool isRoot);
    bool OnPath(const ParticleSystem* system) const;

    JobBatchDispatcher* m_Dispatcher;
    ParticleUpdateDataPool& m_Pool;
    double m_Now;
    float m_DeltaTime;
    float m_UnscaledDeltaTime;
    dynamic_array<Record> m_Records;
    dynamic_array<ParticleSystem*> m_Path;
    dynamic_array<ParticleSystemUpdateData*> m_Superseded;
    dynamic_array<JobFence*> m_PhysicsFences;
};
