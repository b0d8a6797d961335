/*
 * Creates the contact for two circle fixtures in allocator memory and forwards its evaluation to
 * p2CollideCircles.
 */
#include "Modules/Physics2D/Solver/p2CircleContact.h"
#include <new>
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"

// Placement new in Create relies on the shared block size being enough, so this class can add no
// data members of its own.
static_assert(sizeof(p2CircleContact) == sizeof(p2Contact), "contact classes share one block size");

p2Contact* p2CircleContact::Create(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB,
                             p2BlockAllocator* allocator)
{
    (void)indexA;
    (void)indexB;
    void* mem = allocator->Allocate(GetBlockSize());
    return new (mem) p2CircleContact(fixtureA, 0, fixtureB, 0);
}

p2CircleContact::p2CircleContact(p2Fixture* fixtureA, int indexA, p2Fixture* fixtureB, int indexB)
    : p2Contact(fixtureA, indexA, fixtureB, indexB)
{
}

void p2CircleContact::Evaluate(p2Manifold* manifold, const p2Transform& xfA, const p2Transform& xfB)
{
    // The casts are unchecked: both fixtures must hold circle shapes.
    p2CollideCircles(manifold, static_cast<p2CircleShape*>(m_fixtureA->GetShape()), xfA,
                     static_cast<p2CircleShape*>(m_fixtureB->GetShape()), xfB);
}
