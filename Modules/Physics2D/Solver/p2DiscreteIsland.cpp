/*
 * Solves a discrete physics step by searching contacts and joints for islands of connected bodies,
 * packing the islands into batches and solving each batch as a chain of jobs while the search goes
 * on. The search writes every batch into its own consecutive slices of buffers that live for the
 * whole step, then caches indices and links the batch's tasks with fences. Inside a batch, body
 * state is copied into position and velocity arrays, changed there by the solver tasks and written
 * back at the end. A non-static body belongs to one batch, but a static body may be listed in
 * several, so the chained tasks never write to static bodies. Once all batches have finished, the
 * calling thread reports impulses, destroys the batches and updates fixtures and contacts.
 */
#include "Modules/Physics2D/Solver/p2DiscreteIsland.h"
#include <cfloat>
#include <new>
#include "Modules/Physics2D/Solver/p2Alloc.h"
#include "Modules/Physics2D/Solver/p2BatchRangedTask.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2ContactSolver.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Island.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Modules/Physics2D/Solver/p2RangedTask.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// Pairs with DeleteJobObject, which frees under the same memory label. The arguments are
// forwarded, so references such as a task's island pointer reach the constructor unchanged.
template <typename T, typename... Args>
T* NewJobObject(Args&&... args)
{
    return new (p2Alloc(sizeof(T), kMemTempJobAlloc)) T(static_cast<Args&&>(args)...);
}

// Accepts null because a batch built without a job queue has no dispatcher to delete.
template <typename T>
void DeleteJobObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    p2Free(object, kMemTempJobAlloc);
}

// Island batches and the search's stack allocator take their memory from the world's kept blocks.
const size_t kBatchBlockSize =
    sizeof(p2DiscreteIsland) > sizeof(p2StackAllocator) ? sizeof(p2DiscreteIsland) : sizeof(p2StackAllocator);
// Beyond this many batches in a step the blocks go back to the heap.
const size_t kMaxKeptBatchBlocks = 32;

// Reuses the block released last and goes to the heap only when none is kept. All blocks have the
// same size, so a block that held the allocator can later hold a batch. The list has no lock, so
// this is for the thread that runs the step.
void* AcquireBatchBlock(p2World* world)
{
    dynamic_array<void*>& blocks = world->m_batchBlocks;
    if (blocks.empty())
        return p2Alloc(kBatchBlockSize, kMemTempJobAlloc);
    void* block = blocks.back();
    blocks.pop_back();
    return block;
}

// The object in the block must already be destroyed. Starting from an empty list, a step that
// returns 40 batches and the allocator releases 41 blocks: the first 32 are kept and the other 9
// go back to the heap.
void ReleaseBatchBlock(p2World* world, void* block)
{
    dynamic_array<void*>& blocks = world->m_batchBlocks;
    if (blocks.size() < kMaxKeptBatchBlocks)
        blocks.push_back(block);
    else
        p2Free(block, kMemTempJobAlloc);
}

// The object must have been constructed at the start of a block from AcquireBatchBlock, because
// its own address is handed back as the block.
template <typename T>
void DestroyInBatchBlock(p2World* world, T* object)
{
    object->~T();
    ReleaseBatchBlock(world, object);
}

// Base for the tasks that split their work over the batch's bodies. Ranges are disjoint, so a
// range may write to its own bodies and array slots without locking.
class p2IslandBodiesTask : public p2BatchRangedTask
{
public:
    explicit p2IslandBodiesTask(p2DiscreteIsland* island)
        : p2BatchRangedTask(island->m_jobBatch, island->m_world, p2_jobOptions.m_IslandSolverBodiesPerJob, island)
    {
    }
    int GetItemCount() const override { return m_island->m_bodyCount; }
};

// Base for the tasks that split their work over the batch's contacts. It suits only work that
// stays within one contact's data, since two contacts in different ranges can share a body.
class p2IslandContactsTask : public p2BatchRangedTask
{
public:
    explicit p2IslandContactsTask(p2DiscreteIsland* island)
        : p2BatchRangedTask(island->m_jobBatch, island->m_world, p2_jobOptions.m_IslandSolverContactsPerJob, island)
    {
    }
    int GetItemCount() const override { return m_island->m_contactCount; }
};

