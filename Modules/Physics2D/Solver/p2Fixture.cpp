/*
 * Ties a shape to a body and keeps the broad phase informed of where it is. Create clones the
 * shape and allocates one proxy slot per child, CreateProxies registers the slots, Synchronize
 * moves them and DestroyProxies unregisters them. Destroy releases both allocations and must come
 * last, because the broad phase is given the slots' addresses as user data.
 */
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2BroadPhase.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2World.h"

namespace
{
void ZeroMassData(p2MassData* massData)
{
    massData->mass = 0.0f;
    massData->center.SetZero();
    massData->I = 0.0f;
    massData->area = 0.0f;
}
}

// Friction, restitution and the sensor flag keep their old values here; Create assigns them.
void p2Fixture::Reset()
{
    ZeroMassData(&m_massData);
    m_density = 0.0f;
    m_next = nullptr;
    m_body = nullptr;
    m_shape = nullptr;
    m_proxies = nullptr;
    m_proxyCount = 0;
    m_filter = p2Filter();
    m_userData = nullptr;
}

void p2Fixture::Create(p2BlockAllocator* allocator, p2Body* body, const p2FixtureDef* def)
{
    m_userData = def->userData;
    m_friction = def->friction;
    m_restitution = def->restitution;
    m_filter = def->filter;
    m_isSensor = def->isSensor;
    m_density = def->density;
    m_body = body;
    m_next = nullptr;
    m_shape = def->shape->Clone(allocator);

    int childCount = m_shape->GetChildCount();
    m_proxies = static_cast<p2FixtureProxy*>(allocator->Allocate(childCount * static_cast<int>(sizeof(p2FixtureProxy))));
    for (int i = 0; i < childCount; ++i)
    {
        m_proxies[i].fixture = nullptr;
        m_proxies[i].childIndex = 0;
        m_proxies[i].proxyId = p2BroadPhase::e_nullProxy;
    }
    // The slots exist but none is registered, so loops over m_proxyCount do nothing until
    // CreateProxies runs.
    m_proxyCount = 0;
    ZeroMassData(&m_massData);
}

void p2Fixture::Destroy(p2BlockAllocator* allocator)
{
    // Taken from the shape, because m_proxyCount is 0 once DestroyProxies has run. A shape with 5
    // children frees the 5 slots that Create allocated, and the count must be read before the
    // shape is destroyed.
    int childCount = m_shape->GetChildCount();
    allocator->Free(m_proxies, childCount * static_cast<int>(sizeof(p2FixtureProxy)));
    m_proxies = nullptr;

    int shapeSize = 0;
    // Free takes a size that the base pointer can't supply, so each shape type needs a case
    // matching what its Clone allocated. The type is read before the destructor ends the object.
    switch (m_shape->GetType())
    {
    case p2Shape::e_circle:
        shapeSize = static_cast<int>(sizeof(p2CircleShape));
        break;
    case p2Shape::e_edge:
        shapeSize = static_cast<int>(sizeof(p2EdgeShape));
        break;
    case p2Shape::e_polygon:
        shapeSize = static_cast<int>(sizeof(p2PolygonShape));
        break;
    case p2Shape::e_chain:
        shapeSize = static_cast<int>(sizeof(p2ChainShape));
        break;
    case p2Shape::e_capsule:
        shapeSize = static_cast<int>(sizeof(p2CapsuleShape));
        break;
    default:
        break;
    }
    m_shape->~p2Shape();
    allocator->Free(m_shape, shapeSize);
    m_shape = nullptr;
}

void p2Fixture::CreateProxies(p2BroadPhase* broadPhase, const p2Transform& xf)
{
    m_proxyCount = m_shape->GetChildCount();
    for (int i = 0; i < m_proxyCount; ++i)
    {
        p2FixtureProxy* proxy = m_proxies + i;
        m_shape->ComputeAABB(&proxy->aabb, xf, i);
        proxy->proxyId = broadPhase->CreateProxy(proxy->aabb, proxy);
        proxy->fixture = this;
        proxy->childIndex = i;
    }
}

void p2Fixture::DestroyProxies(p2BroadPhase* broadPhase)
{
    for (int i = 0; i < m_proxyCount; ++i)
    {
        p2FixtureProxy* proxy = m_proxies + i;
        broadPhase->DestroyProxy(proxy->proxyId);
        proxy->proxyId = p2BroadPhase::e_nullProxy;
    }
    m_proxyCount = 0;
}

void p2Fixture::Synchronize(p2BroadPhase* broadPhase, const p2Transform& xf1, const p2Transform& xf2)
{
    for (int i = 0; i < m_proxyCount; ++i)
    {
        p2FixtureProxy* proxy = m_proxies + i;
        p2AABB aabb1, aabb2;
        m_shape->ComputeAABB(&aabb1, xf1, proxy->childIndex);
        m_shape->ComputeAABB(&aabb2, xf2, proxy->childIndex);
        // The union covers both ends of the motion: a box spanning x 0 to 1 that moves by 3 gives
        // 0 to 4, with displacement (3, 0).
        proxy->aabb.Combine(aabb1, aabb2);
        p2Vec2 displacement = xf2.p - xf1.p;
        broadPhase->MoveProxy(proxy->proxyId, proxy->aabb, displacement);
    }
}

void p2Fixture::Refilter()
{
    if (m_body == nullptr)
        return;
    // The list belongs to the body and can hold contacts of its other fixtures, hence the test for
    // this one.
    for (p2ContactEdge* edge = m_body->m_contactList; edge; edge = edge->next)
    {
        p2Contact* contact = edge->contact;
        if (contact->m_fixtureA == this || contact->m_fixtureB == this)
            contact->m_flags |= p2Contact::e_filterFlag;
    }
    p2World* world = m_body->m_world;
    if (world == nullptr)
        return;
    // Flags reach only pairs that already have a contact; touching the proxies is for pairs the
    // previous filter kept apart.
    p2BroadPhase* broadPhase = &world->m_contactManager.m_broadPhase;
    for (int i = 0; i < m_proxyCount; ++i)
        broadPhase->TouchProxy(m_proxies[i].proxyId);
}
