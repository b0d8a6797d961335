/*
 * Collides two polygon fixtures, with the routine chosen by their radii. Create places the contact
 * in allocator memory with child index 0 for both, and Evaluate picks the plain or the rounded
 * collision anew on each call.
 */
#include "Modules/Physics2D/Solver/p2PolygonContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

static_assert(sizeof(p2PolygonContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2PolygonContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2PolygonContact(fixtureA, 0, fixtureB, 0);
}

p2PolygonContact::p2PolygonContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2PolygonContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    const p2PolygonShape* polygonA = static_cast<p2PolygonShape*>(m_fixtureA->GetShape());
    const p2PolygonShape* polygonB = static_cast<p2PolygonShape*>(m_fixtureB->GetShape());
    // A radius equal to the skin still counts as sharp. One rounded polygon is enough to send the
    // pair to the rounded routine, so a box against a rounded box takes the second branch.
    if (polygonA->m_radius <= p2_polygonRadius && polygonB->m_radius <= p2_polygonRadius)
        p2CollidePolygons(manifold, polygonA, xfA, polygonB, xfB);
    else
        p2CollideRoundedPolygons(manifold, polygonA, xfA, polygonB, xfB);
}
