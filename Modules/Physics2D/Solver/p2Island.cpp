#include "Modules/Physics2D/Solver/p2Island.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2ContactSolver.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2StackAllocator.h"
#include "Modules/Physics2D/Solver/p2RangedTask.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"

namespace
{
// The island's contacts over its own pose and velocity arrays, for the regular and the TOI solve.
p2ContactSolverDef ContactSolverDefOf(const p2Island& island, const p2TimeStep& step)
{
    p2ContactSolverDef def;
    def.world = island.m_world;
    def.step = step;
    def.contacts = island.m_contacts;
    def.count = island.m_contactCount;
    def.positions = island.m_positions;
    def.velocities = island.m_velocities;
    def.allocator = island.m_allocator;
    return def;
}
} // namespace

bool p2Island::ContactJoinsIsland(const p2Contact* contact, const p2Body* b, const p2Body* other)
{
    const uint32_t wanted = p2Contact::e_touchingFlag | p2Contact::e_enabledFlag;
    if ((contact->m_flags & (p2Contact::e_islandFlag | wanted)) != wanted)
        return false;
    if (contact->m_fixtureA->m_isSensor || contact->m_fixtureB->m_isSensor)
        return false;
    return b->m_type == p2_dynamicBody || other->m_type == p2_dynamicBody;
}

void p2Island::IntegrateVelocity(const p2Body* b, float h, const p2Vec2& gravity, p2Vec2* v, float* w)
{
    if (b->m_type != p2_dynamicBody)
        return;
    *v += h * (b->m_gravityScale * gravity + b->m_invMass * b->m_force);
    *w += h * b->m_invI * b->m_torque;
    *v *= 1.0f / (1.0f + h * b->m_linearDamping);
    *w *= 1.0f / (1.0f + h * b->m_angularDamping);
}

void p2Island::IntegratePosition(p2Position* position, p2Velocity* velocity, float h)
{
    p2Vec2 v = velocity->v;
    float w = velocity->w;
    p2Vec2 translation = h * v;
    if (p2Dot(translation, translation) > p2_maxTranslationSquared)
    {
        float ratio = p2_maxTranslation / translation.Length();
        v *= ratio;
    }
    float rotation = h * w;
    if (rotation * rotation > p2_maxRotationSquared)
    {
        float ratio = p2_maxRotation / std::fabs(rotation);
        w *= ratio;
    }
    position->c += h * v;
    position->a += h * w;
    velocity->v = v;
    velocity->w = w;
}

void p2Island::StoreBody(p2Body* b, const p2Position& position, const p2Velocity& velocity)
{
    b->m_sweep.c = position.c;
    b->m_sweep.a = position.a;
    b->m_linearVelocity = velocity.v;
    b->m_angularVelocity = velocity.w;
    b->SynchronizeTransform();
}

namespace
{
// Integrates and writes back the bodies of a large time-of-impact island, split into ranges.
class p2SolveContinuousIslandIntegrationPositionsTask : public p2RangedTask
{
public:
    p2SolveContinuousIslandIntegrationPositionsTask(p2World* world, p2Island* island, float h)
        : p2RangedTask(world, p2_jobOptions.m_IslandSolverBodiesPerJob), m_island(island), m_h(h)
    {
    }
    void Execute() override
    {
        Start();
        Sync();
    }
    int GetItemCount() const override { return m_island->m_bodyCount; }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Island::IntegratePosition(m_island->m_positions + i, m_island->m_velocities + i, m_h);
            p2Island::StoreBody(m_island->m_bodies[i], m_island->m_positions[i], m_island->m_velocities[i]);
        }
    }

private:
    p2Island* m_island;
    float m_h;
};
}

