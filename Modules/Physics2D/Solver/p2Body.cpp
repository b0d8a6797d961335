/*
 * Keeps a rigid body's state consistent while its fixtures, type, placement and motion change. The
 * origin transform m_xf and the mass-centre sweep m_sweep describe the same pose, so a change to
 * one has to be carried to the other. Fixtures feed the mass through ResetMassData and the broad
 * phase through their proxies, and contacts that rest on a removed fixture or a former type are
 * destroyed. CreateFixture, DestroyFixture, SetType and SetTransform change nothing while the
 * world is locked.
 */
#include "Modules/Physics2D/Solver/p2Body.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BodyOwner.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Modules/Physics2D/Solver/p2World.h"

namespace
{
// Bounds for a mass that follows the fixtures: a sum of 0.00002 becomes 0.0001. A mass set by the
// owner with auto mass off is not clamped to them.
const float kMinAutoMass = 0.0001f;
const float kMaxAutoMass = 1000000.0f;
}

// The local centre starts at zero, so the sweep's centre equals the position until ResetMassData
// finds fixtures with mass. The definition is only read; the user data and owner pointers are kept
// as given.
p2Body::p2Body(const p2BodyDef* def, p2World* world)
{
    m_flags = 0;
    if (def->bullet)
        m_flags |= e_bulletFlag;
    if (def->fixedRotation)
        m_flags |= e_fixedRotationFlag;
    if (def->allowSleep)
        m_flags |= e_autoSleepFlag;
    if (def->awake)
        m_flags |= e_awakeFlag;
    else
        m_flags |= e_createdAsleepFlag;
    if (def->active)
        m_flags |= e_activeFlag;

    m_type = def->type;
    m_islandIndex = -1;
    m_world = world;

    m_xf.p = def->position;
    m_xf.q.Set(def->angle);

    m_sweep.localCenter.SetZero();
    m_sweep.c0 = m_xf.p;
    m_sweep.c = m_xf.p;
    m_sweep.a0 = def->angle;
    m_sweep.a = def->angle;
    m_sweep.alpha0 = 0.0f;

    m_linearVelocity = def->linearVelocity;
    m_angularVelocity = def->angularVelocity;
    m_linearDamping = def->linearDamping;
    m_angularDamping = def->angularDamping;
    m_gravityScale = def->gravityScale;
    m_userData = def->userData;
    m_owner = def->owner;

    m_force.SetZero();
    m_torque = 0.0f;
    m_sleepTime = 0.0f;

    m_prev = nullptr;
    m_next = nullptr;
    m_fixtureList = nullptr;
    m_fixtureCount = 0;
    m_jointList = nullptr;
    m_contactList = nullptr;

    // A dynamic body has mass 1 until its first mass reset; the other types get an inverse mass of
    // zero, which means immovable by impulses.
    if (m_type == p2_dynamicBody)
    {
        m_mass = 1.0f;
        m_invMass = 1.0f;
    }
    else
    {
        m_mass = 0.0f;
        m_invMass = 0.0f;
    }
    m_I = 0.0f;
    m_invI = 0.0f;
    m_arrayIndex = -1;
}

// Returns null while the world is locked, so callers must check the result. The fixture lives in a
// block from the world's allocator, and DestroyFixture returns it with the same size.
p2Fixture* p2Body::CreateFixture(const p2FixtureDef* def, bool resetMass)
{
    if (m_world->IsLocked())
        return nullptr;

    p2BlockAllocator* allocator = &m_world->m_blockAllocator;
    void* mem = allocator->Allocate(sizeof(p2Fixture));
    p2Fixture* fixture = new (mem) p2Fixture;
    fixture->Reset();
    fixture->Create(allocator, this, def);

    // An inactive body's fixture gets no proxies yet; SetActive(true) creates them for the whole
    // list.
    if (m_flags & e_activeFlag)
        fixture->CreateProxies(&m_world->m_contactManager.m_broadPhase, m_xf);

    fixture->m_next = m_fixtureList;
    m_fixtureList = fixture;
    ++m_fixtureCount;

    // A fixture without density adds no mass, so the reset is skipped. A caller adding several
    // fixtures can pass false and reset once at the end.
    if (resetMass && fixture->m_density > 0.0f)
        ResetMassData();

    // The next step looks for this fixture's pairs before it collides.
    m_world->m_flags |= p2World::e_newFixture;
    return fixture;
}

