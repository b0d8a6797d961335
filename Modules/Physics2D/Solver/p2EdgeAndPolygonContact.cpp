/*
 * Produces the contact manifold between an edge as fixture A and a polygon as fixture B, leaving
 * the geometry to p2CollideEdgeAndPolygon.
 */
#include "Modules/Physics2D/Solver/p2EdgeAndPolygonContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

static_assert(sizeof(p2EdgeAndPolygonContact) == sizeof(p2Contact), "contact classes share one block size");

// The child indices are ignored and stored as 0; an edge has a single child, so there is nothing
// to select.
p2Contact* p2EdgeAndPolygonContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2EdgeAndPolygonContact(fixtureA, 0, fixtureB, 0);
}

p2EdgeAndPolygonContact::p2EdgeAndPolygonContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2EdgeAndPolygonContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    // The edge itself is passed, ghost vertices included, whereas the capsule contact hands over
    // just its end points and radius.
    p2CollideEdgeAndPolygon(manifold, static_cast<p2EdgeShape*>(m_fixtureA->GetShape()), xfA,
                            static_cast<p2PolygonShape*>(m_fixtureB->GetShape()), xfB);
}