// First link of the chain: loads body state into the batch's arrays with this step's forces
// applied to the velocities. The new velocities stay out of the bodies until the write-back task.
class p2SolveDiscreteIslandVelocitiesTask : public p2IslandBodiesTask
{
public:
    using p2IslandBodiesTask::p2IslandBodiesTask;

protected:
    void ExecuteRange(int range) override
    {
        const float h = m_island->m_step.dt;
        const p2Vec2 gravity = *m_island->m_gravity;
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Body* b = m_island->m_bodies[i];
            p2Vec2 v = b->m_linearVelocity;
            float w = b->m_angularVelocity;
            // Static bodies may be listed by several running batches: they are only read.
            if (b->m_type != p2_staticBody)
            {
                // The sweep must start at the pose held before this step; the write-back later
                // replaces the current pose.
                b->m_sweep.c0 = b->m_sweep.c;
                b->m_sweep.a0 = b->m_sweep.a;
            }
            p2Island::IntegrateVelocity(b, h, gravity, &v, &w);
            // Slot i matches the island index the search gave this body, which is how contacts and
            // joints find it through their cached indices. A static body gets a separate slot in
            // each batch that lists it.
            m_island->m_positions[i].c = b->m_sweep.c;
            m_island->m_positions[i].a = b->m_sweep.a;
            m_island->m_velocities[i].v = v;
            m_island->m_velocities[i].w = w;
        }
    }
};

// Fills the constraint arrays, which the solver's constructor left untouched. It has to finish
// before any other contact task reads them.
class p2InitializeContactSolverTask : public p2IslandContactsTask
{
public:
    using p2IslandContactsTask::p2IslandContactsTask;

protected:
    void ExecuteRange(int range) override
    {
        m_island->m_contactSolver->InitializeConstraints(GetRangeStart(range), GetRangeEnd(range));
    }
};

class p2InitializeVelocityConstraintsTask : public p2IslandContactsTask
{
public:
    using p2IslandContactsTask::p2IslandContactsTask;

protected:
    void ExecuteRange(int range) override
    {
        m_island->m_contactSolver->InitializeVelocityConstraints(GetRangeStart(range), GetRangeEnd(range));
    }
};

// Runs as one job because contacts that share a body add to the same velocity slot.
class p2WarmStartContactSolverTask : public p2BatchTask
{
public:
    explicit p2WarmStartContactSolverTask(p2DiscreteIsland* island) : p2BatchTask(island->m_jobBatch, island) {}
    JobFence Schedule(const JobFence& dependency) override
    {
        // Handing back the dependency keeps the chain intact: the next task then waits for the one
        // before this.
        if (!m_island->m_step.warmStarting || m_island->m_contactCount == 0)
            return dependency;
        return p2BatchTask::Schedule(dependency);
    }

protected:
    void Run() override { m_island->m_contactSolver->WarmStart(); }
};

// The joints get pointers to the batch's own slices, so what they change is visible to the contact
// solver and to the later tasks.
p2SolverData SolverDataOf(const p2DiscreteIsland* island)
{
    p2SolverData data;
    data.step = island->m_step;
    data.positions = island->m_positions;
    data.velocities = island->m_velocities;
    return data;
}

// Prepares the joints one after another, since joints that share a body use the same velocity
// slot. It relies on the body indices cached in ScheduleSolve.
class p2InitializeVelocityJointConstraintsTask : public p2BatchTask
{
public:
    explicit p2InitializeVelocityJointConstraintsTask(p2DiscreteIsland* island) : p2BatchTask(island->m_jobBatch, island)
    {
    }
    JobFence Schedule(const JobFence& dependency) override
    {
        if (m_island->m_jointCount == 0)
            return dependency;
        return p2BatchTask::Schedule(dependency);
    }

protected:
    void Run() override
    {
        const p2SolverData data = SolverDataOf(m_island);
        for (int j = 0; j < m_island->m_jointCount; ++j)
            m_island->m_joints[j]->InitVelocityConstraints(data);
    }
};

