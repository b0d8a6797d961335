#include "Modules/Physics2D/Solver/p2World.h"
#include <new>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Island.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Modules/Physics2D/Solver/p2TimeOfImpact.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"

namespace
{
const int p2_maxTOIContacts = 32;
const int p2_maxTOIBodies = 64;
const int p2_toiPositionIterations = 20;
// A minimum time of impact this close to the end of the step leaves nothing to sub-step.
const float p2_toiMinimumAlpha = 1.0f - 10.0f * FLT_EPSILON;

// Read anew at every stage, so the switch may change between steps.
bool TaskPathSelected()
{
    return p2_jobOptions.useMultithreading;
}

struct p2WorldQueryWrapper
{
    bool QueryCallback(int proxyId)
    {
        p2FixtureProxy* proxy = static_cast<p2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        return callback->ReportFixture(proxy->fixture);
    }
    const p2BroadPhase* broadPhase;
    p2QueryCallback* callback;
};

struct p2WorldQueryProxyWrapper
{
    bool QueryCallback(int proxyId)
    {
        p2FixtureProxy* proxy = static_cast<p2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        return callback->ReportProxy(proxy);
    }
    const p2BroadPhase* broadPhase;
    p2QueryProxyCallback* callback;
};

struct p2WorldRayCastWrapper
{
    float RayCastCallback(const p2RayCastInput& input, int proxyId)
    {
        p2FixtureProxy* proxy = static_cast<p2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        p2Fixture* fixture = proxy->fixture;
        p2RayCastOutput output;
        if (!fixture->GetShape()->RayCast(&output, input, fixture->GetBody()->GetTransform(), proxy->childIndex))
            return input.maxFraction;
        float fraction = output.fraction;
        p2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return callback->ReportFixture(fixture, point, output.normal, fraction);
    }
    const p2BroadPhase* broadPhase;
    p2RayCastCallback* callback;
};
}

p2World::p2World(const p2Vec2& gravity)
    : m_blockAllocator(kMemPhysics2D), m_flags(e_clearForces), m_bodyList(nullptr), m_jointList(nullptr),
      m_bodyCount(0), m_jointCount(0), m_bodies(kMemPhysics2D), m_staticBodies(kMemPhysics2D), m_gravity(gravity),
      m_allowSleep(true), m_inv_dt0(0.0f), m_warmStarting(true), m_continuousPhysics(true), m_subStepping(false),
      m_stepComplete(true), m_taskCounters(), m_batchBlocks(kMemTempJobAlloc)
{
    m_contactManager.m_allocator = &m_blockAllocator;
    m_bodies.reserve(1024);
    m_staticBodies.reserve(16);
}

p2World::~p2World()
{
    FreeBatchBlocks();
    // The broad phase goes away whole, so fixtures give back only their proxy arrays and shapes. Contacts
    // and joints hold nothing else and die with the block allocator.
    for (p2Body* b = m_bodyList; b; b = b->m_next)
    {
        p2Fixture* f = b->m_fixtureList;
        while (f)
        {
            p2Fixture* next = f->m_next;
            f->m_proxyCount = 0;
            f->Destroy(&m_blockAllocator);
            f = next;
        }
    }
}

void p2World::AppendToArray(dynamic_array<p2Body*>* array, p2Body* body)
{
    body->m_arrayIndex = static_cast<int>(array->size());
    array->push_back(body);
}

void p2World::RemoveFromArray(dynamic_array<p2Body*>* array, p2Body* body)
{
    int index = body->m_arrayIndex;
    p2Body* last = array->back();
    (*array)[index] = last;
    last->m_arrayIndex = index;
    array->pop_back();
    body->m_arrayIndex = -1;
}

p2Body* p2World::CreateBody(const p2BodyDef* def)
{
    if (IsLocked())
        return nullptr;

    void* mem = m_blockAllocator.Allocate(sizeof(p2Body));
    p2Body* b = new (mem) p2Body(def, this);

    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList)
        m_bodyList->m_prev = b;
    m_bodyList = b;
    ++m_bodyCount;

    AppendToArray(def->type == p2_staticBody ? &m_staticBodies : &m_bodies, b);
    return b;
}

