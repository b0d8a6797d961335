/*
 * Produces the contact manifold between an edge as fixture A and a circle as fixture B, leaving
 * the geometry to p2CollideEdgeAndCircle.
 */
#include "Modules/Physics2D/Solver/p2EdgeAndCircleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"

// Create asks for GetBlockSize() bytes, not for the size of this class, so a data member that
// enlarged it would trip this assert.
static_assert(sizeof(p2EdgeAndCircleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2EdgeAndCircleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2EdgeAndCircleContact(fixtureA, 0, fixtureB, 0);
}

p2EdgeAndCircleContact::p2EdgeAndCircleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2EdgeAndCircleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    // Both downcasts are unchecked: swapped fixtures would be read as the wrong shape type.
    p2CollideEdgeAndCircle(manifold, static_cast<p2EdgeShape*>(m_fixtureA->GetShape()), xfA,
                           static_cast<p2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