// Iterates over all constraints of the batch in one job, because each constraint works on
// velocities the previous ones have just changed.
class p2SolveVelocityConstraintsTask : public p2BatchTask
{
public:
    explicit p2SolveVelocityConstraintsTask(p2DiscreteIsland* island) : p2BatchTask(island->m_jobBatch, island) {}
    JobFence Schedule(const JobFence& dependency) override
    {
        if (m_island->m_jointCount == 0 && m_island->m_contactCount == 0)
            return dependency;
        return p2BatchTask::Schedule(dependency);
    }

protected:
    void Run() override
    {
        const p2SolverData data = SolverDataOf(m_island);
        for (int iteration = 0; iteration < m_island->m_step.velocityIterations; ++iteration)
        {
            // Joints go first so that contacts have the last word in each iteration, which favours
            // non-penetration over joint accuracy.
            for (int j = 0; j < m_island->m_jointCount; ++j)
                m_island->m_joints[j]->SolveVelocityConstraints(data);
            m_island->m_contactSolver->SolveVelocityConstraints();
        }
    }
};

// Has to follow the velocity iterations, as the accumulated impulses are final only then. Each
// contact stores just its own, so the work can be split.
class p2StoreConstraintImpulsesTask : public p2IslandContactsTask
{
public:
    using p2IslandContactsTask::p2IslandContactsTask;

protected:
    void ExecuteRange(int range) override
    {
        m_island->m_contactSolver->StoreImpulses(GetRangeStart(range), GetRangeEnd(range));
    }
};

// Moves the poses in the batch arrays with the solved velocities. The position solver then
// corrects these poses, so the order of the two tasks matters.
class p2SolveDiscreteIslandIntegratePosesTask : public p2BatchTask
{
public:
    explicit p2SolveDiscreteIslandIntegratePosesTask(p2DiscreteIsland* island) : p2BatchTask(island->m_jobBatch, island)
    {
    }

protected:
    void Run() override
    {
        const float h = m_island->m_step.dt;
        for (int i = 0; i < m_island->m_bodyCount; ++i)
            p2Island::IntegratePosition(m_island->m_positions + i, m_island->m_velocities + i, h);
    }
};

// Always scheduled: a batch without contacts or joints counts as solved, which lets its bodies sleep.
class p2SolvePositionConstraintsTask : public p2BatchTask
{
public:
    explicit p2SolvePositionConstraintsTask(p2DiscreteIsland* island) : p2BatchTask(island->m_jobBatch, island) {}

protected:
    void Run() override
    {
        const p2SolverData data = SolverDataOf(m_island);
        // Stops at the first iteration in which both contacts and joints are within tolerance. If
        // the iterations run out first, or there are none, m_positionSolved stays false and the
        // batch is kept awake.
        for (int iteration = 0; iteration < m_island->m_step.positionIterations; ++iteration)
        {
            bool contactsOkay = m_island->m_contactSolver->SolvePositionConstraints();
            bool jointsOkay = true;
            for (int j = 0; j < m_island->m_jointCount; ++j)
            {
                // The result is taken before it is combined, so that every joint is solved in each
                // iteration even after an earlier one has failed.
                bool jointOkay = m_island->m_joints[j]->SolvePositionConstraints(data);
                jointsOkay = jointsOkay && jointOkay;
            }
            if (contactsOkay && jointsOkay)
            {
                m_island->m_positionSolved = true;
                break;
            }
        }
    }
};

// Publishes the final poses and velocities to the bodies. Static bodies are skipped because
// another batch may be reading them at the same moment.
class p2SolveDiscreteIslandWritePosesTask : public p2IslandBodiesTask
{
public:
    using p2IslandBodiesTask::p2IslandBodiesTask;

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Body* b = m_island->m_bodies[i];
            if (b->m_type != p2_staticBody)
                p2Island::StoreBody(b, m_island->m_positions[i], m_island->m_velocities[i]);
        }
    }
};

// Copies the impulses into records instead of calling the listener from a job. The records belong
// to the batch, so they stay valid until SolveTasks has passed them on and destroys it.
class p2ReportPostSolveTask : public p2IslandContactsTask
{
public:
    using p2IslandContactsTask::p2IslandContactsTask;

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            const p2ContactVelocityConstraint* vc = m_island->m_velocityConstraints + i;
            p2PostSolveRecord* record = m_island->m_postSolveRecords + i;
            record->contact = m_island->m_contacts[i];
            record->impulse.count = vc->pointCount;
            for (int j = 0; j < vc->pointCount; ++j)
            {
                record->impulse.normalImpulses[j] = vc->points[j].normalImpulse;
                record->impulse.tangentImpulses[j] = vc->points[j].tangentImpulse;
            }
        }
    }
};