// The fixture must belong to this body. It is unlinked first, then its contacts, proxies and
// memory go in that order, because the contacts still point at it.
void p2Body::DestroyFixture(p2Fixture* fixture, bool resetMass)
{
    if (fixture == nullptr || m_world->IsLocked())
        return;

    // The pointer to the link, not to the node, lets the head and a later fixture be removed by
    // the same assignment.
    p2Fixture** node = &m_fixtureList;
    while (*node != nullptr)
    {
        if (*node == fixture)
        {
            *node = fixture->m_next;
            break;
        }
        node = &(*node)->m_next;
    }

    p2ContactEdge* edge = m_contactList;
    while (edge)
    {
        p2Contact* contact = edge->contact;
        // The next edge is read before the contact is destroyed, as the current edge goes with it.
        edge = edge->next;
        if (contact->m_fixtureA == fixture || contact->m_fixtureB == fixture)
            m_world->m_contactManager.Destroy(contact);
    }

    p2BlockAllocator* allocator = &m_world->m_blockAllocator;
    // An inactive body has already given up its proxies.
    if (m_flags & e_activeFlag)
        fixture->DestroyProxies(&m_world->m_contactManager.m_broadPhase);

    fixture->m_body = nullptr;
    fixture->m_next = nullptr;
    fixture->Destroy(allocator);
    fixture->~p2Fixture();
    allocator->Free(fixture, sizeof(p2Fixture));
    --m_fixtureCount;

    if (resetMass)
        ResetMassData();
}

void p2Body::DestroyContacts()
{
    p2ContactEdge* edge = m_contactList;
    while (edge)
    {
        p2ContactEdge* current = edge;
        edge = edge->next;
        m_world->m_contactManager.Destroy(current->contact);
    }
    m_contactList = nullptr;
}

// Changes the type and rebuilds what depends on it: the world's array, the mass, the sleep state
// and the contacts.
void p2Body::SetType(p2BodyType type)
{
    if (m_world->IsLocked() || m_type == type)
        return;

    // Static bodies sit in their own world array, and the old type tells which array holds the
    // body, so this comes before m_type is overwritten.
    if (m_type == p2_staticBody)
    {
        m_world->RemoveFromArray(&m_world->m_staticBodies, this);
        m_world->AppendToArray(&m_world->m_bodies, this);
    }
    // ResetMassData branches on m_type, so the new type must be in place first.
    m_type = type;
    ResetMassData();

    if (m_type == p2_staticBody)
    {
        m_linearVelocity.SetZero();
        m_angularVelocity = 0.0f;
        m_sweep.a0 = m_sweep.a;
        m_sweep.c0 = m_sweep.c;
        SynchronizeFixtures();
        m_world->RemoveFromArray(&m_world->m_bodies, this);
        m_world->AppendToArray(&m_world->m_staticBodies, this);
    }

    // For a body that has just become static this clears the awake flag instead of setting it.
    Wake();
    m_force.SetZero();
    m_torque = 0.0f;
    DestroyContacts();

    p2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    for (p2Fixture* f = m_fixtureList; f; f = f->m_next)
    {
        // The proxies have not moved, so without a touch the next pair update would not search for
        // the contacts just destroyed.
        for (int i = 0; i < f->m_proxyCount; ++i)
            broadPhase->TouchProxy(f->m_proxies[i].proxyId);
    }
}

