/*
 * Turns a root system and the sub-emitters reachable from it into update jobs ordered by
 * dependency. A depth-first walk prepares data for each sub-emitter it accepts and appends a
 * record that points at the parent's fence; a system met again at a greater depth gets a new
 * record and its old one is dropped. Records are then scheduled in list order, parents before
 * children. m_Records and m_Path serve one tree at a time, while m_Superseded and m_PhysicsFences
 * keep growing until the scheduler is destroyed.
 */
#include "Runtime/ParticleSystem/ParticleSubEmitterScheduler.h"
#include <algorithm>
#include "Runtime/ParticleSystem/ParticleUpdateDataPool.h"
#include "Runtime/BaseClasses/IPhysics.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"

namespace
{
// Runs the destructor only; the storage came from the pool and is not given back here.
void DestroyUpdateData(ParticleSystemUpdateData* data)
{
    data->~ParticleSystemUpdateData();
}
} // namespace

ParticleSubEmitterScheduler::ParticleSubEmitterScheduler(JobBatchDispatcher* dispatcher, ParticleUpdateDataPool& pool,
                                                         double now, float deltaTime, float unscaledDeltaTime)
    : m_Dispatcher(dispatcher), m_Pool(pool), m_Now(now), m_DeltaTime(deltaTime), m_UnscaledDeltaTime(unscaledDeltaTime),
      m_Records(kMemTempAlloc), m_Path(kMemTempAlloc), m_Superseded(kMemTempAlloc), m_PhysicsFences(kMemTempAlloc)
{
}

ParticleSubEmitterScheduler::~ParticleSubEmitterScheduler()
{
    // Replaced data was never scheduled, so no job holds it. It has to last this long because the
    // records of its own children point at its entries, and moving such a child on writes through
    // them.
    for (ParticleSystemUpdateData* data : m_Superseded)
        DestroyUpdateData(data);
}

bool ParticleSubEmitterScheduler::OnPath(const ParticleSystem* system) const
{
    return std::find(m_Path.begin(), m_Path.end(), system) != m_Path.end();
}

void ParticleSubEmitterScheduler::CollectSubEmitters(ParticleSystemUpdateData& data, int32_t depth)
{
    for (size_t i = 0; i < data.subEmitterCount; ++i)
    {
        ParticleSystemSubEmitterEntry& entry = data.subEmitters[i];
        ParticleSystem* sub = entry.system;
        // A system that reaches itself again would go one level deeper on every pass.
        if (sub == nullptr || OnPath(sub))
            continue;
        size_t found = m_Records.size();
        // The last match wins: replaced records stay in the list with null data, and the newest
        // one is live.
        for (size_t r = 0; r < m_Records.size(); ++r)
            if (m_Records[r].system == sub)
                found = r;
        // With A feeding C and B, and B feeding C, C is first recorded at depth 0 and then
        // replaced at depth 1, so it waits for B. If B comes first, C already has depth 1 when A's
        // own entry is reached, and 1 >= 0 skips it.
        if (found < m_Records.size() && m_Records[found].depth >= depth)
            continue;
        float delta = sub->m_ReadOnlyState->useUnscaledTime ? m_UnscaledDeltaTime : m_DeltaTime;
        if (sub->m_State->playState != kParticleSystemPlaying)
            delta = 0.0f;
        // Scheduled under an earlier root, its job may still run: its state is not ours to prepare yet.
        if (sub->m_UpdateJobPending && !sub->m_UpdateJobFence.IsEmpty())
            SyncFenceNoClear(sub->m_UpdateJobFence);
        ParticleSystemUpdateData* subData = m_Pool.Acquire(*sub, delta);
        sub->PrepareUpdate(*subData);
        if (found < m_Records.size() && m_Records[found].data != nullptr)
        {
            // The earlier parent's job emits into the record that will run; the old one is freed
            // with the tree, after every entry that named it has been moved on.
            m_Records[found].entry->updateData = subData;
            m_Superseded.push_back(m_Records[found].data);
            m_Records[found].data = nullptr;
        }
        entry.updateData = subData;
        // Keeps the address of the parent's fence, not its value: the parent's job is scheduled
        // only after the walk.
        m_Records.push_back(Record{sub, subData, &data.system->m_UpdateJobFence, depth, &entry});
        m_Path.push_back(sub);
        CollectSubEmitters(*subData, depth + 1);
        m_Path.pop_back();
    }
}

void ParticleSubEmitterScheduler::ScheduleSubEmitterTree(ParticleSystem& root, ParticleSystemUpdateData* rootData)
{
    // Most systems have no sub-emitters: their tree is the root alone.
    if (rootData->subEmitterCount == 0)
    {
        Schedule(Record{&root, rootData, nullptr, 0, nullptr}, true);
        return;
    }
    m_Records.clear();
    m_Records.push_back(Record{&root, rootData, nullptr, 0, nullptr});
    m_Path.clear();
    m_Path.push_back(&root);
    CollectSubEmitters(*rootData, 0);
    m_Path.clear();
    for (size_t r = 0; r < m_Records.size(); ++r)
        if (m_Records[r].data != nullptr)
            Schedule(m_Records[r], r == 0);
    m_Records.clear();
}

void ParticleSubEmitterScheduler::Schedule(const Record& record, bool isRoot)
{
    ParticleSystem& system = *record.system;
    if (!isRoot)
    {
        system.PrepareForEmit();
        system.m_State->stopEmitting = true;
        system.m_State->stopTime = m_Now;
    }
    // A child that is already pending was scheduled ahead of the system that emits into it, so it
    // is reported and finished before this job starts.
    for (size_t i = 0; i < record.data->subEmitterCount; ++i)
    {
        ParticleSystem* sub = record.data->subEmitters[i].system;
        if (sub == nullptr || !sub->m_UpdateJobPending)
            continue;
        ErrorStringObject("Sub-emitters must be children of the system that spawns them", system.GetInstanceID());
        sub->m_UpdateJobPending = false;
        if (!sub->m_UpdateJobFence.IsEmpty())
            SyncFence(sub->m_UpdateJobFence);
    }
    const ParticleSystemModules& modules = *system.m_Modules;
    if (modules.trigger.GetEnabled() || (modules.collision.GetEnabled() && modules.collision.type == 1))
    {
        // An empty list also means that transforms have not been synced yet: both physics worlds
        // get them once, before the first job that queries them.
        if (m_PhysicsFences.empty())
        {
            if (IPhysics2D* physics2D = GetIPhysics2D())
                physics2D->AutoSyncTransforms();
            if (IPhysics* physics = GetIPhysics())
                physics->AutoSyncTransforms();
        }
        m_PhysicsFences.push_back(&system.m_UpdateJobFence);
    }
    // Set even when the update runs inline, so that SyncJobs still does the work that follows an
    // update.
    system.m_UpdateJobPending = true;
    if (m_Dispatcher != nullptr)
        m_Dispatcher->ScheduleJob(system.m_UpdateJobFence, &ParticleSystem::UpdateJob, record.data,
                                  record.dependency != nullptr ? *record.dependency : JobFence());
    else
        ParticleSystem::UpdateJob(record.data);
}

void ParticleSubEmitterScheduler::WaitForPhysicsQueries()
{
    // Fences and pending flags stay set, so SyncJobs can still complete each system later.
    for (size_t i = m_PhysicsFences.size(); i-- > 0;)
        if (!m_PhysicsFences[i]->IsEmpty())
            SyncFenceNoClear(*m_PhysicsFences[i]);
}