// Sleep timers run per range; whether the bodies sleep is decided once for the whole batch, after every
// range. A decision per range puts part of an island to sleep while the rest stays awake; the next island
// search wakes that part with its timers reset, and a resting pile split into ranges never sleeps.
class p2SolveDiscreteIslandBodySleepTask : public p2IslandBodiesTask
{
public:
    using p2IslandBodiesTask::p2IslandBodiesTask;

protected:
    void ExecuteRange(int range) override
    {
        const float h = m_island->m_step.dt;
        const float linTolSqr = p2_linearSleepTolerance * p2_linearSleepTolerance;
        const float angTolSqr = p2_angularSleepTolerance * p2_angularSleepTolerance;
        // A range with nothing but static bodies leaves this value, which has no effect on the
        // minimum taken over all ranges.
        float minSleepTime = FLT_MAX;
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Body* b = m_island->m_bodies[i];
            if (b->m_type == p2_staticBody)
                continue;
            // One body that is moving too fast or may not sleep brings the range's minimum to
            // zero, and with it the minimum of the whole batch.
            if ((p2LoadFlags(&b->m_flags) & p2Body::e_autoSleepFlag) == 0 ||
                b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
                p2Dot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr)
            {
                b->m_sleepTime = 0.0f;
                minSleepTime = 0.0f;
            }
            else
            {
                b->m_sleepTime += h;
                minSleepTime = minSleepTime < b->m_sleepTime ? minSleepTime : b->m_sleepTime;
            }
        }
        // Each range writes only its own slot, so no lock is needed; Complete reads the slots
        // afterwards.
        m_rangeMinSleepTime[range] = minSleepTime;
    }

    bool HasCompletion() const override { return true; }

    // Takes the smallest timer over all ranges. With range minimums of 0.6 and 0.1 and a limit of
    // 0.5, the result is 0.1 and no body sleeps. As a batch can hold several islands, one restless
    // body keeps all of them awake.
    void Complete() override
    {
        float minSleepTime = FLT_MAX;
        for (int r = 0; r < m_rangeCount; ++r)
            minSleepTime = m_rangeMinSleepTime[r] < minSleepTime ? m_rangeMinSleepTime[r] : minSleepTime;
        if (minSleepTime < p2_timeToSleep || !m_island->m_positionSolved)
            return;
        for (int i = 0; i < m_island->m_bodyCount; ++i)
        {
            p2Body* b = m_island->m_bodies[i];
            if (b->m_type == p2_staticBody)
                continue;
            // What SetAwake(false) does, with the flag cleared atomically: the main thread's island search
            // reads the flags of bodies of running batches.
            p2ClearFlags(&b->m_flags, p2Body::e_awakeFlag);
            // Velocities and forces are cleared along with the timer, so a body that wakes later
            // starts at rest and must earn its sleep time anew.
            b->m_sleepTime = 0.0f;
            b->m_linearVelocity.SetZero();
            b->m_angularVelocity = 0.0f;
            b->m_force.SetZero();
            b->m_torque = 0.0f;
        }
    }

private:
    // Indexed by range, so the number of ranges must not exceed this length.
    float m_rangeMinSleepTime[kMaxJobsPerParallelLoop];
};

// Copies the body indices into the contacts while they still describe this batch. It runs and is
// synced inside ScheduleSolve and is not part of the task chain.
class p2PrepareDiscreteIslandContactIndexTask : public p2RangedTask
{
public:
    explicit p2PrepareDiscreteIslandContactIndexTask(p2DiscreteIsland* island)
        : p2RangedTask(island->m_world, p2_jobOptions.m_ClearFlagsPerJob), m_island(island)
    {
    }
    int GetItemCount() const override { return m_island->m_contactCount; }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Contact* c = m_island->m_contacts[i];
            c->m_islandIndexA = c->m_fixtureA->GetBody()->m_islandIndex;
            c->m_islandIndexB = c->m_fixtureB->GetBody()->m_islandIndex;
        }
    }

private:
    p2DiscreteIsland* m_island;
};