void p2World::DestroyBody(p2Body* b)
{
    if (b == nullptr || IsLocked())
        return;

    p2JointEdge* je = b->m_jointList;
    while (je)
    {
        p2JointEdge* current = je;
        je = je->next;
        DestroyJoint(current->joint);
        b->m_jointList = je;
    }
    b->m_jointList = nullptr;

    p2ContactEdge* ce = b->m_contactList;
    while (ce)
    {
        p2ContactEdge* current = ce;
        ce = ce->next;
        m_contactManager.Destroy(current->contact);
    }
    b->m_contactList = nullptr;

    p2Fixture* f = b->m_fixtureList;
    while (f)
    {
        p2Fixture* current = f;
        f = f->m_next;
        current->DestroyProxies(&m_contactManager.m_broadPhase);
        current->Destroy(&m_blockAllocator);
        current->~p2Fixture();
        m_blockAllocator.Free(current, sizeof(p2Fixture));
        b->m_fixtureList = f;
        --b->m_fixtureCount;
    }
    b->m_fixtureList = nullptr;
    b->m_fixtureCount = 0;

    if (b->m_prev)
        b->m_prev->m_next = b->m_next;
    if (b->m_next)
        b->m_next->m_prev = b->m_prev;
    if (b == m_bodyList)
        m_bodyList = b->m_next;

    RemoveFromArray(b->m_type == p2_staticBody ? &m_staticBodies : &m_bodies, b);
    --m_bodyCount;
    b->~p2Body();
    m_blockAllocator.Free(b, sizeof(p2Body));
}

namespace
{
// Contacts between the two bodies must pass the body and filter checks again.
void FlagContactsBetween(p2Body* bodyA, p2Body* bodyB)
{
    for (p2ContactEdge* edge = bodyB->m_contactList; edge; edge = edge->next)
    {
        if (edge->other == bodyA)
            edge->contact->m_flags |= p2Contact::e_filterFlag;
    }
}
}

p2Joint* p2World::CreateJoint(const p2JointDef* def)
{
    if (IsLocked())
        return nullptr;

    p2Joint* j = p2Joint::Create(def, &m_blockAllocator);
    if (j == nullptr)
        return nullptr;

    j->m_prev = nullptr;
    j->m_next = m_jointList;
    if (m_jointList)
        m_jointList->m_prev = j;
    m_jointList = j;
    ++m_jointCount;

    j->m_edgeA.joint = j;
    j->m_edgeA.other = j->m_bodyB;
    j->m_edgeA.prev = nullptr;
    j->m_edgeA.next = j->m_bodyA->m_jointList;
    if (j->m_bodyA->m_jointList)
        j->m_bodyA->m_jointList->prev = &j->m_edgeA;
    j->m_bodyA->m_jointList = &j->m_edgeA;

    j->m_edgeB.joint = j;
    j->m_edgeB.other = j->m_bodyA;
    j->m_edgeB.prev = nullptr;
    j->m_edgeB.next = j->m_bodyB->m_jointList;
    if (j->m_bodyB->m_jointList)
        j->m_bodyB->m_jointList->prev = &j->m_edgeB;
    j->m_bodyB->m_jointList = &j->m_edgeB;

    if (!def->collideConnected)
        FlagContactsBetween(def->bodyA, def->bodyB);
    return j;
}

void p2World::DestroyJoint(p2Joint* j)
{
    if (j == nullptr || IsLocked())
        return;

    bool collideConnected = j->m_collideConnected;

    if (j->m_prev)
        j->m_prev->m_next = j->m_next;
    if (j->m_next)
        j->m_next->m_prev = j->m_prev;
    if (j == m_jointList)
        m_jointList = j->m_next;

    p2Body* bodyA = j->m_bodyA;
    p2Body* bodyB = j->m_bodyB;
    bodyA->Wake();
    bodyB->Wake();

    if (j->m_edgeA.prev)
        j->m_edgeA.prev->next = j->m_edgeA.next;
    if (j->m_edgeA.next)
        j->m_edgeA.next->prev = j->m_edgeA.prev;
    if (&j->m_edgeA == bodyA->m_jointList)
        bodyA->m_jointList = j->m_edgeA.next;

    if (j->m_edgeB.prev)
        j->m_edgeB.prev->next = j->m_edgeB.next;
    if (j->m_edgeB.next)
        j->m_edgeB.next->prev = j->m_edgeB.prev;
    if (&j->m_edgeB == bodyB->m_jointList)
        bodyB->m_jointList = j->m_edgeB.next;

    p2Joint::Destroy(j, &m_blockAllocator);
    --m_jointCount;

    if (!collideConnected)
        FlagContactsBetween(bodyA, bodyB);
}

