/*
 * Picks the contact class for a pair of shape kinds and carries each contact through creation,
 * update and destruction. A static table indexed by both shape types, filled on the first lookup,
 * holds the create and destroy functions, and Create swaps the fixtures where needed so that a
 * class gets its shape kinds in one fixed order. Update then runs the virtual Evaluate on the
 * stored manifold, carries impulses over from the old one, sets the touching flag and tells the
 * listener what changed.
 */
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2CapsuleAndCircleContact.h"
#include "Modules/Physics2D/Solver/p2CapsuleContact.h"
#include "Modules/Physics2D/Solver/p2ChainAndCapsuleContact.h"
#include "Modules/Physics2D/Solver/p2ChainAndCircleContact.h"
#include "Modules/Physics2D/Solver/p2ChainAndPolygonContact.h"
#include "Modules/Physics2D/Solver/p2CircleContact.h"
#include "Modules/Physics2D/Solver/p2EdgeAndCapsuleContact.h"
#include "Modules/Physics2D/Solver/p2EdgeAndCircleContact.h"
#include "Modules/Physics2D/Solver/p2EdgeAndPolygonContact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonAndCapsuleContact.h"
#include "Modules/Physics2D/Solver/p2PolygonAndCircleContact.h"
#include "Modules/Physics2D/Solver/p2PolygonContact.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"

// Static storage starts zeroed, so a pair that is not registered, such as edge against edge, keeps
// a null createFcn.
p2ContactRegister p2Contact::s_registers[p2Shape::e_typeCount][p2Shape::e_typeCount];
bool p2Contact::s_initialized = false;

int p2Contact::GetBlockSize()
{
    // The base class size serves for the derived classes too, which holds only while they add no
    // data members of their own.
    return static_cast<int>(sizeof(p2Contact));
}

void p2Contact::InitializeRegisters()
{
    s_registers[p2Shape::e_circle][p2Shape::e_circle].createFcn = p2CircleContact::Create;
    s_registers[p2Shape::e_circle][p2Shape::e_circle].destroyFcn = p2CircleContact::Destroy;
    s_registers[p2Shape::e_circle][p2Shape::e_circle].primary = true;
    AddType(p2PolygonAndCircleContact::Create, p2PolygonAndCircleContact::Destroy, p2Shape::e_polygon, p2Shape::e_circle);
    AddType(p2PolygonContact::Create, p2PolygonContact::Destroy, p2Shape::e_polygon, p2Shape::e_polygon);
    AddType(p2EdgeAndCircleContact::Create, p2EdgeAndCircleContact::Destroy, p2Shape::e_edge, p2Shape::e_circle);
    AddType(p2EdgeAndPolygonContact::Create, p2EdgeAndPolygonContact::Destroy, p2Shape::e_edge, p2Shape::e_polygon);
    AddType(p2ChainAndCircleContact::Create, p2ChainAndCircleContact::Destroy, p2Shape::e_chain, p2Shape::e_circle);
    AddType(p2ChainAndPolygonContact::Create, p2ChainAndPolygonContact::Destroy, p2Shape::e_chain, p2Shape::e_polygon);
    AddType(p2CapsuleContact::Create, p2CapsuleContact::Destroy, p2Shape::e_capsule, p2Shape::e_capsule);
    AddType(p2CapsuleAndCircleContact::Create, p2CapsuleAndCircleContact::Destroy, p2Shape::e_capsule, p2Shape::e_circle);
    AddType(p2PolygonAndCapsuleContact::Create, p2PolygonAndCapsuleContact::Destroy, p2Shape::e_polygon, p2Shape::e_capsule);
    AddType(p2EdgeAndCapsuleContact::Create, p2EdgeAndCapsuleContact::Destroy, p2Shape::e_edge, p2Shape::e_capsule);
    AddType(p2ChainAndCapsuleContact::Create, p2ChainAndCapsuleContact::Destroy, p2Shape::e_chain, p2Shape::e_capsule);
}