class p2PrepareDiscreteIslandJointIndexTask : public p2RangedTask
{
public:
    explicit p2PrepareDiscreteIslandJointIndexTask(p2DiscreteIsland* island)
        : p2RangedTask(island->m_world, p2_jobOptions.m_ClearFlagsPerJob), m_island(island)
    {
    }
    int GetItemCount() const override { return m_island->m_jointCount; }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Joint* j = m_island->m_joints[i];
            j->m_indexA = j->m_bodyA->m_islandIndex;
            j->m_indexB = j->m_bodyB->m_islandIndex;
        }
    }

private:
    p2DiscreteIsland* m_island;
};

// Resets the indices to -1, which the search reads as "not yet listed in the batch being built".
// Without it, a static body shared with the next batch would keep its old index and get no slot
// there.
class p2PrepareDiscreteIslandBodyIndexTask : public p2RangedTask
{
public:
    explicit p2PrepareDiscreteIslandBodyIndexTask(p2DiscreteIsland* island)
        : p2RangedTask(island->m_world, p2_jobOptions.m_ClearFlagsPerJob), m_island(island)
    {
    }
    int GetItemCount() const override { return m_island->m_bodyCount; }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
            m_island->m_bodies[i]->m_islandIndex = -1;
    }

private:
    p2DiscreteIsland* m_island;
};
}

// Borrows the body, contact, joint, position and velocity slices from SolveTasks, which must keep
// them alive until WaitForSolve returns. The constraint arrays, records, solver, tasks and
// dispatcher are its own. Nothing is scheduled yet.
p2DiscreteIsland::p2DiscreteIsland(int bodyCount, int contactCount, int jointCount, p2Body** bodies,
                                   p2Contact** contacts, p2Joint** joints, p2Velocity* velocities,
                                   p2Position* positions, const p2TimeStep& step, p2World* world)
    : m_gravity(&world->m_gravity), m_positionSolved(false), m_bodies(bodies), m_contacts(contacts),
      m_joints(joints), m_step(step), m_positions(positions), m_velocities(velocities),
      m_positionConstraints(nullptr), m_velocityConstraints(nullptr), m_postSolveRecords(nullptr),
      m_bodyCount(bodyCount), m_jointCount(jointCount), m_contactCount(contactCount), m_world(world),
      m_jobBatch(nullptr), m_tasks(), m_contactSolver(nullptr)
{
    // With no kick limit, the dispatcher holds its jobs back until ScheduleSolve kicks them.
    // Without a job queue the pointer stays null, and the kick and the wait are skipped.
    if (JobQueueIsCreated())
        m_jobBatch = NewJobObject<JobBatchDispatcher>(0, static_cast<int32_t>(JobBatchDispatcher::kNoKickLimit));

    m_positionConstraints = static_cast<p2ContactPositionConstraint*>(
        m_stackAllocator.Allocate(contactCount * static_cast<int>(sizeof(p2ContactPositionConstraint))));
    m_velocityConstraints = static_cast<p2ContactVelocityConstraint*>(
        m_stackAllocator.Allocate(contactCount * static_cast<int>(sizeof(p2ContactVelocityConstraint))));
    m_postSolveRecords = static_cast<p2PostSolveRecord*>(
        m_stackAllocator.Allocate(contactCount * static_cast<int>(sizeof(p2PostSolveRecord))));

    p2ContactSolverDef def;
    def.world = world;
    def.step = step;
    def.contacts = contacts;
    def.count = contactCount;
    def.positions = positions;
    def.velocities = velocities;
    // No allocator is needed, as the solver works on the two constraint arrays allocated above.
    def.allocator = nullptr;
    m_contactSolver = NewJobObject<p2ContactSolver>(&def, m_positionConstraints, m_velocityConstraints);

    // The array order is the execution order, since ScheduleSolve makes each task depend on the
    // one before. The sleep task must stay last: it needs the written-back velocities and the
    // position result, and it is the one left out when sleeping is disabled.
    m_tasks[0] = NewJobObject<p2SolveDiscreteIslandVelocitiesTask>(this);
    m_tasks[1] = NewJobObject<p2InitializeContactSolverTask>(this);
    m_tasks[2] = NewJobObject<p2InitializeVelocityConstraintsTask>(this);
    m_tasks[3] = NewJobObject<p2WarmStartContactSolverTask>(this);
    m_tasks[4] = NewJobObject<p2InitializeVelocityJointConstraintsTask>(this);
    m_tasks[5] = NewJobObject<p2SolveVelocityConstraintsTask>(this);
    m_tasks[6] = NewJobObject<p2StoreConstraintImpulsesTask>(this);
    m_tasks[7] = NewJobObject<p2SolveDiscreteIslandIntegratePosesTask>(this);
    m_tasks[8] = NewJobObject<p2SolvePositionConstraintsTask>(this);
    m_tasks[9] = NewJobObject<p2SolveDiscreteIslandWritePosesTask>(this);
    m_tasks[10] = NewJobObject<p2ReportPostSolveTask>(this);
    m_tasks[11] = NewJobObject<p2SolveDiscreteIslandBodySleepTask>(this);
}