void p2World::QueryAABB(p2QueryCallback* callback, const p2AABB& aabb) const
{
    p2WorldQueryWrapper wrapper;
    wrapper.broadPhase = &m_contactManager.m_broadPhase;
    wrapper.callback = callback;
    m_contactManager.m_broadPhase.Query(&wrapper, aabb);
}

void p2World::QueryProxyAABB(p2QueryProxyCallback* callback, const p2AABB& aabb) const
{
    p2WorldQueryProxyWrapper wrapper;
    wrapper.broadPhase = &m_contactManager.m_broadPhase;
    wrapper.callback = callback;
    m_contactManager.m_broadPhase.Query(&wrapper, aabb);
}

void p2World::RayCast(p2RayCastCallback* callback, const p2Vec2& point1, const p2Vec2& point2) const
{
    p2WorldRayCastWrapper wrapper;
    wrapper.broadPhase = &m_contactManager.m_broadPhase;
    wrapper.callback = callback;
    p2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = point1;
    input.p2 = point2;
    m_contactManager.m_broadPhase.RayCast(&wrapper, input);
}

void p2World::Step(float dt, int velocityIterations, int positionIterations)
{
    m_taskCounters = p2TaskCounters();
    if (m_flags & e_newFixture)
    {
        if (TaskPathSelected())
            FindNewContactsTasks();
        else
            m_contactManager.FindNewContacts();
        m_flags &= ~e_newFixture;
    }

    m_flags |= e_locked;

    p2TimeStep step;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
    step.dtRatio = m_inv_dt0 * dt;
    step.warmStarting = m_warmStarting;

    if (TaskPathSelected())
        CollideTasks();
    else
        CollideContacts();

    if (m_stepComplete && step.dt > 0.0f)
    {
        if (TaskPathSelected())
            SolveTasks(step);
        else
            Solve(step);
    }

    if (m_continuousPhysics && step.dt > 0.0f)
    {
        if (TaskPathSelected())
            SolveTOITasks(step);
        else
            SolveTOI(step);
    }

    if (step.dt > 0.0f)
        m_inv_dt0 = step.inv_dt;

    if (m_flags & e_clearForces)
    {
        if (TaskPathSelected())
            ClearForcesTasks();
        else
            ClearForces();
    }

    if (TaskPathSelected())
        UpdateTriggerContactsTasks();
    else
        UpdateTriggerContacts();

    m_flags &= ~e_locked;
}

void p2World::CollideContacts()
{
    p2ContactManager& cm = m_contactManager;
    cm.Collide(cm.m_contacts.data(), static_cast<int>(cm.m_contacts.size()));
    cm.Collide(cm.m_bulletContacts.data(), static_cast<int>(cm.m_bulletContacts.size()));
}

void p2World::ClearForces()
{
    for (p2Body* b = m_bodyList; b; b = b->m_next)
    {
        b->m_force.SetZero();
        b->m_torque = 0.0f;
    }
}

void p2World::UpdateTriggerContacts()
{
    // Most worlds have no sensors: skip the walk over every contact.
    if (m_contactManager.m_sensorContactCount == 0)
        return;
    p2ContactListener* listener = m_contactManager.m_contactListener;
    for (p2Contact* c = m_contactManager.m_contactList; c; c = c->m_next)
    {
        if (c->IsActiveSensor())
            c->Update(listener);
    }
}

