/*
 * Collides a polygon fixture A with a circle fixture B: Create places the contact in a block from
 * the allocator, and Evaluate hands both shapes and their transforms to the collision routine
 * along with the manifold.
 */
#include "Modules/Physics2D/Solver/p2PolygonAndCircleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

static_assert(sizeof(p2PolygonAndCircleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2PolygonAndCircleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2PolygonAndCircleContact(fixtureA, 0, fixtureB, 0);
}

p2PolygonAndCircleContact::p2PolygonAndCircleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2PolygonAndCircleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    // The casts are unchecked, so the polygon must be fixture A and the circle fixture B; swapped
    // fixtures would be read as the wrong type.
    p2CollidePolygonAndCircle(manifold, static_cast<p2PolygonShape*>(m_fixtureA->GetShape()), xfA,
                              static_cast<p2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