p2Island::p2Island(int bodyCapacity, int contactCapacity, int jointCapacity, p2StackAllocator* allocator,
                   p2ContactListener* listener, p2World* world)
    : m_allocator(allocator), m_listener(listener), m_world(world), m_bodyCount(0), m_jointCount(0),
      m_contactCount(0), m_bodyCapacity(bodyCapacity), m_contactCapacity(contactCapacity),
      m_jointCapacity(jointCapacity)
{
    m_bodies = static_cast<p2Body**>(allocator->Allocate(bodyCapacity * static_cast<int>(sizeof(p2Body*))));
    m_contacts = static_cast<p2Contact**>(allocator->Allocate(contactCapacity * static_cast<int>(sizeof(p2Contact*))));
    m_joints = static_cast<p2Joint**>(allocator->Allocate(jointCapacity * static_cast<int>(sizeof(p2Joint*))));
    m_velocities = static_cast<p2Velocity*>(allocator->Allocate(bodyCapacity * static_cast<int>(sizeof(p2Velocity))));
    m_positions = static_cast<p2Position*>(allocator->Allocate(bodyCapacity * static_cast<int>(sizeof(p2Position))));
}

p2Island::~p2Island()
{
    m_allocator->Free(m_positions);
    m_allocator->Free(m_velocities);
    m_allocator->Free(m_joints);
    m_allocator->Free(m_contacts);
    m_allocator->Free(m_bodies);
}

void p2Island::Add(p2Body* body)
{
    body->m_islandIndex = m_bodyCount;
    m_bodies[m_bodyCount++] = body;
}

void p2Island::PrepareIndices()
{
    for (int i = 0; i < m_contactCount; ++i)
    {
        p2Contact* c = m_contacts[i];
        c->m_islandIndexA = c->m_fixtureA->GetBody()->m_islandIndex;
        c->m_islandIndexB = c->m_fixtureB->GetBody()->m_islandIndex;
    }
    for (int i = 0; i < m_jointCount; ++i)
    {
        p2Joint* j = m_joints[i];
        j->m_indexA = j->m_bodyA->m_islandIndex;
        j->m_indexB = j->m_bodyB->m_islandIndex;
    }
    for (int i = 0; i < m_bodyCount; ++i)
        m_bodies[i]->m_islandIndex = -1;
}

