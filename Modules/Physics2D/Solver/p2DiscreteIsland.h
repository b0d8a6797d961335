#pragma once
#include "Modules/Physics2D/Solver/p2StackAllocator.h"
#include "Modules/Physics2D/Solver/p2TimeStep.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Runtime/Jobs/JobFence.h"

class p2Body;
class p2Contact;
class p2ContactSolver;
class p2Joint;
class p2World;
class p2BatchTask;
class JobBatchDispatcher;
struct p2ContactPositionConstraint;
struct p2ContactVelocityConstraint;

struct p2PostSolveRecord
{
    p2Contact* contact;
    p2ContactImpulse impulse;
};

// One batch of islands of the task path, solved by a chain of twelve jobs while the main thread searches
// on. Its slices of the step's shared buffers are its own; static bodies are the only ones another batch
// may also list, and batch jobs only read those.
class p2DiscreteIsland
{
public:
    enum
    {
        kTaskCount = 12
    };

    p2DiscreteIsland(int bodyCount, int contactCount, int jointCount, p2Body** bodies, p2Contact** contacts,
                     p2Joint** joints, p2Velocity* velocities, p2Position* positions, const p2TimeStep& step,
                     p2World* world);
    ~p2DiscreteIsland();
    p2DiscreteIsland(const p2DiscreteIsland&) = delete;
    p2DiscreteIsland& operator=(const p2DiscreteIsland&) = delete;

    // Caches the island indices in contacts and joints (waiting for that), then schedules the chain.
    void ScheduleSolve();
    void WaitForSolve();

    const p2Vec2* m_gravity;
    bool m_positionSolved;
    p2Body** m_bodies;
    p2Contact** m_contacts;
    p2Joint** m_joints;
    p2TimeStep m_step;
    p2Position* m_positions;
    p2Velocity* m_velocities;
    p2ContactPositionConstraint* m_positionConstraints;
    p2ContactVelocityConstraint* m_velocityConstraints;
    p2PostSolveRecord* m_postSolveRecords;
    int m_bodyCount;
    int m_jointCount;
    int m_contactCount;
    p2StackAllocator m_stackAllocator;
    p2World* m_world;
    // Null without a job queue: the chain then runs at once, in order.
    JobBatchDispatcher* m_jobBatch;
    JobFence m_finalFence;
    // The chain, in order.
    p2BatchTask* m_tasks[kTaskCount];
    // The contact solver over this batch's constraint arrays; its ranged calls touch disjoint entries.
    p2ContactSolver* m_contactSolver;
};