void p2Contact::AddType(p2ContactCreateFcn* createFcn, p2ContactDestroyFcn* destroyFcn, p2Shape::Type typeA,
                        p2Shape::Type typeB)
{
    s_registers[typeA][typeB].createFcn = createFcn;
    s_registers[typeA][typeB].destroyFcn = destroyFcn;
    s_registers[typeA][typeB].primary = true;
    // The mirrored entry has the same functions but is not primary, which tells Create to swap.
    // With [edge][circle] primary, a circle as fixture A and an edge as fixture B reach the create
    // function as edge, circle. For two shapes of one kind the mirror is the same slot, and
    // writing it would clear the primary flag just set.
    if (typeA != typeB)
    {
        s_registers[typeB][typeA].createFcn = createFcn;
        s_registers[typeB][typeA].destroyFcn = destroyFcn;
        s_registers[typeB][typeA].primary = false;
    }
}

const p2ContactRegister& p2Contact::GetRegister(p2Shape::Type typeA, p2Shape::Type typeB)
{
    // The check takes no lock, so the first lookup has to finish before other threads look
    // anything up.
    if (!s_initialized)
    {
        InitializeRegisters();
        s_initialized = true;
    }
    return s_registers[typeA][typeB];
}

p2Contact* p2Contact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    const p2ContactRegister& entry = GetRegister(fixtureA->GetType(), fixtureB->GetType());
    if (entry.createFcn == nullptr)
        return nullptr;
    if (entry.primary)
        return entry.createFcn(fixtureA, indexA, fixtureB, indexB, allocator);
    // Each child index travels with its fixture. The contact's fixture A can therefore be the
    // caller's fixture B, and callers must read the order back from the contact.
    return entry.createFcn(fixtureB, indexB, fixtureA, indexA, allocator);
}

void p2Contact::Destroy(p2Contact* contact, p2BlockAllocator* allocator)
{
    p2Fixture* fixtureA = contact->m_fixtureA;
    p2Fixture* fixtureB = contact->m_fixtureB;
    // A solid contact with points may be what holds a body up. Both bodies are woken so that
    // neither stays asleep on a support that is gone.
    if (contact->m_manifold.pointCount > 0 && !fixtureA->IsSensor() && !fixtureB->IsSensor())
    {
        fixtureA->GetBody()->Wake();
        fixtureB->GetBody()->Wake();
    }
    // The stored fixture order may be either one; both table entries carry the same destroy
    // function.
    GetRegister(fixtureA->GetType(), fixtureB->GetType()).destroyFcn(contact, allocator);
}

void p2Contact::DestroyOf(p2Contact* contact, p2BlockAllocator* allocator)
{
    // Free takes only the memory and its size, so the destructor has to be run by hand first.
    contact->~p2Contact();
    allocator->Free(contact, GetBlockSize());
}

p2Contact::p2Contact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
{
    // Enabled but not touching, so the first Update that finds a touch reports BeginContact.
    m_flags = e_enabledFlag;
    m_fixtureA = fixtureA;
    m_fixtureB = fixtureB;
    m_indexA = indexA;
    m_indexB = indexB;
    // The solver uses these as indices into its position and velocity arrays, so they must be set
    // before the contact is solved.
    m_islandIndexA = -1;
    m_islandIndexB = -1;
    m_manifold.pointCount = 0;
    m_manifold.m_radiusA = fixtureA->GetShape()->m_radius;
    m_manifold.m_radiusB = fixtureB->GetShape()->m_radius;
    m_oldManifold = m_manifold;
    m_toiCount = 0;
    m_toi = 1.0f;

    m_prev = nullptr;
    m_next = nullptr;
    m_nodeA.contact = nullptr;
    m_nodeA.prev = nullptr;
    m_nodeA.next = nullptr;
    m_nodeA.other = nullptr;
    m_nodeB.contact = nullptr;
    m_nodeB.prev = nullptr;
    m_nodeB.next = nullptr;
    m_nodeB.other = nullptr;

    // Mixed once here; Update does not refresh them. Friction is a geometric mean, so 0.25 and 1.0
    // give 0.5, and a frictionless fixture makes the whole contact frictionless. Restitution takes
    // the larger value.
    m_friction = p2MixFriction(fixtureA->m_friction, fixtureB->m_friction);
    m_restitution = p2MixRestitution(fixtureA->m_restitution, fixtureB->m_restitution);
    m_tangentSpeed = 0.0f;
    m_arrayIndex = -1;
    m_reportIndex = -1;
    m_report = nullptr;
}