// The batch must have finished before this runs, as its jobs use the tasks, the solver and the
// arrays. The arrays are freed in reverse order of allocation, as a stack allocator requires.
p2DiscreteIsland::~p2DiscreteIsland()
{
    for (p2BatchTask* task : m_tasks)
        DeleteJobObject(task);
    DeleteJobObject(m_contactSolver);
    m_stackAllocator.Free(m_postSolveRecords);
    m_stackAllocator.Free(m_velocityConstraints);
    m_stackAllocator.Free(m_positionConstraints);
    DeleteJobObject(m_jobBatch);
}

void p2DiscreteIsland::ScheduleSolve()
{
    {
        p2PrepareDiscreteIslandContactIndexTask contactIndex(this);
        p2PrepareDiscreteIslandJointIndexTask jointIndex(this);
        // These two tasks may overlap: both only read body indices, and they write to different
        // objects. Both are synced before the indices are reset and before the task objects leave
        // the scope.
        contactIndex.Execute();
        jointIndex.Execute();
        contactIndex.Sync();
        jointIndex.Sync();
        // From here the batch's solvers use only the cached indices, so the search may renumber bodies.
        p2PrepareDiscreteIslandBodyIndexTask bodyIndex(this);
        bodyIndex.Execute();
        bodyIndex.Sync();
    }

    const int chainLength = m_world->m_allowSleep ? kTaskCount : kTaskCount - 1;
    if (m_world->m_allowSleep)
        ++m_world->m_taskCounters.sleepTasks;
    // The empty fence lets the first task start at once. Each Schedule returns a fence to wait on,
    // or the one it was given if it has no work, so the last fence covers the whole chain.
    JobFence fence;
    for (int k = 0; k < chainLength; ++k)
        fence = m_tasks[k]->Schedule(fence);
    m_finalFence = fence;
    // Starts the jobs now, so that workers solve this batch while the search builds the next one.
    if (m_jobBatch != nullptr)
        m_jobBatch->KickJobs();
}

void p2DiscreteIsland::WaitForSolve()
{
    if (m_jobBatch != nullptr)
        SyncFence(m_finalFence);
}