// Teleports the body: start and end of the sweep are set equal, so no motion is left between the
// old and new places. Velocity and sleep state stay as they are.
void p2Body::SetTransform(const p2Vec2& position, float angle)
{
    if (m_world->IsLocked())
        return;

    m_xf.q.Set(angle);
    m_xf.p = position;
    m_sweep.c = p2Mul(m_xf, m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
    m_sweep.a = angle;
    m_sweep.a0 = angle;

    p2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    for (p2Fixture* f = m_fixtureList; f; f = f->m_next)
        f->Synchronize(broadPhase, m_xf, m_xf);
}

// Passes each fixture the transform at the start of the sweep and the current one, so its proxies
// can cover the motion between them. The start origin is the old centre minus the rotated local
// centre.
void p2Body::SynchronizeFixtures()
{
    p2Transform xf1;
    xf1.q.Set(m_sweep.a0);
    xf1.p = m_sweep.c0 - p2Mul(xf1.q, m_sweep.localCenter);

    p2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    for (p2Fixture* f = m_fixtureList; f; f = f->m_next)
        f->Synchronize(broadPhase, xf1, m_xf);
}

// Inactive bodies keep their fixtures but have no proxies or contacts. The early return prevents a
// second set of proxies for a body that is already active.
void p2Body::SetActive(bool flag)
{
    if (flag == IsActive())
        return;

    p2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    if (flag)
    {
        m_flags |= e_activeFlag;
        for (p2Fixture* f = m_fixtureList; f; f = f->m_next)
            f->CreateProxies(broadPhase, m_xf);
    }
    else
    {
        m_flags &= ~e_activeFlag;
        for (p2Fixture* f = m_fixtureList; f; f = f->m_next)
            f->DestroyProxies(broadPhase);
        DestroyContacts();
    }
}

void p2Body::SetFixedRotation(bool flag)
{
    bool status = (m_flags & e_fixedRotationFlag) != 0;
    if (status == flag)
        return;
    if (flag)
        m_flags |= e_fixedRotationFlag;
    else
        m_flags &= ~e_fixedRotationFlag;
    m_angularVelocity = 0.0f;
    ResetMassData();
}

// By type, only two static bodies are ruled out. After that, a single joint to the other body with
// m_collideConnected off is enough to refuse the pair, whatever other joints allow.
bool p2Body::ShouldCollide(const p2Body* other) const
{
    if (m_type == p2_staticBody && other->m_type == p2_staticBody)
        return false;
    for (p2JointEdge* edge = m_jointList; edge; edge = edge->next)
    {
        if (edge->other == other && !edge->joint->m_collideConnected)
            return false;
    }
    return true;
}

// Rebuilds mass, inertia and local centre from the fixtures. The origin stays where it is, while
// the world centre and the linear velocity are adjusted to the new local centre.
void p2Body::ResetMassData()
{
    m_mass = 0.0f;
    m_invMass = 0.0f;
    m_I = 0.0f;
    m_invI = 0.0f;
    m_sweep.localCenter.SetZero();

    // These types have no mass, and their centre is the origin. The owner is not notified on this
    // path.
    if (m_type == p2_staticBody || m_type == p2_kinematicBody)
    {
        m_sweep.c0 = m_xf.p;
        m_sweep.c = m_xf.p;
        m_sweep.a0 = m_sweep.a;
        return;
    }

    float summedMass = 0.0f;
    float summedInertia = 0.0f;
    p2Vec2 localCenter;
    for (p2Fixture* f = m_fixtureList; f; f = f->m_next)
    {
        if (f->m_density == 0.0f || f->m_isSensor)
            continue;
        f->m_shape->ComputeMass(&f->m_massData, f->m_density);
        summedMass += f->m_massData.mass;
        // Weighted by mass, then divided by the sum below: masses 1 at x = 0 and 3 at x = 4 give a
        // centre at x = 3.
        localCenter += f->m_massData.mass * f->m_massData.center;
        summedInertia += f->m_massData.I;
    }

    if (summedMass > 0.0f)
        localCenter *= 1.0f / summedMass;
    else
        summedMass = 1.0f;

    // The centre of mass and the inertia come from the fixtures; the mass itself is the owner's setting,
    // which follows the fixtures when auto mass is on.
    float clampedMass = summedMass;
    float massSetting = summedMass;
    bool autoMass = m_owner == nullptr || m_owner->GetUseAutoMass();
    if (autoMass)
    {
        clampedMass = summedMass < kMinAutoMass ? kMinAutoMass : (summedMass > kMaxAutoMass ? kMaxAutoMass : summedMass);
        massSetting = clampedMass;
        // The owner's stored setting is overwritten, so it keeps the last automatic mass if auto
        // mass is later turned off.
        if (m_owner != nullptr)
            m_owner->SetMassSetting(clampedMass);
    }
    else
    {
        massSetting = m_owner->GetMassSetting();
    }

    if (m_flags & e_fixedRotationFlag)
    {
        m_mass = massSetting;
        m_I = 0.0f;
        m_invI = 0.0f;
    }
    else if (summedInertia > 0.0f)
    {
        // Parallel axis theorem: the fixtures' inertia is about the body's origin and is moved to
        // the centre of mass. The floor catches a result that rounding has pushed to zero or
        // below.
        float centered = summedInertia - summedMass * p2Dot(localCenter, localCenter);
        if (centered < FLT_EPSILON)
            centered = FLT_EPSILON;
        // Scales the inertia to the mass in use: fixtures summing to 4 with centred inertia 6 and
        // a setting of 2 give 3. With auto mass the ratio is 1.
        m_I = centered * (massSetting / clampedMass);
        m_mass = massSetting;
        m_invI = m_I > 0.0f ? 1.0f / m_I : 0.0f;
    }
    else
    {
        m_I = 1.0f;
        m_invI = 1.0f;
        m_mass = massSetting;
    }
    m_invMass = m_mass > 0.0f ? 1.0f / m_mass : 0.0f;

    // The old centre must be saved before the sweep is overwritten. A spinning body's new centre
    // moves at a different speed: with angular velocity 2 and a shift of (1, 0), the linear
    // velocity gains (0, 2).
    p2Vec2 oldCenter = m_sweep.c;
    m_sweep.localCenter = localCenter;
    m_sweep.c = p2Mul(m_xf, localCenter);
    m_sweep.c0 = m_sweep.c;
    m_linearVelocity += p2Cross(m_angularVelocity, m_sweep.c - oldCenter);

    if (m_owner != nullptr)
        m_owner->OnMassChanged();
}

// Also restarts the sleep timer of a body that is already awake. The call to SetAwake(false) for a
// static body cannot loop, since only true leads back here.
void p2Body::Wake()
{
    if (m_type != p2_staticBody)
    {
        m_flags |= e_awakeFlag;
        m_sleepTime = 0.0f;
        return;
    }
    SetAwake(false);
}

void p2Body::SetAwake(bool flag)
{
    if (flag)
    {
        Wake();
        return;
    }
    m_flags &= ~e_awakeFlag;
    m_sleepTime = 0.0f;
    m_linearVelocity.SetZero();
    m_angularVelocity = 0.0f;
    m_force.SetZero();
    m_torque = 0.0f;
}

void p2Body::SetBullet(bool flag)
{
    if (flag)
        m_flags |= e_bulletFlag;
    else
        m_flags &= ~e_bulletFlag;
}

// Zero velocity is stored without waking the body; any motion wakes it first. Static bodies ignore
// the call.
void p2Body::SetLinearVelocity(const p2Vec2& v)
{
    if (m_type == p2_staticBody)
        return;
    if (p2Dot(v, v) > 0.0f)
        Wake();
    m_linearVelocity = v;
}

void p2Body::SetAngularVelocity(float w)
{
    if (m_type == p2_staticBody)
        return;
    if (w * w > 0.0f)
        Wake();
    m_angularVelocity = w;
}

// A force on a sleeping body is dropped unless wake is true; it is not kept for later. The second
// test therefore has to follow the wake.
void p2Body::ApplyForceToCenter(const p2Vec2& force, bool wake)
{
    if (m_type != p2_dynamicBody)
        return;
    if (wake && !IsAwake())
        Wake();
    if (IsAwake())
        m_force += force;
}