void p2World::Solve(const p2TimeStep& step)
{
    p2ContactManager& cm = m_contactManager;
    p2Island island(m_bodyCount, static_cast<int>(cm.m_contacts.size() + cm.m_bulletContacts.size()), m_jointCount,
                    &m_stackAllocator, cm.m_contactListener, this);

    // The arrays hold the same bodies and contacts as the lists; walking them lets the loads run ahead.
    const dynamic_array<p2Body*>* bodyArrays[] = {&m_bodies, &m_staticBodies};
    for (const dynamic_array<p2Body*>* array : bodyArrays)
    {
        for (size_t i = 0; i < array->size(); ++i)
            (*array)[i]->m_flags &= ~(p2Body::e_islandFlag | p2Body::e_createdAsleepFlag);
    }
    const dynamic_array<p2Contact*>* contactArrays[] = {&cm.m_contacts, &cm.m_bulletContacts};
    for (const dynamic_array<p2Contact*>* array : contactArrays)
    {
        for (size_t i = 0; i < array->size(); ++i)
            (*array)[i]->m_flags &= ~p2Contact::e_islandFlag;
    }
    for (p2Joint* j = m_jointList; j; j = j->m_next)
        j->m_islandFlag = false;

    int stackSize = m_bodyCount;
    p2Body** stack = static_cast<p2Body**>(m_stackAllocator.Allocate(stackSize * static_cast<int>(sizeof(p2Body*))));

    const uint16_t seedFlags = p2Body::e_awakeFlag | p2Body::e_activeFlag;
    for (size_t seedIndex = 0; seedIndex < m_bodies.size(); ++seedIndex)
    {
        p2Body* seed = m_bodies[seedIndex];
        if ((seed->m_flags & seedFlags) != seedFlags || (seed->m_flags & p2Body::e_islandFlag))
            continue;

        island.Clear();
        int stackCount = 0;
        stack[stackCount++] = seed;
        seed->m_flags |= p2Body::e_islandFlag;

        while (stackCount > 0)
        {
            p2Body* b = stack[--stackCount];
            island.Add(b);
            // Static bodies end the search: they may belong to several islands.
            if (b->m_type == p2_staticBody)
                continue;
            b->m_flags |= p2Body::e_awakeFlag;

            for (p2ContactEdge* ce = b->m_contactList; ce; ce = ce->next)
            {
                p2Contact* contact = ce->contact;
                // b and other are the contact's two bodies.
                p2Body* other = ce->other;
                if (!p2Island::ContactJoinsIsland(contact, b, other))
                    continue;

                island.Add(contact);
                contact->m_flags |= p2Contact::e_islandFlag;

                if (other->m_flags & p2Body::e_islandFlag)
                    continue;
                stack[stackCount++] = other;
                other->m_flags |= p2Body::e_islandFlag;
            }

            for (p2JointEdge* je = b->m_jointList; je; je = je->next)
            {
                if (je->joint->m_islandFlag)
                    continue;
                p2Body* other = je->other;
                if (!other->IsActive())
                    continue;

                island.Add(je->joint);
                je->joint->m_islandFlag = true;

                if (other->m_flags & p2Body::e_islandFlag)
                    continue;
                stack[stackCount++] = other;
                other->m_flags |= p2Body::e_islandFlag;
            }
        }

        island.PrepareIndices();
        island.Solve(step, m_gravity, m_allowSleep);

        for (int i = 0; i < island.m_bodyCount; ++i)
        {
            p2Body* b = island.m_bodies[i];
            b->m_islandIndex = -1;
            if (b->m_type == p2_staticBody)
                b->m_flags &= ~p2Body::e_islandFlag;
        }
    }

    m_stackAllocator.Free(stack);

    for (size_t i = 0; i < m_bodies.size(); ++i)
    {
        p2Body* b = m_bodies[i];
        if (b->m_flags & p2Body::e_islandFlag)
            b->SynchronizeFixtures();
    }

    cm.FindNewContacts();
}

void p2World::SolveTOI(const p2TimeStep& step)
{
    SolveTOI(step, false);
}

void p2World::SolveTOITasks(const p2TimeStep& step)
{
    SolveTOI(step, true);
}

