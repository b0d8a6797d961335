#pragma once
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2ContactManager.h"
#include "Modules/Physics2D/Solver/p2StackAllocator.h"
#include "Modules/Physics2D/Solver/p2Task.h"
#include "Modules/Physics2D/Solver/p2TimeStep.h"
#include "Runtime/Utilities/DynamicArray.h"

// A bullet contact takes part in at most this many time-of-impact events per step.
const int p2_maxSubSteps = 8;

class p2Body;
class p2Joint;
struct p2BodyDef;
struct p2JointDef;
class p2QueryCallback;
class p2QueryProxyCallback;
class p2RayCastCallback;

// A simulation: bodies, fixtures, joints and contacts, stepped serially or, with the job option
// "useMultithreading", as job tasks whose shared-state effects the main thread applies in a fixed order.
class p2World
{
public:
    enum
    {
        e_newFixture = 0x1,
        e_locked = 0x2,
        e_clearForces = 0x4
    };

    explicit p2World(const p2Vec2& gravity);
    ~p2World();
    p2World(const p2World&) = delete;
    p2World& operator=(const p2World&) = delete;

    void SetContactFilter(p2ContactFilter* filter) { m_contactManager.m_contactFilter = filter; }
    void SetContactListener(p2ContactListener* listener) { m_contactManager.m_contactListener = listener; }

    // Both refuse while the world steps: null, or nothing done.
    p2Body* CreateBody(const p2BodyDef* def);
    void DestroyBody(p2Body* body);
    p2Joint* CreateJoint(const p2JointDef* def);
    void DestroyJoint(p2Joint* joint);

    void Step(float dt, int velocityIterations, int positionIterations);

    void QueryAABB(p2QueryCallback* callback, const p2AABB& aabb) const;
    void QueryProxyAABB(p2QueryProxyCallback* callback, const p2AABB& aabb) const;
    void RayCast(p2RayCastCallback* callback, const p2Vec2& point1, const p2Vec2& point2) const;

    bool IsLocked() const { return (m_flags & e_locked) != 0; }
    p2Body* GetBodyList() const { return m_bodyList; }
    p2Joint* GetJointList() const { return m_jointList; }
    p2Contact* GetContactList() const { return m_contactManager.m_contactList; }
    int GetBodyCount() const { return m_bodyCount; }
    int GetJointCount() const { return m_jointCount; }
    int GetContactCount() const { return m_contactManager.GetContactCount(); }
    const p2Vec2& GetGravity() const { return m_gravity; }
    void SetGravity(const p2Vec2& gravity) { m_gravity = gravity; }

    // The serial stages of a step.
    void Solve(const p2TimeStep& step);
    void SolveTOI(const p2TimeStep& step);
    void UpdateTriggerContacts();

    // Body arrays: a body's m_arrayIndex is its slot; removal moves the last body into the hole.
    static void AppendToArray(dynamic_array<p2Body*>* array, p2Body* body);
    static void RemoveFromArray(dynamic_array<p2Body*>* array, p2Body* body);

    p2BlockAllocator m_blockAllocator;
    p2StackAllocator m_stackAllocator;
    int m_flags;
    p2ContactManager m_contactManager;
    p2Body* m_bodyList;
    p2Joint* m_jointList;
    int m_bodyCount;
    int m_jointCount;
    dynamic_array<p2Body*> m_bodies;
    dynamic_array<p2Body*> m_staticBodies;
    p2Vec2 m_gravity;
    bool m_allowSleep;
    float m_inv_dt0;
    bool m_warmStarting;
    bool m_continuousPhysics;
    bool m_subStepping;
    bool m_stepComplete;
    // Reset at every step.
    p2TaskCounters m_taskCounters;
    // Memory of finished island batches, kept for the next step's: each batch holds a stack allocator of
    // 100 KB, and handing those to the heap and back every step costs fresh pages.
    dynamic_array<void*> m_batchBlocks;

    // The task versions of the stages, selected at every stage by "useMultithreading".
    void FindNewContactsTasks();
    void CollideTasks();
    void SolveTasks(const p2TimeStep& step);
    void SolveTOITasks(const p2TimeStep& step);
    void ClearForcesTasks();
    void ClearIslandFlagsTasks();
    void SynchronizeFixturesTasks();
    void UpdateTriggerContactsTasks();
    // One bullet contact's time of impact; false when the contact takes no part.
    static bool BulletContactAlpha(p2Contact* c, bool alignBodySweeps, float* alphaOut);

private:
    void CollideContacts();
    void ClearForces();
    void SolveTOI(const p2TimeStep& step, bool tasks);
    void ClearContinuousFlagsTasks();
    // The first bullet contact with the smallest time of impact, or null. The serial search aligns the
    // sweeps on the bodies themselves; the jobs of the task search align copies.
    p2Contact* FindMinimumContact(float* minAlpha);
    p2Contact* FindMinimumContactTasks(float* minAlpha);
    void SynchronizeContinuousFixturesTasks(p2Body** bodies, int count);
    void FreeBatchBlocks();
};