void p2Island::Solve(const p2TimeStep& step, const p2Vec2& gravity, bool allowSleep)
{
    float h = step.dt;

    for (int i = 0; i < m_bodyCount; ++i)
    {
        p2Body* b = m_bodies[i];
        p2Vec2 c = b->m_sweep.c;
        float a = b->m_sweep.a;
        p2Vec2 v = b->m_linearVelocity;
        float w = b->m_angularVelocity;
        b->m_sweep.c0 = b->m_sweep.c;
        b->m_sweep.a0 = b->m_sweep.a;

        IntegrateVelocity(b, h, gravity, &v, &w);

        m_positions[i].c = c;
        m_positions[i].a = a;
        m_velocities[i].v = v;
        m_velocities[i].w = w;
    }

    p2SolverData solverData;
    solverData.step = step;
    solverData.positions = m_positions;
    solverData.velocities = m_velocities;

    const p2ContactSolverDef contactSolverDef = ContactSolverDefOf(*this, step);
    p2ContactSolver contactSolver(&contactSolverDef);

    contactSolver.InitializeVelocityConstraints();
    if (step.warmStarting)
        contactSolver.WarmStart();
    for (int i = 0; i < m_jointCount; ++i)
        m_joints[i]->InitVelocityConstraints(solverData);

    for (int iteration = 0; iteration < step.velocityIterations; ++iteration)
    {
        for (int j = 0; j < m_jointCount; ++j)
            m_joints[j]->SolveVelocityConstraints(solverData);
        contactSolver.SolveVelocityConstraints();
    }

    contactSolver.StoreImpulses();

    for (int i = 0; i < m_bodyCount; ++i)
        IntegratePosition(m_positions + i, m_velocities + i, h);

    bool positionSolved = false;
    for (int iteration = 0; iteration < step.positionIterations; ++iteration)
    {
        bool contactsOkay = contactSolver.SolvePositionConstraints();
        bool jointsOkay = true;
        for (int j = 0; j < m_jointCount; ++j)
        {
            bool jointOkay = m_joints[j]->SolvePositionConstraints(solverData);
            jointsOkay = jointsOkay && jointOkay;
        }
        if (contactsOkay && jointsOkay)
        {
            positionSolved = true;
            break;
        }
    }

    // Static bodies stay as they are: they may sit in several islands of this solve.
    for (int i = 0; i < m_bodyCount; ++i)
    {
        p2Body* b = m_bodies[i];
        if (b->m_type != p2_staticBody)
            StoreBody(b, m_positions[i], m_velocities[i]);
    }

    Report(contactSolver.m_velocityConstraints);

    if (!allowSleep)
        return;

    float minSleepTime = FLT_MAX;
    const float linTolSqr = p2_linearSleepTolerance * p2_linearSleepTolerance;
    const float angTolSqr = p2_angularSleepTolerance * p2_angularSleepTolerance;
    for (int i = 0; i < m_bodyCount; ++i)
    {
        p2Body* b = m_bodies[i];
        if (b->m_type == p2_staticBody)
            continue;
        if ((b->m_flags & p2Body::e_autoSleepFlag) == 0 || b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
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

    if (minSleepTime >= p2_timeToSleep && positionSolved)
    {
        for (int i = 0; i < m_bodyCount; ++i)
            m_bodies[i]->SetAwake(false);
    }
}

void p2Island::SolveTOI(const p2TimeStep& subStep, int toiIndexA, int toiIndexB)
{
    for (int i = 0; i < m_bodyCount; ++i)
    {
        p2Body* b = m_bodies[i];
        m_positions[i].c = b->m_sweep.c;
        m_positions[i].a = b->m_sweep.a;
        m_velocities[i].v = b->m_linearVelocity;
        m_velocities[i].w = b->m_angularVelocity;
    }

    const p2ContactSolverDef contactSolverDef = ContactSolverDefOf(*this, subStep);
    p2ContactSolver contactSolver(&contactSolverDef);

    for (int iteration = 0; iteration < subStep.positionIterations; ++iteration)
    {
        if (contactSolver.SolveTOIPositionConstraints(toiIndexA, toiIndexB))
            break;
    }

    // The impact pose becomes the start of the remaining sweep.
    m_bodies[toiIndexA]->m_sweep.c0 = m_positions[toiIndexA].c;
    m_bodies[toiIndexA]->m_sweep.a0 = m_positions[toiIndexA].a;
    m_bodies[toiIndexB]->m_sweep.c0 = m_positions[toiIndexB].c;
    m_bodies[toiIndexB]->m_sweep.a0 = m_positions[toiIndexB].a;

    contactSolver.InitializeVelocityConstraints();
    for (int iteration = 0; iteration < subStep.velocityIterations; ++iteration)
        contactSolver.SolveVelocityConstraints();

    float h = subStep.dt;
    if (p2_jobOptions.useMultithreading && m_bodyCount > p2_jobOptions.m_IslandSolverBodiesPerJob)
    {
        p2SolveContinuousIslandIntegrationPositionsTask task(m_world, this, h);
        task.Execute();
    }
    else
    {
        for (int i = 0; i < m_bodyCount; ++i)
        {
            IntegratePosition(m_positions + i, m_velocities + i, h);
            StoreBody(m_bodies[i], m_positions[i], m_velocities[i]);
        }
    }

    Report(contactSolver.m_velocityConstraints);
}

void p2Island::Report(const p2ContactVelocityConstraint* constraints)
{
    if (m_listener == nullptr)
        return;
    for (int i = 0; i < m_contactCount; ++i)
    {
        const p2ContactVelocityConstraint* vc = constraints + i;
        p2ContactImpulse impulse;
        impulse.count = vc->pointCount;
        for (int j = 0; j < vc->pointCount; ++j)
        {
            impulse.normalImpulses[j] = vc->points[j].normalImpulse;
            impulse.tangentImpulses[j] = vc->points[j].tangentImpulse;
        }
        m_listener->PostSolve(m_contacts[i], &impulse);
    }
}