bool p2Contact::IsActiveSensor() const
{
    if ((m_flags & e_enabledFlag) == 0)
        return false;
    if (!m_fixtureA->IsSensor() && !m_fixtureB->IsSensor())
        return false;
    const p2Body* bodyA = m_fixtureA->GetBody();
    const p2Body* bodyB = m_fixtureB->GetBody();
    // A static body does not count as active even when it is awake.
    bool activeA = bodyA->IsAwake() && bodyA->m_type != p2_staticBody;
    bool activeB = bodyB->IsAwake() && bodyB->m_type != p2_staticBody;
    return activeA || activeB;
}

void p2Contact::Update(p2ContactListener* listener)
{
    // Copied before Evaluate overwrites the manifold; the impulse matching and PreSolve below both
    // need the old points.
    p2Manifold oldManifold = m_manifold;

    // Clearing the enabled flag lasts only until the next update, unless the user-disabled flag is
    // set as well.
    if ((m_flags & e_userDisabledFlag) == 0)
        m_flags |= e_enabledFlag;

    bool touching = false;
    bool wasTouching = (m_flags & e_touchingFlag) != 0;
    bool sensor = m_fixtureA->IsSensor() || m_fixtureB->IsSensor();

    p2Body* bodyA = m_fixtureA->GetBody();
    p2Body* bodyB = m_fixtureB->GetBody();
    const p2Transform& xfA = bodyA->GetTransform();
    const p2Transform& xfB = bodyB->GetTransform();
    const p2Shape* shapeA = m_fixtureA->GetShape();
    const p2Shape* shapeB = m_fixtureB->GetShape();

    if (sensor)
    {
        touching = p2TestOverlap(shapeA, m_indexA, shapeB, m_indexB, xfA, xfB);
        // A sensor contact keeps no points, so there is nothing to solve and destroying it wakes
        // nobody.
        m_manifold.pointCount = 0;
    }
    else
    {
        m_manifold.m_radiusA = shapeA->m_radius;
        m_manifold.m_radiusB = shapeB->m_radius;
        Evaluate(&m_manifold, xfA, xfB);
        touching = m_manifold.pointCount > 0;

        // Points that keep their feature keep their impulses, for warm starting.
        for (int i = 0; i < m_manifold.pointCount; ++i)
        {
            p2ManifoldPoint* point = m_manifold.points + i;
            // A point with a new key starts from zero. The search goes by key and not by position,
            // so a point that moved from slot 1 to slot 0 still finds its impulses.
            point->normalImpulse = 0.0f;
            point->tangentImpulse = 0.0f;
            for (int j = 0; j < oldManifold.pointCount; ++j)
            {
                const p2ManifoldPoint* oldPoint = oldManifold.points + j;
                if (oldPoint->id.key == point->id.key)
                {
                    point->normalImpulse = oldPoint->normalImpulse;
                    point->tangentImpulse = oldPoint->tangentImpulse;
                    break;
                }
            }
        }

        // Only a change of state wakes the bodies; a pair that simply goes on touching is allowed
        // to fall asleep.
        if (touching != wasTouching)
        {
            bodyA->Wake();
            bodyB->Wake();
        }
    }

    if (touching)
        m_flags |= e_touchingFlag;
    else
        m_flags &= ~e_touchingFlag;

    if (listener == nullptr)
        return;
    // The flag is already updated here, so a listener that asks IsTouching gets the new state.
    if (!wasTouching && touching)
        listener->BeginContact(this);
    if (wasTouching && !touching)
        listener->EndContact(this);
    // Comes on every update while solid shapes touch, after BeginContact on the first one.
    if (!sensor && touching)
        listener->PreSolve(this, &oldManifold);
}