// The contact's time of impact within the step, from its cached value or a sweep; false when the contact
// takes no part (disabled, sub-stepped out, a sensor, both bodies at rest or no longer bullets). The
// task-split search runs many contacts at once and so aligns copies of the sweeps; the serial one aligns
// the bodies' own, as it always has.
bool p2World::BulletContactAlpha(p2Contact* c, bool alignBodySweeps, float* alphaOut)
{
    c->m_islandIndexA = -1;
    c->m_islandIndexB = -1;
    if ((c->m_flags & p2Contact::e_enabledFlag) == 0)
        return false;
    if (c->m_toiCount > p2_maxSubSteps)
        return false;

    if (c->m_flags & p2Contact::e_toiFlag)
    {
        *alphaOut = c->m_toi;
        return true;
    }
    p2Fixture* fA = c->m_fixtureA;
    p2Fixture* fB = c->m_fixtureB;
    if (fA->m_isSensor || fB->m_isSensor)
        return false;

    p2Body* bA = fA->m_body;
    p2Body* bB = fB->m_body;
    bool activeA = bA->IsAwake() && bA->m_type != p2_staticBody;
    bool activeB = bB->IsAwake() && bB->m_type != p2_staticBody;
    if (!activeA && !activeB)
        return false;
    // The contact was filed as a bullet contact; both bodies may have stopped being bullets since.
    if (!bA->IsBullet() && !bB->IsBullet())
        return false;

    p2Sweep localA = bA->m_sweep;
    p2Sweep localB = bB->m_sweep;
    p2Sweep& sweepA = alignBodySweeps ? bA->m_sweep : localA;
    p2Sweep& sweepB = alignBodySweeps ? bB->m_sweep : localB;
    float alpha0 = sweepA.alpha0;
    if (sweepA.alpha0 < sweepB.alpha0)
    {
        alpha0 = sweepB.alpha0;
        sweepA.Advance(alpha0);
    }
    else if (sweepB.alpha0 < sweepA.alpha0)
    {
        alpha0 = sweepA.alpha0;
        sweepB.Advance(alpha0);
    }

    p2TOIInput input;
    input.proxyA.Set(fA->GetShape(), c->m_indexA);
    input.proxyA.m_radius = c->m_manifold.m_radiusA;
    input.proxyB.Set(fB->GetShape(), c->m_indexB);
    input.proxyB.m_radius = c->m_manifold.m_radiusB;
    input.sweepA = sweepA;
    input.sweepB = sweepB;
    input.tMax = 1.0f;

    p2TOIOutput output;
    p2TimeOfImpact(&output, &input);

    float alpha = 1.0f;
    if (output.state == p2TOIOutput::e_touching)
    {
        alpha = alpha0 + (1.0f - alpha0) * output.t;
        if (alpha > 1.0f)
            alpha = 1.0f;
    }
    c->m_toi = alpha;
    c->m_flags |= p2Contact::e_toiFlag;
    *alphaOut = alpha;
    return true;
}

p2Contact* p2World::FindMinimumContact(float* minAlpha)
{
    dynamic_array<p2Contact*>& bullets = m_contactManager.m_bulletContacts;
    p2Contact* minContact = nullptr;
    *minAlpha = 1.0f;
    for (size_t i = 0; i < bullets.size(); ++i)
    {
        float alpha = 1.0f;
        if (!BulletContactAlpha(bullets[i], true, &alpha))
            continue;
        if (alpha < *minAlpha)
        {
            minContact = bullets[i];
            *minAlpha = alpha;
        }
    }
    return minContact;
}