// Flags are cleared first, since the search relies on them to visit each body, contact and joint
// once. The buffers get their full size up front because running batches hold pointers into them
// and they can't grow.
void p2World::SolveTasks(const p2TimeStep& step)
{
    ClearIslandFlagsTasks();

    p2ContactManager& cm = m_contactManager;
    p2ContactListener* listener = cm.m_contactListener;
    dynamic_array<p2DiscreteIsland*> batches(kMemTempJobAlloc);
    p2StackAllocator* allocator = new (AcquireBatchBlock(this)) p2StackAllocator();

    const int contactCount = static_cast<int>(cm.m_contacts.size() + cm.m_bulletContacts.size());
    // Static bodies can be listed once in every batch that touches them, at most once per contact or joint.
    const int bodyCapacity = m_bodyCount + contactCount + m_jointCount;
    // With 10 bodies, 12 contacts and 3 joints there is room for 25 entries. The velocity and
    // position buffers have the same capacity because they are sliced by the same body counts.
    p2Body** bodyBuffer = static_cast<p2Body**>(allocator->Allocate(bodyCapacity * static_cast<int>(sizeof(p2Body*))));
    p2Contact** contactBuffer =
        static_cast<p2Contact**>(allocator->Allocate(contactCount * static_cast<int>(sizeof(p2Contact*))));
    p2Joint** jointBuffer = static_cast<p2Joint**>(allocator->Allocate(m_jointCount * static_cast<int>(sizeof(p2Joint*))));
    p2Velocity* velocityBuffer =
        static_cast<p2Velocity*>(allocator->Allocate(bodyCapacity * static_cast<int>(sizeof(p2Velocity))));
    p2Position* positionBuffer =
        static_cast<p2Position*>(allocator->Allocate(bodyCapacity * static_cast<int>(sizeof(p2Position))));
    // One entry per body is enough: a body is flagged when pushed, and static bodies lose the flag
    // only after their island is complete. Being allocated last, the stack can be freed before the
    // other buffers.
    p2Body** stack = static_cast<p2Body**>(allocator->Allocate(m_bodyCount * static_cast<int>(sizeof(p2Body*))));
    // Static bodies reached by the island being searched; they lose their island flag after it.
    dynamic_array<p2Body*> islandStatics(kMemTempJobAlloc);

    int batchBodies = 0;
    int batchContacts = 0;
    int batchJoints = 0;
    p2Body** bodySlice = bodyBuffer;
    p2Contact** contactSlice = contactBuffer;
    p2Joint** jointSlice = jointBuffer;
    p2Velocity* velocitySlice = velocityBuffer;
    p2Position* positionSlice = positionBuffer;

    // Closes the current batch, starts it and moves the slices past the entries it uses. After a
    // batch of 7 bodies and 4 contacts, the next one begins 7 body slots and 4 contact slots
    // further on, so batches never overlap. The counts return to zero because body indices are
    // relative to the batch.
    auto createBatch = [&]() {
        p2DiscreteIsland* batch =
            new (AcquireBatchBlock(this)) p2DiscreteIsland(batchBodies, batchContacts, batchJoints, bodySlice,
                                                           contactSlice, jointSlice, velocitySlice, positionSlice,
                                                           step, this);
        ++m_taskCounters.batches;
        batch->ScheduleSolve();
        batches.push_back(batch);
        bodySlice += batchBodies;
        velocitySlice += batchBodies;
        positionSlice += batchBodies;
        contactSlice += batchContacts;
        jointSlice += batchJoints;
        batchBodies = 0;
        batchContacts = 0;
        batchJoints = 0;
    };

    const PhysicsJobOptions2D& options = p2_jobOptions;
    const uint16_t seedFlags = p2Body::e_awakeFlag | p2Body::e_activeFlag;
    for (size_t seedIndex = 0; seedIndex < m_bodies.size(); ++seedIndex)
    {
        p2Body* seed = m_bodies[seedIndex];
        // Seeds of running batches may be falling asleep in a sleep job right now.
        const uint16_t flags = p2LoadFlags(&seed->m_flags);
        // Only awake, active bodies start an island. Non-static bodies keep their island flag
        // after the search has taken them, so none is placed in a second island or batch.
        if ((flags & seedFlags) != seedFlags || (flags & p2Body::e_islandFlag))
            continue;

        int stackCount = 0;
        stack[stackCount++] = seed;
        p2SetFlags(&seed->m_flags, p2Body::e_islandFlag);
        islandStatics.resize_uninitialized(0);

        while (stackCount > 0)
        {
            p2Body* b = stack[--stackCount];
            if (b->m_type == p2_staticBody)
            {
                // The search doesn't continue through static bodies; otherwise everything resting
                // on the same ground would join into one island.
                islandStatics.push_back(b);
                // Already listed in this batch by an earlier island: it keeps its place.
                if (b->m_islandIndex == -1)
                {
                    // Two islands of one batch that rest on the same ground share this slot. The
                    // ground gets a new slot in the next batch, because ScheduleSolve has set its
                    // index back to -1.
                    b->m_islandIndex = batchBodies;
                    bodySlice[batchBodies++] = b;
                }
                continue;
            }
            // Numbering runs on across the islands of a batch: if the first island took slots 0 to
            // 4, the next one starts at 5.
            b->m_islandIndex = batchBodies;
            bodySlice[batchBodies++] = b;
            // A sleeping body reached through a contact or joint has to be simulated along with
            // the awake one that touches it.
            p2SetFlags(&b->m_flags, p2Body::e_awakeFlag);

            for (p2ContactEdge* ce = b->m_contactList; ce; ce = ce->next)
            {
                p2Contact* contact = ce->contact;
                p2Body* other = ce->other;
                if (!p2Island::ContactJoinsIsland(contact, b, other))
                    continue;

                contactSlice[batchContacts++] = contact;
                // Marks the contact as taken, since it is also in the other body's list and the
                // buffer has one slot per contact.
                contact->m_flags |= p2Contact::e_islandFlag;

                if (p2LoadFlags(&other->m_flags) & p2Body::e_islandFlag)
                    continue;
                stack[stackCount++] = other;
                p2SetFlags(&other->m_flags, p2Body::e_islandFlag);
            }

            for (p2JointEdge* je = b->m_jointList; je; je = je->next)
            {
                // A joint is met from both of its bodies; the flag keeps it from being listed and
                // solved twice.
                if (je->joint->m_islandFlag)
                    continue;
                p2Body* other = je->other;
                if ((p2LoadFlags(&other->m_flags) & p2Body::e_activeFlag) == 0)
                    continue;

                jointSlice[batchJoints++] = je->joint;
                je->joint->m_islandFlag = true;

                if (p2LoadFlags(&other->m_flags) & p2Body::e_islandFlag)
                    continue;
                stack[stackCount++] = other;
                p2SetFlags(&other->m_flags, p2Body::e_islandFlag);
            }
        }

        // With the flag gone, later islands can reach the same static bodies and list them for
        // their own contacts.
        for (size_t i = 0; i < islandStatics.size(); ++i)
            p2ClearFlags(&islandStatics[i]->m_flags, p2Body::e_islandFlag);

        // The counts cover all islands gathered since the last batch, and the products are 64-bit
        // to avoid overflow. If the scales were 1 per body and 10 per contact with a threshold of
        // 100, islands of 5 bodies and 4 contacts would cost 45 each: two make 90 and stay open,
        // and the third brings 135 and starts the batch. The test comes after a complete island,
        // so an island is never split between batches.
        const int64_t cost = static_cast<int64_t>(options.m_IslandSolverBodyCostScale) * batchBodies +
                             static_cast<int64_t>(options.m_IslandSolverContactCostScale) * batchContacts +
                             static_cast<int64_t>(options.m_IslandSolverJointCostScale) * batchJoints;
        if (cost >= options.m_IslandSolverCostThreshold)
            createBatch();
    }
    // Islands left below the threshold still have to be solved, so they form a last, smaller
    // batch.
    if (batchBodies > 0)
        createBatch();

    // Only the search used the stack, so it can go before the wait. The other buffers are still in
    // use by running jobs.
    allocator->Free(stack);
    for (size_t i = 0; i < batches.size(); ++i)
        batches[i]->WaitForSolve();
    // The results are now in the bodies and in the batches' own records. The buffers are freed in
    // reverse order of allocation.
    allocator->Free(positionBuffer);
    allocator->Free(velocityBuffer);
    allocator->Free(jointBuffer);
    allocator->Free(contactBuffer);
    allocator->Free(bodyBuffer);

    for (size_t i = 0; i < batches.size(); ++i)
    {
        p2DiscreteIsland* batch = batches[i];
        // The built-in listener does nothing with the reports.
        if (listener != nullptr && listener != &p2_defaultListener)
        {
            // Callbacks come one at a time on this thread, in batch and contact order, when all
            // bodies already have their final poses.
            for (int c = 0; c < batch->m_contactCount; ++c)
                listener->PostSolve(batch->m_postSolveRecords[c].contact, &batch->m_postSolveRecords[c].impulse);
        }
        DestroyInBatchBlock(this, batch);
    }

    DestroyInBatchBlock(this, allocator);
    batches.clear_dealloc();
    // Fixtures must follow their bodies' new poses before new contacts are searched for, or pairs
    // would be found from old positions.
    SynchronizeFixturesTasks();
    FindNewContactsTasks();
}

// Frees only the blocks that are kept for reuse. Blocks in use during a step are not in the list,
// so call this between steps.
void p2World::FreeBatchBlocks()
{
    for (size_t i = 0; i < m_batchBlocks.size(); ++i)
        p2Free(m_batchBlocks[i], kMemTempJobAlloc);
    m_batchBlocks.clear_dealloc();
}