void p2World::SolveTOI(const p2TimeStep& step, bool tasks)
{
    p2ContactManager& cm = m_contactManager;
    dynamic_array<p2Contact*>& bullets = cm.m_bulletContacts;
    p2Island island(p2_maxTOIBodies, p2_maxTOIContacts, 0, &m_stackAllocator, cm.m_contactListener, this);

    if (m_stepComplete && tasks)
    {
        ClearContinuousFlagsTasks();
    }
    else if (m_stepComplete)
    {
        for (p2Body* b = m_bodyList; b; b = b->m_next)
        {
            b->m_flags &= ~p2Body::e_islandFlag;
            b->m_sweep.alpha0 = 0.0f;
            b->m_islandIndex = -1;
        }
        for (size_t i = 0; i < bullets.size(); ++i)
        {
            p2Contact* c = bullets[i];
            c->m_islandIndexA = -1;
            c->m_islandIndexB = -1;
            c->m_flags &= ~(p2Contact::e_toiFlag | p2Contact::e_islandFlag);
            c->m_toiCount = 0;
            c->m_toi = 1.0f;
        }
    }

    for (;;)
    {
        float minAlpha = 1.0f;
        // Both searches choose the first contact with the smallest alpha.
        p2Contact* minContact = tasks ? FindMinimumContactTasks(&minAlpha) : FindMinimumContact(&minAlpha);

        if (minContact == nullptr || minAlpha > p2_toiMinimumAlpha)
        {
            m_stepComplete = true;
            break;
        }

        p2Fixture* fA = minContact->m_fixtureA;
        p2Fixture* fB = minContact->m_fixtureB;
        p2Body* bA = fA->m_body;
        p2Body* bB = fB->m_body;

        p2Sweep backup1 = bA->m_sweep;
        p2Sweep backup2 = bB->m_sweep;
        bA->Advance(minAlpha);
        bB->Advance(minAlpha);

        minContact->Update(cm.m_contactListener);
        minContact->m_flags &= ~p2Contact::e_toiFlag;
        ++minContact->m_toiCount;

        if ((minContact->m_flags & (p2Contact::e_enabledFlag | p2Contact::e_touchingFlag)) !=
            (p2Contact::e_enabledFlag | p2Contact::e_touchingFlag))
        {
            minContact->m_flags &= ~p2Contact::e_enabledFlag;
            bA->m_sweep = backup1;
            bB->m_sweep = backup2;
            bA->SynchronizeTransform();
            bB->SynchronizeTransform();
            continue;
        }

        bA->Wake();
        bB->Wake();

        island.Clear();
        island.Add(bA);
        island.Add(bB);
        island.Add(minContact);
        bA->m_flags |= p2Body::e_islandFlag;
        bB->m_flags |= p2Body::e_islandFlag;
        minContact->m_flags |= p2Contact::e_islandFlag;

        p2Body* bodies[2] = {bA, bB};
        for (int i = 0; i < 2; ++i)
        {
            p2Body* body = bodies[i];
            if (body->m_type != p2_dynamicBody)
                continue;
            for (p2ContactEdge* ce = body->m_contactList; ce; ce = ce->next)
            {
                if (island.m_bodyCount == island.m_bodyCapacity || island.m_contactCount == island.m_contactCapacity)
                    break;

                p2Contact* contact = ce->contact;
                if (contact->m_flags & p2Contact::e_islandFlag)
                    continue;
                p2Body* other = ce->other;
                if (other->m_type == p2_dynamicBody && !body->IsBullet() && !other->IsBullet())
                    continue;
                if (contact->m_fixtureA->m_isSensor || contact->m_fixtureB->m_isSensor)
                    continue;

                p2Sweep backup = other->m_sweep;
                if ((other->m_flags & p2Body::e_islandFlag) == 0)
                    other->Advance(minAlpha);

                contact->Update(cm.m_contactListener);
                if ((contact->m_flags & (p2Contact::e_enabledFlag | p2Contact::e_touchingFlag)) !=
                    (p2Contact::e_enabledFlag | p2Contact::e_touchingFlag))
                {
                    other->m_sweep = backup;
                    other->SynchronizeTransform();
                    continue;
                }

                contact->m_flags |= p2Contact::e_islandFlag;
                island.Add(contact);

                if (other->m_flags & p2Body::e_islandFlag)
                    continue;
                other->m_flags |= p2Body::e_islandFlag;
                if (other->m_type != p2_staticBody)
                    other->Wake();
                island.Add(other);
            }
        }

        p2TimeStep subStep;
        subStep.dt = (1.0f - minAlpha) * step.dt;
        subStep.inv_dt = 1.0f / subStep.dt;
        subStep.dtRatio = 1.0f;
        subStep.positionIterations = p2_toiPositionIterations;
        subStep.velocityIterations = step.velocityIterations;
        subStep.warmStarting = false;

        int toiIndexA = bA->m_islandIndex;
        int toiIndexB = bB->m_islandIndex;
        island.PrepareIndices();
        island.SolveTOI(subStep, toiIndexA, toiIndexB);

        if (tasks)
        {
            SynchronizeContinuousFixturesTasks(island.m_bodies, island.m_bodyCount);
            FindNewContactsTasks();
        }
        else
        {
            for (int i = 0; i < island.m_bodyCount; ++i)
            {
                p2Body* body = island.m_bodies[i];
                body->m_flags &= ~p2Body::e_islandFlag;
                if (body->m_type != p2_dynamicBody)
                    continue;
                body->SynchronizeFixtures();
                for (p2ContactEdge* ce = body->m_contactList; ce; ce = ce->next)
                    ce->contact->m_flags &= ~(p2Contact::e_toiFlag | p2Contact::e_islandFlag);
            }
            cm.FindNewContacts();
        }

        if (m_subStepping)
        {
            m_stepComplete = false;
            break;
        }
    }
}
